
/*
 * Registers the main menu's panels and popups with the UI manager and implements the UIManager
 * methods that reach them. Install ties each controller type to its view name and template; the
 * methods then look controllers up by type and forward the call. Panels are shown directly, most
 * popups go through the priority queue by view name, and the saga journey popups bypass it.
 * Methods that start a level ask the application scope to open the gameplay scene. A lookup that
 * finds no controller usually turns the call into a no-op or a false or null answer.
 */
#include "MainMenuScope/UI/MainMenuScreens.h"

#include <memory>
#include <utility>

#include "ApplicationScope/ApplicationScope.h"
#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/ScopeSystem/Data/GameplayTransferData.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/HelpCenterFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopup.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupController.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanel.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopup.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelOpenData.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopup.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelOpenData.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopup.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelOpenData.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelCompletedController.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/MainPanelOpenData.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopup.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopup.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupController.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupOpenData.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopup.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupOpenData.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopup.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupController.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupOpenData.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelOpenData.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopup.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupController.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupOpenData.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
// Scene switches belong to the application scope, the UI manager's own scope.
ApplicationScope* ApplicationOf(const UIManager& uiManager) { return dynamic_cast<ApplicationScope*>(uiManager.Scope()); }
}  // namespace

// Has to run before the methods below can find a screen. The view name given here is also the key
// that the queueing methods pass on, so both sides use the controller's VIEW_NAME constant.
void MainMenuScreens::Install(UIManager& uiManager) {
    ScreenRegistry& screens = uiManager.Screens();
    // Each panel gets its members created right at registration, through the chained CreateMembers
    // call. The popups further down are registered without that call.
    screens.AddPanel<MainPanelController>(MainPanelController::VIEW_NAME, &MainPanel::RegisterTemplate).CreateMembers(uiManager);
    screens.AddPanel<SettingsPanelController>(SettingsPanelController::VIEW_NAME, &SettingsPanel::RegisterTemplate)
        .CreateMembers(uiManager);
    screens.AddPanel<LanguagePanelController>(LanguagePanelController::VIEW_NAME, &LanguagePanel::RegisterTemplate)
        .CreateMembers(uiManager);
    screens
        .AddPanel<DailyPuzzleCompletedPanelController>(DailyPuzzleCompletedPanelController::VIEW_NAME,
                                                       &DailyPuzzleCompletedPanel::RegisterTemplate)
        .CreateMembers(uiManager);
    screens.AddPanel<FortuneWheelPanelController>(FortuneWheelPanelController::VIEW_NAME, &FortuneWheelPanel::RegisterTemplate)
        .CreateMembers(uiManager);
    screens.AddPanel<SagaJourneyPanelController>(SagaJourneyPanelController::VIEW_NAME, &SagaJourneyPanel::RegisterTemplate)
        .CreateMembers(uiManager);
    screens.AddPanel<LeaderboardPanelController>(LeaderboardPanelController::VIEW_NAME, &LeaderboardPanel::RegisterTemplate)
        .CreateMembers(uiManager);
    // AddPopup and AddFullScreenPopup are separate registrations, so the choice has to suit the
    // controller: the types named FullScreenPopup use the second one.
    screens.AddPopup<RateUsPopupController>(RateUsPopupController::VIEW_NAME, &RateUsPopup::RegisterTemplate);
    screens.AddPopup<RewardPopupController>(RewardPopupController::VIEW_NAME, &RewardPopup::RegisterTemplate);
    screens.AddFullScreenPopup<BackgroundTransitionFullScreenPopupController>(
        BackgroundTransitionFullScreenPopupController::VIEW_NAME, &BackgroundTransitionFullScreenPopup::RegisterTemplate);
    screens.AddFullScreenPopup<HelpCenterFullScreenPopupController>(HelpCenterFullScreenPopupController::VIEW_NAME,
                                                                    &HelpCenterFullScreenPopup::RegisterTemplate);
    screens.AddFullScreenPopup<SagaJourneyCollectionFullScreenPopupController>(
        SagaJourneyCollectionFullScreenPopupController::VIEW_NAME, &SagaJourneyCollectionFullScreenPopup::RegisterTemplate);
    screens.AddFullScreenPopup<SagaJourneyInfoFullScreenPopupController>(SagaJourneyInfoFullScreenPopupController::VIEW_NAME,
                                                                         &SagaJourneyInfoFullScreenPopup::RegisterTemplate);
    screens.AddPopup<SagaJourneyPostcardPopupController>(SagaJourneyPostcardPopupController::VIEW_NAME,
                                                         &SagaJourneyPostcardPopup::RegisterTemplate);
    screens.AddPopup<SagaJourneyPostcardDetailPopupController>(SagaJourneyPostcardDetailPopupController::VIEW_NAME,
                                                               &SagaJourneyPostcardDetailPopup::RegisterTemplate);
    // This name is what ShowLeaderboardRewardFullScreenPopup queues and what the preview checks
    // with HasPopupView before it queues anything.
    screens.AddFullScreenPopup<LeaderboardRewardFullScreenPopupController>(LeaderboardRewardFullScreenPopupController::VIEW_NAME,
                                                                           &LeaderboardRewardFullScreenPopup::RegisterTemplate);
    screens.AddPopup<DeleteAccountPopupController>(DeleteAccountPopupController::VIEW_NAME,
                                                   &DeleteAccountPopup::RegisterTemplate);
    screens.AddPopup<ShareFeedbackPopupController>(ShareFeedbackPopupController::VIEW_NAME,
                                                   &ShareFeedbackPopup::RegisterTemplate);
    screens.AddPopup<QuitGamePopupController>(QuitGamePopupController::VIEW_NAME, &QuitGamePopup::RegisterTemplate);
    screens.AddPopup<ProfilePopupController>(ProfilePopupController::VIEW_NAME, &ProfilePopup::RegisterTemplate);
    screens.AddPopup<LeaderboardJoinPopupController>(LeaderboardJoinPopupController::VIEW_NAME,
                                                     &LeaderboardJoinPopup::RegisterTemplate);
    screens.AddFullScreenPopup<LeaderboardInfoFullScreenPopupController>(LeaderboardInfoFullScreenPopupController::VIEW_NAME,
                                                                         &LeaderboardInfoFullScreenPopup::RegisterTemplate);
}

