#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/GameplayTutorialStep.h"
#include "ApplicationScope/Managers/TutorialBoardSpotlight.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/Managers/TutorialTypeEnum.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "GameplayScope/Animations/TutorialArrowPlacement.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupOpenData.h"
#include "engine/core/Event.h"
#include "engine/core/LifetimeToken.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class CurtainObstacle;
class DailyPuzzleManager;
class ITutorialBoard;
class ObjectPoolManager;
class PopupQueueService;
class TutorialArrow;
class TutorialHand;
class TutorialPopupController;
class UIManager;
class VorelTask;
class WordCell;
class WordLetter;
struct LevelData;
struct LevelProgressSaveData;
namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

// Every first-time tutorial: their stored steps (player config, so none shows twice and each
// resumes where it stopped) and the runtime state of the one step that runs. Lives for the
// process; the gameplay parts hold the level's board only while a step needs it and drop it in
// CleanupGameplayTutorialRuntime. Every lock it takes it gives back with the same key, guarded
// by its own flag. Main thread only.
class TutorialManager final : public VorelManager {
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
    static constexpr float THIRD_WORD_HAND_START_DELAY = 5.0f;        // seconds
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
    bool IsAnyTutorialActive() const;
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
    bool IsForcedCollectionActive() const { return _isForcedCollectionActive; }
    // The one word that may be collected during a forced step; empty otherwise.
    const std::u16string& AllowedWord() const { return _allowedWord; }
    // During forced collection: the word equals the allowed word (ordinal). False otherwise.
    bool IsAllowedWord(const std::u16string& word) const;
    // True for every tile unless forced-word tiles are raised above the overlay; then only them.
    bool CanSelectLetterThroughTutorialOverlay(const WordLetter* letter) const;
    bool ShouldRefreshTutorialPathVisuals() const;
    // Pauses and hides (false) or shows and restarts (true) the hand of a forced word or of the
    // wrong-move hint; nothing otherwise.
    void SetWordTutorialPathVisualsActive(bool active);

    // ---- gameplay triggers (level start, in this order) ----
    void TryStartGameplayTutorial(const LevelData& levelData, const LevelProgressSaveData* saveData,
                                  ITutorialBoard& gridManager);
    void TryStartDailyPuzzleLevelTutorial(ITutorialBoard& gridManager);
    void TryStartCurtainObstacleTutorial(ITutorialBoard& gridManager);
    void TryStartBackwardWordTutorial(ITutorialBoard& gridManager);
    void TryStartBoosterTutorials();

    // ---- gameplay events ----
    void TryStartExtraWordTutorial();  // after an extra word was counted
    // A target word was accepted (right after HideWrongMoveHint); only the allowed word counts.
    void OnForcedTargetWordCollectStarted(const std::u16string& word);
    // The accepted word's letters arrived on the target-word board.
    void OnForcedTargetWordCollected(const std::u16string& word);
    void HideWrongMoveHint();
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
    bool IsExtraWordTutorialActive() const { return _isExtraWordTutorialActive; }
    bool IsBoosterTutorialActive() const { return _isBoosterTutorialActive; }
    bool IsBoosterTutorialActiveFor(BoosterType boosterType) const;
    // The booster whose tutorial is pending at the current level (hint before firework), if any.
    std::optional<BoosterType> GetPendingBoosterTutorialType() const;
    // The in-game panel skips its slide-in while a booster tutorial is pending.
    bool ShouldSkipInGamePanelShowAnimation() const { return GetPendingBoosterTutorialType().has_value(); }
    // The spotlighted booster was tapped: for the running type its tutorial ends first, then
    // onComplete fires the booster; otherwise onComplete runs at once.
    void CompleteBoosterTutorialInteraction(BoosterType boosterType, Action onComplete);

    // ---- step state (for the popup, the panel and tests) ----
    bool IsUsageCountStepActive() const { return _isUsageCountStepActive; }
    bool IsCurtainObstacleStepActive() const { return _isCurtainObstacleStep; }
    bool IsCurtainCountStepActive() const { return _isCurtainCountStepActive; }
    bool IsDailyPuzzleForcedWordStepActive() const { return _isDailyPuzzleForcedWordStep; }
    bool IsDailyPuzzleGemInfoStepActive() const { return _isDailyPuzzleGemInfoStepActive; }
    bool IsBackwardWordStepActive() const { return _isBackwardWordStep; }
    bool IsWrongMoveHintActive() const { return _isWrongMoveHintActive; }
    const std::u16string& WrongMoveHintWord() const { return _wrongMoveHintWord; }
    int WrongMoveCount() const { return _wrongMoveCount; }
    const std::vector<std::u16string>& ForcedWords() const { return _forcedWords; }
    int CurrentForcedWordIndex() const { return _currentForcedWordIndex; }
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

private:
    // ---- forced words ----
    void BuildGameplayForcedWords(ITutorialBoard& gridManager);
    void BeginForcedWordStep(bool delayTutorialHandForLevelOpen);
    void FinishForcedWords();
    void BeginUsageCountStep();
    void CompleteUsageCountStep();
    void CompleteBackwardWordTutorial();
    void CompleteDailyPuzzleForcedWord();
    void BeginDailyPuzzleGemInfoStep();
    void CompleteDailyPuzzleGemInfoStep();
    void BeginCurtainObstacleWordStep(CurtainObstacle& curtain);
    // clearsForcedWords false keeps the curtain's word for the step that follows the count.
    void BeginCurtainCountStep(CurtainObstacle* curtain, bool clearsForcedWords = true);
    void CompleteCurtainCountStep();
    void CompleteCurtainWordAfterCount();
    void StartBoosterTutorial(BoosterType boosterType);
    void EndBoosterTutorial(Action afterHide);
    void EndExtraWordTutorial();
    static GameplayTutorialStep StepForForcedWordIndex(int index);
    int FirstUncollectedForcedWordIndex(const std::vector<std::u16string>& collected) const;

