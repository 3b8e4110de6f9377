/*
 * Runs one rewarded ad from its show to its outcome. Initialize subscribes to the ads layer's
 * events; ShowRewardedAd stores the two callbacks, pauses the game, starts a guard timer and shows
 * the ad. The show then ends in one of three handlers: ad hidden, display failed, or guard run
 * out. Each of them lifts the pause, hands one of the stored callbacks to the audio recovery and
 * calls Clear. The flags _isShowing and _rewardReceived carry the state between these events and
 * decide which callback is chosen.
 */
#include "Core/AdvertisementSystem/RewardedService.h"

#include <fmt/format.h>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/FullScreenAdPause.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr const char* TAG = "Ads";
}

void RewardedService::Initialize() {
    VorelService::Initialize();
    AdsCallbacks* callbacks = TavrixAds::RewardedCallbacks();
    // With no callbacks object the connections stay empty and nothing here tries again, so the ads
    // layer has to be started before this runs.
    if (callbacks == nullptr) {
        TavrixLog::WarningLog("The ads layer has not started; rewarded callbacks are not connected.", TAG);
        return;
    }
    _loadedConnection =
        callbacks->OnAdLoadedEvent.Subscribe([](const std::string&, const AdInfo&) { OnRewardedLoaded.Invoke(); });
    _displayedConnection =
        callbacks->OnAdDisplayedEvent.Subscribe([](const std::string&, const AdInfo&) { TavrixAnalytics::SendEvent("ad_view"); });
    _clickedConnection = callbacks->OnAdClickedEvent.Subscribe(
        [](const std::string&, const AdInfo&) { TavrixAnalytics::SendEvent("ad_clicked"); });
    _hiddenConnection =
        callbacks->OnAdHiddenEvent.Subscribe([this](const std::string&, const AdInfo&) { OnRewardedHiddenEvent(); });
    _displayFailedConnection = callbacks->OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const AdErrorInfo*, const AdInfo&) { OnRewardedAdFailedToDisplayEvent(); });
    _revenuePaidConnection = callbacks->OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnRewardedAdRevenuePaidEvent(id, info); });
    // The grant itself: a close without it earns nothing.
    _rewardConnection = callbacks->OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string&, const AdReward&, const AdInfo&) { _rewardReceived = _isShowing || _rewardReceived; });
}

void RewardedService::Reset() {
    VorelService::Reset();
    StopGuard();
    _loadedConnection.Disconnect();
    _displayedConnection.Disconnect();
    _clickedConnection.Disconnect();
    _hiddenConnection.Disconnect();
    _displayFailedConnection.Disconnect();
    _revenuePaidConnection.Disconnect();
    _rewardConnection.Disconnect();
}

bool RewardedService::IsRewardedAdReady() const {
    const bool ready = TavrixAds::IsRewardedReady();
    TavrixLog::Log(std::string("IsRewardedReady: ") + TavrixLog::BoolText(ready), TAG, TavrixLogType::Ads);
    return ready;
}

void RewardedService::LoadRewardedAd() const {
    if (!IsRewardedAdReady()) TavrixAds::LoadRewarded();
}

void RewardedService::ResetInterstitialTimer() const {
    if (RemoteValues::RewardedResetsInterstitialTimer) FullScreenAdPause::StampLastAdShownTime();
}

void RewardedService::ShowRewardedAd(std::string_view rewardedSource, std::function<void()> onCompleted,
                                     std::function<void()> onFailed) {
    _onCompleted = std::move(onCompleted);
    _onFailed = std::move(onFailed);
    _rewardedSource = std::string(rewardedSource);
    // The state is complete before ShowRewarded is called below, so an event raised from inside
    // that call already finds the callbacks and a running show.
    _isShowing = true;
    _rewardReceived = false;
    ResetInterstitialTimer();
    FullScreenAdPause::Begin();
    StopGuard();
    // The guard task needs a scope to run in. Without one no guard starts, and the show ends only
    // through an event from the ads layer.
    if (Scope() != nullptr) {
        _guardTask = GetNewTask([this] { return CloseGuardRoutine(); });
        _guardTask->Start();
    }
    TavrixAds::ShowRewarded();
}

engine::Routine RewardedService::CloseGuardRoutine() {
    // Waits in real time because game time stands still during the pause; a game-time wait would
    // not run out.
    co_await engine::WaitForSecondsRealtime(AD_CLOSE_GUARD_SECONDS);
    OnCloseNeverArrived();
}

void RewardedService::StopGuard() {
    if (_guardTask != nullptr) _guardTask->Stop();
    _guardTask = nullptr;
}

// Ends the state of the show. A reward event that arrives later computes false || false, so
// _rewardReceived stays false.
void RewardedService::Clear() {
    _onCompleted = {};
    _onFailed = {};
    _isShowing = false;
    _rewardReceived = false;
}

void RewardedService::OnRewardedHiddenEvent() {
    StopGuard();
    // Copied before the calls below, so the choice of callback rests on the state at the moment of
    // the close.
    const bool rewarded = _rewardReceived;
    FullScreenAdPause::End();
    TavrixAds::LoadRewarded();
    // The show already stamped the cool-down once. With the remote switch on, stamping again at
    // the close keeps a 30 s ad from using up 30 s of it.
    ResetInterstitialTimer();
    if (!rewarded && IsShowPending()) {
        TavrixLog::Log(fmt::format("Rewarded ad for {0} closed before its reward; nothing is granted.", _rewardedSource), TAG,
                       TavrixLogType::Ads);
    }
    AdvertisementManager::RecoverAudioAfterAd(rewarded ? _onCompleted : _onFailed);
    Clear();
}

void RewardedService::OnRewardedAdFailedToDisplayEvent() {
    StopGuard();
    FullScreenAdPause::End();
    AdvertisementManager::RecoverAudioAfterAd(_onFailed);
    Clear();
    // Nothing was shown here, so an ad may still be ready; a new one is requested only when none
    // is.
    if (!TavrixAds::IsRewardedReady()) TavrixAds::LoadRewarded();
}

void RewardedService::OnCloseNeverArrived() {
    // This runs inside the guard's own routine, so the handle is dropped without calling Stop on
    // it.
    _guardTask = nullptr;
    if (!_isShowing) return;
    const std::string message =
        fmt::format("Rewarded ad did not close within {0} s; the game resumes without it.", AD_CLOSE_GUARD_SECONDS);
    TavrixLog::WarningLog(message, TAG);
    TavrixCrashlytics::SendNonFatalLog(message, true);
    // An ad whose own countdown never ends would stay over the game that resumes under it.
    TavrixAds::CloseFullScreenAd();
    FullScreenAdPause::End();
    // A reward the network already granted is kept; otherwise the show failed.
    AdvertisementManager::RecoverAudioAfterAd(_rewardReceived ? _onCompleted : _onFailed);
    Clear();
}

void RewardedService::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    TavrixAnalytics::SendAdImpressionEvent(adUnitId, info.NetworkName, info.Placement, info.Revenue, "USD", "rewarded",
                                           _rewardedSource, "");
    AdvertisementManager::UpdateAdRevenueValue(PlayerConfigKeyConstants::REWARDED_REVENUE_KEY, info.Revenue);
}
