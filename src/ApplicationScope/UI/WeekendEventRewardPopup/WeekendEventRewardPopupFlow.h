#pragma once
#include <cstdint>

// Where the weekend event reward popup was opened from.
enum class WeekendEventRewardPopupFlow : int32_t {
    InGame = 0,    // the in-game panel's indicator; coins fly to the in-game coin holder
    LevelEnd = 1,  // the level-end chain, only with a reward pending
    Intro = 2,     // the forced-popup flow when the event opens; its button plays on
    MainMenu = 3,  // the main panel's indicator
};
