/*
 * Decides what the main menu's home screen shows and what opens from it, while MainPanel does the
 * drawing. Show works out where the player lands from the source string and the flags left by
 * HideForChildPanel, passes the result to the view and, on the menu path, tries the forced offers;
 * Hide and Reset shut those down again. Forced offers, tutorials and late reward popups check the
 * same waiting and started flags, so they do not open over each other. The win timeline is left to
 * _levelCompleted, which gets its rules from here as callbacks. Injected services may be null, and
 * the readers then fall back to neutral values.
 */
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/LevelEndCelebrationsService.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupFlow.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupFlow.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationKeys.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/ITimerText.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/TimeSystem/TimerData.h"
#include "Core/TimeSystem/TimerListenerData.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/BasePopupController.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupController.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/MainPanel/ILevelCompletedFlow.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelOpenData.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuTimerText.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

namespace {
// Only a listener is attached and detached under this id here; the season timer itself is neither
// created nor removed by the controller.
constexpr const char* LEADERBOARD_SEASON_TIMER_ID = "LeaderboardSeasonTimer";

// The pattern is known only at run time, so fmt cannot check it while compiling and a broken
// placeholder surfaces as format_error. With the value 12, "Level {}" gives "Level 12" and "Level
// {" gives "12". A pattern with no placeholder at all does not throw; it comes back without the
// number.
std::string FormatLocalized(std::string_view key, int value) {
    const std::string pattern = LocalizationSystem::Localize(key);
    try {
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error&) {
        // A damaged translation must not take the menu down; the number still shows.
        return std::to_string(value);
    }
}
}  // namespace

// ---- lifecycle ----

void MainPanelController::DeclareMembers(InjectionMembers& members) {
    // Every collaborator is optional: a scope without one (a test's) leaves its tile hidden.
    members.Of<MainPanelController, BasePanelController>()
        .InjectOptional(_backgroundManager)
        .InjectOptional(_sagaJourneyManager)
        .InjectOptional(_dailyPuzzleManager)
        .InjectOptional(_tutorialManager)
        .InjectOptional(_timeManager)
        .InjectOptional(_toastTextService)
        .InjectOptional(_weekendEventService)
        .InjectOptional(_sagaJourneyService)
        .InjectOptional(_dailyDashService)
        .InjectOptional(_leaderboardManager)
        .InjectOptional(_profileService)
        .InjectOptional(_connectivityManager)
        .InjectOptional(_levelEndCelebrationsService)
        .InjectOptional(_popupQueueService)
        .InjectOptional(_visualFXManager)
        .InjectOptional(_soundManager)
        .InjectOptional(_wordDefinitionService);
}

// Runs after injection, because the injected pointers are copied into the dependencies further
// down. The cast leaves _mainPanel null when another kind of panel is passed in, and then neither
// the view nor the level-completed part is set up, while the event subscriptions still are.
void MainPanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    _mainPanel = dynamic_cast<MainPanel*>(panel);
    if (_mainPanel != nullptr) {
        _mainPanel->Initialize(*this);
        LevelCompletedController::Dependencies deps;
        deps.Ui = _uiManager;
        deps.Data = GetDataScope();
        deps.Resources = _uiManager != nullptr ? _uiManager->GetResourcesScope() : nullptr;
        deps.VisualFX = _visualFXManager;
        deps.Sound = _soundManager;
        deps.Tutorial = _tutorialManager;
        deps.Definitions = _wordDefinitionService;
        deps.WeekendEvent = _weekendEventService;
        deps.DailyDash = _dailyDashService;
        deps.Leaderboard = _leaderboardManager;
        deps.Connectivity = _connectivityManager;
        deps.Background = _backgroundManager;
        LevelCompletedController::Rules rules;
        // The level-completed part gets the menu's decisions as callbacks, so the conditions for
        // the wheel and the leaderboard intro exist once and are evaluated at the moment of
        // asking. The lambdas capture this and are valid only as long as the controller lives.
        rules.IsForcedFortuneWheelDue = [this] { return ShouldForceShowFortuneWheel(); };
        rules.IsLeaderboardIntroDue = [this] { return ShouldShowLeaderboardIntro(); };
        rules.ShowLeaderboardIntro = [this] { TryShowLeaderboardIntro(); };
        rules.TryStartMainMenuForceShowFlow = [this] { TryStartMainMenuForceShowFlow(); };
        rules.TryStartLeaderboardIconTutorial = [this] { _menuTutorials.TryStartLeaderboardIconTutorial(); };
        _levelCompleted.Initialize(*_mainPanel, deps, std::move(rules));
    }
    // The tutorials receive a lookup by type instead of button pointers, so a button is resolved
    // when a tutorial needs it rather than at this early point.
    _menuTutorials.Bind({_tutorialManager, _dailyPuzzleManager, _sagaJourneyService, _leaderboardManager},
                        [this](MenuTutorialType type) { return MenuTutorialButtonOf(type); });
    if (PopupQueueService* queue = _popupQueueService) {
        // The callback captures this, so the connection is stored and cut again in Reset, as are
        // the two below. Subscribing happens only here: after a reset the controller hears none of
        // these events until it is initialized again.
        _popupQueueEmptiedConnection = queue->OnPopupQueueEmptied.Subscribe([this] { OnPopupQueueEmptied(); });
    }
    if (_connectivityManager != nullptr) {
        _connectionUpdatedConnection =
            _connectivityManager->OnConnectionUpdated.Subscribe([this](bool isConnected) { OnConnectionUpdated(isConnected); });
    }
    if (_leaderboardManager != nullptr) {
        _seasonSettledConnection = _leaderboardManager->OnSeasonSettled.Subscribe([this] { OnLeaderboardSeasonSettled(); });
    }
}

// Puts the controller back to how it was before its first Show. Suppression is set to true rather
// than false, so a late timer or event cannot start the forced flow until the next Show or saga
// return lifts it.
engine::Routine MainPanelController::Reset() {
    _popupQueueEmptiedConnection.Disconnect();
    _connectionUpdatedConnection.Disconnect();
    _seasonSettledConnection.Disconnect();
    _isNextChapterTransitioning = false;
    _isMenuTutorialOfferPending = false;
    _shouldReturnToLevelCompletedState = false;
    _keepLevelCompletedOverlay = false;
    _isHiddenForChildPanel = false;
    _hasOpenedLeaderboardProfileIntro = false;
    _hasPendingCompletedLevelDictionaryFeedback = false;
    _isForceShowFlowSuppressed = true;
    // Gives back the forced flow's input lock if it is held. A flow routine still in its delay
    // finds the waiting flag down afterwards and ends without opening anything.
    StopWaitingForForceShowFlow();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(SAGA_MENU_REFRESH_TIMER_ID);
    if (_mainPanel != nullptr) _mainPanel->Reset();
    co_await BasePanelController::Reset();
}

// Example: settings opened on the level-completed screen. HideForChildPanel has set both return
// flags, and Show then comes with an empty source. It counts as a child's return, the show
// animation is skipped, the source becomes return_to_level_completed, and neither the expired
// rewards nor the forced flow are touched.
void MainPanelController::Show(const PanelOpenData& panelOpenData) {
    if (_connectivityManager != nullptr) _connectivityManager->RequestConnectionCheck();
    std::string source = panelOpenData.Source;
    // Both parts are needed: the flag alone would also match a named entry, such as a level
    // completed after the child panel led into a level. It has to be read before the next line
    // clears the flag.
    const bool returnsFromChild = _isHiddenForChildPanel && source.empty();
    _isHiddenForChildPanel = false;
    // Only a child panel's return finds the overlay it kept; any other entry starts without it.
    if (!returnsFromChild) _keepLevelCompletedOverlay = false;
    // Checked before the base Show, so the menu is not opened underneath the road screen. With a
    // view for that screen the menu's own show is skipped altogether.
    if (source == MainPanel::SAGA_JOURNEY_COMPLETED_SOURCE_NAME) {
        if (_uiManager != nullptr && _uiManager->HasPanelView(SagaJourneyPanelController::VIEW_NAME)) {
            RunSagaReturn();
            return;
        }
        // No saga road screen on this build: the player lands on the plain menu, not on nothing.
        TavrixLog::WarningLog("The saga journey panel has no view; the saga return opens the menu.", LOG_TAG);
        source.clear();
    }
    BasePanelController::Show(panelOpenData);
    // Written on every show, false as well, so a skip left over from an earlier return does not
    // carry into a normal entry.
    if (_mainPanel != nullptr) _mainPanel->SetSkipShowAnimation(returnsFromChild);
    _isForceShowFlowSuppressed = false;
    _isNextChapterTransitioning = false;
    // Only an empty source is replaced; a named one wins. The flag is dropped in either case, so
    // it steers one show at most and a later plain entry opens the menu.
    if (_shouldReturnToLevelCompletedState && source.empty()) source = MainPanel::RETURN_TO_LEVEL_COMPLETED_SOURCE_NAME;
    _shouldReturnToLevelCompletedState = false;
    const bool isLevelCompletedEntry =
        source == MainPanel::LEVEL_COMPLETED_SOURCE_NAME || source == MainPanel::RETURN_TO_LEVEL_COMPLETED_SOURCE_NAME;
    _hasPendingCompletedLevelDictionaryFeedback = isLevelCompletedEntry;
    _levelCompleted.Controller().OnPanelShown(isLevelCompletedEntry);
    if (_sagaJourneyService != nullptr) _sagaJourneyService->RefreshActiveRoad();
    if (_sagaJourneyManager != nullptr) _sagaJourneyManager->StartCityVisualsPrefetch();
    // Done before the view is shown, so the tiles and the coin count are drawn from the settled
    // state. A level-completed entry leaves expired rewards alone.
    if (!isLevelCompletedEntry) SettleExpiredRewards();
    if (_mainPanel != nullptr) {
        // The view gets a new object because the source may have changed since the caller filled
        // it in. Just the source and the hide action are carried over.
        MainPanelOpenData routed;
        routed.Source = source;
        routed.OnHideAction = panelOpenData.OnHideAction;
        _mainPanel->OnShown(routed);
    }
    // On a level-completed entry the forced flow is not tried here. The level-completed part can
    // start it later through the rule it was given in Initialize.
    if (!isLevelCompletedEntry) {
        _levelCompleted.Controller().WordFeedback().SendPersistedDictionaryWordFeedback();
        TryStartMainMenuForceShowFlow();
    }
}

