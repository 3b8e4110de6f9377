// The UI manager's facades through which screens outside the gameplay folder open its shared
// popups without building their open data: the reward-progress popups and the dictionary.
#include <memory>

#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "GameplayScope/UI/DailyDashRewardPopup/DailyDashRewardPopupOpenData.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "GameplayScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupOpenData.h"

void UIManager::ShowInGameDictionaryPopup(const std::string& source, const std::vector<std::u16string>& words,
                                          const std::vector<std::string>& definitions,
                                          const std::vector<std::optional<bool>>& wordFeedbackStates, int startIndex) {
    InGameDictionaryPopupOpenData data;
    data.Source = source;
    data.FoundTargetWords = words;
    data.Definitions = definitions;
    data.WordFeedbackStates = wordFeedbackStates;
    data.StartIndex = startIndex;
    ShowInGameDictionaryPopup(data);
}

void UIManager::ShowDailyDashRewardPopup(DailyDashService& dailyDashService, const std::string& source, int flow, bool canClaim,
                                         int priority) {
    auto data = std::make_shared<DailyDashRewardPopupOpenData>();
    data->Source = source;
    data->DailyDashService = &dailyDashService;
    data->CurrentProgress = dailyDashService.DisplayedWinCount();
    data->TotalProgress = dailyDashService.CurrentTarget();
    data->RewardValue = dailyDashService.CurrentRewardValue();
    data->CanClaim = canClaim;
    data->Flow = static_cast<DailyDashRewardPopupFlow>(flow);
    AddPopupQueue(DailyDashRewardPopupController::VIEW_NAME, data, priority);
}

void UIManager::ShowWeekendEventRewardPopup(WeekendEventService& weekendEventService, const std::string& source, int flow,
                                            bool canClaim, int priority) {
    auto data = std::make_shared<WeekendEventRewardPopupOpenData>();
    data->Source = source;
    data->WeekendEventService = &weekendEventService;
    data->CurrentProgress = weekendEventService.DisplayedCollectedCount();
    data->TotalProgress = weekendEventService.CurrentStageTarget();
    data->Reward = weekendEventService.CurrentStageReward();
    data->CanClaim = canClaim;
    data->Flow = static_cast<WeekendEventRewardPopupFlow>(flow);
    AddPopupQueue(WeekendEventRewardPopupController::VIEW_NAME, data, priority);
}
