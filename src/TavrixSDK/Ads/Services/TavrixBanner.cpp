/*
 * Drives the banner through the mediation service: it creates, loads and shows it, and turns the
 * service's events into analytics events and game callbacks. Each creation or load request starts
 * a timeout in _loadGate, which a loaded or failed event stops. A failure schedules a delayed
 * retry, while a timeout destroys the banner and creates it again. Initialize must run before
 * events can arrive, and Reset ends the subscriptions, the timeout and the retry.
 */
#include "TavrixSDK/Ads/Services/TavrixBanner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsConstants.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Core/TavrixSdkEvents.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "services/Ads/IAdsMediation.h"

namespace {
constexpr const char* TAG = TavrixAdsConstants::TAG;
services::IAdsMediation& Mediation() { return services::IAdsMediation::Current(); }
void Info(const std::string& message, const char* tag = TAG) { TavrixLog::Log(message, tag, TavrixLogType::Ads); }
}  // namespace

// The event handlers, timeout callback and retry routine use this object, so they must be ended
// before it goes away.
TavrixBanner::~TavrixBanner() { Reset(); }

// Subscribes to the banner events with handlers that capture this object; the connections are kept
// so that Reset can end them. The ad unit service is held by pointer and must stay alive until
// then.
void TavrixBanner::Initialize(TavrixAdsPrefs&, AdUnitService& adUnitService) {
    _adUnitService = &adUnitService;
    _loadGate.Initialize();
    _retryAttempt = 0;
    services::MediationBannerEvents& events = Mediation().BannerEvents;
    _loadedConnection =
        events.OnLoaded.Subscribe([this](const std::string& id, const AdInfo& info) { OnBannerLoadedEvent(id, info); });
    _loadFailedConnection = events.OnLoadFailed.Subscribe(
        [this](const std::string& id, const AdErrorInfo* error) { OnBannerLoadFailedEvent(id, error); });
    _clickedConnection = events.OnClicked.Subscribe([this](const std::string& id, const AdInfo& info) {
        SendEvent("banner_clicked", AdInformationParameters(id, info));
        if (AdsCallbacks* callbacks = TavrixAds::BannerCallbacks()) callbacks->OnAdClickedEvent.Invoke(id, info);
    });
    _revenuePaidConnection =
        events.OnRevenuePaid.Subscribe([this](const std::string& id, const AdInfo& info) { OnBannerRevenuePaidEvent(id, info); });
    _expandedConnection = events.OnExpanded.Subscribe([this](const std::string& id, const AdInfo& info) {
        SendEvent("banner_expanded", AdInformationParameters(id, info));
        if (AdsCallbacks* callbacks = TavrixAds::BannerCallbacks()) callbacks->OnAdExpandedEvent.Invoke(id, info);
    });
    _collapsedConnection = events.OnCollapsed.Subscribe([this](const std::string& id, const AdInfo& info) {
        SendEvent("banner_collapsed", AdInformationParameters(id, info));
        if (AdsCallbacks* callbacks = TavrixAds::BannerCallbacks()) callbacks->OnAdCollapsedEvent.Invoke(id, info);
    });
}

// Stops the timeout and the retry as well as the events, since either could otherwise start a new
// load after the reset.
void TavrixBanner::Reset() {
    _loadGate.Reset();
    StopRetryLoad();
    _retryAttempt = 0;
    _adUnitService = nullptr;
    _loadedConnection.Disconnect();
    _loadFailedConnection.Disconnect();
    _clickedConnection.Disconnect();
    _revenuePaidConnection.Disconnect();
    _expandedConnection.Disconnect();
    _collapsedConnection.Disconnect();
}

// Creation is watched like a load although no load is requested here. If its timeout fires,
// RecreateBanner comes back to this method and the watch starts again.
void TavrixBanner::CreateBanner(const AdUnit& adUnit) {
    Mediation().CreateBanner(adUnit.AdUnitId);
    _loadGate.StartLoadTimeout(adUnit.AdUnitId, [this](const std::string& id) { OnBannerLoadTimeout(id); });
}

void TavrixBanner::LoadBanner(const AdUnit& adUnit) {
    Info("Loading banner ad unit: " + adUnit.AdUnitId);
    RequestMaxLoad(adUnit.AdUnitId);
}

void TavrixBanner::RequestMaxLoad(const std::string& adUnitId) {
    // Started before the request, so that an answer arriving during the LoadBanner call already
    // finds a timeout to stop.
    _loadGate.StartLoadTimeout(adUnitId, [this](const std::string& id) { OnBannerLoadTimeout(id); });
    Mediation().LoadBanner(adUnitId);
}

// The timeout and the pending retry go first; left running, they could recreate or reload a banner
// that was just destroyed.
void TavrixBanner::DestroyBanner(const AdUnit& adUnit) {
    _loadGate.StopLoadTimeout(adUnit.AdUnitId);
    StopRetryLoad();
    Mediation().DestroyBanner(adUnit.AdUnitId);
}

