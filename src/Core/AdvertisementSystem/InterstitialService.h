#pragma once
#include <functional>
#include <memory>

#include "Core/ScopeSystem/VorelService.h"
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"

// Plays the interstitials the facade allowed: the game stands still (time scale 0, sound and
// music stopped, the ad muted when both are off) until the ad closes or fails, then it resumes,
// stamps the cool-down and calls back. One show at a time. A close that never comes is ended by
// a real-time guard, so the game cannot stay frozen. Main thread only.
class InterstitialService final : public VorelService {
public:
    // Longest a shown ad may take before the game gives up on its close (real time).
    static constexpr double AD_CLOSE_GUARD_SECONDS = 120.0;

    void Initialize() override;  // connects to the ads layer's interstitial callbacks
    void Reset() override;

    void ShowInterstitial(bool isBackgroundInterstitial, std::function<void()> onCompleted, std::function<void()> onFailed);
    bool IsInterstitialReady() const;
    void LoadInterstitial() const;
    bool IsShowPending() const { return static_cast<bool>(_onCompleted) || static_cast<bool>(_onFailed); }

private:
    void OnInterstitialLoadFailedEvent();
    void OnInterstitialHiddenEvent();
    void OnInterstitialAdFailedToDisplayEvent();
    void OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    engine::Routine CloseGuardRoutine();
    void OnCloseNeverArrived();
    void StopGuard();
    void Clear();

    std::function<void()> _onCompleted;
    std::function<void()> _onFailed;
    bool _isBackgroundInterstitial = false;
    bool _isShowing = false;  // between the show and its close or failure
    std::shared_ptr<VorelTask> _guardTask;
    engine::Event<const std::string&, const AdInfo&>::Connection _loadedConnection;
    engine::Event<const std::string&, const AdErrorInfo*>::Connection _loadFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _displayedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _clickedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _hiddenConnection;
    engine::Event<const std::string&, const AdErrorInfo*, const AdInfo&>::Connection _displayFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _revenuePaidConnection;
};
