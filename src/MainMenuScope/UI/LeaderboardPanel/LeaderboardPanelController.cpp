/*
 * Feeds the ranking to the panel and governs how the player leaves it. Show binds the overlay, the
 * connectivity event and the season timer; each connectivity answer runs RefreshEntries again,
 * which shows either the offline state or the rows split into podium and list. Hide and Reset both
 * begin with StopListening, which takes those bindings back. The two ways out share _isLeaving, so
 * the first one taken blocks the other, and both navigate from the callback given to the hide
 * task.
 */
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/TimeSystem/TimerListenerData.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"

// These services may be absent: the pointers start as null, and the methods below check them
// before use.
void LeaderboardPanelController::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardPanelController, BasePanelController>()
        .InjectOptional(_leaderboardManager)
        .InjectOptional(_profileService)
        .InjectOptional(_timeManager)
        .InjectOptional(_backgroundManager)
        .InjectOptional(_connectivityManager)
        .InjectOptional(_soundManager);
}

void LeaderboardPanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    // Gives null for a panel of another type; the later methods then skip their panel work.
    _leaderboardPanel = dynamic_cast<LeaderboardPanel*>(panel);
    if (_leaderboardPanel != nullptr) _leaderboardPanel->Initialize(*this);
}

void LeaderboardPanelController::Show(const PanelOpenData& panelOpenData) {
    // Leaving sets this flag and Hide does not clear it, so without this line a reopened panel
    // would ignore its hide and continue buttons.
    _isLeaving = false;
    if (_connectivityManager != nullptr) _connectivityManager->RequestConnectionCheck();
    if (_uiManager != nullptr) {
        // Both callbacks capture this controller; StopListening replaces them with null ones. A
        // release on the overlay ends in HidePanel and so passes the same guards as the hide
        // button's path through it.
        _uiManager->ActivatePanelOverlay(
            true, [this] { HandleOverlayPointerUp(); }, [this] { HandleOverlayPointerDown(); }, 0.0f, OVERLAY_OPACITY,
            SoundType::UIClickNoSlide, true);
    }
    BasePanelController::Show(panelOpenData);
    if (_leaderboardPanel == nullptr) return;
    _leaderboardPanel->OnShown(panelOpenData);
    if (_connectivityManager != nullptr) {
        _connectionUpdated =
            _connectivityManager->OnConnectionUpdated.Subscribe([this](bool connected) { OnConnectionUpdated(connected); });
    }
    // Draws at once from the connection state known now; an answer that comes later redraws
    // through the subscription above.
    RefreshEntries();
    if (_timeManager != nullptr) {
        VorelTimerText* timer = _leaderboardPanel->GetTimerText();
        // Removing first keeps a repeated Show from registering the same text twice for the season
        // timer.
        _timeManager->RemoveTimerListener(LeaderboardConstants::SEASON_TIMER_ID, timer);
        TimerListenerData listener;
        listener.TimerId = LeaderboardConstants::SEASON_TIMER_ID;
        listener.TimerText = timer;
        listener.TimerPrefix = LeaderboardPanel::TIMER_ICON_SPRITE_TAG;
        listener.FormatType = TimeFormatType::HourMinute;
        _timeManager->AddTimerListener(listener);
    }
    // Runs last, when the rows and the countdown have already been handed to the panel.
    if (MenuTutorials* tutorials = Tutorials()) tutorials->TryStartLeaderboardInfoTutorial();
}

// May run twice for one opening, from Hide and then Reset, or with no Show before it, so it must
// not assume that anything is bound.
void LeaderboardPanelController::StopListening() {
    if (_timeManager != nullptr && _leaderboardPanel != nullptr)
        _timeManager->RemoveTimerListener(LeaderboardConstants::SEASON_TIMER_ID, _leaderboardPanel->GetTimerText());
    _connectionUpdated = {};
    if (_uiManager != nullptr)
        _uiManager->ActivatePanelOverlay(false, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::Undefined, false);
}

engine::Routine LeaderboardPanelController::Hide(Action onComplete) {
    // Unbinding comes before the wait, so a connectivity answer during the hide does not rebuild
    // the rows of a closing panel.
    StopListening();
    co_await BasePanelController::Hide(std::move(onComplete));
}

engine::Routine LeaderboardPanelController::Reset() {
    StopListening();
    _isLeaving = false;
    co_await BasePanelController::Reset();
}

// Keeps the order of the manager's list, which RefreshEntries relies on when it cuts off the
// podium. Without a leaderboard manager the result is empty; without a profile service the rows
// get default sprites.
std::vector<LeaderboardEntryViewData> LeaderboardPanelController::CreateViewData() const {
    std::vector<LeaderboardEntryViewData> rows;
    if (_leaderboardManager == nullptr) return rows;
    for (const LeaderboardEntry& entry : _leaderboardManager->GetLeaderboardList()) {
        rows.push_back(LeaderboardEntryViewData::Create(
            entry, _profileService != nullptr ? _profileService->GetAvatarSprite(entry.AvatarId) : engine::ui::Sprite{},
            _profileService != nullptr ? _profileService->GetFrameSprite(entry.FrameId) : engine::ui::Sprite{}));
    }
    return rows;
}

