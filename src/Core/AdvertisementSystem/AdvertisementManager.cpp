#include "Core/AdvertisementSystem/AdvertisementManager.h"

#include <fmt/format.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/platform/Application.h"

namespace {
constexpr int SINGLE_FLOOR_LOGIC_TYPE = 0;
constexpr int LOW_DEVICE_RETRY_COUNT = 1000;

AdFloorLogicData ForDevice(AdFloorLogicData data) {
    // Weak Android devices stay on one floor and keep retrying it rather than walking floors.
    const bool isAndroid = engine::Application::Platform() != engine::RuntimePlatform::IPhonePlayer;
    if (isAndroid && DeviceQuality::LodScore <= data.LodLimit) {
        data.AdFloorLogicType = SINGLE_FLOOR_LOGIC_TYPE;
        data.RetryCount = LOW_DEVICE_RETRY_COUNT;
    }
    return data;
}
}  // namespace

void AdvertisementManager::OnRemoteConfigFetched() {
    _interstitialFloor = ForDevice(RemoteValues::InterstitialAdFloorLogicData);
    _rewardedFloor = ForDevice(RemoteValues::RewardedAdFloorLogicData);
    ++_appliedCount;
    TavrixLog::Log(fmt::format("Ad floors applied: interstitial type {0}, rewarded type {1}",
                               _interstitialFloor.AdFloorLogicType, _rewardedFloor.AdFloorLogicType),
                   "Ads", TavrixLogType::Ads);
}

void AdvertisementManager::ToggleBanner(bool show) { _isBannerShown = show; }
