#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Facts about the device the game runs on.
struct DeviceRecord {
    std::string model;            // "Letterbreak Desktop"
    std::string operatingSystem;  // "Linux 6.1.0 x86_64"
    int systemMemoryMB = 0;
    int processorFrequencyMHz = 0;  // highest clock of the first processor; 0 when unknown
    std::string language;           // English name of the system language: "English", "Turkish"
    std::string languageCode;       // ISO 639-1: "en", "tr"
    std::string country;            // ISO 3166 alpha-2, upper case: "US"; empty when unknown
    std::string uniqueIdentifier;
};

// The current device. Defaults come from the machine (uname, memory, LANG); tests override them.
class Device {
public:
    static const DeviceRecord& Current();
    static void Override(DeviceRecord record);
    static void Reset();  // back to the machine's values

    static const std::string& Model() { return Current().model; }
    static const std::string& OperatingSystem() { return Current().operatingSystem; }
    static int SystemMemoryMB() { return Current().systemMemoryMB; }
    static int ProcessorFrequencyMHz() { return Current().processorFrequencyMHz; }
    static const std::string& Language() { return Current().language; }
    static const std::string& LanguageCode() { return Current().languageCode; }
    static const std::string& Country() { return Current().country; }
    static const std::string& UniqueIdentifier() { return Current().uniqueIdentifier; }

    // "tr_TR.UTF-8" -> {"Turkish", "tr", "TR"}; unknown parts fall back to English / empty.
    static DeviceRecord FromLocale(const std::string& locale);
};

}  // namespace engine
