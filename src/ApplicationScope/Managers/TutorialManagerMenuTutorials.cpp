// The menu tutorials of the tutorial manager: when each may start, what each stores when its
// button is tapped, and how they reach their buttons. The running part is MenuTutorialStep.
#include <utility>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/MenuTutorialStep.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"

namespace {
namespace Keys = PlayerConfigKeyConstants;
}  // namespace

// The enum value is the index into _menuTutorialSteps, so the container must hold a non-null step
// for each MenuTutorialType, in enum order. A new type needs its step at the matching position, or
// the methods below would drive the wrong tutorial.
MenuTutorialStep& TutorialManager::MenuStep(MenuTutorialType type) const { return *_menuTutorialSteps[static_cast<size_t>(type)]; }

bool TutorialManager::IsMenuTutorialActive(MenuTutorialType type) const { return MenuStep(type).IsActive(); }

bool TutorialManager::IsMenuTutorialSpotlightShown(MenuTutorialType type) const { return MenuStep(type).IsSpotlightShown(); }

void TutorialManager::SetMenuTutorialButton(MenuTutorialType type, MenuTutorialButton button) { MenuStep(type).SetButton(std::move(button)); }

// Builds the callbacks through which a step reaches its button in the menu. They ask the UI
// manager anew on each call instead of keeping a transform, so a step gets whatever the UI manager
// returns at that moment. Without a UI manager the returned button has no callbacks set.
MenuTutorialButton TutorialManager::DefaultMenuTutorialButton(MenuTutorialType type) {
    MenuTutorialButton button;
    UIManager* ui = _uiManager;
    if (ui == nullptr) return button;
    switch (type) {
        case MenuTutorialType::DailyPuzzleButton:
            button.GetRectTransform = [ui] { return ui->GetDailyPuzzleButtonRectTransform(); };
            button.SetTutorialClickMode = [ui](bool enabled) { ui->SetDailyPuzzleButtonTutorialClickMode(enabled); };
            // Set for this button and LeaderboardIcon; the other three types leave
            // SetLayoutGroupEnabled unset.
            button.SetLayoutGroupEnabled = [ui](bool enabled) { ui->SetDailyPuzzleButtonParentLayoutGroupEnabled(enabled); };
            break;
        case MenuTutorialType::SagaJourneyButton:
            button.GetRectTransform = [ui] { return ui->GetSagaJourneyButtonRectTransform(); };
            button.SetTutorialClickMode = [ui](bool enabled) { ui->SetSagaJourneyButtonTutorialClickMode(enabled); };
            break;
        case MenuTutorialType::SagaJourneyInfo:
            button.GetRectTransform = [ui] { return ui->GetSagaJourneyInfoButtonRectTransform(); };
            button.SetTutorialClickMode = [ui](bool enabled) { ui->SetSagaJourneyInfoButtonTutorialClickMode(enabled); };
            break;
        case MenuTutorialType::LeaderboardIcon:
            button.GetRectTransform = [ui] { return ui->GetLeaderboardMenuViewRectTransform(); };
            button.SetTutorialClickMode = [ui](bool enabled) { ui->SetLeaderboardMenuViewTutorialClickMode(enabled); };
            button.SetLayoutGroupEnabled = [ui](bool enabled) { ui->SetEventsLeftPanelLayoutGroupEnabled(enabled); };
            break;
        case MenuTutorialType::LeaderboardInfo:
            button.GetRectTransform = [ui] { return ui->GetLeaderboardInfoButtonRectTransform(); };
            button.SetTutorialClickMode = [ui](bool enabled) { ui->SetLeaderboardInfoButtonTutorialClickMode(enabled); };
            break;
    }
    return button;
}

// Gate shared by the TryStart methods: a step that is already running, or another tutorial that
// blocks, refuses before any stored progress is read.
bool TutorialManager::CanStartMenuTutorial(MenuTutorialType type) const {
    if (IsMenuTutorialActive(type) || IsAnyOtherTutorialBlocking()) return false;
    // One stored phase drives both saga tutorials: 0 allows the button tutorial, 1 the info
    // tutorial, and 2 neither. Completing the first writes 1, which is what opens the second.
    const int sagaPhase = StoredValue(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY);
    switch (type) {
        case MenuTutorialType::DailyPuzzleButton:
            // Tested for equality, so once the tap has stored FirstWord this intro does not start
            // again, even though the puzzle is still unlocked.
            return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) == static_cast<int>(DailyPuzzleTutorialStep::ButtonIntro) &&
                   _dailyPuzzleManager != nullptr && _dailyPuzzleManager->IsUnlocked();
        case MenuTutorialType::SagaJourneyButton:
            // Waits while the daily tutorial is midway (its level part still to come).
            return sagaPhase == static_cast<int>(TutorialPhaseEnum::NotStarted) && _sagaJourneyService != nullptr &&
                   _sagaJourneyService->IsUnlocked() && !_sagaJourneyService->IsExpired() && !IsDailyPuzzleTutorialInProgress();
        case MenuTutorialType::SagaJourneyInfo:
            return sagaPhase == static_cast<int>(TutorialPhaseEnum::InProgress);
        case MenuTutorialType::LeaderboardIcon:
            // Leaderboard progress is kept by the leaderboard manager, not under a key here, so
            // without that manager neither leaderboard tutorial starts.
            return _leaderboardManager != nullptr && _leaderboardManager->ShouldStartIconTutorial();
        case MenuTutorialType::LeaderboardInfo:
            return _leaderboardManager != nullptr && _leaderboardManager->ShouldStartInfoTutorial();
    }
    return false;
}