// ---- menu panels ----

MainPanelController* UIManager::GetMainPanelController() const { return GetScreen<MainPanelController>(); }

void UIManager::ShowMainPanel(const std::string& source) {
    MainPanelController* panel = GetMainPanelController();
    // Without a main panel the request is dropped silently; the caller gets no sign of it.
    if (panel == nullptr) return;
    MainPanelOpenData openData;
    openData.Source = source;
    panel->Show(openData);
}

void UIManager::HideMainPanel(Action onHidden) {
    MainPanelController* panel = GetMainPanelController();
    if (panel == nullptr || !panel->IsOpen()) {
        // A missing or closed panel counts as hidden already, so the callback runs at once.
        // PlayNextLevel and PlayDailyPuzzleLevel open their scene in this callback and would never
        // start a level if it were skipped here.
        if (onHidden) onHidden();
        return;
    }
    // The lambda is mutable because it moves the callback out of its own capture. The callback is
    // therefore passed on by the first run only; a second run of the same lambda would have
    // nothing left to hand over.
    GetNewTask([panel, onHidden = std::move(onHidden)]() mutable { return panel->Hide(std::move(onHidden)); })->Start();
}

bool UIManager::IsMainPanelOpen() const {
    const MainPanelController* panel = GetMainPanelController();
    // A missing panel counts as closed. The state queries that follow answer false in the same
    // way, so callers need no null check of their own.
    return panel != nullptr && panel->IsOpen();
}

