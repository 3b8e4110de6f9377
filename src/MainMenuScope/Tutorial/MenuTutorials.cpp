/*
 * Decides when a menu tutorial may start, builds the step that plays it and records how far the
 * player has come. A start request passes CanStart, which weighs stored progress against the
 * feature's own state; MakeStep then fills a configuration for that type, and the tutorial manager
 * runs the result as its menu step. The tap on the spotlighted button comes back through Complete.
 * Progress lives in the tutorial and leaderboard managers, not here, so Bind has to come first.
 */
#include "MainMenuScope/Tutorial/MenuTutorials.h"

#include <utility>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "DataScope/PlayerConfigKeyConstants.h"

namespace Keys = PlayerConfigKeyConstants;

// The dependencies are kept as plain pointers and used on later calls, so they must stay alive as
// long as this object uses them. Before Bind they are null and CanStart answers false.
void MenuTutorials::Bind(Dependencies dependencies, ButtonSource buttons) {
    _deps = dependencies;
    _buttons = std::move(buttons);
}

// Without a manager this gives 0, which looks the same as a stored 0; CanStart therefore checks
// the manager before it reads progress.
int MenuTutorials::StoredValue(int key) const { return _deps.Tutorial != nullptr ? _deps.Tutorial->StoredValue(key) : 0; }

void MenuTutorials::Store(int key, int value) {
    if (_deps.Tutorial != nullptr) _deps.Tutorial->Store(key, value);
}

// The cast gives null both for no menu step and for a step of another class. A step of another
// tutorial type also counts as not running.
const MenuTutorialStep* MenuTutorials::Running(MenuTutorialType type) const {
    const auto* step = _deps.Tutorial != nullptr ? dynamic_cast<const MenuTutorialStep*>(_deps.Tutorial->MenuStep()) : nullptr;
    return step != nullptr && step->Type() == type ? step : nullptr;
}

bool MenuTutorials::IsSpotlightShown(MenuTutorialType type) const {
    const MenuTutorialStep* step = Running(type);
    return step != nullptr && step->IsSpotlightShown();
}

bool MenuTutorials::CanStart(MenuTutorialType type) const {
    if (_deps.Tutorial == nullptr || _deps.Tutorial->IsAnyOtherTutorialBlocking()) return false;
    const int sagaPhase = StoredValue(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY);
    switch (type) {
        case MenuTutorialType::DailyPuzzleButton:
            // Progress must equal ButtonIntro exactly: the tap stores FirstWord, so the button
            // tutorial does not start a second time.
            return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) == static_cast<int>(DailyPuzzleTutorialStep::ButtonIntro) &&
                   _deps.DailyPuzzle != nullptr && _deps.DailyPuzzle->IsUnlocked();
        case MenuTutorialType::SagaJourneyButton:
            // Waits while the daily tutorial is midway, its level part still to come.
            return sagaPhase == static_cast<int>(TutorialPhaseEnum::NotStarted) && _deps.SagaJourney != nullptr &&
                   _deps.SagaJourney->IsUnlocked() && !_deps.SagaJourney->IsExpired() &&
                   !_deps.Tutorial->IsDailyPuzzleTutorialInProgress();
        // Second half of the saga tutorial: the button tap moves the phase from NotStarted to
        // InProgress, which opens this case, and Completed closes both.
        case MenuTutorialType::SagaJourneyInfo: return sagaPhase == static_cast<int>(TutorialPhaseEnum::InProgress);
        case MenuTutorialType::LeaderboardIcon:
            return _deps.Leaderboard != nullptr && _deps.Leaderboard->ShouldStartIconTutorial();
        case MenuTutorialType::LeaderboardInfo:
            return _deps.Leaderboard != nullptr && _deps.Leaderboard->ShouldStartInfoTutorial();
    }
    return false;
}

void MenuTutorials::TryStart(MenuTutorialType type) {
    if (!CanStart(type)) return;
    // CanStart has already ruled out a missing manager, so it is used unchecked.
    _deps.Tutorial->StartMenuStep(MakeStep(type));
}