// Suppression comes first, so a forced flow waiting in its delay cannot open something once the
// menu is gone. The saga refresh timer goes as well, since its callback writes to the tile.
engine::Routine MainPanelController::Hide(Action onComplete) {
    _hasPendingCompletedLevelDictionaryFeedback = false;
    SuppressForceShowFlow();
    _levelCompleted.Controller().OnPanelHidden();  // the completed level's feedback, every flight lock
    if (_timeManager != nullptr) _timeManager->RemoveTimer(SAGA_MENU_REFRESH_TIMER_ID);
    co_await BasePanelController::Hide(std::move(onComplete));
}

// Does the bookkeeping of a menu entry without opening the menu: flags cleared, flight locks
// released, expired rewards settled, stored word feedback sent. The road screen then takes over,
// unless it is already open.
void MainPanelController::RunSagaReturn() {
    _shouldReturnToLevelCompletedState = false;
    _isForceShowFlowSuppressed = false;
    _hasPendingCompletedLevelDictionaryFeedback = false;
    _isNextChapterTransitioning = false;
    _levelCompleted.Controller().Flights().ReleaseAll();
    SettleExpiredRewards();
    _levelCompleted.Controller().WordFeedback().SendPersistedDictionaryWordFeedback();
    if (_uiManager != nullptr && !_uiManager->IsSagaJourneyPanelOpen()) _uiManager->ShowSagaJourneyPanelAfterLevel();
}

void MainPanelController::SettleExpiredRewards() {
    bool granted = false;
    if (_weekendEventService != nullptr) granted = _weekendEventService->TrySettleExpiredReward() || granted;
    // The call stands left of the || for a reason: with the sides swapped, a weekend reward
    // already granted would short-circuit the expression and the daily dash would not be refreshed
    // for the new day.
    if (_dailyDashService != nullptr) granted = _dailyDashService->RefreshForNewDay() || granted;
    if (granted) RefreshCoinsFromInventory();
}

void MainPanelController::RefreshCoinsFromInventory() { UpdateCoinAmount(GetCoinAmount()); }

// ---- state ----

bool MainPanelController::IsMenuState() const {
    // The last condition makes this false during the pop-in too. Code that has to act as soon as
    // the menu is ready waits for the sequence first, as the tutorial offer routine does.
    return IsOpen() && _mainPanel != nullptr && _mainPanel->IsMenuState() && IsShowHideSequenceComplete();
}

bool MainPanelController::CanReturnFromLevelCompletedState() const {
    // After an ordinary win this turns true only when the win animation is reported complete.
    // After a win that leads to the next chapter it stays false, so the player cannot fall back to
    // the menu.
    return _mainPanel != nullptr && _mainPanel->IsLevelCompletedState() && !_mainPanel->IsNextChapterLevelCompleted() &&
           _mainPanel->IsLevelWinAnimationComplete();
}

void MainPanelController::ReturnToMainMenuState() {
    // Through the panel's hide animation, the feedback and the menu background (the flow's way back).
    if (LevelWinFlow* flow = _levelCompleted.GetFlow()) {
        flow->ReturnToMainMenuState();
    } else if (_mainPanel != nullptr) {
        // Without a flow object there is no timeline to unwind, so the view changes its state by
        // itself.
        _mainPanel->ReturnToMainMenuState();
    }
}

bool MainPanelController::ShouldContinueIntoNextChapter() const {
    // Can be true only between hiding the level-completed screen for a child panel and the next
    // Show, which clears the flag. That lets a child panel learn whether closing should lead on to
    // the next chapter.
    return _shouldReturnToLevelCompletedState && GetDataScope() != nullptr && GetDataScope()->ShouldShowNextChapter();
}

// ---- scene exits and child panels ----

void MainPanelController::PlayNextLevel() {
    if (_uiManager != nullptr) _uiManager->PlayNextLevel(true);
}

// Lasts until the next Show or saga return. It also ends a wait in progress and so gives back the
// input lock.
void MainPanelController::SuppressForceShowFlow() {
    _isForceShowFlowSuppressed = true;
    StopWaitingForForceShowFlow();
}

// The flags are set before the hide is requested, because the hide and the Show that follows
// depend on them. Without a UI manager the method leaves at once and changes nothing, so no stale
// flag makes the next entry look like a return.
void MainPanelController::HideForChildPanel(Action showChildPanel) {
    if (_uiManager == nullptr) return;
    _isHiddenForChildPanel = true;
    _shouldReturnToLevelCompletedState = _mainPanel != nullptr && _mainPanel->IsLevelCompletedState();
    if (_mainPanel != nullptr) _mainPanel->SetSkipHideAnimation(true);
    _uiManager->HideMainPanel(std::move(showChildPanel));
}

// More than a query: when the view is missing it puts up a notice. It therefore suits taps, and is
// called before HideForChildPanel, while a silent check such as the forced wheel's asks
// HasPanelView directly.
bool MainPanelController::CanOpenChildPanel(const char* viewName) const {
    if (_uiManager == nullptr) return false;
    if (_uiManager->HasPanelView(viewName)) return true;
    // The screen is not built on this version: the tap says so instead of hiding the menu.
    _uiManager->ShowScreenNotAvailable(viewName);
    return false;
}

// The silent counterpart for popups, used to decide whether an offer is due at all.
bool MainPanelController::IsPopupAvailable(const char* viewName) const {
    return _uiManager != nullptr && _uiManager->CanOpenPopup(viewName);
}

void MainPanelController::ShowSettingsPanel() {
    if (!CanOpenChildPanel(SettingsPanelController::VIEW_NAME)) return;
    // The callback captures the UI manager instead of this, so opening the child panel later does
    // not depend on the controller's state.
    HideForChildPanel([ui = _uiManager] {
        SettingsPanelOpenData openData;
        openData.Source = SOURCE;
        ui->ShowSettingsPanel(openData);
    });
}

// The click event is sent only past the check, so taps on an expired road are not counted.
// ShowSagaJourneyRoute opens the same panel without the expiry check and without the event.
void MainPanelController::OpenSagaJourney() {
    if (_sagaJourneyService == nullptr || _sagaJourneyService->IsExpired()) return;
    _sagaJourneyService->SendButtonClickedAnalytics();
    ShowSagaJourneyRoute();
}

void MainPanelController::ShowSagaJourneyRoute() {
    if (_uiManager == nullptr || !CanOpenChildPanel(SagaJourneyPanelController::VIEW_NAME)) return;
    HideForChildPanel([ui = _uiManager] { ui->ShowSagaJourneyPanel(SOURCE); });
}

void MainPanelController::PlayDailyPuzzleLevel() {
    if (_uiManager == nullptr) return;
    if (IsDailyPuzzleCompletedToday()) {
        ShowDailyPuzzleCompletedPanel();
        return;
    }
    // Taken before the level is opened, so further taps on the menu are held off in the meantime.
    // The branch above returns without it, because the completed panel stays inside the menu.
    InputLock::MainMenuInputLock().Increase(DAILY_PUZZLE_INPUT_LOCK_KEY);
    _uiManager->PlayDailyPuzzleLevel();
}

