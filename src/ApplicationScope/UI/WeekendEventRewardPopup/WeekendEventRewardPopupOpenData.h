#pragma once
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupFlow.h"
#include "Core/UISystem/Popup/PopupOpenData.h"

class WeekendEventService;

// The current stage's items, goal and coins for the weekend event reward popup; the controller
// rewrites the first four after a claim.
struct WeekendEventRewardPopupOpenData : PopupOpenData {
    ::WeekendEventService* WeekendEventService = nullptr;
    int CurrentProgress = 0;  // items shown, at most the goal
    int TotalProgress = 0;
    int Reward = 0;
    bool CanClaim = false;
    WeekendEventRewardPopupFlow Flow = WeekendEventRewardPopupFlow::InGame;
};