void MenuTutorials::Complete(MenuTutorialType type, Action onComplete) {
    // When this tutorial is not the running one, the button's action runs at once and the tap
    // works as usual. An empty action is skipped.
    if (Running(type) == nullptr || _deps.Tutorial == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    _deps.Tutorial->CompleteMenuStepInteraction(std::move(onComplete));
}

std::shared_ptr<MenuTutorialStep> MenuTutorials::MakeStep(MenuTutorialType type) {
    if (_deps.Tutorial == nullptr) return nullptr;
    using Config = MenuTutorialStep::Config;
    Config config;
    config.Type = type;
    // Default for the types; LeaderboardInfo replaces these 0.2 seconds with 0.5 below.
    config.StartDelay = START_DELAY;
    // A local copy lets the leaderboard callbacks hold the pointer itself. The daily and saga
    // callbacks capture this instead, so this object must outlive their steps.
    LeaderboardManager* leaderboard = _deps.Leaderboard;
    switch (type) {
        case MenuTutorialType::DailyPuzzleButton:
            // The function's address is stored, so no lock is fetched or raised while the step is
            // being built.
            config.Lock = &InputLock::MainMenuInputLock;
            config.LockKey = DAILY_PUZZLE_LOCK_KEY;
            config.ArrowPlacement = TutorialArrowPlacement::DailyPuzzle;
            config.PopupStep = TutorialPopupStep::DailyPuzzleButtonInfo;
            config.SettlesLayout = true;
            config.DisablesLayout = true;
            // Stored first: the daily level the tap opens starts its own part of the tutorial.
            config.StoreOnTap = [this] {
                Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::FirstWord));
            };
            break;
        case MenuTutorialType::SagaJourneyButton:
            config.Lock = &InputLock::MainMenuInputLock;
            config.LockKey = SAGA_JOURNEY_LOCK_KEY;
            config.ArrowPlacement = TutorialArrowPlacement::SagaJourney;
            config.PopupStep = TutorialPopupStep::SagaJourneyButtonInfo;
            config.SettlesLayout = true;
            config.StoreOnTap = [this] {
                Store(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
            };
            break;
        case MenuTutorialType::SagaJourneyInfo:
            // Same key as the saga button step, but on the gameplay UI lock instead of the main
            // menu's.
            config.Lock = &InputLock::GameplayUIInputLock;
            config.LockKey = SAGA_JOURNEY_LOCK_KEY;
            config.ArrowPlacement = TutorialArrowPlacement::SagaJourneyInfoButton;
            config.PopupStep = TutorialPopupStep::SagaJourneyInfoButton;
            config.KeepsWorldPosition = true;
            config.QueuesPopupFirst = true;
            // Stored after the popup has hidden, not on the tap: until then the phase stays
            // InProgress, and a tutorial cut short may start again.
            config.StoreAfterPopupHidden = [this] {
                Store(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
            };
            break;
        case MenuTutorialType::LeaderboardIcon:
            config.Lock = &InputLock::MainMenuInputLock;
            config.LockKey = LEADERBOARD_LOCK_KEY;
            config.ArrowPlacement = TutorialArrowPlacement::LeaderboardIcon;
            config.PopupStep = TutorialPopupStep::LeaderboardIconInfo;
            config.SettlesLayout = true;
            config.DisablesLayout = true;
            config.StoreAfterPopupHidden = [leaderboard] {
                if (leaderboard != nullptr) leaderboard->MarkIconTutorialCompleted();
            };
            break;
        case MenuTutorialType::LeaderboardInfo:
            config.Lock = &InputLock::MainMenuInputLock;
            config.LockKey = LEADERBOARD_LOCK_KEY;
            config.ArrowPlacement = TutorialArrowPlacement::LeaderboardInfoButton;
            config.PopupStep = TutorialPopupStep::LeaderboardInfoButton;
            config.StartDelay = LEADERBOARD_INFO_TUTORIAL_START_DELAY;
            config.KeepsWorldPosition = true;
            config.QueuesPopupFirst = true;
            config.StoreAfterPopupHidden = [leaderboard] {
                if (leaderboard != nullptr) leaderboard->MarkTutorialCompleted();
            };
            break;
    }
    MenuTutorialButton button = _buttons ? _buttons(type) : MenuTutorialButton{};
    return std::make_shared<MenuTutorialStep>(_deps.Tutorial->StepHost(), std::move(config), std::move(button));
}
