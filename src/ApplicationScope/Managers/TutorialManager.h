#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/GameplayTutorialStep.h"
#include "ApplicationScope/Managers/ITutorialStep.h"
#include "ApplicationScope/Managers/TutorialBoardSpotlight.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/Managers/TutorialTypeEnum.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupOpenData.h"
#include "engine/core/Event.h"
#include "engine/core/LifetimeToken.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class DailyPuzzleManager;
class ITutorialBoard;
class ObjectPoolManager;
class PopupQueueService;
class TutorialArrow;
class TutorialHand;
class UIManager;
class VorelTask;
class WordLetter;
struct LevelData;
struct LevelProgressSaveData;
namespace engine {
class Transform;
}

// Every first-time tutorial: their stored steps (player config, so none shows twice and each
// resumes where it stopped), the gates that start them and the step that runs. The steps
// themselves live with their scope: the gameplay folder's steps come from the step factory the
// application scope registers, the main menu builds its own and runs them with StartMenuStep.
// At most one board step (the level's words, counts and gem) and one interface step (an
// in-game panel element, or a menu step) run; only a curtain count shown once before starts
// beside a running panel step. Lives for the process; the gameplay parts hold the level's board
// only while a step needs it and drop it in CleanupGameplayTutorialRuntime. Every lock it takes
// it gives back with the same key, guarded by its own flag. Main thread only.
//
// A menu step: derive from ITutorialStep with Kind Menu, take StepHost() for the popup, locks and
// stored values, call StartMenuStep(step) (Begin runs at once; a running interface step is ended
// first), and from the step call FinishStep(*this) when it is done. The main menu calls
// EndMenuStep when it resets; the manager's Reset ends it too.
class TutorialManager final : public VorelManager, public ITutorialStepHost {
public:
    using Action = std::function<void()>;

    static constexpr int GAMEPLAY_TUTORIAL_FINISHED_STEP = 3;
    static constexpr int GAMEPLAY_WORD_TUTORIAL_LEVEL = 1;
    static constexpr int GAMEPLAY_USAGE_COUNT_TUTORIAL_LEVEL = 2;
    static constexpr int GAMEPLAY_OVERLAY_FORCED_WORD_COUNT = 2;  // forced words with popup and raised tiles
    static constexpr int SINGLE_LETTER_TAP_TUTORIAL_MAX_LEVEL = 10;
    static constexpr int SINGLE_LETTER_TAP_TUTORIAL_REQUIRED_COUNT = 5;
    static constexpr int WRONG_MOVE_HINT_MAX_LEVEL = 10;
    static constexpr int WRONG_MOVE_HINT_REQUIRED_COUNT = 8;
    static constexpr int DAILY_PUZZLE_LAYOUT_SETTLE_FRAME_COUNT = 3;
    static constexpr float DAILY_PUZZLE_GEM_INFO_START_DELAY = 0.6f;  // seconds
    static constexpr float TUTORIAL_HAND_START_DELAY = 0.4f;          // seconds
    static constexpr float LEADERBOARD_INFO_TUTORIAL_START_DELAY = 0.5f;
    static constexpr float THIRD_WORD_HAND_START_DELAY = 5.0f;  // seconds
    static constexpr const char* LOCK_KEY = "TutorialManager";
    static constexpr const char* EXTRA_WORD_LOCK_KEY = "TutorialManagerExtraWordTutorial";
    static constexpr const char* POPUP_SOURCE = "TutorialManager";
    static constexpr const char* SINGLE_LETTER_TAP_NOTICE_KEY = "id_intro_swipe";
    static constexpr const char* TUTORIAL_COMPLETE_EVENT = "tutorial_complete";
    static constexpr const char* LOG_TAG = "TutorialManager";

    TutorialManager();
    ~TutorialManager() override;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // finds its collaborators, listens to the popup queue
    void Reset() override;       // stops listening and clears every runtime state

