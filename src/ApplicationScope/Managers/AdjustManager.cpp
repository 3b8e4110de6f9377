#include "ApplicationScope/Managers/AdjustManager.h"

#include <array>

#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Settings.h"

namespace {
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
}  // namespace

void AdjustManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    if (!TavrixAnalytics::GetAdjustEventToken) {
        TavrixAnalytics::GetAdjustEventToken = [](std::string_view eventName) { return GetToken(eventName); };
    }
}

void AdjustManager::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    TavrixLog::Log("Attribution service started.", "Adjust");
}

std::string AdjustManager::GetToken(std::string_view eventName) {
    for (const TokenEntry& entry : TOKEN_TABLE) {
        if (eventName != entry.eventName) continue;
        if (!entry.hasToken) return {};
        return engine::io::Settings::Get(std::string("adjust_token_") + entry.eventName, "");
    }
    return {};
}
