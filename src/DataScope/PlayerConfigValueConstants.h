#pragma once

// First-run amounts and fixed rules of the inventory.
namespace PlayerConfigValueConstants {
inline constexpr int INITIAL_ZERO_VALUE = 0;
inline constexpr int INITIAL_COIN = 200;
inline constexpr int INITIAL_HINT_BOOSTER_COUNT = 2;
inline constexpr int INITIAL_FIREWORK_BOOSTER_COUNT = 2;
inline constexpr int HINT_REQUIRED_LEVEL = 3;
inline constexpr int FIREWORK_REQUIRED_LEVEL = 5;
inline constexpr int MAX_LIFE = 5;
inline constexpr int LIFE_REGEN_DURATION_IN_SECONDS = 1800;
}  // namespace PlayerConfigValueConstants