bool UIManager::IsMainPanelMenuState() const {
    const MainPanelController* panel = GetMainPanelController();
    return panel != nullptr && panel->IsMenuState();
}

bool UIManager::CanReturnFromLevelCompletedState() const {
    const MainPanelController* panel = GetMainPanelController();
    return panel != nullptr && panel->CanReturnFromLevelCompletedState();
}

void UIManager::ReturnToMainMenuState() {
    // Does nothing without a main panel. Whether a return is possible is not checked here;
    // CanReturnFromLevelCompletedState is the separate question for that.
    if (MainPanelController* panel = GetMainPanelController()) panel->ReturnToMainMenuState();
}

bool UIManager::ShouldContinueIntoNextChapter() const {
    const MainPanelController* panel = GetMainPanelController();
    return panel != nullptr && panel->ShouldContinueIntoNextChapter();
}

void UIManager::ContinueNextChapterFromLeaderboard() {
    if (MainPanelController* panel = GetMainPanelController()) panel->ContinueNextChapterFromLeaderboard();
}

void UIManager::PlayNextLevel(bool withHideAnimation) {
    ApplicationScope* application = ApplicationOf(*this);
    // ApplicationOf gives null when the manager's scope is not an application scope, and then
    // there is nothing that could open a scene.
    if (application == nullptr) return;
    // Checked before the panel is touched, so a tap during a scene change neither hides the menu
    // nor requests a second scene.
    if (application->IsSceneOpening()) {
        TavrixLog::WarningLog("A scene is opening; the next level waits for the next tap.", "UIManager");
        return;
    }
    // Wrapped in a lambda so that both branches below open the scene the same way, at once or
    // after the hide. The transfer data is created only when the lambda runs.
    auto open = [application] {
        application->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::Campaign));
    };
    if (withHideAnimation) {
        // The scene opens once the panel reports that it is hidden, or immediately if it was not
        // open.
        HideMainPanel(open);
    } else {
        open();
    }
}

void UIManager::PlayDailyPuzzleLevel() {
    ApplicationScope* application = ApplicationOf(*this);
    // The same guard as in PlayNextLevel, but a refused tap is not logged.
    if (application == nullptr || application->IsSceneOpening()) return;
    // Unlike PlayNextLevel this has no direct variant: an open main panel is hidden first each
    // time.
    HideMainPanel([application] {
        application->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::DailyPuzzle));
    });
}

bool UIManager::ShowLanguagePanel(const LanguagePanelOpenData& openData) {
    // Must stay ahead of the next line, which uses the controller without a null check. The false
    // result tells the caller that no panel was shown.
    if (!HasPanelView(LanguagePanelController::VIEW_NAME)) return false;
    GetScreen<LanguagePanelController>()->Show(openData);
    return true;
}

void UIManager::HideLanguagePanel(Action onComplete) {
    auto* panel = GetScreen<LanguagePanelController>();
    if (panel == nullptr || !panel->IsOpen()) {
        // Nothing to hide still counts as completed, so a caller that continues in onComplete is
        // not left waiting.
        if (onComplete) onComplete();
        return;
    }
    // The callback goes to the task's Start and Hide receives null, so it is called from one place
    // only. HideMainPanel does the reverse and gives the callback to Hide.
    GetNewTask([panel] { return panel->Hide(nullptr); })->Start(std::move(onComplete));
}

void UIManager::ShowDailyPuzzleCompletedPanel(const DailyPuzzleCompletedPanelOpenData& openData) {
    // Shown directly, not queued, and dropped if the panel is not registered. The settings,
    // fortune wheel, leaderboard and saga journey panels below work the same way.
    if (auto* panel = GetScreen<DailyPuzzleCompletedPanelController>()) panel->Show(openData);
}

void UIManager::ShowSettingsPanel(const SettingsPanelOpenData& openData) {
    if (auto* panel = GetScreen<SettingsPanelController>()) panel->Show(openData);
}