    // ---- status ----
    // A gameplay or menu step runs: forced collection, usage count, extra word, booster, the
    // menu buttons and infos, the daily gem information, or a curtain step.
    bool IsAnyTutorialActive() const override;
    bool IsAnyOtherTutorialBlocking() const { return IsAnyTutorialActive(); }
    TutorialPhaseEnum GetTutorialTypeAvailability(TutorialTypeEnum type) const;
    bool IsExtraWordTutorialCompleted() const;
    bool IsHintBoosterTutorialCompleted() const;
    bool IsFireworkBoosterTutorialCompleted() const;
    bool IsBackwardWordTutorialCompleted() const;
    bool IsCurtainObstacleTutorialCompleted() const;
    bool IsDailyPuzzleTutorialCompleted() const;   // stored daily step beyond GemInfo
    bool IsDailyPuzzleTutorialInProgress() const;  // FirstWord or GemInfo
    bool IsDailyPuzzleGemInfoStepPending() const;  // GemInfo
    // False when the stored gameplay step is Completed; true on level 1, and on level 2 only at
    // UsageCount. Start-up uses it to open the level directly.
    bool IsGameplayTutorialPendingForCurrentLevel() const;
    bool IsWrongMoveHintHiddenByPopup() const { return _isWrongMoveHintHiddenByPopup; }

    // ---- queries of every selection ----
    bool IsForcedCollectionActive() const { return IsForcingStepActive(); }
    // The one word that may be collected during a forced step; empty otherwise.
    const std::u16string& AllowedWord() const;
    // During forced collection: the word equals the allowed word (ordinal). False otherwise.
    bool IsAllowedWord(const std::u16string& word) const;
    // True for every tile unless forced-word tiles are raised above the overlay; then only them.
    bool CanSelectLetterThroughTutorialOverlay(const WordLetter* letter) const;
    bool ShouldRefreshTutorialPathVisuals() const;
    // Pauses and hides (false) or shows and restarts (true) the hand of a forced word or of the
    // wrong-move hint; nothing otherwise.
    void SetWordTutorialPathVisualsActive(bool active);
    // The board's input tells when a selection begins and ends: a hand due meanwhile waits, so
    // that it never lights tiles under the player's finger.
    void SetBoardTouchHeld(bool held) { _isBoardTouchHeld = held; }
    bool IsBoardTouchHeld() const override { return _isBoardTouchHeld; }

    // ---- gameplay triggers (level start, in this order) ----
    void TryStartGameplayTutorial(const LevelData& levelData, const LevelProgressSaveData* saveData, ITutorialBoard& gridManager);
    void TryStartDailyPuzzleLevelTutorial(ITutorialBoard& gridManager);
    void TryStartCurtainObstacleTutorial(ITutorialBoard& gridManager) override;
    void TryStartBackwardWordTutorial(ITutorialBoard& gridManager) override;
    void TryStartBoosterTutorials() override;

    // ---- gameplay events ----
    void TryStartExtraWordTutorial();  // after an extra word was counted
    // A target word was accepted (right after HideWrongMoveHint); only the allowed word counts.
    void OnForcedTargetWordCollectStarted(const std::u16string& word);
    // The accepted word's letters arrived on the target-word board.
    void OnForcedTargetWordCollected(const std::u16string& word);
    void HideWrongMoveHint() override;
    void RegisterWrongMove(ITutorialBoard& gridManager);  // an invalid word while no tutorial runs
    // After a selection that collected no target word, once its letters were reset.
    void RefreshForcedWordHighlight();
    // A one-tile release: the fifth in a row (below level 11, outside daily levels and tutorials)
    // shows the swipe notice above the board.
    void TryShowSingleLetterTapTutorial(float gridBackgroundTopWorldY);
    void ResetSingleLetterTapCount();
    // Every level save: stores the running forced step's progress from the collected words.
    void PersistTutorialStateForSave(const std::vector<std::u16string>& collectedTargetWords);
    // The level is left: ends every gameplay step's scene state; hides the popup if one ran.
    void CleanupGameplayTutorialRuntime();

