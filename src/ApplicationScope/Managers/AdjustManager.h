#pragma once
#include <string>
#include <string_view>

#include "Core/ScopeSystem/VorelManager.h"

// Start-up of the attribution service, once the ads consent flow has completed, and the table
// of attribution tokens of analytics events.
class AdjustManager final : public VorelManager {
public:
    void CreateMembers(BaseScope& scope) override;  // installs the token lookup into analytics
    void Initialize() override;                     // started by the ads manager, not the start-up

    bool IsInitialized() const { return _isInitialized; }

    // The token of an event name (exact, case-sensitive); empty for names without one. Tokens
    // are configuration ("adjust_token_" + event name in the settings).
    static std::string GetToken(std::string_view eventName);

private:
    bool _isInitialized = false;
};
