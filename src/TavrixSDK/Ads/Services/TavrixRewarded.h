#pragma once
#include "TavrixSDK/Ads/Services/TavrixFullScreenLoader.h"

// The rewarded loader: the interstitial machine applied to rewarded ads, reporting to
// TavrixAds::RewardedCallbacks under the rewarded settings, and passing on the network's reward.
class TavrixRewarded final : public TavrixFullScreenLoader {
public:
    TavrixRewarded() : TavrixFullScreenLoader(AdType::Rewarded) {}

    void LoadRewarded(const AdUnit* adUnit) { LoadAdUnit(adUnit); }
    bool IsRewardedReady(const AdUnit* adUnit) { return IsAdUnitReady(adUnit); }
    void ShowRewarded(const AdUnit* adUnit) { ShowAdUnit(adUnit); }
};
