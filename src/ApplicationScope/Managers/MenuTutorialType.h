#pragma once
#include <cstdint>

// The five tutorials shown outside levels, each spotlighting one button until it is tapped.
enum class MenuTutorialType : int32_t {
    DailyPuzzleButton = 0,
    SagaJourneyButton = 1,
    SagaJourneyInfo = 2,
    LeaderboardIcon = 3,
    LeaderboardInfo = 4,
};

inline constexpr int MENU_TUTORIAL_TYPE_COUNT = 5;
