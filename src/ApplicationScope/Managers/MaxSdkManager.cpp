/*
 * Starts the ad mediation service, settles the user's consent and then releases the services that
 * depend on it. CreateMembers registers a handler and starts the service; OnSdkInitialized then
 * asks for consent if needed and WaitForConsentRoutine waits for the outcome. Both that wait and
 * the one for the service to start have a time-out, after which start-up goes on as if consent
 * were refused. _isCmpCompleted says the question is settled, _isConsentFormFailed that it counts
 * as a refusal, and _isConsentFlowCompleted lets OnConsentFlowComplete run its steps a single
 * time.
 */
#include "ApplicationScope/Managers/MaxSdkManager.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "ApplicationScope/Managers/AdjustManager.h"
#include "ApplicationScope/Managers/NotificationManager.h"
#include "Core/AdvertisementSystem/AdvertisementAudioRecoveryManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/scene/WeakRef.h"
#include "services/Ads/IAdsMediation.h"

namespace {
// The time-outs are measured in real time because the time scale is 0 while the consent form is
// open.
double RealTime() { return engine::Time::RealtimeSinceStartup(); }

}  // namespace

void MaxSdkManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    // The start time and flags are set before the service is started, since its handler and the
    // time-out wait read them.
    _initializeStartTime = RealTime();
    _isCmpCompleted = false;
    _isConsentFormFailed = false;
    _isConsentFlowCompleted = false;
    _hasMediationStartTimedOut = false;
    // The handler is handed to the ads layer and may be called after this manager is gone; the
    // weak reference then turns the call into nothing.
    engine::WeakRef<MaxSdkManager> self(this);
    // Registered before InitializeSdk, so a start that completes inside that call is not missed.
    TavrixAds::AddSdkInitializedHandler([self] {
        if (MaxSdkManager* manager = self.Get()) manager->OnSdkInitialized();
    });
    // An existing monitor is kept, so its buttons are not connected a second time.
    if (DefineSymbolUtility::IsDevelopmentMode() && TavrixAds::GetAdUnitStateDebugger() == nullptr) {
        auto monitor = std::make_unique<AdUnitStateDebugger>();
        monitor->Initialize();
        // Connected while the monitor is still owned here; the next statement moves it into the
        // ads layer.
        if (AdUnitStateDebuggerOverlay* overlay = monitor->GetOverlay()) ConnectAdsMonitorButtons(*overlay);
        TavrixAds::SetAdUnitStateDebugger(std::move(monitor));
    }
    services::IAdsMediation::Current().SetCreativeDebuggerEnabled(DefineSymbolUtility::IsDevelopmentMode());
    // The ads layer's routines run on this manager, so the host is set before the layer is
    // started.
    TavrixRoutineHost::Initialize(*this);
    TavrixAds::InitializeSdk();
    // The wait is needed only when the service did not come up during the call above.
    if (!IsMaxSDKInitialized()) {
        _mediationStartWaitTask = GetNewTask([this] { return WaitForMediationStartRoutine(); });
        _mediationStartWaitTask->Start();
    }
}

// An ad's end replaces the line; one that ends within the press (a skipped or failed show)
// is the press's own answer.
void MaxSdkManager::ConnectAdsMonitorButtons(AdUnitStateDebuggerOverlay& overlay) {
    // An ad can outlast the window that started it, so its end reaches the overlay through a weak
    // reference.
    engine::WeakRef<AdUnitStateDebuggerOverlay> window(&overlay);
    // Turns an action into a button handler that returns the status line. The action gets a
    // callback for the ad's end and returns the text to show meanwhile.
    auto press = [window](std::function<std::string(std::function<void(std::string)>)> act) {
        return [window, act]() -> std::string {
            // Both values are shared because the end callback can outlive the press. They tell an
            // end inside the press, which is returned, from a later one, which is sent to the
            // overlay.
            auto pressing = std::make_shared<bool>(true);
            auto ended = std::make_shared<std::string>();
            const std::string started = act([window, pressing, ended](std::string line) {
                if (*pressing) {
                    *ended = std::move(line);
                } else if (AdUnitStateDebuggerOverlay* shown = window.Get()) {
                    shown->SetStatus(std::move(line));
                }
            });
            *pressing = false;
            // If the show fails inside the call, ended holds "Interstitial failed to show." and
            // replaces "Showing an interstitial...", which would otherwise stay although no ad is
            // open.
            return ended->empty() ? started : *ended;
        };
    };
    overlay.OnShowInterstitialClicked = press([](std::function<void(std::string)> end) -> std::string {
        // An empty reason means the ad may be shown. Any other text is returned at once, and the
        // end callback is not used.
        const std::string reason = AdvertisementManager::InterstitialClosedReason(false);
        if (!reason.empty()) return "Interstitial not shown: " + reason + ".";
        AdvertisementManager::ShowInterstitial(
            false, [end] { end("Interstitial closed."); }, [end] { end("Interstitial failed to show."); });
        return "Showing an interstitial...";
    });
    overlay.OnShowRewardedClicked = press([](std::function<void(std::string)> end) -> std::string {
        const std::string reason = AdvertisementManager::RewardedClosedReason();
        if (!reason.empty()) return "Rewarded not shown: " + reason + ".";
        AdvertisementManager::ShowRewardedAd(
            "debug", [end] { end("Rewarded ad done: the reward is due."); },
            [end] { end("Rewarded ad failed or was closed early: no reward."); });
        return "Showing a rewarded ad...";
    });
}