DailyPuzzleCompletedPanelOpenData MainPanelController::BuildDailyPuzzleCompletedPanelOpenData() const {
    DailyPuzzleCompletedPanelOpenData data;
    if (_dailyPuzzleManager != nullptr) {
        const DailyPuzzleStatistics statistics = _dailyPuzzleManager->GetStatistics();
        data.GamesPlayed = statistics.CompleteCount;
        data.DiamondCount = statistics.DiamondCount;
        data.CurrentStreak = statistics.CurrentStreak;
        data.MaxStreak = statistics.MaxStreak;
        std::vector<bool> flags;
        if (_dailyPuzzleManager->TryGetCompletedGemEarnedFlagsForToday(flags)) data.GemEarnedFlagsInOrder = flags;
    }
    data.EarnedGemCount = GetEarnedGemCount(data.GemEarnedFlagsInOrder);
    data.MaxGemCount = static_cast<int>(data.GemEarnedFlagsInOrder.size());
    // The check for empty matters: with no flags both counts are 0 and would compare as equal.
    // Flags of true, false, true give 2 of 3 and no perfect win; three times true gives 3 of 3 and
    // a perfect one.
    data.IsPerfectWin = !data.GemEarnedFlagsInOrder.empty() && data.EarnedGemCount == data.MaxGemCount;
    data.PreviousProgress = GetDataScope() != nullptr ? GetDataScope()->GetDailyPuzzleProgress() : 0;
    // Opened from the menu there is no progress just won, so no fill steps are listed and the
    // panel is told it does not follow a level.
    data.ProgressFillSteps.clear();
    data.IsOpenedAfterLevelWin = false;
    return data;
}

void MainPanelController::ShowDailyPuzzleCompletedPanel() {
    if (_uiManager == nullptr || !CanOpenChildPanel(DailyPuzzleCompletedPanelController::VIEW_NAME)) return;
    // The data is gathered now, while the menu is still up, and the shared pointer keeps it alive
    // until the callback runs.
    auto data = std::make_shared<DailyPuzzleCompletedPanelOpenData>(BuildDailyPuzzleCompletedPanelOpenData());
    HideForChildPanel([ui = _uiManager, data] { ui->ShowDailyPuzzleCompletedPanel(*data); });
}

// Uses the same start level as the tile's locked look. With a start level of 20, a player on level
// 19 sees a locked tile and gets the level toast, and from 20 on the tap opens the wheel.
void MainPanelController::OnFortuneWheelButtonClicked() {
    const int startLevel = RemoteValues::FortuneWheelData.StartLevel;
    if (GetCurrentLevel() >= startLevel) {
        ShowFortuneWheelPanel();
        return;
    }
    if (_toastTextService != nullptr) _toastTextService->ShowToastText(FormatLocalized("id_level_number", startLevel));
}

void MainPanelController::ShowFortuneWheelPanel() {
    if (_uiManager == nullptr || !CanOpenChildPanel(FortuneWheelPanelController::VIEW_NAME)) return;
    // Has to be set before the hide: while it is true, HideLevelCompletedOverlay does nothing and
    // the dimming stays behind the wheel. On the way back ShowLevelCompletedOverlay reads it once,
    // skips the fade and clears it. The callback takes its own copy, since the member may change
    // before it runs.
    _keepLevelCompletedOverlay = _mainPanel != nullptr && _mainPanel->IsLevelCompletedState();
    HideForChildPanel([ui = _uiManager, keep = _keepLevelCompletedOverlay] { ui->ShowFortuneWheelPanel(keep); });
}

void MainPanelController::ShowLeaderboardPanel() {
    if (_uiManager == nullptr) return;
    // The join popup opens on top of the menu, so the menu is not hidden and no return flags are
    // set. Only the real leaderboard goes through HideForChildPanel.
    if (_leaderboardManager != nullptr && _leaderboardManager->ShouldShowJoinPopup()) {
        LeaderboardJoinPopupOpenData data;
        data.Source = SOURCE;
        _uiManager->ShowLeaderboardJoinPopup(data);
        return;
    }
    if (!CanOpenChildPanel(LeaderboardPanelController::VIEW_NAME)) return;
    HideForChildPanel([ui = _uiManager] { ui->ShowLeaderboardPanel(); });
}

void MainPanelController::ShowProfilePopup() {
    if (_uiManager == nullptr) return;
    ProfilePopupOpenData data;
    data.Source = SOURCE;
    // The avatar or frame may be different after the popup, so the profile tile is redrawn when it
    // closes.
    data.OnHideAction = [this] { RefreshProfileMenuView(); };
    _uiManager->ShowProfilePopup(data);
}

void MainPanelController::OnRemoveAdsButtonClicked() {
    if (_uiManager == nullptr) return;
    RemoveAdsPopupOpenData data;
    data.Source = SOURCE;
    data.IsForcedShow = false;
    _uiManager->ShowRemoveAdsPopup(data);
}

void MainPanelController::ShowShopPopup() {
    if (_uiManager != nullptr) _uiManager->ShowShopPopup(false);
}

// First step of the way into a new chapter: the menu hides, the background transition plays, and
// its completion starts the level. It calls HideMainPanel directly instead of HideForChildPanel,
// because no return to this screen is planned and no return flags may be left.
void MainPanelController::StartNextChapterAnimation() {
    if (_uiManager == nullptr) return;
    _isNextChapterTransitioning = true;
    _uiManager->HideMainPanel([this] { ShowNextChapterTransition(); });
}

// Here the menu is already hidden behind the leaderboard, so the chain starts at the transition.
// The return flag is dropped first; otherwise the next plain Show would bring the finished level's
// screen back.
void MainPanelController::ContinueNextChapterFromLeaderboard() {
    _shouldReturnToLevelCompletedState = false;
    _isNextChapterTransitioning = true;
    ShowNextChapterTransition();
}

void MainPanelController::ShowNextChapterTransition() {
    if (_uiManager == nullptr) return;
    BackgroundTransitionFullScreenPopupOpenData data;
    data.Source = SOURCE;
    data.OnTransitionComplete = [this] {
        // Given back before the level opens: the scene switch resets the lock at once, and a
        // release after it would match no hold (and be reported as an inconsistent decrease).
        InputLock::MainMenuInputLock().Decrease(NEXT_CHAPTER_INPUT_LOCK_KEY);
        if (_uiManager != nullptr) _uiManager->PlayNextLevel(false);
        _isNextChapterTransitioning = false;
    };
    // The transition needs both a registered entry and a template builder. If either is missing,
    // the completion callback is run directly, so the lock, the level start and the flag are
    // handled exactly as after a played transition.
    const ScreenRegistry::Entry* entry =
        _uiManager->Screens().FindEntry(BackgroundTransitionFullScreenPopupController::VIEW_NAME);
    if (entry == nullptr || !entry->RegisterTemplate) {
        // No chapters screen on this build: the player goes straight on into the next level.
        data.OnTransitionComplete();
        return;
    }
    _uiManager->ShowBackgroundTransitionFullScreenPopup(data);
}

// The event reward popups the menu opens: from their tiles (a reward already due can be claimed)
// or as intros in the forced flow (nothing to claim yet).
void MainPanelController::QueueDailyDashRewardPopup(DailyDashRewardPopupFlow flow, bool canClaim) {
    if (_uiManager == nullptr || _dailyDashService == nullptr) return;
    _uiManager->ShowDailyDashRewardPopup(*_dailyDashService, SOURCE, static_cast<int>(flow), canClaim,
                                         PopupQueueConstants::DAILY_DASH_REWARD_POPUP_PRIORITY);
}

void MainPanelController::QueueWeekendEventRewardPopup(WeekendEventRewardPopupFlow flow, bool canClaim) {
    if (_uiManager == nullptr || _weekendEventService == nullptr) return;
    _uiManager->ShowWeekendEventRewardPopup(*_weekendEventService, SOURCE, static_cast<int>(flow), canClaim,
                                            PopupQueueConstants::WEEKEND_EVENT_REWARD_POPUP_PRIORITY);
}

void MainPanelController::ShowDailyDashRewardPopup() {
    QueueDailyDashRewardPopup(DailyDashRewardPopupFlow::MainMenu,
                              _dailyDashService != nullptr && _dailyDashService->HasPendingReward());
}

void MainPanelController::ShowWeekendEventRewardPopup() {
    // Sent before the service is checked, so each tap counts, even one that opens nothing.
    TavrixAnalytics::SendEvent("weekend_event_button_clicked");
    QueueWeekendEventRewardPopup(WeekendEventRewardPopupFlow::MainMenu,
                                 _weekendEventService != nullptr && _weekendEventService->HasPendingReward());
}

// Changes only the stored inventory. The coin display and the reward popup are separate calls, so
// a caller that wants the new total on screen has to refresh it.
void MainPanelController::GiveLevelEndRewardedAdReward(const std::string& source) {
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    // The popup shows these coins as won: the inventory change is on disk before it opens.
    data->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), RemoteValues::GameEconomyData.LevelEndRewardedReward,
                                    source);
}

void MainPanelController::ShowRewardPopup(int rewardAmount, const std::string& source) {
    if (_uiManager == nullptr) return;
    RewardPopupOpenData data;
    data.Source = source;
    data.RewardAmount = rewardAmount;
    _uiManager->ShowRewardPopup(data);
}

// ---- the forced flow ----

