#pragma once
#include <string>

// Facts about the device for the SDK. No caller in the game yet.
class DeviceInfoManager {
public:
    static constexpr const char* DEVICE_ID_PREFS_KEY = "VOREL_DEVICE_ID";

    std::string GetDeviceId() const;
    std::string GetPlatform() const;
    // The third blank-separated word of the OS description, or "Unknown".
    std::string GetOSVersion() const;
    std::string GetAppVersion() const;
    std::string GetLocale() const;  // English name of the system language
    // The local offset from UTC as "+03:00" / "-05:30".
    std::string GetTimezone() const;
};