void UIManager::ShowFortuneWheelPanel(bool keepPanelOverlayOnHide) {
    FortuneWheelPanelOpenData openData;
    // The source is fixed to the main panel's, whoever calls; only the overlay choice is left to
    // the caller.
    openData.Source = MainPanelController::SOURCE;
    openData.KeepPanelOverlayOnHide = keepPanelOverlayOnHide;
    if (auto* panel = GetScreen<FortuneWheelPanelController>()) panel->Show(openData);
}

void UIManager::ShowLeaderboardPanel() {
    LeaderboardPanelOpenData openData;
    // Fixed source as for the fortune wheel, whereas ShowSagaJourneyPanel lets its caller name
    // one.
    openData.Source = MainPanelController::SOURCE;
    if (auto* panel = GetScreen<LeaderboardPanelController>()) panel->Show(openData);
}

void UIManager::ShowSagaJourneyPanel(const std::string& source) {
    SagaJourneyPanelOpenData openData;
    openData.Source = source;
    if (auto* panel = GetScreen<SagaJourneyPanelController>()) panel->Show(openData);
}

void UIManager::PlaySagaJourneyLevel() {
    ApplicationScope* application = ApplicationOf(*this);
    // Comes before the timers are suspended. In the other order, a tap refused during a scene
    // change would leave the panel's road timers stopped with no level starting.
    if (application == nullptr || application->IsSceneOpening()) return;
    // The panel is optional here: the level opens even without it. Neither this panel nor the main
    // panel is hidden first, in contrast to the daily puzzle.
    if (auto* panel = GetScreen<SagaJourneyPanelController>()) panel->SuspendRoadTimers();
    application->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::SagaJourney));
}

void UIManager::UpdateSagaJourneyCoinAmount(int amount) {
    // The panel and the collection popup each keep a coin display of their own. They are updated
    // independently, so one being absent does not hold back the other.
    if (auto* panel = GetScreen<SagaJourneyPanelController>()) panel->UpdateCoinAmount(amount);
    if (auto* album = GetScreen<SagaJourneyCollectionFullScreenPopupController>()) album->UpdateCoinAmount(amount);
}

bool UIManager::IsSettingsPanelOpen() const {
    const auto* panel = GetScreen<SettingsPanelController>();
    // Asks IsShown, while the fortune wheel and saga journey queries below ask IsOpen; keep the
    // difference in mind before merging these methods.
    return panel != nullptr && panel->IsShown();
}

void UIManager::HideSettingsPanel() {
    if (auto* panel = GetScreen<SettingsPanelController>()) panel->HidePanel();
}

void UIManager::HideFortuneWheelPanel() {
    // Goes through HidePanel and offers no completion callback, so a caller that must wait for the
    // end of the hide cannot use this method.
    if (auto* panel = GetScreen<FortuneWheelPanelController>()) panel->HidePanel();
}

bool UIManager::IsFortuneWheelPanelOpen() const {
    const auto* panel = GetScreen<FortuneWheelPanelController>();
    return panel != nullptr && panel->IsOpen();
}

bool UIManager::IsSagaJourneyPanelOpen() const {
    const auto* panel = GetScreen<SagaJourneyPanelController>();
    return panel != nullptr && panel->IsOpen();
}

bool UIManager::IsMainOrInGamePanelShowHideAnimating() const {
    const auto* mainPanel = GetScreen<MainPanelController>();
    // One running animation is enough for a true result, so the in-game panel is looked at only
    // when the main panel is absent or at rest.
    if (mainPanel != nullptr && !mainPanel->IsShowHideSequenceComplete()) return true;
    // Looked up by its name and handled through the base panel type, so this code needs no in-game
    // controller type. An absent panel counts as not animating.
    const BasePanelController* inGamePanel = GetPanelController("InGamePanel");
    return inGamePanel != nullptr && !inGamePanel->IsShowHideSequenceComplete();
}

