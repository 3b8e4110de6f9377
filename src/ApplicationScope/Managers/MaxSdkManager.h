#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

class AdjustManager;
class AdvertisementAudioRecoveryManager;
class UILayerManager;

// Start-up of the ads layer (which starts the mediation service) and its consent flow. The
// layer starts from CreateMembers, on this component as its routine host; once the service is
// ready the consent form shows where one is needed, with game time stopped until it is
// answered. When the flow has completed the attribution service and the advertisements start.
class MaxSdkManager final : public VorelManager {
public:
    // A form nobody answers must not stop the game for ever (game time is frozen behind it).
    static constexpr double CONSENT_TIMEOUT_SECONDS = 120.0;

    void CreateMembers(BaseScope& scope) override;
    void DeclareMembers(InjectionMembers& members) override;
    void OnDestroy() override;

    bool IsMaxSDKInitialized() const;
    bool ShouldWaitForConsent() const;
    bool IsConsentFlowCompleted() const { return _isConsentFlowCompleted; }
    double StartTime() const { return _startTime; }

private:
    void OnSdkInitialized();
    void CompleteConsentFlow();
    engine::Routine ConsentTimeoutRoutine();

    void StartAdvertisements();

    AdjustManager* _adjustManager = nullptr;  // injected
    UILayerManager* _uiLayerManager = nullptr;  // injected
    AdvertisementAudioRecoveryManager* _advertisementAudioRecoveryManager = nullptr;  // injected
    std::shared_ptr<VorelTask> _consentTimeoutTask;
    double _startTime = 0.0;
    bool _isConsentFlowCompleted = false;
};
