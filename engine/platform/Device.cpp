/*
 * Builds the device record from what the Linux host reports and the locale in the environment, and
 * lets an override stand in for it. Current answers with the override while there is one;
 * otherwise it gathers the machine's values on the first such call and keeps them for the life of
 * the process. Each probe has its own fallback, so a missing source still leaves a usable record.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

#include <sys/utsname.h>
#include <unistd.h>

namespace engine {
namespace {

struct LanguageName {
    const char* code;
    const char* name;
};

// The languages the game can be played in, and a few neighbours.
constexpr LanguageName LANGUAGES[] = {
    {"en", "English"},   {"tr", "Turkish"}, {"ru", "Russian"},    {"de", "German"},   {"fr", "French"},
    {"es", "Spanish"},   {"it", "Italian"}, {"pt", "Portuguese"}, {"nl", "Dutch"},    {"pl", "Polish"},
    {"uk", "Ukrainian"}, {"sv", "Swedish"}, {"da", "Danish"},     {"fi", "Finnish"},  {"no", "Norwegian"},
    {"nb", "Norwegian"}, {"cs", "Czech"},   {"hu", "Hungarian"},  {"ro", "Romanian"}, {"el", "Greek"},
    {"ja", "Japanese"},  {"ko", "Korean"},  {"zh", "Chinese"},    {"ar", "Arabic"},   {"id", "Indonesian"},
};

std::string MachineOperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int MachineMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so that a 32-bit long cannot overflow: 4194304 pages of 4096
    // bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The highest clock the kernel reports (cpufreq, in kHz), else the "cpu MHz" line of
// /proc/cpuinfo (the current clock: virtual machines often have nothing better).
int MachineProcessorFrequencyMHz() {
    if (std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"); in) {
        long kiloHertz = 0;
        // The figure is in kHz, so 3600000 becomes 3600; an unreadable or zero value falls through
        // to /proc/cpuinfo.
        if (in >> kiloHertz && kiloHertz > 0) return static_cast<int>(kiloHertz / 1000);
    }
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("cpu MHz")) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        const double megaHertz = std::strtod(line.c_str() + colon + 1, nullptr);
        // The first matching line decides, and the fraction is dropped: 2893.202 becomes 2893.
        return megaHertz > 0.0 ? static_cast<int>(megaHertz) : 0;
    }
    return 0;
}

std::string MachineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
    return "headless-device";
}

DeviceRecord MachineRecord() {
    const char* locale = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as unset, and LANG is asked instead.
    if (locale == nullptr || *locale == '\0') locale = std::getenv("LANG");
    DeviceRecord record = Device::FromLocale(locale != nullptr ? locale : "");
    record.model = "Letterbreak Desktop";
    record.operatingSystem = MachineOperatingSystem();
    record.systemMemoryMB = MachineMemoryMB();
    record.processorFrequencyMHz = MachineProcessorFrequencyMHz();
    record.uniqueIdentifier = MachineId();
    return record;
}

std::optional<DeviceRecord>& OverrideRecord() {
    static std::optional<DeviceRecord> record;
    return record;
}

}  // namespace

const DeviceRecord& Device::Current() {
    // Checked on each call, so an override works before or after the machine was probed. A
    // reference into it must not be kept across Override or Reset.
    if (const auto& o = OverrideRecord()) return *o;
    static const DeviceRecord machine = MachineRecord();
    return machine;
}

void Device::Override(DeviceRecord record) { OverrideRecord() = std::move(record); }

void Device::Reset() { OverrideRecord().reset(); }

DeviceRecord Device::FromLocale(const std::string& locale) {
    // language[_COUNTRY][.codeset][@modifier]
    std::string language, country;
    size_t i = 0;
    // For "tr_TR.UTF-8" this stops at the underscore with "tr", and the country loop stops at the
    // dot with "TR". The unsigned char casts matter because isalpha is undefined for negative char
    // values.
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    }
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
            country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
        }
    }
    DeviceRecord record;
    record.language = "English";
    record.languageCode = "en";
    // English is already filled in, so a locale such as "C" that matches no code keeps it.
    for (const auto& l : LANGUAGES) {
        if (language == l.code) {
            record.language = l.name;
            record.languageCode = l.code;
            break;
        }
    }
    // Independent of the language match: "xx_US" gives English with country US, while "es_419"
    // leaves the country empty.
    if (country.size() == 2) record.country = country;
    return record;
}

}  // namespace engine
