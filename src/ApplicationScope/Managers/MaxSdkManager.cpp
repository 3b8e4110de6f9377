#include "ApplicationScope/Managers/MaxSdkManager.h"

#include <fmt/format.h>

#include "ApplicationScope/Managers/AdjustManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/scene/WeakRef.h"
#include "services/Ads/IAdsMediation.h"

void MaxSdkManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _startTime = engine::Time::RealtimeSinceStartup();
    _isConsentFlowCompleted = false;
    engine::WeakRef<MaxSdkManager> self(this);
    services::IAdsMediation::Current().Initialize([self] {
        if (MaxSdkManager* manager = self.Get()) manager->OnSdkInitialized();
    });
}

void MaxSdkManager::DeclareMembers(InjectionMembers& members) {
    members.Of<MaxSdkManager, VorelManager>().Inject(_adjustManager);
}

bool MaxSdkManager::IsMaxSDKInitialized() const { return services::IAdsMediation::Current().IsInitialized(); }

bool MaxSdkManager::ShouldWaitForConsent() const {
    const services::IAdsMediation& ads = services::IAdsMediation::Current();
    return ads.HasSupportedConsentPlatform() && !ads.IsUserConsentSet();
}

void MaxSdkManager::OnSdkInitialized() {
    services::IAdsMediation& ads = services::IAdsMediation::Current();
    if (!ads.IsGdprRegion() || !ads.HasSupportedConsentPlatform() || ads.IsUserConsentSet()) {
        CompleteConsentFlow();
        return;
    }
    // The form covers the game: nothing may move behind it.
    engine::Time::SetTimeScale(0.0f);
    engine::WeakRef<MaxSdkManager> self(this);
    ads.ShowConsentForm([self] {
        MaxSdkManager* manager = self.Get();
        if (manager == nullptr || manager->_isConsentFlowCompleted) return;
        engine::Time::SetTimeScale(1.0f);
        manager->CompleteConsentFlow();
    });
    if (_isConsentFlowCompleted) return;
    _consentTimeoutTask = GetNewTask([this] { return ConsentTimeoutRoutine(); });
    _consentTimeoutTask->Start();
}

engine::Routine MaxSdkManager::ConsentTimeoutRoutine() {
    co_await engine::WaitForSecondsRealtime(CONSENT_TIMEOUT_SECONDS);
    if (_isConsentFlowCompleted) co_return;
    TavrixLog::WarningLog(fmt::format("Consent form not answered within {0} s; going on without it.", CONSENT_TIMEOUT_SECONDS),
                          "MaxSdk");
    engine::Time::SetTimeScale(1.0f);
    CompleteConsentFlow();
}

void MaxSdkManager::CompleteConsentFlow() {
    if (_isConsentFlowCompleted) return;
    _isConsentFlowCompleted = true;
    if (_consentTimeoutTask != nullptr) _consentTimeoutTask->Stop();
    TavrixLog::Log("Consent flow completed.", "MaxSdk");
    if (_adjustManager != nullptr) _adjustManager->Initialize();
}