void MainPanelController::TryStartMainMenuForceShowFlow() {
    // Makes the method cheap to call from several places: suppression blocks it while the menu is
    // hidden, and the started flag admits one routine at a time.
    if (_isForceShowFlowSuppressed || _hasStartedForceShowFlowTask) return;
    // Has to come before the tutorial check below, which returns. A wheel that is due during a
    // tutorial is put off for this level here; without that it would jump up as soon as the
    // tutorial ended.
    TryDeferFortuneWheelForceShowIfBlockedByTutorial();
    if (IsTutorialBlockingMainMenuForceShow()) return;
    // Evaluated before the lock is taken, so a menu entry with nothing to offer is usable at once
    // and does not sit through the delay.
    const bool anyDue = ShouldForceShowFortuneWheel() || ShouldShowWeekendEventIntro() || ShouldForceShowRemoveAdsPopup() ||
                        ShouldShowDailyDashIntro() || ShouldShowLeaderboardIntro() || ShouldShowLeaderboardRewardPopup();
    if (!anyDue || _uiManager == nullptr) return;
    // The input lock is taken before the task starts, so no tap gets through between this call and
    // the first offer.
    StartWaitingForForceShowFlow();
    _hasStartedForceShowFlowTask = true;
    _uiManager->GetNewTask([this] { return RunMainMenuForceShowFlow(); })->Start();
}

// The flag limits this to one hold on the lock, however often it is called, and so matches the
// single release in StopWaitingForForceShowFlow.
void MainPanelController::StartWaitingForForceShowFlow() {
    if (_isWaitingForForceShowFlow) return;
    _isWaitingForForceShowFlow = true;
    InputLock::MainMenuInputLock().Increase(FORCE_SHOW_FLOW_INPUT_LOCK_KEY);
}

// The started flag is cleared in any case, but the lock is released only if it is held, because a
// decrease without a hold is reported as inconsistent. That makes it harmless to call from Hide,
// Reset and the routine alike.
void MainPanelController::StopWaitingForForceShowFlow() {
    _hasStartedForceShowFlowTask = false;
    if (!_isWaitingForForceShowFlow) return;
    _isWaitingForForceShowFlow = false;
    InputLock::MainMenuInputLock().Decrease(FORCE_SHOW_FLOW_INPUT_LOCK_KEY);
}

// Waits for the show animation, pauses, checks whether the menu is still meant to offer anything
// and then opens by rank: the leaderboard intro alone, else the wheel alone, else whichever queued
// popups are due. What was skipped is looked at again the next time the flow starts.
engine::Routine MainPanelController::RunMainMenuForceShowFlow() {
    engine::WaitUntil shown([this] { return IsShowHideSequenceComplete(); });
    co_await shown;
    co_await engine::WaitForSeconds(FORCE_SHOW_FLOW_DELAY);
    // The panel may have been hidden or reset meanwhile; they released the lock already.
    if (!_isWaitingForForceShowFlow || _isForceShowFlowSuppressed) co_return;
    // Repeated because a tutorial may have begun during the wait, after the first check was made.
    TryDeferFortuneWheelForceShowIfBlockedByTutorial();
    // Released before anything opens, so the lock does not cover the popup or panel that follows.
    // Clearing the started flag also allows the flow to be tried again later.
    StopWaitingForForceShowFlow();
    if (_uiManager == nullptr) co_return;
    if (ShouldShowLeaderboardIntro()) {
        TryShowLeaderboardIntro();
        co_return;
    }
    if (ShouldForceShowFortuneWheel()) {
        // Has to stand between the check and the opening: it stores today's key, which makes
        // ShouldForceShowFortuneWheel false from then on.
        MarkFortuneWheelForcedToday();
        ShowFortuneWheelPanel();
        co_return;
    }
    if (_uiManager->IsAnyPopupOpen()) co_return;
    // Up to four popups are added in a row. Holding the queue lets it receive them together
    // instead of opening the first before the others are known; the release below has to follow on
    // every path from here.
    _uiManager->HoldPopupQueue();
    TryForceShowRemoveAdsPopup();
    if (ShouldShowWeekendEventIntro()) ShowWeekendEventIntroPopup();
    if (ShouldShowDailyDashIntro()) ShowDailyDashIntroPopup();
    TryShowLeaderboardRewardPopup();
    _uiManager->ReleasePopupQueue();
    // When one of the popups has opened, the tutorial guard refuses this attempt. The next one
    // comes from OnPopupQueueEmptied.
    TryStartDailyPuzzleButtonTutorialAfterPopups();
}

// Looks only at configuration, level and date; the tutorial and the panel's existence are checked
// by the callers. Example for the deferral: a tutorial on level 12 stores 12, and 12 < 12 is
// false, so the wheel is not forced on that level. On level 13 the test holds again, provided the
// stored date is not today's.
bool MainPanelController::IsFortuneWheelForceEligible() const {
    const FortuneWheelData& wheel = RemoteValues::FortuneWheelData;
    const DataScope* data = GetDataScope();
    if (!wheel.IsActive || !wheel.ForceShow || data == nullptr) return false;
    const int level = GetCurrentLevel();
    return level >= wheel.StartLevel &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_FORCE_DEFERRED_LEVEL_KEY) < level &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY) != GetFortuneWheelDateKey();
}

bool MainPanelController::ShouldForceShowFortuneWheel() const {
    // A wheel that cannot open must not hold back the offers behind it.
    const bool canOpen = _uiManager != nullptr && _uiManager->HasPanelView(FortuneWheelPanelController::VIEW_NAME);
    return canOpen && IsFortuneWheelForceEligible() && !IsTutorialBlockingMainMenuForceShow();
}

// After the level is stored the wheel is no longer eligible, so further calls on the same level
// write nothing.
void MainPanelController::TryDeferFortuneWheelForceShowIfBlockedByTutorial() {
    if (!IsFortuneWheelForceEligible() || !IsTutorialBlockingMainMenuForceShow()) return;
    if (DataScope* data = GetDataScope())
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_FORCE_DEFERRED_LEVEL_KEY, GetCurrentLevel());
}

void MainPanelController::MarkFortuneWheelForcedToday() {
    DataScope* data = GetDataScope();
    const int today = GetFortuneWheelDateKey();
    // With today's key already stored the wheel's day has begun. Going on would set the spin count
    // back to 0 and hand out spins that were already used.
    if (data == nullptr || data->GetFortuneWheelDateKey() == today) return;
    // The forced wheel is offered once a day, however its panel is closed. Today's key starts the
    // wheel's day as the wheel itself would: no spins used, and no slices, so that yesterday's are
    // never read as today's (the wheel deals fresh ones when it opens).
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, 0);
    data->SaveFortuneWheelState(today, "");
}

// The key comes from the wheel panel itself, so the menu and the wheel change days at the same
// moment.
int MainPanelController::GetFortuneWheelDateKey() const { return FortuneWheelPanelController::GetTodayDateKey(_timeManager); }

bool MainPanelController::ShouldShowWeekendEventIntro() const {
    return _weekendEventService != nullptr && _weekendEventService->ShouldShowIntro() && !IsTutorialBlockingMainMenuForceShow() &&
           IsPopupAvailable(WeekendEventRewardPopupController::VIEW_NAME);
}

bool MainPanelController::ShouldShowDailyDashIntro() const {
    return _dailyDashService != nullptr && _dailyDashService->ShouldShowIntro() && !IsTutorialBlockingMainMenuForceShow() &&
           IsPopupAvailable(DailyDashRewardPopupController::VIEW_NAME);
}

// Asks for everything the remove-ads tile asks for, plus the force setting, a popup not yet marked
// as forced and a popup that can open. A player who gets the forced popup therefore also meets the
// tile's conditions.
bool MainPanelController::ShouldForceShowRemoveAdsPopup() const {
    const DataScope* data = GetDataScope();
    return RemoteValues::RemoveAdsActive && RemoteValues::RemoveAdsForceShow && data != nullptr &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY) != 1 &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY) == 1 &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::REMOVE_ADS_POPUP_FORCED_KEY) != 1 &&
           IsPopupAvailable(RemoveAdsPopupController::VIEW_NAME);
}

// Unlike the event intros this does not ask about tutorials. TryShowLeaderboardRewardPopupInMenu,
// which reacts to events at arbitrary moments, makes that check itself.
bool MainPanelController::ShouldShowLeaderboardRewardPopup() const {
    return IsConnected() && _leaderboardManager != nullptr && _leaderboardManager->HasPendingReward() &&
           IsPopupAvailable(LeaderboardRewardFullScreenPopupController::VIEW_NAME);
}

bool MainPanelController::ShouldShowLeaderboardIntro() const {
    // An intro whose popup cannot open is not due: every later offer and tutorial waits for it.
    return _leaderboardManager != nullptr && _leaderboardManager->ShouldShowIntro() &&
           IsPopupAvailable(ProfilePopupController::VIEW_NAME);
}

bool MainPanelController::IsTutorialBlockingMainMenuForceShow() const {
    return _tutorialManager != nullptr && _tutorialManager->IsAnyTutorialActive();
}

