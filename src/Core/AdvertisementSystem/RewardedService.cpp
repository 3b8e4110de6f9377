#include "Core/AdvertisementSystem/RewardedService.h"

#include <fmt/format.h>

#include <memory>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "services/Ads/IRewardedAds.h"

namespace {
constexpr const char* LOG_TAG = "RewardedService";

bool IsSkipActive() { return DefineSymbolUtility::IsDevelopmentMode() && AdvertisementManager::DebuggerRewardedSkipActive; }
}  // namespace

void RewardedService::Install() {
    services::IRewardedAds::Current().SetOnRewardedLoaded([] { OnRewardedLoaded.Invoke(); });
}

bool RewardedService::IsRewardedAdReady() {
    if (IsSkipActive()) return true;
    if (DefineSymbolUtility::IsLevelEditor() || !RemoteValues::RewardedAdData.IsActive) return false;
    return services::IRewardedAds::Current().IsRewardedLoaded();
}

bool RewardedService::IsRewardedAdAvailable(const DataScope* dataScope) {
    const auto& record = RemoteValues::RewardedAdData;
    if (dataScope == nullptr || !record.IsActive) return false;
    if (dataScope->GetCurrentLevel() < record.FirstLevel) return false;
    return !(record.IAPUserOnOffLogicActive &&
             dataScope->GetPlayerConfig(PlayerConfigKeyConstants::PURCHASER_REWARDED_OFF_KEY) == 1);
}

void RewardedService::ShowRewardedAd(std::string_view rewardedSource, std::function<void()> onCompleted,
                                     std::function<void()> onFailed) {
    auto complete = [onCompleted = std::move(onCompleted)] {
        if (onCompleted) onCompleted();
    };
    auto fail = [onFailed = std::move(onFailed)] {
        if (onFailed) onFailed();
    };
    if (IsSkipActive()) {
        complete();
        return;
    }
    if (!IsRewardedAdReady()) {
        TavrixLog::WarningLog(fmt::format("No rewarded ad ready for {0}", rewardedSource), LOG_TAG);
        fail();
        return;
    }
    // The reward is granted only on the network's reward callback; a close without it is a failure.
    auto rewarded = std::make_shared<bool>(false);
    services::IRewardedAds::Current().ShowRewarded(
        rewardedSource, [rewarded] { *rewarded = true; },
        [rewarded, complete = std::move(complete), fail = std::move(fail)] {
            if (*rewarded) {
                complete();
            } else {
                fail();
            }
        });
}