    // ---- interface interactions ----
    void OnTutorialGotItClicked();  // the popup's only button; ends exactly one step
    // The extra-word meter was tapped: ends its tutorial, then onComplete (at once when none runs).
    void CompleteExtraWordTutorialInteraction(Action onComplete);
    bool IsExtraWordTutorialActive() const { return IsInterfaceStep(TutorialStepKind::ExtraWord); }
    bool IsBoosterTutorialActive() const { return IsInterfaceStep(TutorialStepKind::Booster); }
    bool IsBoosterTutorialActiveFor(BoosterType boosterType) const;
    // The booster whose tutorial is pending at the current level (hint before firework), if any.
    std::optional<BoosterType> GetPendingBoosterTutorialType() const;
    // The in-game panel skips its slide-in while a booster tutorial is pending.
    bool ShouldSkipInGamePanelShowAnimation() const { return GetPendingBoosterTutorialType().has_value(); }
    // The spotlighted booster was tapped: for the running type its tutorial ends first, then
    // onComplete fires the booster; otherwise onComplete runs at once.
    void CompleteBoosterTutorialInteraction(BoosterType boosterType, Action onComplete);

    // ---- step state (for the popup, the panel and tests) ----
    bool IsUsageCountStepActive() const { return IsBoardStep(TutorialStepKind::UsageCount); }
    bool IsCurtainObstacleStepActive() const { return IsBoardStep(TutorialStepKind::CurtainWord); }
    bool IsCurtainCountStepActive() const { return IsBoardStep(TutorialStepKind::CurtainCount); }
    bool IsDailyPuzzleForcedWordStepActive() const { return IsBoardStep(TutorialStepKind::DailyPuzzleWord); }
    bool IsDailyPuzzleGemInfoStepActive() const { return IsBoardStep(TutorialStepKind::DailyPuzzleGemInfo); }
    bool IsBackwardWordStepActive() const { return IsBoardStep(TutorialStepKind::BackwardWord); }
    bool IsWrongMoveHintActive() const { return _isWrongMoveHintActive; }
    const std::u16string& WrongMoveHintWord() const { return _wrongMoveHintWord; }
    int WrongMoveCount() const { return _wrongMoveCount; }
    const std::vector<std::u16string>& ForcedWords() const;
    int CurrentForcedWordIndex() const { return _boardStep ? _boardStep->ForcedWordIndex() : 0; }
    bool AreForcedWordLettersRaised() const { return _spotlight.AreLettersRaised(); }
    const std::vector<WordLetter*>& RaisedTutorialLetters() const { return _spotlight.RaisedLetters(); }
    WordLetter* RaisedUsageCountLetter() const { return _spotlight.UsageCountLetter(); }
    TutorialHand* GetTutorialHand() const { return _spotlight.Hand(); }  // null while no hand is shown
    // The open data of the step shown (or queued) in the tutorial popup; none when hidden.
    const std::optional<TutorialPopupOpenData>& ShownPopupOpenData() const { return _shownPopupOpenData; }
    engine::Transform* GetWordPreviewTransform() const;
    TutorialArrow* GetTutorialArrow() const;  // null while no arrow is shown
    bool TryGetTutorialArrowWorldPosition(engine::Vector3& position) const;

    // Raised when the swipe notice should show above the board (top of the grid background).
    engine::Event<float, const std::string&> OnGridTopNotificationRequested;

    // ---- menu steps ----
    void StartMenuStep(std::shared_ptr<ITutorialStep> step);
    void EndMenuStep();  // ends a running menu step; nothing otherwise
    // The button the menu step spotlights was tapped: the step ends, then onComplete runs (at
    // once when no menu step runs).
    void CompleteMenuStepInteraction(Action onComplete);
    const ITutorialStep* MenuStep() const;
    ITutorialStepHost& StepHost() { return *this; }