// Does not test whether the intro is due; the forced flow does so just before calling, and other
// callers have to do the same through IsLeaderboardIntroDue.
void MainPanelController::TryShowLeaderboardIntro() {
    if (_uiManager == nullptr || _leaderboardManager == nullptr) return;
    ProfilePopupOpenData data;
    data.Source = SOURCE;
    data.IsLeaderboardIntro = true;
    data.SuggestedName = _leaderboardManager->CreateSuggestedPlayerName();
    _uiManager->ShowProfilePopup(data);
    // Stands in for the completed intro while the popup is still open: CanShowProfileMenuView
    // accepts either, so the refresh below can already bring up the profile tile. Reset clears the
    // flag.
    _hasOpenedLeaderboardProfileIntro = true;
    RefreshProfileMenuView();
}

// The forced flow calls this without asking first, so the condition is checked here. The
// leaderboard reward works the same way.
void MainPanelController::TryForceShowRemoveAdsPopup() {
    if (!ShouldForceShowRemoveAdsPopup() || _uiManager == nullptr) return;
    RemoveAdsPopupOpenData data;
    data.Source = SOURCE;
    data.IsForcedShow = true;
    _uiManager->ShowRemoveAdsPopup(data);
}

void MainPanelController::ShowWeekendEventIntroPopup() {
    QueueWeekendEventRewardPopup(WeekendEventRewardPopupFlow::Intro, false);
}

void MainPanelController::ShowDailyDashIntroPopup() { QueueDailyDashRewardPopup(DailyDashRewardPopupFlow::Intro, false); }

void MainPanelController::TryShowLeaderboardRewardPopup() {
    if (!ShouldShowLeaderboardRewardPopup() || _uiManager == nullptr) return;
    LeaderboardRewardFullScreenPopupOpenData data;
    data.Source = SOURCE;
    _uiManager->ShowLeaderboardRewardFullScreenPopup(data);
}

// ---- menu tutorials and late popups ----

bool MainPanelController::IsMenuTutorialGuardOpen() const {
    // The forced flow counts as busy from its start through its delay, not only once something is
    // on screen. A refused offer is not remembered here; it depends on a later call, for instance
    // when the popup queue runs empty.
    return !ShouldShowLeaderboardIntro() && !_isWaitingForForceShowFlow && !_hasStartedForceShowFlowTask &&
           !(_uiManager != nullptr && _uiManager->IsAnyPopupOpen());
}

// The moments the panel offers its tutorials, each behind the same guard; the tutorials decide
// themselves whether they are due. A tile spotlighted while it still pops in would be raised at
// a place it has not reached, so an offer during the show animation waits for its end.
void MainPanelController::TryStartDailyPuzzleButtonTutorial() {
    if (!IsMenuTutorialGuardOpen()) return;
    if (!IsShowHideSequenceComplete()) {
        OfferMenuTutorialsOnceShown();
        return;
    }
    _menuTutorials.TryStartDailyPuzzleButtonTutorial();
}

void MainPanelController::TryStartSagaJourneyButtonTutorial() {
    // A saga tile whose activation is still pending passes this check, so an offer made during the
    // pop-in is postponed below instead of being lost.
    if (!IsMenuTutorialGuardOpen() || !IsSagaJourneyMenuViewVisible()) return;
    if (!IsShowHideSequenceComplete()) {
        OfferMenuTutorialsOnceShown();
        return;
    }
    _menuTutorials.TryStartSagaJourneyButtonTutorial();
}

void MainPanelController::TryStartDailyPuzzleButtonTutorialAfterPopups() {
    TryStartDailyPuzzleButtonTutorial();
    TryStartSagaJourneyButtonTutorial();
}

void MainPanelController::OfferMenuTutorialsOnceShown() {
    // The daily puzzle and saga attempts can both arrive here in the same pass; the flag turns
    // them into one waiting routine, which then offers both.
    if (_isMenuTutorialOfferPending || _uiManager == nullptr) return;
    _isMenuTutorialOfferPending = true;
    _uiManager->GetNewTask([this] { return OfferMenuTutorialsOnceShownRoutine(); })->Start();
}

engine::Routine MainPanelController::OfferMenuTutorialsOnceShownRoutine() {
    // A closed panel ends the wait as well. Without that part the routine would hang after a hide
    // during the animation, and the pending flag would block later offers.
    engine::WaitUntil shown([this] { return !IsOpen() || IsShowHideSequenceComplete(); });
    co_await shown;
    // Cleared before the retry, so an offer that has to wait again can start a new routine.
    // IsMenuState is true only with the animation finished, so the retry does not loop back here.
    _isMenuTutorialOfferPending = false;
    if (IsMenuState()) TryStartDailyPuzzleButtonTutorialAfterPopups();
}

// The tap goes to the tutorials with the real action as a callback, so a tutorial pointing at this
// tile can be finished before the screen changes.
void MainPanelController::OnDailyPuzzleButtonClicked() {
    _menuTutorials.CompleteDailyPuzzleButtonTutorialInteraction([this] { PlayDailyPuzzleLevel(); });
}

void MainPanelController::OnSagaJourneyButtonClicked() {
    _menuTutorials.CompleteSagaJourneyButtonTutorialInteraction([this] { OpenSagaJourney(); });
}

void MainPanelController::OnLeaderboardButtonClicked() {
    if (!_menuTutorials.IsLeaderboardIconTutorialActive()) {
        ShowLeaderboardPanel();
        return;
    }
    // The tutorial points at the board itself: it opens, never the join popup.
    _menuTutorials.CompleteLeaderboardIconTutorialInteraction([this] {
        if (_uiManager == nullptr || !CanOpenChildPanel(LeaderboardPanelController::VIEW_NAME)) return;
        HideForChildPanel([ui = _uiManager] { ui->ShowLeaderboardPanel(); });
    });
}

// Describes a button through functions that look it up when called, so a tile that is missing
// gives null at that moment instead of a stale pointer. SetLayoutGroupEnabled is filled in only
// for the daily puzzle and the leaderboard tile; for the other three it stays empty and has to be
// tested before use.
MenuTutorialButton MainPanelController::MenuTutorialButtonOf(MenuTutorialType type) {
    MenuTutorialButton button;
    switch (type) {
        case MenuTutorialType::DailyPuzzleButton:
            button.GetRectTransform = [this] { return GetDailyPuzzleButtonRectTransform(); };
            button.SetTutorialClickMode = [this](bool enabled) { SetDailyPuzzleButtonTutorialClickMode(enabled); };
            button.SetLayoutGroupEnabled = [this](bool enabled) { SetDailyPuzzleButtonParentLayoutGroupEnabled(enabled); };
            break;
        case MenuTutorialType::SagaJourneyButton:
            button.GetRectTransform = [this] { return GetSagaJourneyButtonRectTransform(); };
            button.SetTutorialClickMode = [this](bool enabled) { SetSagaJourneyMenuViewTutorialClickMode(enabled); };
            break;
        case MenuTutorialType::LeaderboardIcon:
            button.GetRectTransform = [this] { return GetLeaderboardMenuViewRectTransform(); };
            button.SetTutorialClickMode = [this](bool enabled) { SetLeaderboardMenuViewTutorialClickMode(enabled); };
            button.SetLayoutGroupEnabled = [this](bool enabled) { SetEventsLeftPanelLayoutGroupEnabled(enabled); };
            break;
        case MenuTutorialType::SagaJourneyInfo:
            // The info buttons belong to other panels, so they are reached through the UI manager,
            // which is captured directly and may be null.
            button.GetRectTransform = [ui = _uiManager] {
                return ui != nullptr ? ui->GetSagaJourneyInfoButtonRectTransform() : nullptr;
            };
            button.SetTutorialClickMode = [ui = _uiManager](bool enabled) {
                if (ui != nullptr) ui->SetSagaJourneyInfoButtonTutorialClickMode(enabled);
            };
            break;
        case MenuTutorialType::LeaderboardInfo:
            button.GetRectTransform = [ui = _uiManager] {
                return ui != nullptr ? ui->GetLeaderboardInfoButtonRectTransform() : nullptr;
            };
            button.SetTutorialClickMode = [ui = _uiManager](bool enabled) {
                if (ui != nullptr) ui->SetLeaderboardInfoButtonTutorialClickMode(enabled);
            };
            break;
    }
    return button;
}

void MainPanelController::OnPopupQueueEmptied() {
    if (IsMenuState()) TryStartDailyPuzzleButtonTutorialAfterPopups();
}

// A regained connection can make a waiting leaderboard reward showable, and either change affects
// whether the tile shows a rank or the offline look.
void MainPanelController::OnConnectionUpdated(bool isConnected) {
    if (isConnected) TryShowLeaderboardRewardPopupInMenu();
    // During a token flight the tile is left alone, since a redraw would jump to a rank the
    // animation has not reached yet.
    if (_levelCompleted.Controller().Flights().IsLeaderboardCollectInFlight() || _mainPanel == nullptr) return;
    const LeaderboardMenuView* tile = _mainPanel->GetLeaderboardMenuView();
    // A hidden tile stays hidden: a change of connection does not decide whether the leaderboard
    // is unlocked.
    if (tile == nullptr || !tile->IsVisible()) return;
    // A win whose tokens have not flown yet keeps the rank from before it.
    if (_mainPanel->IsLevelCompletedState() && _leaderboardManager != nullptr && _leaderboardManager->HasRegisteredLevelWin()) {
        _levelCompleted.Controller().Flights().ShowLeaderboardMenuViewForLevelWin();
        return;
    }
    ShowLeaderboardMenuView();
}