void MaxSdkManager::DeclareMembers(InjectionMembers& members) {
    members.Of<MaxSdkManager, VorelManager>()
        .Inject(_adjustManager)
        .Inject(_advertisementAudioRecoveryManager)
        .Inject(_uiLayerManager)
        .Inject(_notificationManager);
}

bool MaxSdkManager::IsMaxSDKInitialized() const { return services::IAdsMediation::Current().IsInitialized(); }

// True while a consent platform exists and the user has not answered yet; without such a platform
// there is nothing to wait for.
bool MaxSdkManager::ShouldWaitForConsent() const {
    const services::IAdsMediation& ads = services::IAdsMediation::Current();
    return ads.HasSupportedConsentPlatform() && !ads.IsUserConsentSet();
}

void MaxSdkManager::OnSdkInitialized() {
    services::IAdsMediation& ads = services::IAdsMediation::Current();
    TavrixLog::Log(fmt::format("MaxSDK initialized. IsUserConsentSet: {0} HasUserConsent: {1} Geography: {2}. {3}",
                               TavrixLog::BoolText(ads.IsUserConsentSet()), TavrixLog::BoolText(ads.HasUserConsent()),
                               ads.ConsentGeography(), RealTime()),
                   TAG);
    TavrixAnalytics::SendSdkInitialized("max_sdk_initialized", static_cast<float>(_initializeStartTime),
                                        static_cast<float>(RealTime()));
    // The service has started, so the start time-out no longer applies and must not complete the
    // flow while the form is open.
    if (_mediationStartWaitTask != nullptr) {
        _mediationStartWaitTask->Stop();
        _mediationStartWaitTask.reset();
    }
    if (_isConsentFlowCompleted) {
        // Start-up went on without the service: no form over a running game; an unset consent
        // is asked for at the next launch.
        TavrixLog::WarningLog("MaxSDK started after its time-out; the consent flow already went on without it.", TAG);
        return;
    }
    // Called before the wait begins. When no form is needed it settles the question at once, and
    // the wait still carries the flow to OnConsentFlowComplete, so both cases share one path.
    RequestConsentFlowIfNeeded();
    // A second start report replaces the earlier wait, leaving a single routine to finish the
    // flow.
    if (_consentWaitTask != nullptr) _consentWaitTask->Stop();
    _consentWaitTask = GetNewTask([this] { return WaitForConsentRoutine(); });
    _consentWaitTask->Start();
}

void MaxSdkManager::RequestConsentFlowIfNeeded() {
    services::IAdsMediation& ads = services::IAdsMediation::Current();
    try {
        // A geography other than 1 settles the question without a form and without marking a
        // refusal.
        if (ads.ConsentGeography() != 1) {
            TavrixLog::Log("Non-GDPR country, skipping CMP.", TAG);
            _isCmpCompleted = true;
            return;
        }
        // With no platform there is no form to show, and an answer already given is not asked for
        // again.
        if (!ads.HasSupportedConsentPlatform() || ads.IsUserConsentSet()) {
            TavrixLog::Log("CMP not required.", TAG);
            _isCmpCompleted = true;
            return;
        }
    } catch (const std::exception& exception) {
        TavrixCrashlytics::SendNonFatalLog(fmt::format("Exception in RequestConsentFlowIfNeeded. isCmpServiceNull : {0} Msg: {1}",
                                                       TavrixLog::BoolText(!ads.HasSupportedConsentPlatform()), exception.what()),
                                           true);
        throw;
    }
    TavrixLog::Log("Showing CMP Privacy Policy Popup...", TAG);
    // The form covers the game: nothing may move behind it.
    engine::Time::SetTimeScale(0.0f);
    engine::WeakRef<MaxSdkManager> self(this);
    ads.ShowConsentForm([self](std::optional<std::string> error) {
        MaxSdkManager* manager = self.Get();
        // An answer that comes after the time-out finds the question settled and is dropped, so it
        // cannot change the refusal already passed on.
        if (manager == nullptr || manager->_isCmpCompleted) return;
        if (error) {
            TavrixLog::WarningLog(fmt::format("Consent form failed: {0}. Going on without consent.", *error), TAG);
            manager->_isConsentFormFailed = true;
        }
        // Set for a failure as well as for an answer: this flag is what ends the wait, and
        // _isConsentFormFailed tells the two apart.
        manager->_isCmpCompleted = true;
    });
}