    // ---- for the running step ----
    int StoredValue(int key) const override;
    void Store(int key, int value) override;
    void HoldBoard(ITutorialBoard& board) override;  // for the steps that need the level's board
    TutorialBoardSpotlight& Spotlight() override { return _spotlight; }
    UIManager* UI() const override { return _uiManager; }
    ObjectPoolManager* Pools() const override { return _pools; }
    void LockGameplayUIInput() override;
    void UnlockGameplayUIInput() override;
    void LockGameplayInputForTransition() override;
    void UnlockGameplayInputForTransition() override;
    void ShowTutorialPopup(TutorialPopupStep step, const std::u16string& targetWord = {}, int forcedWordIndex = 0,
                           bool isDailyPuzzleSwipe = false) override;
    void HideTutorialPopup(Action afterHide) override;
    std::shared_ptr<VorelTask> StartDelayedAction(float delaySeconds, Action action) override;
    void ShowTutorialArrow(engine::Transform* target, TutorialArrowPlacement placement) override;
    void HideTutorialArrow() override;
    void FinishStep(const ITutorialStep& step) override;
    void HandOver(const ITutorialStep& from, std::shared_ptr<ITutorialStep> next) override;
    void ClearWrongMoveHint() override;
    ITutorialBoard* Board() const override { return _spotlight.Board(); }

private:
    // The step in a slot, if it is of the kind and counts as running.
    bool IsBoardStep(TutorialStepKind kind) const;
    bool IsInterfaceStep(TutorialStepKind kind) const;
    bool IsForcingStepActive() const;  // a board step that allows one word
    void StartBoardStep(std::shared_ptr<ITutorialStep> step);
    void StartInterfaceStep(std::shared_ptr<ITutorialStep> step);
    void EndStep(std::shared_ptr<ITutorialStep>& slot);

    // ---- wrong-move hint ----
    bool IsWrongMoveHintEligible() const;
    void TryShowWrongMoveHint();
    void HideTutorialHandForPopup();
    void RestoreTutorialHandAfterPopup();

    void ClearGameplayRuntime();
    int CurrentLevel() const;
    bool IsDailyPuzzleLevelInPlay() const;

    // Found in the scope at Initialize; each may be missing.
    UIManager* _uiManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    PopupQueueService* _popupQueueService = nullptr;
    ObjectPoolManager* _pools = nullptr;
    ITutorialStepFactory* _steps = nullptr;  // without it no gameplay step starts
    engine::Event<const std::string&>::Connection _popupShownConnection;
    engine::Event<>::Connection _queueEmptiedConnection;
    bool _isWrongMoveHintHiddenByPopup = false;

    // The level's board (set by the gameplay triggers, dropped when the level is left), what the
    // running step lifted on it and the hand.
    TutorialBoardSpotlight _spotlight;
    std::shared_ptr<ITutorialStep> _boardStep;
    std::shared_ptr<ITutorialStep> _interfaceStep;

    int _wrongMoveCount = 0;
    bool _isWrongMoveHintActive = false;
    bool _isBoardTouchHeld = false;
    std::u16string _wrongMoveHintWord;
    std::vector<WordLetter*> _tutorialHandLettersBuffer;

    bool _isGameplayInputLockedForTutorialTransition = false;
    bool _isGameplayUIInputLockedForTutorial = false;

    std::optional<TutorialPopupOpenData> _shownPopupOpenData;
    engine::WeakRef<TutorialArrow> _arrow;  // pooled; shown for the running interface step
    // Renewed when the gameplay runtime is cleared: a hide callback of a popup from before the
    // clearing continues nothing.
    engine::LifetimeToken _runtime;
    BaseScope* _boardScope = nullptr;  // the scope of the board last held, until it resets
    engine::Event<>::Connection _boardScopeResetting;
};
