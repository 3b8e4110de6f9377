/*
 * Decides which popups follow a win and hands them to the UI manager's queue. ShowLevelEndPopups
 * holds the queue, tests each candidate against its service and CanOpen, adds those that pass and
 * then releases the queue. The rate-us, free-reward and remove-ads decisions read remote values
 * and player data without writing either. Nothing is remembered here between calls beyond what
 * Bind stored, so each answer reflects the services at that moment.
 */
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelEndPopupChain.h"

#include <memory>
#include <utility>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/RateUsManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlights.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupOpenData.h"

void LevelEndPopupChain::Bind(Dependencies dependencies, Rules rules) {
    _deps = dependencies;
    _rules = std::move(rules);
}

bool LevelEndPopupChain::CanOpen(const char* viewName) const { return _deps.Ui != nullptr && _deps.Ui->CanOpenPopup(viewName); }

bool LevelEndPopupChain::IsConnected() const { return _deps.Connectivity != nullptr && _deps.Connectivity->IsConnected(); }

// A menu rule, when set, decides alone, and the test for whether the profile popup can open is
// then not applied.
bool LevelEndPopupChain::IsLeaderboardIntroDue() const {
    if (_rules.IsLeaderboardIntroDue) return _rules.IsLeaderboardIntroDue();
    // An intro that cannot open would take the whole chain's place on every win.
    return _deps.Leaderboard != nullptr && _deps.Leaderboard->ShouldShowIntro() && CanOpen(ProfilePopupController::VIEW_NAME);
}

// The menu's own way of showing the intro wins over the profile popup. It is looked up separately
// from the due rule, so setting one of the two does not bring the other along.
void LevelEndPopupChain::ShowLeaderboardIntro() {
    if (_rules.ShowLeaderboardIntro) {
        _rules.ShowLeaderboardIntro();
        return;
    }
    if (_deps.Ui == nullptr) return;
    ProfilePopupOpenData data;
    data.Source = SOURCE;
    data.IsLeaderboardIntro = true;
    if (_deps.Leaderboard != nullptr) data.SuggestedName = _deps.Leaderboard->CreateSuggestedPlayerName();
    _deps.Ui->ShowProfilePopup(data);
}

// Adds the candidates in code order, but the order on screen comes from the priority passed with
// them, so moving a block does not by itself move its popup.
void LevelEndPopupChain::ShowLevelEndPopups(bool wasBarFull) {
    UIManager* ui = _deps.Ui;
    if (ui == nullptr) return;
    // With the queue held, the first popup added cannot open before the others have been compared
    // with it. Every return after this line must release the queue, as the intro branch does, or
    // the hold would stay.
    ui->HoldPopupQueue();
    if (IsLeaderboardIntroDue()) {
        ShowLeaderboardIntro();
        ui->ReleasePopupQueue();
        return;
    }
    // Nobody asked for these: one this build cannot open is passed over, and the rest show.
    if (IsConnected() && _deps.Leaderboard != nullptr && _deps.Leaderboard->HasPendingReward() &&
        CanOpen(LeaderboardRewardFullScreenPopupController::VIEW_NAME)) {
        auto data = std::make_shared<LeaderboardRewardFullScreenPopupOpenData>();
        data->Source = SOURCE;
        ui->AddPopupQueue(LeaderboardRewardFullScreenPopupController::VIEW_NAME, data,
                          PopupQueueConstants::LEADERBOARD_REWARD_POPUP_PRIORITY);
    }
    if (WeekendEventService* weekend = _deps.WeekendEvent;
        weekend != nullptr && weekend->HasPendingReward() && CanOpen(WeekendEventRewardPopupController::VIEW_NAME)) {
        ui->ShowWeekendEventRewardPopup(*weekend, SOURCE, WEEKEND_EVENT_LEVEL_END_FLOW, true,
                                        PopupQueueConstants::WEEKEND_EVENT_REWARD_POPUP_PRIORITY);
    }
    if (_deps.Data != nullptr && ShouldForceShowRemoveAdsPopup(*_deps.Data) && CanOpen(RemoveAdsPopupController::VIEW_NAME)) {
        auto data = std::make_shared<RemoveAdsPopupOpenData>();
        data->Source = SOURCE;
        data->IsForcedShow = true;
        ui->AddPopupQueue(RemoveAdsPopupController::VIEW_NAME, data, PopupQueueConstants::REMOVE_ADS_POPUP_PRIORITY);
    }
    if (DailyDashService* dash = _deps.DailyDash;
        dash != nullptr && dash->HasPendingReward() && CanOpen(DailyDashRewardPopupController::VIEW_NAME)) {
        ui->ShowDailyDashRewardPopup(*dash, SOURCE, DAILY_DASH_LEVEL_END_FLOW, true,
                                     PopupQueueConstants::DAILY_DASH_REWARD_POPUP_PRIORITY);
    }
    // A full bar rules the popup out before its own conditions are looked at.
    if (!wasBarFull && ShouldShowRateUsPopup() && CanOpen(RateUsPopupController::VIEW_NAME)) {
        RateUsPopupOpenData data;
        data.Source = SOURCE;
        ui->ShowRateUsPopup(data);
    }
    ui->ReleasePopupQueue();
}