void MainPanelController::OnLeaderboardSeasonSettled() { TryShowLeaderboardRewardPopupInMenu(); }

// Connection and season events can come at any time, so this needs an idle menu: open, finished
// animating, no forced flow, no popup, no tutorial. A refused attempt is not queued; the forced
// flow checks the same reward when it next starts.
void MainPanelController::TryShowLeaderboardRewardPopupInMenu() {
    if (!IsMenuState() || _isWaitingForForceShowFlow || _hasStartedForceShowFlowTask) return;
    if ((_uiManager != nullptr && _uiManager->IsAnyPopupOpen()) || IsTutorialBlockingMainMenuForceShow()) return;
    TryShowLeaderboardRewardPopup();
}

// ---- what the tiles read ----

int MainPanelController::GetCurrentLevel() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
}

int MainPanelController::GetCoinAmount() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
}

bool MainPanelController::IsFreePackAvailable() const { return _uiManager != nullptr && _uiManager->IsFreePackAvailable(); }

bool MainPanelController::IsConnected() const { return _connectivityManager != nullptr && _connectivityManager->IsConnected(); }

// Falls back to 1 rather than 0, as does the month, so the tile still gets a valid calendar value
// without a manager.
int MainPanelController::GetTodayDayOfMonth() const {
    return _dailyPuzzleManager != nullptr ? _dailyPuzzleManager->GetTodayDayOfMonth() : 1;
}

int MainPanelController::GetTodayMonth() const {
    return _dailyPuzzleManager != nullptr ? _dailyPuzzleManager->GetTodayMonth() : 1;
}

bool MainPanelController::IsDailyPuzzleCompletedToday() const {
    return _dailyPuzzleManager != nullptr && _dailyPuzzleManager->IsTodayCompleted();
}

int MainPanelController::GetDailyPuzzleStreak() const {
    if (_dailyPuzzleManager == nullptr) return 0;
    const DailyPuzzleStatistics statistics = _dailyPuzzleManager->GetStatistics();
    const int today = DailyPuzzleManager::GetDateKey(engine::DateTime{
        _dailyPuzzleManager->GetTodayYear(), _dailyPuzzleManager->GetTodayMonth(), _dailyPuzzleManager->GetTodayDayOfMonth()});
    // The stored streak is not changed by a missed day, so its age is judged here. With a stored
    // streak of 5, a last completion today or yesterday shows 5, because today's puzzle can still
    // extend it; one from two days ago shows 0.
    const bool isAlive = statistics.LastCompleteDateKey == today ||
                         statistics.LastCompleteDateKey == DailyPuzzleManager::GetYesterdayDateKey(today);
    return isAlive ? statistics.CurrentStreak : 0;
}

bool MainPanelController::IsDailyPuzzleUnlocked() const {
    return _dailyPuzzleManager != nullptr && _dailyPuzzleManager->IsUnlocked();
}

int MainPanelController::GetEarnedGemCount(const std::vector<bool>& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

void MainPanelController::RefreshDailyPuzzleMenuView() {
    if (_mainPanel != nullptr) _mainPanel->SetDailyPuzzleMenuViewVisible(IsDailyPuzzleUnlocked());
}

// The tile counts the wheel's spins by the wheel's own rules.
int MainPanelController::GetCompletedFortuneWheelSpinCount() const {
    return FortuneWheelPanelController::GetStoredCompletedSpinCount(GetDataScope(), GetFortuneWheelDateKey());
}

int MainPanelController::GetRemainingFortuneWheelSpinCount() const {
    return FortuneWheelPanelController::GetRemainingSpinCount(GetCompletedFortuneWheelSpinCount());
}

bool MainPanelController::HasFreeFortuneWheelSpin() const {
    return FortuneWheelPanelController::HasFreeSpin(GetCompletedFortuneWheelSpinCount());
}

// Picks one of three looks: locked below the start level, inactive with a countdown when no spins
// are left, otherwise active with the number left. The timer is stopped first, so a countdown from
// an earlier refresh does not keep running behind another look; only the inactive look starts it
// again.
void MainPanelController::RefreshFortuneWheelMenuView(FortuneWheelMenuView& view) {
    StopFortuneWheelTimer(view.GetActiveTimerText());
    const int startLevel = RemoteValues::FortuneWheelData.StartLevel;
    if (GetCurrentLevel() < startLevel) {
        view.ShowLockedLook(FormatLocalized("id_level_number", startLevel));
        return;
    }
    const int remaining = GetRemainingFortuneWheelSpinCount();
    if (remaining == 0) {
        view.ShowInactiveLook();
        StartFortuneWheelTimer(view.GetInactiveTimerText(), view);
        return;
    }
    view.ShowActiveLook(LocalizationSystem::Localize(HasFreeFortuneWheelSpin() ? "id_free" : "id_spin"), remaining);
}

void MainPanelController::StartFortuneWheelTimer(ITimerText& timerText, FortuneWheelMenuView& view) {
    if (_timeManager == nullptr) return;
    StopFortuneWheelTimer(timerText);
    // The next midnight of the game clock.
    engine::DateTime midnight = engine::DateTimeFromUnixSeconds(_timeManager->GetTime());
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    // The date is cut to 00:00 of the current day and one day is added: at 15:30 the countdown
    // shows 8 hours 30 minutes. At exactly 00:00 it shows a full day, so the timer does not end
    // the moment it starts.
    const int64_t end = engine::UnixSecondsFromDateTime(midnight) + 24 * 60 * 60;
    // The timer can outlast the tile, so the callback holds it weakly and skips the refresh when
    // it is gone or hidden.
    engine::WeakRef<FortuneWheelMenuView> target(&view);
    TimerData timer;
    timer.TimerId = FORTUNE_WHEEL_TIMER_ID;
    timer.EndTime = engine::DateTimeFromUnixSeconds(end);
    timer.OnComplete = [this, target] {
        if (FortuneWheelMenuView* wheel = target.Get(); wheel != nullptr && wheel->IsVisible())
            RefreshFortuneWheelMenuView(*wheel);
        // With the new day the forced wheel may be due again. The call is harmless when the menu
        // is hidden, because the flow is suppressed then.
        TryStartMainMenuForceShowFlow();
    };
    _timeManager->AddTimer(std::move(timer));
    TimerListenerData listener;
    listener.TimerId = FORTUNE_WHEEL_TIMER_ID;
    // The listener keeps a plain pointer to the text, so it has to be removed before that text is
    // destroyed.
    listener.TimerText = &timerText;
    listener.FormatType = TimeFormatType::Full;
    _timeManager->AddTimerListener(listener);
}

void MainPanelController::RemoveFortuneWheelTimerListener(ITimerText& timerText) {
    if (_timeManager != nullptr) _timeManager->RemoveTimerListener(FORTUNE_WHEEL_TIMER_ID, &timerText);
}

// Ends the countdown itself, whereas RemoveFortuneWheelTimerListener only detaches one text and
// leaves the timer, and with it the refresh at midnight, in place.
void MainPanelController::StopFortuneWheelTimer(ITimerText& timerText) {
    if (_timeManager == nullptr) return;
    RemoveFortuneWheelTimerListener(timerText);
    if (_timeManager->DoesTimerExist(FORTUNE_WHEEL_TIMER_ID)) _timeManager->RemoveTimer(FORTUNE_WHEEL_TIMER_ID);
}

bool MainPanelController::IsRemoveAdsMenuViewVisible() const {
    const DataScope* data = GetDataScope();
    return RemoteValues::RemoveAdsActive && data != nullptr &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY) != 1 &&
           data->GetPlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY) == 1;
}

void MainPanelController::RefreshRemoveAdsMenuView() {
    if (_mainPanel == nullptr || !IsOpen()) return;
    if (RemoveAdsMenuView* view = _mainPanel->GetRemoveAdsMenuView()) view->Show();
}

void MainPanelController::ShowDailyDashMenuView() {
    ShowDailyDashMenuViewAtWinCount(_dailyDashService != nullptr ? _dailyDashService->DisplayedWinCount() : 0, false);
}

// Takes the win count from outside, so a caller can show a number other than the current one. The
// reward picture and progress are set at once, before the tile is made visible, so it appears with
// the right values.
void MainPanelController::ShowDailyDashMenuViewAtWinCount(int winCount, bool animateEventsPanels) {
    if (_mainPanel == nullptr) return;
    DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView();
    if (view == nullptr) return;
    const bool isVisible = _dailyDashService != nullptr && _dailyDashService->HasActiveEventProgress();
    if (_dailyDashService != nullptr) {
        view->SetRewardVisuals(_dailyDashService->CurrentRewardItemType());
        view->UpdateProgress(winCount, _dailyDashService->CurrentTarget(), true);
    }
    _mainPanel->SetDailyDashMenuViewVisible(isVisible, animateEventsPanels);
}

