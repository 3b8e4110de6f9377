/*
 * Starts the attribution service, passes on the player's consent and forwards the resulting
 * campaign data to analytics. Initialize configures the SDK with the first session held back, and
 * SetUserConsent releases it and asks for the attribution and the device id. The answers arrive
 * through callbacks that hold only a weak reference to the manager. Separately, CreateMembers
 * hands analytics a lookup from event names to tokens, which needs no manager instance.
 */
#include "ApplicationScope/Managers/AdjustManager.h"

#include <array>

#include <fmt/format.h>

#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "services/Attribution/IAttributionService.h"

namespace {
// An event without a token is listed with hasToken false, so GetToken answers empty for it without
// reading the settings.
struct TokenEntry {
    const char* eventName;
    bool hasToken;
};

constexpr std::array<TokenEntry, 12> TOKEN_TABLE = {{
    {"in_app_purchase", true},
    {"inter_impression", true},
    {"rewarded_impression", true},
    {"rev_50_reached", true},
    {"rev_100_reached", true},
    {"rev_150_reached", true},
    {"rev_200_reached", true},
    {"rev_500_reached", true},
    {"level_10_reached", false},
    {"level_20_reached", false},
    {"level_50_reached", false},
    {"level_80_reached", false},
}};

// The service's scene object: the service itself lives outside the scene.
void RegisterAttributionTemplate() {
    // The registry outlives a single call, so the template is registered only when the path is
    // still free.
    if (TemplateRegistry::Has(ResourcesScope::ATTRIBUTION_TEMPLATE_PATH)) return;
    TemplateRegistry::Register(ResourcesScope::ATTRIBUTION_TEMPLATE_PATH, [](engine::GameObject* parent) -> engine::GameObject& {
        return engine::GameObject::Create("Adjust", parent);
    });
}
}  // namespace

void AdjustManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    // Installed only when no lookup is set, so an earlier one stays in place. The lambda captures
    // nothing and calls a static method, so it remains valid after this manager is gone.
    if (!TavrixAnalytics::GetAdjustEventToken) {
        TavrixAnalytics::GetAdjustEventToken = [](std::string_view eventName) { return GetToken(eventName); };
    }
}

void AdjustManager::DeclareMembers(InjectionMembers& members) {
    members.Of<AdjustManager, VorelManager>().Inject(_firebaseManager);
}

void AdjustManager::Initialize() {
    if (_isInitialized) return;
    // Set before the work begins, so a repeated or nested call returns at once and the SDK is
    // started a single time.
    _isInitialized = true;
    VorelManager::Initialize();
    engine::GameObject& container = engine::GameObject::Create("AdjustManagerContainer", &GetGameObject());
    // Must precede the template choice below, whose fallback looks up this same path when there is
    // no resources scope.
    RegisterAttributionTemplate();
    const TemplateRegistry::ObjectTemplate objectTemplate =
        GetResourcesScope() != nullptr ? GetResourcesScope()->GetAdjustTemplate()
                                       : TemplateRegistry::Find(ResourcesScope::ATTRIBUTION_TEMPLATE_PATH);
    objectTemplate.Instantiate(&container);
    const bool sandbox = DefineSymbolUtility::IsDevelopmentMode();

    services::AttributionConfig config;
    config.appToken = engine::io::Settings::Get(APP_TOKEN_SETTING);
    config.sandbox = sandbox;
    // Holds the first session until SetUserConsent calls EndFirstSessionDelay; without that call
    // it would stay held.
    config.firstSessionDelay = true;
    config.sendInBackground = true;
    services::IAttributionService& attribution = services::IAttributionService::Current();
    attribution.InitSdk(config);
    // Without a Firebase manager the parameter is still added, with an empty value.
    const std::string playerId = _firebaseManager != nullptr ? _firebaseManager->PlayerFirebaseId() : std::string();
    attribution.AddGlobalCallbackParameter("firebase_id", playerId);
    TavrixLog::Log(fmt::format("Adjust SDK Initialized. Environment: {0}", sandbox ? "sandbox" : "production"), "ReleaseTest");
}

void AdjustManager::SetUserConsent(bool isConsentSet, bool hasConsent) {
    services::IAttributionService& attribution = services::IAttributionService::Current();
    attribution.EndFirstSessionDelay();
    // No recorded choice counts as consent: (false, false) reports true, while (true, false), an
    // explicit refusal, reports false.
    attribution.TrackMeasurementConsent(!isConsentSet || hasConsent);
    // The answers may come after this manager is destroyed, so the callbacks capture a weak
    // reference instead of this.
    engine::WeakRef<AdjustManager> self(this);
    attribution.GetAttribution([self](std::optional<services::AttributionInfo> info) {
        AdjustManager* manager = self.Get();
        if (manager == nullptr) return;
        // The device id is asked for first, whatever the attribution holds.
        services::IAttributionService::Current().GetAdid([self](std::string adid) {
            // Checked again because this second request may finish later still, when the outer
            // check no longer holds.
            AdjustManager* owner = self.Get();
            if (owner == nullptr) return;
            // The user property receives the whole id; only the log line below is masked.
            if (owner->_firebaseManager != nullptr) owner->_firebaseManager->SetUserProperty("adjust_id", adid);
            TavrixLog::Log("adjust_id: " + MaskIdentifier(adid), TAG);
        });
        // A missing attribution is reported as a non-fatal log and exception, and no campaign
        // event is sent. The device id request above has already been made by then.
        if (!info) {
            TavrixCrashlytics::SendNonFatalLog("Adjust Attribution is null", true);
            TavrixCrashlytics::SendNonFatalException(
                services::NonFatalException{"NullReferenceException", "Adjust Attribution is null"});
            return;
        }
        manager->OnAttribution(info->network, info->campaign, info->adGroup, info->creative);
    });
}

// Logs the campaign data and sends it as a single analytics event. It runs only when the service
// returned an attribution.
void AdjustManager::OnAttribution(const std::string& network, const std::string& campaign, const std::string& adGroup,
                                  const std::string& creative) {
    TavrixLog::Log("Adjust Attribution Info: Network: " + network + " Campaign: " + campaign + " Ad Group: " + adGroup +
                       " Creative: " + creative,
                   TAG);
    TavrixAnalytics::SendEvent("adjust_campaign_response",
                               {{"network", network}, {"campaign", campaign}, {"ad_group", adGroup}, {"creative", creative}});
}

std::string AdjustManager::GetToken(std::string_view eventName) {
    // The names are compared exactly, and the first match decides. For "rev_50_reached" the
    // setting read is "adjust_token_rev_50_reached"; a name not in the table ends with an empty
    // token.
    for (const TokenEntry& entry : TOKEN_TABLE) {
        if (eventName != entry.eventName) continue;
        if (!entry.hasToken) return {};
        return engine::io::Settings::Get(std::string("adjust_token_") + entry.eventName, "");
    }
    return {};
}

std::string AdjustManager::MaskIdentifier(std::string_view id) {
    if (id.empty()) return "(none)";
    // An id of "abcdefgh" is shown as "abcd... (8 characters)". The min keeps the cut within ids
    // shorter than four characters.
    return fmt::format("{0}... ({1} characters)", id.substr(0, std::min<size_t>(4, id.size())), id.size());
}