void LeaderboardPanelController::RefreshEntries() {
    if (_leaderboardPanel == nullptr) return;
    // With no connectivity manager the panel is treated as online.
    if (_connectivityManager != nullptr && !_connectivityManager->IsConnected()) {
        _leaderboardPanel->ShowNoConnectionState();
        return;
    }
    _leaderboardPanel->ShowConnectedState();
    std::vector<LeaderboardEntryViewData> rows = CreateViewData();
    // The minimum keeps the split inside the vector: 7 rows give a podium of rows 0 to 2 and a
    // list of rows 3 to 6, 2 rows give a podium of two and an empty list, and 0 rows leave both
    // empty.
    const size_t top = std::min<size_t>(3, rows.size());
    std::vector<LeaderboardEntryViewData> podium(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top));
    std::vector<LeaderboardEntryViewData> rest(rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end());
    _leaderboardPanel->ShowEntries(podium, std::move(rest));
}

void LeaderboardPanelController::OnConnectionUpdated(bool isConnected) {
    (void)isConnected;  // the ranking is rebuilt whatever the answer
    // RefreshEntries asks the manager for the state itself, so the event's argument is not needed.
    RefreshEntries();
}

// The pointer refers to an object reached through the main panel controller. It is looked up
// afresh on each call and is null when the UI manager or the main panel is missing.
MenuTutorials* LeaderboardPanelController::Tutorials() const {
    MainPanelController* mainPanel = _uiManager != nullptr ? _uiManager->GetMainPanelController() : nullptr;
    return mainPanel != nullptr ? &mainPanel->GetMenuTutorials() : nullptr;
}

bool LeaderboardPanelController::IsInfoTutorialActive() const {
    const MenuTutorials* tutorials = Tutorials();
    return tutorials != nullptr && tutorials->IsLeaderboardInfoTutorialActive();
}

void LeaderboardPanelController::HidePanel() {
    // While the info tutorial is active the panel cannot be left this way. The _isLeaving test
    // stops a second tap from starting another hide while the first is still running.
    if (IsInfoTutorialActive() || _uiManager == nullptr || _isLeaving || !IsOpen()) return;
    _isLeaving = true;
    // A local copy lets the completion callback work without reading this controller's members.
    UIManager* ui = _uiManager;
    _uiManager->GetNewTask([this] { return Hide(nullptr); })->Start([ui] { ui->ShowMainPanel(""); });
}

void LeaderboardPanelController::OnContinueButtonClicked() {
    if (IsInfoTutorialActive() || _uiManager == nullptr || _isLeaving || !IsOpen()) return;
    _isLeaving = true;
    // Read once before the hide starts, so the lock key and the branch in the callback follow the
    // same answer even if the manager's answer changes meanwhile.
    const bool continueIntoNextChapter = _uiManager->ShouldContinueIntoNextChapter();
    // Released by the next chapter's flow, or by the menu scope's reset at the scene switch.
    InputLock::MainMenuInputLock().Increase(continueIntoNextChapter ? NEXT_CHAPTER_INPUT_LOCK_KEY : CONTINUE_INPUT_LOCK_KEY);
    UIManager* ui = _uiManager;
    BackgroundManager* background = _backgroundManager;
    _uiManager->GetNewTask([this] { return Hide(nullptr); })->Start([ui, background, continueIntoNextChapter] {
        if (continueIntoNextChapter) {
            ui->ContinueNextChapterFromLeaderboard();
            return;
        }
        // Only the next-level path hides the menu background here; the chapter path has already
        // returned.
        if (background != nullptr) background->HideMainMenuBackground();
        ui->PlayNextLevel(false);
    });
}

void LeaderboardPanelController::OnInfoButtonClicked() {
    if (MenuTutorials* tutorials = Tutorials(); tutorials != nullptr && tutorials->IsLeaderboardInfoTutorialActive()) {
        // The tutorial receives the popup as a callback and decides when to run it. The return
        // below keeps the popup from being opened here as well.
        tutorials->CompleteLeaderboardInfoTutorialInteraction([this] { ShowInfoPopup(); });
        return;
    }
    ShowInfoPopup();
}

void LeaderboardPanelController::ShowInfoPopup() {
    if (_uiManager != nullptr) _uiManager->ShowLeaderboardInfoFullScreenPopup(LeaderboardInfoFullScreenPopupOpenData{});
}

engine::ui::RectTransform* LeaderboardPanelController::GetInfoButtonRectTransform() const {
    // Null when no panel of the right type was set, so callers have to check the result.
    return _leaderboardPanel != nullptr ? _leaderboardPanel->GetInfoButtonRectTransform() : nullptr;
}

void LeaderboardPanelController::SetInfoButtonTutorialClickMode(bool enabled) {
    if (_leaderboardPanel != nullptr) _leaderboardPanel->SetInfoButtonTutorialClickMode(enabled);
}

void LeaderboardPanelController::PlaySound(SoundType sound) {
    // Without a sound manager the request is dropped silently.
    if (_soundManager != nullptr) _soundManager->PlaySound(sound);
}
