#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameplayScope/Animations/TutorialArrowPlacement.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupStep.h"

class BaseScope;
class ITutorialBoard;
class ObjectPoolManager;
class TutorialBoardSpotlight;
class UIManager;
class VorelTask;
namespace engine {
class Transform;
}

// What a running step is, for the tutorial manager's queries.
enum class TutorialStepKind {
    GameplayWords,       // the forced words of the first levels
    DailyPuzzleWord,     // the forced word of the first daily level
    BackwardWord,        // a word read right to left
    CurtainWord,         // the word beside a curtain
    CurtainCount,        // the curtain's number
    UsageCount,          // the usage count of a tile
    DailyPuzzleGemInfo,  // the daily gem
    ExtraWord,           // the extra-word meter of the in-game panel
    Booster,             // a booster button of the in-game panel
    Menu,                // any step of the main menu
};

// One running tutorial step. The tutorial manager holds it, feeds it the player's moves and
// drops it when the step calls FinishStep (its own ending, already tidied and stored) or after
// End (the level or menu is left: scene state back and locks released, nothing stored).
// Everything else a step needs it asks of its host. Main thread only.
class ITutorialStep {
public:
    virtual ~ITutorialStep() = default;

    virtual TutorialStepKind Kind() const = 0;
    virtual void Begin() = 0;
    // A target word was accepted; its letters are on their way.
    virtual void OnWordCollectStarted(const std::u16string& /*word*/) {}
    // The accepted word's letters arrived on the target-word board.
    virtual void OnWordCollected(const std::u16string& /*word*/) {}
    virtual void OnGotIt() {}  // the tutorial popup's button
    // Every level save: stores the step's progress from the collected words.
    virtual void Persist(const std::vector<std::u16string>& /*collectedTargetWords*/) {}
    virtual void End() = 0;

    // ---- what the manager reports of it ----
    // False for a step that waits for its popup to go before the next one begins.
    virtual bool IsActive() const { return true; }
    // A forcing step: the word it allows now, all its words and which one is forced.
    virtual const std::u16string& AllowedWord() const { return NoWord(); }
    virtual const std::vector<std::u16string>& ForcedWords() const { return NoWords(); }
    virtual int ForcedWordIndex() const { return 0; }
    virtual BoosterType Booster() const { return BoosterType::Hint; }  // for Kind Booster
    // After a selection that collected nothing: the forcing step shows its path again.
    virtual void RefreshWordHighlight() {}
    // The element an interface step spotlights was tapped: the step ends, then `then` runs.
    virtual void OnTargetTapped(std::function<void()> then) {
        if (then) then();
    }

protected:
    static const std::u16string& NoWord() {
        static const std::u16string none;
        return none;
    }
    static const std::vector<std::u16string>& NoWords() {
        static const std::vector<std::u16string> none;
        return none;
    }
};

// What the tutorial manager offers the running step. Stored values go through the player config;
// each input lock is taken once and given back with the same key.
class ITutorialStepHost {
public:
    using Action = std::function<void()>;

    virtual ~ITutorialStepHost() = default;

    virtual int StoredValue(int key) const = 0;
    virtual void Store(int key, int value) = 0;

    // The level's board while a step holds it, what the step lifts on it and the hand.
    virtual void HoldBoard(ITutorialBoard& board) = 0;
    virtual TutorialBoardSpotlight& Spotlight() = 0;
    virtual UIManager* UI() const = 0;             // null in a scope without interface
    virtual ObjectPoolManager* Pools() const = 0;  // may be null

    virtual void LockGameplayUIInput() = 0;
    virtual void UnlockGameplayUIInput() = 0;
    virtual void LockGameplayInputForTransition() = 0;
    virtual void UnlockGameplayInputForTransition() = 0;

    virtual void ShowTutorialPopup(TutorialPopupStep step, const std::u16string& targetWord = {}, int forcedWordIndex = 0,
                                   bool isDailyPuzzleSwipe = false) = 0;
    // afterHide runs only while the gameplay runtime lasts (not after the level was left).
    virtual void HideTutorialPopup(Action afterHide) = 0;
    // Null when the manager has no scope to run it in.
    virtual std::shared_ptr<VorelTask> StartDelayedAction(float delaySeconds, Action action) = 0;
    // The one arrow at an interface element, hung under target; a second show moves it. Nothing
    // without a target. The step that shows it hides it when it ends.
    virtual void ShowTutorialArrow(engine::Transform* target, TutorialArrowPlacement placement) = 0;
    virtual void HideTutorialArrow() = 0;

    // The step's own ending: the manager drops it (a no-op for a step it no longer holds).
    virtual void FinishStep(const ITutorialStep& step) = 0;
    // The step hands over to the next one on the board (a count after its word); `from` is
    // dropped without End, the next one begun.
    virtual void HandOver(const ITutorialStep& from, std::shared_ptr<ITutorialStep> next) = 0;

    // The wrong-move hint steps aside for a step: cleared (count too), or hidden with its hand.
    virtual void ClearWrongMoveHint() = 0;
    virtual void HideWrongMoveHint() = 0;

    // The tutorials that may follow a finished one.
    virtual bool IsAnyTutorialActive() const = 0;
    virtual void TryStartCurtainObstacleTutorial(ITutorialBoard& board) = 0;
    virtual void TryStartBackwardWordTutorial(ITutorialBoard& board) = 0;
    virtual void TryStartBoosterTutorials() = 0;
    virtual ITutorialBoard* Board() const = 0;  // the board held, null when none
    // A finger is on the board with a selection under it.
    virtual bool IsBoardTouchHeld() const = 0;
};

// Builds the gameplay steps. The gameplay folder provides it; the application scope registers it
// for the tutorial manager. Each returns null when the board offers nothing for the step; a step
// is not begun yet.
class ITutorialStepFactory {
public:
    virtual ~ITutorialStepFactory() = default;

    // The forced words of level 1 (from the first not yet collected); null when the board has none.
    virtual std::shared_ptr<ITutorialStep> GameplayWords(ITutorialStepHost& host, ITutorialBoard& board,
                                                         const std::vector<std::u16string>& collectedTargetWords) = 0;
    virtual std::shared_ptr<ITutorialStep> UsageCount(ITutorialStepHost& host, ITutorialBoard& board) = 0;
    virtual std::shared_ptr<ITutorialStep> DailyPuzzleWord(ITutorialStepHost& host, ITutorialBoard& board) = 0;
    virtual std::shared_ptr<ITutorialStep> DailyPuzzleGemInfo(ITutorialStepHost& host, ITutorialBoard& board) = 0;
    // A closed curtain's step; countOnly when the word was explained before. Holds the board
    // when there is a closed curtain.
    virtual std::shared_ptr<ITutorialStep> Curtain(ITutorialStepHost& host, ITutorialBoard& board, bool countOnly) = 0;
    // Holds the board when it has a word with a right-to-left path.
    virtual std::shared_ptr<ITutorialStep> BackwardWord(ITutorialStepHost& host, ITutorialBoard& board) = 0;
    virtual std::shared_ptr<ITutorialStep> ExtraWord(ITutorialStepHost& host) = 0;
    virtual std::shared_ptr<ITutorialStep> Booster(ITutorialStepHost& host, BoosterType boosterType) = 0;
};