void MainPanelController::RefreshDailyDashMenuView() {
    if (_mainPanel == nullptr || _dailyDashService == nullptr) return;
    DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView();
    // A refresh can update or hide the tile but does not bring it back; that is left to
    // ShowDailyDashMenuViewAtWinCount.
    if (view == nullptr || !view->IsVisible()) return;
    const bool isVisible = _dailyDashService->HasActiveEventProgress();
    _mainPanel->SetDailyDashMenuViewVisible(isVisible, false);
    // Progress animates only while the event is still active. For a tile hidden on the line above
    // it is set at once.
    view->UpdateProgress(_dailyDashService->DisplayedWinCount(), _dailyDashService->CurrentTarget(), !isVisible);
}

void MainPanelController::RefreshDailyDashForNewDay() {
    if (_dailyDashService != nullptr && _dailyDashService->RefreshForNewDay()) RefreshCoinsFromInventory();
}

bool MainPanelController::IsSagaJourneyMenuViewVisible() const {
    const SagaJourneyMenuView* view = _mainPanel != nullptr ? _mainPanel->GetSagaJourneyMenuView() : nullptr;
    return view != nullptr && (view->IsVisible() || _mainPanel->IsSagaJourneyMenuViewActivationPending());
}

bool MainPanelController::IsSagaJourneyExpired() const {
    return _sagaJourneyService != nullptr && _sagaJourneyService->IsExpired();
}

bool MainPanelController::IsSagaJourneyRoadCompleted() const {
    return _sagaJourneyService != nullptr && _sagaJourneyService->IsRoadCompleted();
}

void MainPanelController::RefreshSagaJourneyMenuView() {
    if (_mainPanel == nullptr) return;
    SagaJourneyMenuView* view = _mainPanel->GetSagaJourneyMenuView();
    if (view == nullptr) return;
    // The tile stands for the road's city: it waits hidden until the city's pictures are loaded.
    const int postcardId = _sagaJourneyService != nullptr ? _sagaJourneyService->ActivePostcardId() : 0;
    // Without a service the id is 0, and an id of 0 or less is treated as no active road, so no
    // city is looked up or loaded for it.
    const bool isUnlocked = _sagaJourneyService != nullptr && _sagaJourneyService->IsUnlocked() && postcardId > 0;
    const ResourcesScope* resources = GetResourcesScope();
    const std::optional<SagaJourneyCityDefinitionData> city =
        isUnlocked && resources != nullptr ? resources->GetSagaJourneyCityDefinition(postcardId) : std::nullopt;
    // Example for a city not loaded yet: the first call starts the load and hides the tile; when
    // the load succeeds this method runs again, finds the city and fills in the tile.
    if (isUnlocked && !city) WaitForSagaJourneyCity(postcardId);
    const bool isVisible = city.has_value();
    _mainPanel->SetSagaJourneyMenuViewVisible(isVisible);
    if (!isVisible) return;
    view->SetTitle(LocalizationSystem::Localize("id_saga_info_header"));
    view->SetArtworkSprite(city->MenuArtworkSprite);
    view->SetArtworkVisible(true);
    view->SetDoneVisible(IsSagaJourneyRoadCompleted());
    view->SetButtonInteractable(!IsSagaJourneyExpired());
    StartSagaJourneyTimer(view->GetStateTimerText());
}

void MainPanelController::WaitForSagaJourneyCity(int postcardId) {
    if (_uiManager == nullptr || GetResourcesScope() == nullptr) return;
    // One load at a time: requests made while it runs are dropped, so repeated refreshes do not
    // pile up tasks.
    if (_sagaCityTask && !_sagaCityTask->IsDone()) return;
    _sagaCityTask = _uiManager->GetNewTask([this, postcardId]() -> engine::Routine {
        bool isLoaded = false;
        // Writes to a local of the routine through a reference. That works because the routine is
        // suspended on the load, which keeps the local alive while the callback can arrive.
        auto onLoaded = [&isLoaded](std::optional<SagaJourneyCityDefinitionData> city) { isLoaded = city.has_value(); };
        co_await GetResourcesScope()->LoadSagaJourneyCityDefinitionAsync(postcardId, onLoaded);
        // Refreshes only after a successful load. Doing so after a failed one would request the
        // same city again at once and go round in circles. A panel closed in the meantime is left
        // alone.
        if (isLoaded && IsOpen()) RefreshSagaJourneyMenuView();
    });
    _sagaCityTask->Start();
}

// Two timers are involved: the service's own, which is only listened to for the countdown, and a
// menu timer that fires at the road's end and updates the tile. Both are detached first, so
// repeated refreshes do not stack them.
void MainPanelController::StartSagaJourneyTimer(ITimerText& stateText) {
    if (_timeManager == nullptr) return;
    _timeManager->RemoveTimerListener(SagaJourneyService::TIMER_ID, &stateText);
    _timeManager->RemoveTimer(SAGA_MENU_REFRESH_TIMER_ID);
    if (!ShouldShowSagaJourneyCountdown()) {
        stateText.SetText(GetSagaJourneyStateText());
        return;
    }
    TimerListenerData listener;
    listener.TimerId = SagaJourneyService::TIMER_ID;
    listener.TimerText = &stateText;
    listener.FormatType = TimeFormatType::DayHourMinute;
    _timeManager->AddTimerListener(listener);
    TimerData refresh;
    refresh.TimerId = SAGA_MENU_REFRESH_TIMER_ID;
    // The service is known to exist at this point, because ShouldShowSagaJourneyCountdown returns
    // false without one.
    refresh.EndTime = _sagaJourneyService->GetRoadEndTime();
    refresh.OnComplete = [this] { ApplySagaJourneyExpiredState(); };
    _timeManager->AddTimer(std::move(refresh));
}

bool MainPanelController::ShouldShowSagaJourneyCountdown() const {
    if (_timeManager == nullptr || _sagaJourneyService == nullptr || !_timeManager->DoesTimerExist(SagaJourneyService::TIMER_ID))
        return false;
    // A running road counts down to its end and an expired one shows its text. A completed road
    // counts down only when another road follows; without one it shows the completed text.
    return _sagaJourneyService->IsRoadCompleted() ? _sagaJourneyService->HasNextRoad() : !_sagaJourneyService->IsExpired();
}

std::string MainPanelController::GetSagaJourneyStateText() const {
    // Expiry is asked first, so a road that is both completed and expired gets the expired text.
    return LocalizationSystem::Localize(IsSagaJourneyExpired() ? "id_saga_expired_button" : "id_saga_completed_button");
}

void MainPanelController::ApplySagaJourneyExpiredState() {
    SagaJourneyMenuView* view = _mainPanel != nullptr ? _mainPanel->GetSagaJourneyMenuView() : nullptr;
    if (view == nullptr) return;
    // The listener is removed before the text is set; otherwise the next tick of the countdown
    // could write over it.
    if (_timeManager != nullptr) _timeManager->RemoveTimerListener(SagaJourneyService::TIMER_ID, &view->GetStateTimerText());
    view->SetStateText(GetSagaJourneyStateText());
    view->SetButtonInteractable(!IsSagaJourneyExpired());
    view->SetDoneVisible(IsSagaJourneyRoadCompleted());
}

void MainPanelController::ShowLeaderboardMenuView() {
    ShowLeaderboardMenuViewAtRank(_leaderboardManager != nullptr ? _leaderboardManager->GetPlayerRank() : 0);
}

// The rank is a parameter so a caller can show one that differs from the current standing, for
// example the rank before a win. A locked leaderboard only hides the tile, and without a
// connection the offline look replaces the rank.
void MainPanelController::ShowLeaderboardMenuViewAtRank(int rank) {
    if (_mainPanel == nullptr) return;
    LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView();
    if (view == nullptr) return;
    const bool isUnlocked = _leaderboardManager != nullptr && _leaderboardManager->IsUnlocked();
    _mainPanel->SetLeaderboardMenuViewVisible(isUnlocked);
    if (!isUnlocked) return;
    if (IsConnected()) {
        view->UpdateRank(rank, true);
    } else {
        view->ShowOffline();
    }
}

// Changes only what the tile shows, never whether it is visible, and lets the caller choose an
// animated change of rank.
void MainPanelController::UpdateLeaderboardMenuViewRank(int rank, bool isInstant) {
    LeaderboardMenuView* view = _mainPanel != nullptr ? _mainPanel->GetLeaderboardMenuView() : nullptr;
    if (view == nullptr) return;
    if (IsConnected()) {
        view->UpdateRank(rank, isInstant);
    } else {
        view->ShowOffline();
    }
}

void MainPanelController::RefreshLeaderboardMenuView() { _levelCompleted.Controller().Flights().RefreshLeaderboardMenuView(); }

