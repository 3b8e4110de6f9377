#pragma once
#include <memory>
#include <string>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

class AdjustManager;
class AdUnitStateDebuggerOverlay;
class AdvertisementAudioRecoveryManager;
class NotificationManager;
class UILayerManager;

// Start-up of the ads layer (which starts the mediation service) and its consent flow. The
// layer starts from CreateMembers, on this component as its routine host; once the service is
// ready the consent form shows where one is needed, with game time stopped until it is
// answered. When the flow has completed the attribution service, the advertisements and the
// reminders start, once per launch.
class MaxSdkManager final : public VorelManager {
public:
    // A form that is never answered (or never reports) must not stop the game for ever: game
    // time is frozen behind it. Going on after this counts as no consent.
    static constexpr double CONSENT_TIMEOUT_SECONDS = 120.0;
    // A mediation service that never reports its start must not keep the attribution, the
    // advertisements and the reminders from starting: after this (real time since the service
    // was started) the consent completion runs without it, as no consent.
    static constexpr double MEDIATION_START_TIMEOUT_SECONDS = 10.0;
    static constexpr const char* TAG = "AppTracking";

    void CreateMembers(BaseScope& scope) override;
    void DeclareMembers(InjectionMembers& members) override;
    void OnDestroy() override;

    bool IsMaxSDKInitialized() const;
    // A supported consent platform and no consent set yet; the region is not looked at.
    bool ShouldWaitForConsent() const;
    bool IsCmpCompleted() const { return _isCmpCompleted; }
    // The form failed or was not answered in time: treated as a refusal.
    bool IsConsentFormFailed() const { return _isConsentFormFailed; }
    bool IsConsentFlowCompleted() const { return _isConsentFlowCompleted; }
    // The service did not report its start in time; start-up went on without it.
    bool HasMediationStartTimedOut() const { return _hasMediationStartTimedOut; }
    const std::string& Idfa() const { return _idfa; }  // never set on Android
    // The ads monitor's two buttons go through the game's own gates and say why when one is
    // closed; the end of the ad they started replaces the line.
    static void ConnectAdsMonitorButtons(AdUnitStateDebuggerOverlay& overlay);
    // App-tracking permission hooks; inert here.
    bool CheckRequestTrackingState() const { return false; }
    void RequestAppTrackingAuthorization() {}

private:
    void OnSdkInitialized();
    void RequestConsentFlowIfNeeded();
    engine::Routine WaitForConsentRoutine();
    engine::Routine WaitForMediationStartRoutine();
    void OnConsentFlowComplete();

    AdjustManager* _adjustManager = nullptr;                                          // injected
    AdvertisementAudioRecoveryManager* _advertisementAudioRecoveryManager = nullptr;  // injected
    UILayerManager* _uiLayerManager = nullptr;                                        // injected
    NotificationManager* _notificationManager = nullptr;                              // injected
    std::shared_ptr<VorelTask> _consentWaitTask;
    std::shared_ptr<VorelTask> _mediationStartWaitTask;
    std::string _idfa;
    double _initializeStartTime = 0.0;
    bool _isCmpCompleted = false;
    bool _isConsentFormFailed = false;
    bool _isConsentFlowCompleted = false;
    bool _hasMediationStartTimedOut = false;
};