// Does nothing when the gate refuses, so callers may try whenever the menu might be ready. The
// other TryStart methods work the same way.
void TutorialManager::TryStartDailyPuzzleButtonTutorial() {
    if (CanStartMenuTutorial(MenuTutorialType::DailyPuzzleButton)) MenuStep(MenuTutorialType::DailyPuzzleButton).Start();
}

void TutorialManager::TryStartSagaJourneyButtonTutorial() {
    if (CanStartMenuTutorial(MenuTutorialType::SagaJourneyButton)) MenuStep(MenuTutorialType::SagaJourneyButton).Start();
}

void TutorialManager::TryStartSagaJourneyInfoTutorial() {
    if (CanStartMenuTutorial(MenuTutorialType::SagaJourneyInfo)) MenuStep(MenuTutorialType::SagaJourneyInfo).Start();
}

void TutorialManager::TryStartLeaderboardIconTutorial() {
    if (CanStartMenuTutorial(MenuTutorialType::LeaderboardIcon)) MenuStep(MenuTutorialType::LeaderboardIcon).Start();
}

void TutorialManager::TryStartLeaderboardInfoTutorial() {
    if (CanStartMenuTutorial(MenuTutorialType::LeaderboardInfo)) MenuStep(MenuTutorialType::LeaderboardInfo).Start();
}

// Called for a tap on the button whether or not the tutorial runs. With no active step the
// callback runs at once and nothing is stored, so an ordinary tap still does its work; the four
// methods below follow the same rule.
void TutorialManager::CompleteDailyPuzzleButtonTutorialInteraction(Action onComplete) {
    MenuTutorialStep& step = MenuStep(MenuTutorialType::DailyPuzzleButton);
    if (!step.IsActive()) {
        if (onComplete) onComplete();
        return;
    }
    // Stored first: the daily level the tap opens starts its own part of the tutorial.
    Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::FirstWord));
    step.End(std::move(onComplete));
}

void TutorialManager::CompleteSagaJourneyButtonTutorialInteraction(Action onComplete) {
    MenuTutorialStep& step = MenuStep(MenuTutorialType::SagaJourneyButton);
    if (!step.IsActive()) {
        if (onComplete) onComplete();
        return;
    }
    // Stored before the step ends, so by the time onComplete runs the info tutorial already finds
    // phase 1 and may start.
    Store(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
    step.End(std::move(onComplete));
}

void TutorialManager::CompleteSagaJourneyInfoTutorialInteraction(Action onComplete) {
    MenuTutorialStep& step = MenuStep(MenuTutorialType::SagaJourneyInfo);
    if (!step.IsActive()) {
        if (onComplete) onComplete();
        return;
    }
    // The phase is written from the callback of End, not before it. Until that callback runs the
    // stored phase stays 1, so a later attempt can show the info tutorial again. It is written
    // ahead of onComplete, so that callback already sees phase 2.
    step.End([this, onComplete = std::move(onComplete)] {
        Store(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
        if (onComplete) onComplete();
    });
}

void TutorialManager::CompleteLeaderboardIconTutorialInteraction(Action onComplete) {
    MenuTutorialStep& step = MenuStep(MenuTutorialType::LeaderboardIcon);
    if (!step.IsActive()) {
        if (onComplete) onComplete();
        return;
    }
    step.End([this, onComplete = std::move(onComplete)] {
        // The manager is tested when the callback runs, not when the tap arrives. The mark comes
        // before onComplete, so whatever that callback asks sees the icon tutorial as done.
        if (_leaderboardManager != nullptr) _leaderboardManager->MarkIconTutorialCompleted();
        if (onComplete) onComplete();
    });
}

void TutorialManager::CompleteLeaderboardInfoTutorialInteraction(Action onComplete) {
    MenuTutorialStep& step = MenuStep(MenuTutorialType::LeaderboardInfo);
    if (!step.IsActive()) {
        if (onComplete) onComplete();
        return;
    }
    step.End([this, onComplete = std::move(onComplete)] {
        // The info tutorial has its own mark, separate from MarkIconTutorialCompleted above; the
        // two must not be swapped, as each belongs to its own start condition.
        if (_leaderboardManager != nullptr) _leaderboardManager->MarkTutorialCompleted();
        if (onComplete) onComplete();
    });
}

// Clears each step, active or not, and stores no progress of its own.
void TutorialManager::ClearMenuTutorials() {
    for (const auto& step : _menuTutorialSteps) step->Clear();
}

void TutorialManager::CleanupMenuTutorialRuntime() {
    bool wasActive = false;
    // Read before the steps are cleared, because the question is whether one was running
    // beforehand. The result decides about the popup: with no menu step active, a popup on screen
    // may belong to another tutorial and is left alone.
    for (const auto& step : _menuTutorialSteps) wasActive = wasActive || step->IsActive();
    ClearMenuTutorials();
    if (wasActive) HideTutorialPopup(nullptr);
}
