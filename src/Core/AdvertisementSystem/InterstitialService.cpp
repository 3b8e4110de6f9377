/*
 * Runs one interstitial at a time from show to close. ShowInterstitial stores the caller's
 * callbacks, pauses the game, starts a guard timer and hands over to TavrixAds; the hidden event,
 * the display-failed event or the guard then resumes the game and passes the matching callback to
 * the audio recovery. _isShowing marks the span between, and Clear drops the callbacks so that a
 * later event cannot run them again.
 */
#include "Core/AdvertisementSystem/InterstitialService.h"

#include <fmt/format.h>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/FullScreenAdPause.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr const char* TAG = "Ads";
}

void InterstitialService::Initialize() {
    VorelService::Initialize();
    AdsCallbacks* callbacks = TavrixAds::InterstitialCallbacks();
    if (callbacks == nullptr) {
        TavrixLog::WarningLog("The ads layer has not started; interstitial callbacks are not connected.", TAG);
        return;
    }
    _loadedConnection = callbacks->OnAdLoadedEvent.Subscribe([](const std::string&, const AdInfo&) {});
    _loadFailedConnection = callbacks->OnAdLoadFailedEvent.Subscribe(
        [this](const std::string&, const AdErrorInfo*) { OnInterstitialLoadFailedEvent(); });
    _displayedConnection =
        callbacks->OnAdDisplayedEvent.Subscribe([](const std::string&, const AdInfo&) { TavrixAnalytics::SendEvent("ad_view"); });
    _clickedConnection = callbacks->OnAdClickedEvent.Subscribe(
        [](const std::string&, const AdInfo&) { TavrixAnalytics::SendEvent("ad_clicked"); });
    _hiddenConnection =
        callbacks->OnAdHiddenEvent.Subscribe([this](const std::string&, const AdInfo&) { OnInterstitialHiddenEvent(); });
    _displayFailedConnection = callbacks->OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const AdErrorInfo*, const AdInfo&) { OnInterstitialAdFailedToDisplayEvent(); });
    _revenuePaidConnection = callbacks->OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnInterstitialAdRevenuePaidEvent(id, info); });
}

// The guard is stopped too, since its routine captures this and would otherwise fire into a
// service already reset.
void InterstitialService::Reset() {
    VorelService::Reset();
    StopGuard();
    _loadedConnection.Disconnect();
    _loadFailedConnection.Disconnect();
    _displayedConnection.Disconnect();
    _clickedConnection.Disconnect();
    _hiddenConnection.Disconnect();
    _displayFailedConnection.Disconnect();
    _revenuePaidConnection.Disconnect();
}

bool InterstitialService::IsInterstitialReady() const {
    const bool ready = TavrixAds::IsInterstitialReady();
    TavrixLog::Log(std::string("IsInterstitialReady: ") + TavrixLog::BoolText(ready), TAG, TavrixLogType::Ads);
    return ready;
}

// Asks for an ad only when none is ready.
void InterstitialService::LoadInterstitial() const {
    if (!IsInterstitialReady()) TavrixAds::LoadInterstitial();
}

void InterstitialService::ShowInterstitial(bool isBackgroundInterstitial, std::function<void()> onCompleted,
                                           std::function<void()> onFailed) {
    TavrixLog::Log(std::string("ShowInterstitial called. IsBackground: ") + TavrixLog::BoolText(isBackgroundInterstitial), TAG,
                   TavrixLogType::Ads);
    // Callbacks, flags, pause and guard are all in place before TavrixAds is called, so an event
    // raised during that call finds complete state.
    _onCompleted = std::move(onCompleted);
    _onFailed = std::move(onFailed);
    _isBackgroundInterstitial = isBackgroundInterstitial;
    _isShowing = true;
    FullScreenAdPause::Begin();
    StopGuard();
    // The guard needs a scope to run on; without one only the ads layer's events can end the show.
    if (Scope() != nullptr) {
        _guardTask = GetNewTask([this] { return CloseGuardRoutine(); });
        _guardTask->Start();
    }
    TavrixAds::ShowInterstitial();
}

engine::Routine InterstitialService::CloseGuardRoutine() {
    // Real time is required: Begin sets the time scale to 0, and a scaled wait would not advance.
    co_await engine::WaitForSecondsRealtime(AD_CLOSE_GUARD_SECONDS);
    OnCloseNeverArrived();
}

void InterstitialService::StopGuard() {
    if (_guardTask != nullptr) _guardTask->Stop();
    _guardTask = nullptr;
}

// Leaves _isShowing and the guard alone; the load-failed path relies on that, because the ad may
// still be open.
void InterstitialService::Clear() {
    _onCompleted = {};
    _onFailed = {};
    _isBackgroundInterstitial = false;
}

void InterstitialService::OnInterstitialHiddenEvent() {
    StopGuard();
    _isShowing = false;
    FullScreenAdPause::End();
    TavrixAds::LoadInterstitial();
    // Only a normal close stamps the time; a failed display or the guard leaves the cool-down
    // stamp as it was.
    FullScreenAdPause::StampLastAdShownTime();
    // The callback is passed by value, so the Clear that follows does not touch the copy handed
    // over.
    AdvertisementManager::RecoverAudioAfterAd(_onCompleted);
    Clear();
}

// Resumes like a close but reports failure, and reloads only if no other ad is ready.
void InterstitialService::OnInterstitialAdFailedToDisplayEvent() {
    StopGuard();
    _isShowing = false;
    FullScreenAdPause::End();
    AdvertisementManager::RecoverAudioAfterAd(_onFailed);
    Clear();
    if (!TavrixAds::IsInterstitialReady()) TavrixAds::LoadInterstitial();
}

void InterstitialService::OnInterstitialLoadFailedEvent() {
    // Another unit's failure during a show: the caller treats the show as failed; the close
    // still restores time and music later.
    if (!IsShowPending()) return;
    // Moved out and cleared before the call, so the handler may start a new show without losing
    // its callbacks. A later close then finds none left, and the caller is not told twice.
    std::function<void()> onFailed = std::move(_onFailed);
    Clear();
    if (onFailed) onFailed();
}

void InterstitialService::OnCloseNeverArrived() {
    // Called from the guard routine itself, so the handle is dropped rather than stopped.
    _guardTask = nullptr;
    if (!_isShowing) return;
    _isShowing = false;
    const std::string message =
        fmt::format("Interstitial did not close within {0} s; the game resumes without it.", AD_CLOSE_GUARD_SECONDS);
    TavrixLog::WarningLog(message, TAG);
    TavrixCrashlytics::SendNonFatalLog(message, true);
    // An ad whose own countdown never ends would stay over the game that resumes under it.
    TavrixAds::CloseFullScreenAd();
    FullScreenAdPause::End();
    // The caller gets onFailed, as the ad's completion was never reported.
    AdvertisementManager::RecoverAudioAfterAd(_onFailed);
    Clear();
}

// The last argument separates background shows from those in the course of play, read from the
// flag set by ShowInterstitial.
void InterstitialService::OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    TavrixAnalytics::SendAdImpressionEvent(adUnitId, info.NetworkName, info.Placement, info.Revenue, "USD", "inter", "",
                                           _isBackgroundInterstitial ? "background" : "progress");
    AdvertisementManager::UpdateAdRevenueValue(PlayerConfigKeyConstants::INTERSTITIAL_REVENUE_KEY, info.Revenue);
}
