/*
 * Carries what the weekend event reward popup is opened with: progress, reward, claim state and
 * the flow it came from, plus a plain service pointer that it doesn't own.
 */
#pragma once
#include <cstdint>

#include "Core/UISystem/Popup/PopupOpenData.h"

class WeekendEventService;

// Where the weekend event reward popup was opened from.
enum class WeekendEventRewardPopupFlow : int32_t { InGame = 0, LevelEnd = 1, Intro = 2, MainMenu = 3 };

struct WeekendEventRewardPopupOpenData : PopupOpenData {
    ::WeekendEventService* WeekendEventService = nullptr;
    int CurrentProgress = 0;
    int TotalProgress = 0;
    int Reward = 0;
    bool CanClaim = false;
    WeekendEventRewardPopupFlow Flow = WeekendEventRewardPopupFlow::InGame;
};
