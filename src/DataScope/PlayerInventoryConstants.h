#pragma once

// The inventory item numbers (ItemType values) used as "i_" keys.
namespace PlayerInventoryConstants {
inline constexpr int COINS_KEY = 1;
inline constexpr int LIFE_KEY = 2;
inline constexpr int END_GAME_JOURNEY_CURRENCY_KEY = 3;
inline constexpr int HINT_BOOSTER_KEY = 4;
inline constexpr int FIREWORK_BOOSTER_KEY = 5;
inline constexpr int DAILY_DASH_CURRENCY_KEY = 6;
}  // namespace PlayerInventoryConstants
