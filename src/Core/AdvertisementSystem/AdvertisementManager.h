#pragma once
#include <functional>

#include "Core/RemoteConfigSystem/Data/AdFloorLogicData.h"

// The game's static front to advertisements. Start-up uses only the floor settings and the
// banner switch; the ads layer reads what is applied here.
class AdvertisementManager {
public:
    AdvertisementManager() = delete;

    // Applies the remote floor settings; called after every remote fetch, successful or not.
    static void OnRemoteConfigFetched();
    static void ToggleBanner(bool show);

    static const AdFloorLogicData& AppliedInterstitialFloor() { return _interstitialFloor; }
    static const AdFloorLogicData& AppliedRewardedFloor() { return _rewardedFloor; }
    static int AppliedCount() { return _appliedCount; }
    static bool IsBannerShown() { return _isBannerShown; }

    static inline bool DebuggerRewardedSkipActive = false;

    // ---- interstitials ----
    // What the ads layer offers for interstitials; without one installed none is ever ready.
    struct InterstitialAdapter {
        std::function<bool(bool isBackgroundInterstitial)> isReady;
        std::function<void(bool isBackgroundInterstitial, std::function<void()> onCompleted, std::function<void()> onFailed)> show;
        std::function<bool()> tryConsumeDailyReward;
    };
    static void SetInterstitialAdapter(InterstitialAdapter adapter) { _interstitialAdapter = std::move(adapter); }
    static bool IsInterstitialReady(bool isBackgroundInterstitial) {
        return _interstitialAdapter.isReady && _interstitialAdapter.isReady(isBackgroundInterstitial);
    }
    // When not ready nothing is called; otherwise the ads layer calls exactly one of the two.
    static void ShowInterstitial(bool isBackgroundInterstitial, std::function<void()> onCompleted, std::function<void()> onFailed) {
        if (!IsInterstitialReady(isBackgroundInterstitial) || !_interstitialAdapter.show) return;
        _interstitialAdapter.show(isBackgroundInterstitial, std::move(onCompleted), std::move(onFailed));
    }
    // True at most once per calendar day.
    static bool TryConsumeDailyInterstitialReward() {
        return _interstitialAdapter.tryConsumeDailyReward && _interstitialAdapter.tryConsumeDailyReward();
    }

private:
    static inline AdFloorLogicData _interstitialFloor{};
    static inline AdFloorLogicData _rewardedFloor{};
    static inline int _appliedCount = 0;
    static inline bool _isBannerShown = false;
    static inline InterstitialAdapter _interstitialAdapter{};
};
