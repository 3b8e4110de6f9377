#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Core/ScopeSystem/VorelService.h"
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"
#include "engine/core/Event.h"

// Plays the rewarded ads the facade allowed, with the game paused as for interstitials. The
// reward is due only when the network granted it before the close: an ad closed early ends as
// failed. A close that never comes is ended by a real-time guard. Tells the screens whenever a
// rewarded ad has loaded. One show at a time. Main thread only.
class RewardedService final : public VorelService {
public:
    static constexpr double AD_CLOSE_GUARD_SECONDS = 120.0;

    // Raised each time a rewarded ad has loaded, even when no screen listens.
    static inline engine::Event<> OnRewardedLoaded;

    void Initialize() override;  // connects to the ads layer's rewarded callbacks
    void Reset() override;

    void ShowRewardedAd(std::string_view rewardedSource, std::function<void()> onCompleted, std::function<void()> onFailed);
    bool IsRewardedAdReady() const;
    void LoadRewardedAd() const;
    // With the remote switch on, now into the interstitial cool-down stamp.
    void ResetInterstitialTimer() const;
    bool IsShowPending() const { return static_cast<bool>(_onCompleted) || static_cast<bool>(_onFailed); }
    const std::string& RewardedSource() const { return _rewardedSource; }

private:
    void OnRewardedHiddenEvent();
    void OnRewardedAdFailedToDisplayEvent();
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    engine::Routine CloseGuardRoutine();
    void OnCloseNeverArrived();
    void StopGuard();
    void Clear();

    std::function<void()> _onCompleted;
    std::function<void()> _onFailed;
    std::string _rewardedSource;
    bool _isShowing = false;
    bool _rewardReceived = false;
    std::shared_ptr<VorelTask> _guardTask;
    engine::Event<const std::string&, const AdInfo&>::Connection _loadedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _displayedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _clickedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _hiddenConnection;
    engine::Event<const std::string&, const AdErrorInfo*, const AdInfo&>::Connection _displayFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _revenuePaidConnection;
    engine::Event<const std::string&, const AdReward&, const AdInfo&>::Connection _rewardConnection;
};