// Showing and hiding do not touch the timeout or the retry, so a hidden banner can go on loading.
void TavrixBanner::ShowBanner(const AdUnit& adUnit) { Mediation().ShowBanner(adUnit.AdUnitId); }
void TavrixBanner::HideBanner(const AdUnit& adUnit) { Mediation().HideBanner(adUnit.AdUnitId); }

void TavrixBanner::SetBannerBackgroundColor(const AdUnit& adUnit, float r, float g, float b, float a) {
    Mediation().SetBannerBackgroundColor(adUnit.AdUnitId, r, g, b, a);
}

services::MediationRect TavrixBanner::GetBannerLayout(const AdUnit& adUnit) const {
    return Mediation().GetBannerLayout(adUnit.AdUnitId);
}

void TavrixBanner::StopRetryLoad() {
    TavrixRoutineHost::StopRoutine(_retryLoadRoutine);
    _retryLoadRoutine = {};
}

void TavrixBanner::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
    TavrixSdkEvents::SendAnalyticsEvent(name, parameters);
}

void TavrixBanner::OnBannerLoadTimeout(const std::string& adUnitId) {
    Info("Banner load timed out for ad unit: " + adUnitId);
    RecreateBanner(adUnitId);
}

// Works on the currently configured banner unit; the id passed in is only logged. Does nothing
// after Reset, when the service pointer is null, or when the unit has no id.
void TavrixBanner::RecreateBanner(const std::string& adUnitId) {
    const AdUnit* unit = _adUnitService != nullptr ? _adUnitService->GetBannerAdUnit() : nullptr;
    if (unit == nullptr || unit->AdUnitId.empty()) return;
    Info("Recreating banner after load timeout: " + adUnitId);
    _loadGate.StopLoadTimeout(unit->AdUnitId);
    StopRetryLoad();
    Mediation().DestroyBanner(unit->AdUnitId);
    CreateBanner(*unit);
}

void TavrixBanner::OnBannerLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    _loadGate.StopLoadTimeout(adUnitId);
    StopRetryLoad();
    // A success ends the series of failures, so the next failure waits the shortest delay again.
    _retryAttempt = 0;
    SendEvent("banner_loaded", AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = TavrixAds::BannerCallbacks()) callbacks->OnAdLoadedEvent.Invoke(adUnitId, info);
}

// Schedules a retry whose delay doubles with each failure in a row: 2, 4, 8, 16, 32 and then 64
// seconds, where the exponent is capped at 6. The count itself goes on rising and appears in the
// log.
void TavrixBanner::OnBannerLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo* error) {
    _loadGate.StopLoadTimeout(adUnitId);
    ++_retryAttempt;
    const double delay = std::pow(2.0, std::min(6, _retryAttempt));
    // At most one retry is pending; a new failure replaces the one before it.
    StopRetryLoad();
    engine::Routine routine = RetryLoadAfterDelay(adUnitId, _retryAttempt, delay);
    _retryLoadRoutine = TavrixRoutineHost::StartRoutine(std::move(routine));
    if (AdsCallbacks* callbacks = TavrixAds::BannerCallbacks()) callbacks->OnAdLoadFailedEvent.Invoke(adUnitId, error);
}

// Takes the id by value because the coroutine resumes long after the caller's string may be gone.
engine::Routine TavrixBanner::RetryLoadAfterDelay(std::string adUnitId, int attempt, double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    // The handle is cleared before the request, so that an answer arriving inside it does not make
    // StopRetryLoad stop the routine that is still running.
    _retryLoadRoutine = {};
    Info(fmt::format("Loading banner ad unit: {0} Retry Attempt: {1}", adUnitId, attempt), "Ads");
    RequestMaxLoad(adUnitId);
}

// Splits a paid impression in two: the revenue goes to analytics at once on the calling thread,
// the rest is handed to the main thread. An unusable amount is dropped before both.
void TavrixBanner::OnBannerRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    if (!TavrixAdsConstants::IsUsableRevenue(info.Revenue)) {
        TavrixLog::WarningLog("Ignored an unusable banner revenue for ad unit " + adUnitId, TAG);
        return;
    }
    TavrixAnalytics::SendAdRevenue(adUnitId, info.NetworkName, info.Placement, info.Revenue);
    // Id and info are captured by copy, since the event's references may no longer be valid when
    // the main thread runs this.
    TavrixMainThreadDispatcher::RunOnMainThread(
        [adUnitId, info] { TavrixAds::DispatchRevenuePaid(AdType::Banner, adUnitId, info); });
}

// Does not check the amount again; OnBannerRevenuePaidEvent filters it before dispatching.
void TavrixBanner::HandleBannerRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    SendEvent("banner_ad_revenue_paid", AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = TavrixAds::BannerCallbacks()) callbacks->OnAdRevenuePaidEvent.Invoke(adUnitId, info);
}
