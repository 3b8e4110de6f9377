#include "ApplicationScope/Managers/MaxSdkManager.h"

#include <fmt/format.h>

#include "ApplicationScope/Managers/AdjustManager.h"
#include "Core/AdvertisementSystem/AdvertisementAudioRecoveryManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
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
    TavrixAds::AddSdkInitializedHandler([self] {
        if (MaxSdkManager* manager = self.Get()) manager->OnSdkInitialized();
    });
    if (DefineSymbolUtility::IsDevelopmentMode() && TavrixAds::GetAdUnitStateDebugger() == nullptr) {
        auto monitor = std::make_unique<AdUnitStateDebugger>();
        monitor->Initialize();
        if (AdUnitStateDebuggerOverlay* overlay = monitor->GetOverlay()) {
            overlay->OnShowInterstitialClicked = [] { AdvertisementManager::ShowInterstitial(false, {}, {}); };
            overlay->OnShowRewardedClicked = [] { AdvertisementManager::ShowRewardedAd("debug", {}, {}); };
        }
        TavrixAds::SetAdUnitStateDebugger(std::move(monitor));
    }
    TavrixRoutineHost::Initialize(*this);
    TavrixAds::InitializeSdk();
}

void MaxSdkManager::DeclareMembers(InjectionMembers& members) {
    members.Of<MaxSdkManager, VorelManager>()
        .Inject(_adjustManager)
        .Inject(_uiLayerManager)
        .Inject(_advertisementAudioRecoveryManager);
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
    StartAdvertisements();
}

void MaxSdkManager::StartAdvertisements() {
    AdvertisementManager::Reset();
    AdvertisementManager::Initialize(GetDataScope(), _uiLayerManager, _advertisementAudioRecoveryManager, Scope());
}

void MaxSdkManager::OnDestroy() {
    // The application is going (tests build several in one process): nothing may keep pointing
    // into it, and the layer's routines died with this host.
    AdvertisementManager::Reset();
    TavrixAds::Reset();
    VorelManager::OnDestroy();
}
