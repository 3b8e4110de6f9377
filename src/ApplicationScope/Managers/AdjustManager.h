#pragma once
#include <string>
#include <string_view>

#include "Core/ScopeSystem/VorelManager.h"

class FirebaseManager;

// Start-up of the attribution service, once the ads consent flow has completed, its consent and
// attribution, and the table of attribution tokens of analytics events.
class AdjustManager final : public VorelManager {
public:
    static constexpr const char* APP_TOKEN_SETTING = "adjust_app_token";
    static constexpr const char* TAG = "Adjust";

    void CreateMembers(BaseScope& scope) override;  // installs the token lookup into analytics
    void DeclareMembers(InjectionMembers& members) override;
    // Starts the service with the first session held back; only the consent completion calls it.
    void Initialize() override;
    // Ends the first-session delay, reports measurement consent (false only for an explicit
    // refusal) and asks for the attribution.
    void SetUserConsent(bool isConsentSet, bool hasConsent);

    bool IsInitialized() const { return _isInitialized; }

    // The token of an event name (exact, case-sensitive); empty for names without one. Tokens
    // are configuration ("adjust_token_" + event name in the settings).
    static std::string GetToken(std::string_view eventName);
    // What a log line may show of an identifier: its first four characters and its length.
    static std::string MaskIdentifier(std::string_view id);

private:
    void OnAttribution(const std::string& network, const std::string& campaign, const std::string& adGroup,
                       const std::string& creative);

    FirebaseManager* _firebaseManager = nullptr;  // injected
    bool _isInitialized = false;
};