// Asks the open popups, the flight locks and the running effects in turn, and one yes is enough.
// The daily dash flight's lock is not among the things asked.
bool LevelEndPopupChain::IsLevelEndPopupFlowActive() const {
    if (_deps.Ui != nullptr && _deps.Ui->IsAnyPopupOpen()) return true;
    if (_deps.Flights != nullptr &&
        (_deps.Flights->BoosterCollectLockCount() > 0 || _deps.Flights->IsLeaderboardCollectInFlight())) {
        return true;
    }
    return _deps.VisualFX != nullptr && _deps.VisualFX->IsCollectAnimationActive();
}

// True when a listed level was passed since the last showing, or when the current level is itself
// listed. If the list held 10 and 20, last shown 5 and current 12 would hold because 10 lies
// between; last 10 and current 15 would not; last 10 and current 20 would hold through the second
// loop. The first test stops a repeat on the same level. A current level below the last shown one
// can hold through an exact match alone.
bool LevelEndPopupChain::RateUsRuleHolds(int currentLevel, int lastShownLevel) {
    if (currentLevel == lastShownLevel) return false;
    for (const int level : RateUsManager::RateUsShowLevels) {
        if (level > lastShownLevel && level < currentLevel) return true;
    }
    for (const int level : RateUsManager::RateUsShowLevels) {
        if (level == currentLevel) return true;
    }
    return false;
}

bool LevelEndPopupChain::ShouldShowRateUsPopup() const {
    if (_deps.Tutorial != nullptr && _deps.Tutorial->IsAnyTutorialActive()) return false;
    if (_rules.IsForcedFortuneWheelDue && _rules.IsForcedFortuneWheelDue()) return false;
    if (!RemoteValues::IsRateUsActive || _deps.Data == nullptr) return false;
    if (_deps.Data->GetPlayerConfig(PlayerConfigKeyConstants::RATE_US_IS_SUBMITTED_KEY) == 1) return false;
    // Both arguments are plain ints, so swapping them would compile and silently turn the rule
    // around: current level first, last shown second.
    return RateUsRuleHolds(_deps.Data->GetCurrentLevel(),
                           _deps.Data->GetPlayerConfig(PlayerConfigKeyConstants::RATE_US_LAST_SHOWN_LEVEL_KEY));
}

// With the purchase logic off, the active button shows at any level. With it on and StartLevel 10,
// level 9 gives false, level 12 without a purchase gives true, a first purchase at level 7 gives
// false and one at level 10 gives true. A firstPurchaseLevel of 0 or less counts as no purchase.
bool LevelEndPopupChain::CanShowLevelEndFreeReward(const LevelEndRewardedData& data, int currentLevel, int firstPurchaseLevel) {
    if (!data.LevelEndRewardedButtonActive) return false;
    if (!data.IAPLogicIsActive) return true;
    // A player who bought something before the button's first level never sees it.
    return currentLevel >= data.StartLevel && (firstPurchaseLevel <= 0 || firstPurchaseLevel >= data.StartLevel);
}

bool LevelEndPopupChain::CanShowLevelEndFreeReward() const {
    if (_deps.Data == nullptr) return false;
    return CanShowLevelEndFreeReward(RemoteValues::LevelEndRewardedData, _deps.Data->GetCurrentLevel(),
                                     _deps.Data->GetFirstPurchaseLevel());
}

// Both remote switches must be on, and the stored flags are compared with exactly 1: any other
// value counts as not an ad-free player, no interstitial shown yet, or not forced before.
bool LevelEndPopupChain::ShouldForceShowRemoveAdsPopup(const DataScope& data) {
    return RemoteValues::RemoveAdsActive && RemoteValues::RemoveAdsForceShow &&
           data.GetPlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY) != 1 &&
           data.GetPlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY) == 1 &&
           data.GetPlayerConfig(PlayerConfigKeyConstants::REMOVE_ADS_POPUP_FORCED_KEY) != 1;
}