CoinHolderView* UIManager::GetMainPanelCoinHolder() const {
    const auto* panel = GetScreen<MainPanelController>();
    // Null when there is no main panel. The leaderboard reward controller then skips the coin
    // flight and updates the counter directly.
    return panel != nullptr ? panel->GetCoinHolderView() : nullptr;
}

engine::Transform* UIManager::GetMainPanelCoinHolderImageTransform() const {
    const auto* panel = GetScreen<MainPanelController>();
    return panel != nullptr ? panel->GetCoinImageTransform() : nullptr;
}

void UIManager::UpdateMainPanelCoinAmount(int amount) {
    // Takes the new total, not a difference: the leaderboard reward controller passes the
    // inventory amount once its coins have landed.
    if (auto* panel = GetScreen<MainPanelController>()) panel->UpdateCoinAmount(amount);
}

void UIManager::RefreshDailyDashMenuView() {
    // Forwarded only if the panel exists; a refresh asked for earlier is not remembered for later.
    if (auto* panel = GetScreen<MainPanelController>()) panel->RefreshDailyDashMenuView();
}

void UIManager::RefreshRemoveAdsMenuView() {
    if (auto* panel = GetScreen<MainPanelController>()) panel->RefreshRemoveAdsMenuView();
}

void UIManager::PlayMainPanelBoosterCollectAnimation(const std::string& sprite, engine::Vector3 startWorldPosition,
                                                     float startDelay, float sourceWorldWidth) {
    // The flights belong to the main panel's level completed controller and are borrowed here for
    // other screens. Position and width are in world units, because the popup the icon starts from
    // lies outside the main panel. The leaderboard reward uses a delay of 0 for hints and 0.3 for
    // a firework that follows them.
    if (auto* panel = GetScreen<MainPanelController>()) {
        panel->GetLevelCompletedController().Flights().PlayBoosterCollectAnimation(sprite, startWorldPosition, startDelay,
                                                                                   sourceWorldWidth);
    }
}

engine::ui::RectTransform* UIManager::GetSagaJourneyInfoButtonRectTransform() const {
    const auto* panel = GetScreen<SagaJourneyPanelController>();
    // Null without the panel, so callers have to check before they point anything at the button.
    return panel != nullptr ? panel->GetInfoButtonRectTransform() : nullptr;
}

void UIManager::SetSagaJourneyInfoButtonTutorialClickMode(bool isTutorialActive) {
    // The mode is passed to the panel as it is and not stored here; whoever switches it on has to
    // switch it off again.
    if (auto* panel = GetScreen<SagaJourneyPanelController>()) panel->SetInfoButtonTutorialClickMode(isTutorialActive);
}

engine::ui::RectTransform* UIManager::GetLeaderboardInfoButtonRectTransform() const {
    const auto* panel = GetScreen<LeaderboardPanelController>();
    return panel != nullptr ? panel->GetInfoButtonRectTransform() : nullptr;
}

void UIManager::SetLeaderboardInfoButtonTutorialClickMode(bool enabled) {
    if (auto* panel = GetScreen<LeaderboardPanelController>()) panel->SetInfoButtonTutorialClickMode(enabled);
}

// ---- queued popups ----