// Leads to one of three results: the offline look, the start text when no season is active, or a
// running countdown. Detaching first keeps an old countdown from writing over the first two.
void MainPanelController::StartLeaderboardSeasonTimer(ITimerText& timerText) {
    StopLeaderboardSeasonTimer(timerText);
    LeaderboardMenuView* view = _mainPanel != nullptr ? _mainPanel->GetLeaderboardMenuView() : nullptr;
    if (!IsConnected()) {
        if (view != nullptr) view->ShowOffline();
        return;
    }
    if (!HasActiveLeaderboardSeason()) {
        timerText.SetText(LocalizationSystem::Localize("id_start"));
        return;
    }
    if (_timeManager == nullptr) return;
    TimerListenerData listener;
    listener.TimerId = LEADERBOARD_SEASON_TIMER_ID;
    listener.TimerText = &timerText;
    listener.FormatType = TimeFormatType::HourMinute;
    _timeManager->AddTimerListener(listener);
}

void MainPanelController::StopLeaderboardSeasonTimer(ITimerText& timerText) {
    if (_timeManager != nullptr) _timeManager->RemoveTimerListener(LEADERBOARD_SEASON_TIMER_ID, &timerText);
}

bool MainPanelController::HasActiveLeaderboardSeason() const {
    return _leaderboardManager != nullptr && _leaderboardManager->HasActiveSeason();
}

bool MainPanelController::CanShowProfileMenuView() const {
    // The profile tile belongs to the menu state only, so the level-completed screen rules it out
    // before the intro is considered.
    if (_mainPanel == nullptr || _mainPanel->IsLevelCompletedState()) return false;
    return _hasOpenedLeaderboardProfileIntro || (_leaderboardManager != nullptr && _leaderboardManager->HasCompletedIntro());
}

void MainPanelController::RefreshProfileMenuView() {
    ProfileMenuView* view = _mainPanel != nullptr ? _mainPanel->GetProfileMenuView() : nullptr;
    if (view == nullptr) return;
    if (_profileService != nullptr) {
        view->SetAvatar(_profileService->GetSelectedAvatarId(), _profileService->GetSelectedFrameId(),
                        _profileService->GetLeaderboardWinCount(), _profileService->GetSelectedAvatarSprite(),
                        _profileService->GetSelectedFrameSprite());
    }
    _mainPanel->SetProfileMenuViewVisible(CanShowProfileMenuView());
}

void MainPanelController::RefreshWeekendEventIndicatorView(bool isInstant) {
    if (_mainPanel == nullptr || _weekendEventService == nullptr || !_mainPanel->IsWeekendEventIndicatorVisible()) return;
    const bool isVisible = _weekendEventService->HasActiveEventProgress();
    _mainPanel->SetWeekendEventIndicatorVisible(isVisible);
    // When the event has just ended the progress is set without animation, because the indicator
    // was hidden on the line before.
    _mainPanel->UpdateWeekendEventProgress(_weekendEventService->DisplayedCollectedCount(),
                                           _weekendEventService->CurrentStageTarget(), isInstant || !isVisible);
}

// ---- what the level-completed screen reads ----

bool MainPanelController::ShouldShowNextChapterOnLevelEnd() const {
    return GetDataScope() != nullptr && GetDataScope()->ShouldShowNextChapter();
}

int MainPanelController::GetLevelEndProgress() const {
    return GetDataScope() != nullptr ? GetDataScope()->GetLevelEndProgress() : 0;
}

int MainPanelController::GetLevelEndProgressTotal() const {
    return GetDataScope() != nullptr ? GetDataScope()->GetLevelEndProgressTotal() : 0;
}

int MainPanelController::GetLevelEndProgressReward() const {
    return GetDataScope() != nullptr ? GetDataScope()->GetLevelEndProgressReward() : 0;
}

std::string MainPanelController::GetLevelEndCelebrationMessage() const {
    std::string message;
    if (_levelEndCelebrationsService != nullptr)
        message = _levelEndCelebrationsService->GetCelebrationForLastCompletedLevel().Message.value_or(std::string());
    // No celebration matched, or its texts never loaded: the plate still says something.
    return message.empty() ? LocalizationSystem::Localize(LocalizationKeys::CELEBRATION_GENERIC_NO_MATCH) : message;
}

void MainPanelController::ShowLevelCompletedOverlay() {
    if (_uiManager == nullptr) return;
    // Back from the wheel opened on this screen: the overlay never went, so it does not fade in again.
    const float fade = _keepLevelCompletedOverlay ? 0.0f : LEVEL_COMPLETED_OVERLAY_FADE_DURATION;
    // Good for one return only: the next win fades in normally again, and the next
    // HideLevelCompletedOverlay really removes the overlay.
    _keepLevelCompletedOverlay = false;
    _uiManager->ActivatePanelOverlay(true, nullptr, nullptr, fade, LEVEL_COMPLETED_OVERLAY_OPACITY, SoundType::Undefined, false);
}

void MainPanelController::HideLevelCompletedOverlay() {
    // The wheel opened on the level-completed screen keeps the overlay while it is up.
    if (_uiManager == nullptr || _keepLevelCompletedOverlay) return;
    _uiManager->ActivatePanelOverlay(false, nullptr, nullptr, 0.0f, LEVEL_COMPLETED_OVERLAY_OPACITY, SoundType::Undefined, false);
}

void MainPanelController::ShowCompletedLevelDictionary() {
    // The button shows only on the level-completed screen, whose flow opens the dictionary.
    if (_mainPanel != nullptr && _mainPanel->GetLevelCompletedFlow() != nullptr)
        _mainPanel->GetLevelCompletedFlow()->OnDictionaryButtonClicked();
}

bool MainPanelController::DebugPlayLeaderboardCurrencyCollect(int scoreGain) {
    // Returns false when no flight was started, so the debug options can tell that nothing
    // happened.
    return _levelCompleted.Controller().Flights().DebugPlayLeaderboardCurrencyCollect(scoreGain);
}

// ---- forwarded to the view ----

CoinHolderView* MainPanelController::GetCoinHolderView() const {
    return _mainPanel != nullptr ? _mainPanel->GetCoinHolderView() : nullptr;
}

engine::Transform* MainPanelController::GetCoinImageTransform() const {
    return _mainPanel != nullptr ? _mainPanel->GetCoinImageTransform() : nullptr;
}

void MainPanelController::ToggleCoinHolderNotification(bool state) {
    if (_mainPanel != nullptr) _mainPanel->ToggleCoinHolderNotification(state);
}

void MainPanelController::UpdateCoinAmount(int amount) {
    if (_mainPanel != nullptr) _mainPanel->UpdateCoinAmount(amount);
}

engine::ui::RectTransform* MainPanelController::GetDailyPuzzleButtonRectTransform() const {
    const DailyPuzzleMenuView* view = _mainPanel != nullptr ? _mainPanel->GetDailyPuzzleMenuView() : nullptr;
    // Null covers both a missing panel and a missing tile, so the tutorials need just one test.
    return view != nullptr ? view->GetButtonRectTransform() : nullptr;
}

void MainPanelController::SetDailyPuzzleButtonTutorialClickMode(bool enabled) {
    if (DailyPuzzleMenuView* view = _mainPanel != nullptr ? _mainPanel->GetDailyPuzzleMenuView() : nullptr)
        view->SetTutorialClickMode(enabled);
}

// Goes through the tile, which knows the layout group it sits in. The leaderboard tile's tutorial
// switches the whole left column's group instead, through SetEventsLeftPanelLayoutGroupEnabled.
void MainPanelController::SetDailyPuzzleButtonParentLayoutGroupEnabled(bool enabled) {
    if (DailyPuzzleMenuView* view = _mainPanel != nullptr ? _mainPanel->GetDailyPuzzleMenuView() : nullptr)
        view->SetParentLayoutGroupEnabled(enabled);
}

engine::ui::RectTransform* MainPanelController::GetSagaJourneyButtonRectTransform() const {
    const SagaJourneyMenuView* view = _mainPanel != nullptr ? _mainPanel->GetSagaJourneyMenuView() : nullptr;
    return view != nullptr ? view->GetButtonRectTransform() : nullptr;
}

void MainPanelController::SetSagaJourneyMenuViewTutorialClickMode(bool enabled) {
    if (SagaJourneyMenuView* view = _mainPanel != nullptr ? _mainPanel->GetSagaJourneyMenuView() : nullptr)
        view->SetTutorialClickMode(enabled);
}

engine::ui::RectTransform* MainPanelController::GetLeaderboardMenuViewRectTransform() const {
    const LeaderboardMenuView* view = _mainPanel != nullptr ? _mainPanel->GetLeaderboardMenuView() : nullptr;
    return view != nullptr ? view->GetRectTransform() : nullptr;
}

void MainPanelController::SetLeaderboardMenuViewTutorialClickMode(bool enabled) {
    if (LeaderboardMenuView* view = _mainPanel != nullptr ? _mainPanel->GetLeaderboardMenuView() : nullptr)
        view->SetTutorialClickMode(enabled);
}

// Whoever turns the group off has to turn it on again, or the left column stops arranging its
// tiles when one appears or disappears.
void MainPanelController::SetEventsLeftPanelLayoutGroupEnabled(bool enabled) {
    if (_mainPanel != nullptr) _mainPanel->SetEventsLeftPanelLayoutGroupEnabled(enabled);
}
