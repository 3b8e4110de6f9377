#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

class AdjustManager;

// Start-up of the ads mediation service and its consent flow. The service starts from
// CreateMembers; once it is ready the consent form shows where one is needed, with game time
// stopped until it is answered. The attribution service starts when the flow has completed.
class MaxSdkManager final : public VorelManager {
public:
    // A form nobody answers must not stop the game for ever (game time is frozen behind it).
    static constexpr double CONSENT_TIMEOUT_SECONDS = 120.0;

    void CreateMembers(BaseScope& scope) override;
    void DeclareMembers(InjectionMembers& members) override;

    bool IsMaxSDKInitialized() const;
    bool ShouldWaitForConsent() const;
    bool IsConsentFlowCompleted() const { return _isConsentFlowCompleted; }
    double StartTime() const { return _startTime; }

private:
    void OnSdkInitialized();
    void CompleteConsentFlow();
    engine::Routine ConsentTimeoutRoutine();

    AdjustManager* _adjustManager = nullptr;  // injected
    std::shared_ptr<VorelTask> _consentTimeoutTask;
    double _startTime = 0.0;
    bool _isConsentFlowCompleted = false;
};