engine::Routine MaxSdkManager::WaitForConsentRoutine() {
    const double deadline = RealTime() + CONSENT_TIMEOUT_SECONDS;
    co_await engine::WaitUntil([this, deadline] { return _isCmpCompleted || RealTime() >= deadline; });
    // Still unset here means the deadline passed. The missing answer is recorded as a failed form,
    // which OnConsentFlowComplete treats as a refusal.
    if (!_isCmpCompleted) {
        TavrixLog::WarningLog(
            fmt::format("Consent form not answered within {0} s; going on without consent.", CONSENT_TIMEOUT_SECONDS), TAG);
        _isConsentFormFailed = true;
        _isCmpCompleted = true;
    }
    TavrixLog::Log(fmt::format("CMP Completed with state: {0} {1}", _isConsentFormFailed ? "Failed" : "Completed", RealTime()),
                   TAG);
    // Undoes the pause set for the form, whether it was answered, failed or timed out.
    engine::Time::SetTimeScale(1.0f);
    OnConsentFlowComplete();
}

engine::Routine MaxSdkManager::WaitForMediationStartRoutine() {
    co_await engine::WaitUntil(
        [this] { return IsMaxSDKInitialized() || RealTime() - _initializeStartTime >= MEDIATION_START_TIMEOUT_SECONDS; });
    // If the service is up, OnSdkInitialized carries the flow on; if the question is settled,
    // nothing is left to decide. Otherwise the time-out was reached.
    if (IsMaxSDKInitialized() || _isCmpCompleted) co_return;
    TavrixLog::WarningLog(
        fmt::format("MaxSDK did not start within {0} s; going on without consent.", MEDIATION_START_TIMEOUT_SECONDS), TAG);
    _hasMediationStartTimedOut = true;
    // Both flags are set before the call below, which reads the failure to report a refusal. There
    // is no consent wait on this path, so the flow is completed directly.
    _isConsentFormFailed = true;
    _isCmpCompleted = true;
    OnConsentFlowComplete();
}

void MaxSdkManager::OnConsentFlowComplete() {
    // Both the consent wait and the start time-out end here; the guard keeps a second arrival from
    // initialising the services again.
    if (_isConsentFlowCompleted) return;
    _isConsentFlowCompleted = true;
    TavrixLog::Log(fmt::format("CMP completed. {0}", RealTime()), TAG);
    if (_adjustManager != nullptr) {
        _adjustManager->Initialize();
        const services::IAdsMediation& ads = services::IAdsMediation::Current();
        // A form that failed or was never answered is a refusal, never a consent.
        const bool isConsentSet = _isConsentFormFailed || ads.IsUserConsentSet();
        // A failed form gives set = true, consent = false, whatever the service holds. If the form
        // was skipped and no answer is stored, the first value is false and the second is what the
        // service reports.
        const bool hasConsent = !_isConsentFormFailed && ads.HasUserConsent();
        _adjustManager->SetUserConsent(isConsentSet, hasConsent);
    }
    // The advertisement layer is static and may hold pointers from an earlier application, so it
    // is reset before it gets this one's objects.
    AdvertisementManager::Reset();
    AdvertisementManager::Initialize(GetDataScope(), _uiLayerManager, _advertisementAudioRecoveryManager, Scope());
    // Placed after the consent steps, so the notification permission check waits until the flow is
    // over.
    if (_notificationManager != nullptr) _notificationManager->CheckPermissionAndInitializeNotifications();
    // The start time-out does not pass through the reset in WaitForConsentRoutine, so normal speed
    // is also restored here.
    engine::Time::SetTimeScale(1.0f);
}

void MaxSdkManager::OnDestroy() {
    // The application is going (tests build several in one process): nothing may keep pointing
    // into it, and the layer's routines died with this host.
    AdvertisementManager::Reset();
    // Done before the base class is torn down, while this host still exists.
    TavrixAds::Reset();
    VorelManager::OnDestroy();
}
