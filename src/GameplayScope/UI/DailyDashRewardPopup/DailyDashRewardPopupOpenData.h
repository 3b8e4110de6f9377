/*
 * Plain data handed over when the daily dash reward popup opens; every field has a default, so the
 * service pointer stays null until the opener sets it.
 */
#pragma once
#include <cstdint>

#include "Core/UISystem/Popup/PopupOpenData.h"

class DailyDashService;

// Where the daily dash reward popup was opened from.
enum class DailyDashRewardPopupFlow : int32_t { MainMenu = 0, LevelEnd = 1, Intro = 2 };

struct DailyDashRewardPopupOpenData : PopupOpenData {
    ::DailyDashService* DailyDashService = nullptr;
    int CurrentProgress = 0;
    int TotalProgress = 0;
    int RewardValue = 0;
    bool CanClaim = false;
    DailyDashRewardPopupFlow Flow = DailyDashRewardPopupFlow::MainMenu;
};