void UIManager::ShowHelpCenterFullScreenPopup(const HelpCenterFullScreenPopupOpenData& openData) {
    // The open data is copied into shared ownership because a queued popup may be shown after the
    // caller's object is gone. The other queueing methods below do the same.
    AddPopupQueue(HelpCenterFullScreenPopupController::VIEW_NAME, std::make_shared<HelpCenterFullScreenPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowQuitGamePopup(const QuitGamePopupOpenData& openData) {
    AddPopupQueue(QuitGamePopupController::VIEW_NAME, std::make_shared<QuitGamePopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::QueueQuitGamePopup(const std::string& source) {
    // Shortcut for callers that have only a source; the remaining fields keep their defaults and
    // the queueing stays in ShowQuitGamePopup.
    QuitGamePopupOpenData openData;
    openData.Source = source;
    ShowQuitGamePopup(openData);
}

void UIManager::ShowProfilePopup(const ProfilePopupOpenData& openData) {
    AddPopupQueue(ProfilePopupController::VIEW_NAME, std::make_shared<ProfilePopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowLeaderboardJoinPopup(const LeaderboardJoinPopupOpenData& openData) {
    AddPopupQueue(LeaderboardJoinPopupController::VIEW_NAME, std::make_shared<LeaderboardJoinPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowLeaderboardInfoFullScreenPopup(const LeaderboardInfoFullScreenPopupOpenData& openData) {
    AddPopupQueue(LeaderboardInfoFullScreenPopupController::VIEW_NAME,
                  std::make_shared<LeaderboardInfoFullScreenPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowLeaderboardRewardFullScreenPopup(const LeaderboardRewardFullScreenPopupOpenData& openData) {
    // The copy keeps the concrete open data type, which the controller finds again by
    // dynamic_cast; a plain base object would be treated as a regular showing. The popup has its
    // own priority instead of the default one.
    AddPopupQueue(LeaderboardRewardFullScreenPopupController::VIEW_NAME,
                  std::make_shared<LeaderboardRewardFullScreenPopupOpenData>(openData),
                  PopupQueueConstants::LEADERBOARD_REWARD_POPUP_PRIORITY);
}

bool UIManager::ShowLeaderboardRewardPreviewPopup(int rank, const RewardData& reward, const std::vector<LeaderboardEntry>& podium,
                                                  bool includesLeaderboardFrame) {
    // Checked before queueing, so an unregistered popup is reported on screen and the caller gets
    // false.
    if (!HasPopupView(LeaderboardRewardFullScreenPopupController::VIEW_NAME)) {
        ShowScreenNotAvailable(LeaderboardRewardFullScreenPopupController::VIEW_NAME);
        return false;
    }
    LeaderboardRewardFullScreenPopupOpenData openData;
    openData.Source = "sr_options";
    // This flag makes the controller use the rank, reward, podium and frame set below. Without it
    // they would be ignored in favour of the pending season reward.
    openData.IsDebugPreview = true;
    openData.Rank = rank;
    openData.RewardData = reward;
    openData.PodiumEntries = podium;
    openData.IncludesLeaderboardFrame = includesLeaderboardFrame;
    ShowLeaderboardRewardFullScreenPopup(openData);
    // True means that the preview was queued, not that it is already visible.
    return true;
}

void UIManager::ShowRewardPopup(const RewardPopupOpenData& openData) {
    AddPopupQueue(RewardPopupController::VIEW_NAME, std::make_shared<RewardPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowRewardPopup(int rewardAmount, const std::string& source, bool useInGameCoinHolder) {
    // Collects the loose arguments into open data and passes it to the overload above, so both
    // forms share one way into the queue.
    RewardPopupOpenData openData;
    openData.Source = source;
    openData.RewardAmount = rewardAmount;
    openData.UseInGameCoinHolder = useInGameCoinHolder;
    ShowRewardPopup(openData);
}

void UIManager::ShowRateUsPopup(const RateUsPopupOpenData& openData) {
    // Queued with a priority of its own, so its place among waiting popups can be tuned without
    // moving those that use the default.
    AddPopupQueue(RateUsPopupController::VIEW_NAME, std::make_shared<RateUsPopupOpenData>(openData),
                  PopupQueueConstants::RATE_US_POPUP_PRIORITY);
}

void UIManager::ShowBackgroundTransitionFullScreenPopup(const BackgroundTransitionFullScreenPopupOpenData& openData) {
    // Waits in the queue like the others, so the popup may not be active yet when this returns;
    // IsNextChapterTransitioning allows for that gap.
    AddPopupQueue(BackgroundTransitionFullScreenPopupController::VIEW_NAME,
                  std::make_shared<BackgroundTransitionFullScreenPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowShareFeedbackPopup(const ShareFeedbackPopupOpenData& openData) {
    AddPopupQueue(ShareFeedbackPopupController::VIEW_NAME, std::make_shared<ShareFeedbackPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// ---- saga journey popups, shown past the queue ----

void UIManager::ShowSagaJourneyCollectionFullScreenPopup(const SagaJourneyCollectionFullScreenPopupOpenData& openData) {
    // Needs the controller itself and not just its view name, since it is handed straight to
    // ShowOverActiveSagaJourneyPopup. If it is not registered, the request is dropped. The three
    // methods below follow the same pattern.
    if (auto* controller = GetScreen<SagaJourneyCollectionFullScreenPopupController>())
        ShowOverActiveSagaJourneyPopup(*controller, std::make_shared<SagaJourneyCollectionFullScreenPopupOpenData>(openData));
}

void UIManager::ShowSagaJourneyInfoFullScreenPopup(const SagaJourneyInfoFullScreenPopupOpenData& openData) {
    if (auto* controller = GetScreen<SagaJourneyInfoFullScreenPopupController>())
        ShowOverActiveSagaJourneyPopup(*controller, std::make_shared<SagaJourneyInfoFullScreenPopupOpenData>(openData));
}

void UIManager::ShowSagaJourneyPostcardPopup(const SagaJourneyPostcardPopupOpenData& openData) {
    if (auto* controller = GetScreen<SagaJourneyPostcardPopupController>())
        ShowOverActiveSagaJourneyPopup(*controller, std::make_shared<SagaJourneyPostcardPopupOpenData>(openData));
}

void UIManager::ShowSagaJourneyPostcardDetailPopup(const SagaJourneyPostcardDetailPopupOpenData& openData) {
    if (auto* controller = GetScreen<SagaJourneyPostcardDetailPopupController>())
        ShowOverActiveSagaJourneyPopup(*controller, std::make_shared<SagaJourneyPostcardDetailPopupOpenData>(openData));
}

bool UIManager::TryHideSagaJourneyOverlayPopup() {
    // Closes at most one popup per call, in a fixed order: postcard detail, collection, info. With
    // the detail and the collection both open, the first call closes the detail, the second the
    // collection, and a third returns false if the info popup is closed too.
    if (auto* detail = GetScreen<SagaJourneyPostcardDetailPopupController>(); detail != nullptr && detail->IsOpen()) {
        // The detail popup is closed through its own method, while the other two use the general
        // Hide.
        detail->ClosePostcardDetail();
        return true;
    }
    // Reached only when the detail popup is not open, so the collection is not closed while a
    // postcard detail is still showing.
    if (auto* collection = GetScreen<SagaJourneyCollectionFullScreenPopupController>();
        collection != nullptr && collection->IsOpen()) {
        collection->Hide(nullptr, nullptr);
        return true;
    }
    if (auto* info = GetScreen<SagaJourneyInfoFullScreenPopupController>(); info != nullptr && info->IsOpen()) {
        info->Hide(nullptr, nullptr);
        return true;
    }
    // Nothing was open among the three, so the caller can go on with its own handling.
    return false;
}

// From the next-chapter tap on, not only once the chapters screen is the queue's active popup:
// the menu hides and the screen waits in the queue in between.
bool UIManager::IsNextChapterTransitioning() const {
    const MainPanelController* panel = GetMainPanelController();
    // The panel's flag covers the time before the chapters screen is active, and the check below
    // covers the time after. A missing panel does not settle the answer; the popup is still asked.
    if (panel != nullptr && panel->IsNextChapterTransitioning()) return true;
    return IsActivePopup<BackgroundTransitionFullScreenPopupController>();
}
