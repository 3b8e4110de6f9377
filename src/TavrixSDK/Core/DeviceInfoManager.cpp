/*
 * Answers questions about the device by asking the engine's Device, Application and Clock at the
 * time of the call; nothing is kept between calls.
 */
#include "TavrixSDK/Core/DeviceInfoManager.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "engine/loop/Clock.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

std::string DeviceInfoManager::GetDeviceId() const { return engine::Device::UniqueIdentifier(); }

std::string DeviceInfoManager::GetPlatform() const { return "android"; }

std::string DeviceInfoManager::GetOSVersion() const {
    std::istringstream in(engine::Device::OperatingSystem());
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    // With "Android OS 14" the words are Android, OS and 14, so the result is "14".
    return words.size() >= 3 ? words[2] : "Unknown";
}

std::string DeviceInfoManager::GetAppVersion() const { return engine::Application::Version(); }

std::string DeviceInfoManager::GetLocale() const { return engine::Device::Language(); }

std::string DeviceInfoManager::GetTimezone() const {
    const engine::Clock& clock = engine::Clock::Current();
    const int64_t offset = clock.UtcOffsetSecondsAt(clock.UtcNowSeconds());
    const int64_t minutes = std::llabs(offset) / 60;
    // The sign comes from offset and the digits from its absolute value: -19800 seconds are 330
    // minutes, which gives "-05:30".
    return fmt::format("{0}{1:02}:{2:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}