    // ---- wrong-move hint ----
    bool IsWrongMoveHintEligible() const;
    void TryShowWrongMoveHint();
    void ClearWrongMoveHint();

    // ---- hand ----
    void ShowTutorialPathVisualsForAllowedWord();
    bool FillAllowedWordPath(std::vector<WordLetter*>& letters) const;
    bool ShouldStartHandAtOnce() const;
    void StartDelayedTutorialHand(float delaySeconds);
    void StopPendingTutorialHandStart();
    void HideTutorialHandForPopup();
    void RestoreTutorialHandAfterPopup();

    // ---- interface spotlights (above the overlay on the Animation layer, back under the parent) ----
    void RaiseInterfaceElement(engine::ui::RectTransform& element, engine::WeakRef<engine::Transform>& formerParent);
    void RestoreInterfaceElement(engine::ui::RectTransform& element, engine::WeakRef<engine::Transform>& formerParent);

    // ---- arrow ----
    void ShowTutorialArrow(engine::Transform* target, TutorialArrowPlacement placement);
    void HideTutorialArrow();

    // ---- spotlights ----
    ITutorialBoard* Board() const { return _spotlight.Board(); }
    void RaiseForcedWordLetters();

    // ---- locks ----
    void LockGameplayUIInput();
    void UnlockGameplayUIInput();
    void LockGameplayInputForTransition();
    void UnlockGameplayInputForTransition();

    // ---- popup ----
    void ShowTutorialPopup(TutorialPopupStep step, const std::u16string& targetWord = {}, int forcedWordIndex = 0,
                           bool isDailyPuzzleSwipe = false);
    void HideTutorialPopup(Action onHideComplete);
    void HoldBoard(ITutorialBoard& gridManager);  // for the steps that need the level's board
    TutorialPopupController* GetTutorialPopupController();

    // ---- clearing ----
    void ClearForcedCollectionState();
    void ClearGameplayRuntime();

    // ---- helpers ----
    int StoredValue(int key) const;
    void Store(int key, int value);
    int CurrentLevel() const;
    bool IsDailyPuzzleLevelInPlay() const;
    std::shared_ptr<VorelTask> StartDelayedAction(float delaySeconds, Action action);

    // Found in the scope at Initialize; each may be missing.
    UIManager* _uiManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    PopupQueueService* _popupQueueService = nullptr;
    ObjectPoolManager* _pools = nullptr;
    engine::Event<const std::string&>::Connection _popupShownConnection;
    engine::Event<>::Connection _queueEmptiedConnection;
    bool _isWrongMoveHintHiddenByPopup = false;

    // The level's board (set by the gameplay triggers, dropped when the level is left), what the
    // running step lifted on it and the hand.
    TutorialBoardSpotlight _spotlight;
    std::vector<std::u16string> _forcedWords;
    int _currentForcedWordIndex = 0;
    std::u16string _allowedWord;
    bool _isForcedCollectionActive = false;

    bool _isUsageCountStepActive = false;
    bool _isCurtainObstacleStep = false;
    bool _isCurtainCountStepActive = false;
    bool _isCurtainWordAfterCount = false;  // the count was explained first; the word follows
    bool _isDailyPuzzleForcedWordStep = false;
    bool _isBackwardWordStep = false;
    bool _isDailyPuzzleGemInfoStepActive = false;
    bool _delayTutorialHandForLevelOpen = false;
    bool _isExtraWordTutorialActive = false;
    bool _isBoosterTutorialActive = false;
    std::optional<BoosterType> _activeBoosterTutorialType;
    // Menu steps: set by the menu tutorials, counted by IsAnyTutorialActive.
    bool _isDailyPuzzleButtonTutorialActive = false;
    bool _isSagaJourneyButtonTutorialActive = false;
    bool _isSagaJourneyInfoTutorialActive = false;
    bool _isLeaderboardIconTutorialActive = false;
    bool _isLeaderboardInfoTutorialActive = false;

    int _wrongMoveCount = 0;
    bool _isWrongMoveHintActive = false;
    std::u16string _wrongMoveHintWord;

    engine::WeakRef<engine::Transform> _raisedExtraWordViewParent;
    engine::WeakRef<engine::Transform> _raisedBoosterButtonParent;
    engine::WeakRef<TutorialArrow> _tutorialArrow;  // pooled; ours while shown
    std::vector<WordLetter*> _tutorialHandLettersBuffer;

    bool _isGameplayInputLockedForTutorialTransition = false;
    bool _isGameplayUIInputLockedForTutorial = false;
    bool _isExtraWordInputLockHeld = false;
    bool _isBoosterInputLockHeld = false;

    std::shared_ptr<VorelTask> _tutorialHandStartTask;
    std::shared_ptr<VorelTask> _dailyPuzzleGemInfoStartTask;
    std::optional<TutorialPopupOpenData> _shownPopupOpenData;
    // Renewed when the gameplay runtime is cleared: a hide callback of a popup from before the
    // clearing continues nothing.
    engine::LifetimeToken _runtime;
    BaseScope* _boardScope = nullptr;  // the scope of the board last held, until it resets
    engine::Event<>::Connection _boardScopeResetting;
};
