#pragma once
#include <cstdint>

// Where the daily dash reward popup was opened from.
enum class DailyDashRewardPopupFlow : int32_t {
    MainMenu = 0,  // the menu's daily dash tile
    LevelEnd = 1,  // the level-end chain, only with a reward pending
    Intro = 2,     // the forced-popup flow on the day's first visit; its button plays on
};
