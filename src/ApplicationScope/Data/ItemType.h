#pragma once
#include <cstdint>
#include <string_view>

// The inventory items; the numbers are also their preference keys ("i_1" holds the coins).
enum class ItemType : uint8_t {
    None = 0,
    Coin = 1,
    Life = 2,
    EndGameJourneyCurrency = 3,
    Hint = 4,
    Firework = 5,
    DailyDashCurrency = 6,
};

// The analytics currency name of an item number; "" for any number outside 1 to 6.
constexpr std::string_view GetItemCurrencyName(int itemNumber) {
    switch (itemNumber) {
        case 1: return "coin";
        case 2: return "life";
        case 3: return "end_game_journey_currency";
        case 4: return "hint";
        case 5: return "firework";
        case 6: return "daily_dash_currency";
        default: return "";
    }
}
