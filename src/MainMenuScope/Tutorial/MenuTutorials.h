#pragma once
#include <functional>
#include <memory>

#include "MainMenuScope/Tutorial/MenuTutorialStep.h"

class DailyPuzzleManager;
class LeaderboardManager;
class SagaJourneyService;
class TutorialManager;

// The menu's tutorials: when each may start, the step each runs (made here, run by the
// tutorial manager as its menu step) and what a tap on the spotlighted button stores. The main
// panel owns it and calls the triggers at its moments; the saga-journey and leaderboard panels
// call the info ones. Main thread only.
class MenuTutorials {
public:
    using Action = std::function<void()>;
    using ButtonSource = std::function<MenuTutorialButton(MenuTutorialType)>;

    static constexpr float START_DELAY = 0.2f;  // seconds
    static constexpr float LEADERBOARD_INFO_TUTORIAL_START_DELAY = 0.5f;
    static constexpr const char* DAILY_PUZZLE_LOCK_KEY = "TutorialManagerDailyPuzzleTutorial";
    static constexpr const char* SAGA_JOURNEY_LOCK_KEY = "TutorialManagerSagaJourneyTutorial";
    static constexpr const char* LEADERBOARD_LOCK_KEY = "TutorialManagerLeaderboardTutorial";

    struct Dependencies {
        TutorialManager* Tutorial = nullptr;  // without it no menu tutorial starts
        DailyPuzzleManager* DailyPuzzle = nullptr;
        SagaJourneyService* SagaJourney = nullptr;
        LeaderboardManager* Leaderboard = nullptr;
    };

    void Bind(Dependencies dependencies, ButtonSource buttons);

    // Each starts only when its stored progress and its feature allow and no tutorial runs.
    void TryStartDailyPuzzleButtonTutorial() { TryStart(MenuTutorialType::DailyPuzzleButton); }
    void TryStartSagaJourneyButtonTutorial() { TryStart(MenuTutorialType::SagaJourneyButton); }
    void TryStartSagaJourneyInfoTutorial() { TryStart(MenuTutorialType::SagaJourneyInfo); }
    void TryStartLeaderboardIconTutorial() { TryStart(MenuTutorialType::LeaderboardIcon); }
    void TryStartLeaderboardInfoTutorial() { TryStart(MenuTutorialType::LeaderboardInfo); }

    // The spotlighted button was tapped: the tutorial ends, its progress is stored and
    // onComplete (the button's own action) runs once the popup has hidden; at once when that
    // tutorial does not run.
    void CompleteDailyPuzzleButtonTutorialInteraction(Action onComplete) {
        Complete(MenuTutorialType::DailyPuzzleButton, std::move(onComplete));
    }
    void CompleteSagaJourneyButtonTutorialInteraction(Action onComplete) {
        Complete(MenuTutorialType::SagaJourneyButton, std::move(onComplete));
    }
    void CompleteSagaJourneyInfoTutorialInteraction(Action onComplete) {
        Complete(MenuTutorialType::SagaJourneyInfo, std::move(onComplete));
    }
    void CompleteLeaderboardIconTutorialInteraction(Action onComplete) {
        Complete(MenuTutorialType::LeaderboardIcon, std::move(onComplete));
    }
    void CompleteLeaderboardInfoTutorialInteraction(Action onComplete) {
        Complete(MenuTutorialType::LeaderboardInfo, std::move(onComplete));
    }

    bool IsDailyPuzzleButtonTutorialActive() const { return IsActive(MenuTutorialType::DailyPuzzleButton); }
    bool IsSagaJourneyButtonTutorialActive() const { return IsActive(MenuTutorialType::SagaJourneyButton); }
    bool IsSagaJourneyInfoTutorialActive() const { return IsActive(MenuTutorialType::SagaJourneyInfo); }
    bool IsLeaderboardIconTutorialActive() const { return IsActive(MenuTutorialType::LeaderboardIcon); }
    bool IsLeaderboardInfoTutorialActive() const { return IsActive(MenuTutorialType::LeaderboardInfo); }

    bool CanStart(MenuTutorialType type) const;
    void TryStart(MenuTutorialType type);
    void Complete(MenuTutorialType type, Action onComplete);
    bool IsActive(MenuTutorialType type) const { return Running(type) != nullptr; }
    bool IsSpotlightShown(MenuTutorialType type) const;

    // The step of a tutorial, not begun yet.
    std::shared_ptr<MenuTutorialStep> MakeStep(MenuTutorialType type);

private:
    const MenuTutorialStep* Running(MenuTutorialType type) const;
    int StoredValue(int key) const;
    void Store(int key, int value);

    Dependencies _deps;
    ButtonSource _buttons;
};
