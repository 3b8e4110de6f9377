#pragma once
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupFlow.h"
#include "Core/UISystem/Popup/PopupOpenData.h"

class DailyDashService;

// The day's wins, goal and reward for the daily dash reward popup; the controller rewrites the
// first four after a claim.
struct DailyDashRewardPopupOpenData : PopupOpenData {
    ::DailyDashService* DailyDashService = nullptr;
    int CurrentProgress = 0;
    int TotalProgress = 0;
    int RewardValue = 0;
    bool CanClaim = false;
    DailyDashRewardPopupFlow Flow = DailyDashRewardPopupFlow::MainMenu;
};
