/*
 * Carries the leaderboard-intro flag and suggested name; both have defaults.
 */
#pragma once
#include <string>

#include "Core/UISystem/Popup/PopupOpenData.h"

struct ProfilePopupOpenData : PopupOpenData {
    bool IsLeaderboardIntro = false;
    std::string SuggestedName;
};
