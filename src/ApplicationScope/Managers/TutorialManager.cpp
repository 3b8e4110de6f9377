/*
 * Decides when a tutorial step may start, holds the one or two steps that run and passes board and
 * interface events on to them. A trigger reads the stored progress and the level, has a step built
 * and puts it into the board slot or the interface slot, ending the slot's previous step before
 * the new one begins. The running step then works back through this object: it shows popups, takes
 * locks, stores values and finally reports itself finished or hands over to a successor. The
 * wrong-move hint lives beside the steps and shares the spotlight's hand with them, so the code
 * checks who owns the hand before hiding it. Leaving a level clears all of this except a menu
 * step.
 */
#include "ApplicationScope/Managers/TutorialManager.h"

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TutorialArrow.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

// Both parameters are taken by value because a coroutine outlives the call that made it: a
// reference to the action could dangle by the time the wait is over.
engine::Routine WaitThenRun(float delaySeconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(delaySeconds);
    if (action) action();
}

// These kinds limit the player to one word. Other board steps, such as UsageCount or CurtainCount,
// sit in the same slot without doing so. A new kind that forces a word has to be listed here, or
// AllowedWord stays empty for it and the word events never reach it.
bool IsForcingKind(TutorialStepKind kind) {
    return kind == TutorialStepKind::GameplayWords || kind == TutorialStepKind::DailyPuzzleWord ||
           kind == TutorialStepKind::BackwardWord || kind == TutorialStepKind::CurtainWord;
}

// Returned by reference when no step applies, so these must outlive the calls; a local empty
// string would leave the caller with a dangling reference.
const std::u16string NO_WORD;
const std::vector<std::u16string> NO_WORDS;

}  // namespace

// ---- lifecycle ----

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

// Optional: a scope without an interface (tools, board tests) still runs the tutorials' rules.
void TutorialManager::DeclareMembers(InjectionMembers& members) {
    members.Of<TutorialManager, VorelManager>()
        .InjectOptional(_uiManager)
        .InjectOptional(_dailyPuzzleManager)
        .InjectOptional(_popupQueueService)
        .InjectOptional(_pools)
        .InjectOptional(_steps);
}

void TutorialManager::Initialize() {
    if (_popupQueueService == nullptr) return;
    // The flag is kept even when no hint is showing, because a hint may become due while the popup
    // is open; TryShowWrongMoveHint reads it and hides the new hand straight away.
    _popupShownConnection = _popupQueueService->OnPopupShownInitially.Subscribe([this](const std::string&) {
        _isWrongMoveHintHiddenByPopup = true;
        HideTutorialHandForPopup();
    });
    _queueEmptiedConnection = _popupQueueService->OnPopupQueueEmptied.Subscribe([this] {
        _isWrongMoveHintHiddenByPopup = false;
        RestoreTutorialHandAfterPopup();
    });
}

// The subscriptions go first so that no popup or scope event runs into the clearing. Forgetting
// _boardScope matters too: HoldBoard skips subscribing to a scope it believes it already watches.
// ClearGameplayRuntime spares a menu step, hence the separate EndMenuStep.
void TutorialManager::Reset() {
    _popupShownConnection.Disconnect();
    _queueEmptiedConnection.Disconnect();
    _boardScopeResetting.Disconnect();
    _boardScope = nullptr;
    _isWrongMoveHintHiddenByPopup = false;
    ClearGameplayRuntime();
    EndMenuStep();
    HideTutorialArrow();
    _shownPopupOpenData.reset();
}

// ---- the running steps ----

bool TutorialManager::IsBoardStep(TutorialStepKind kind) const {
    return _boardStep != nullptr && _boardStep->Kind() == kind && _boardStep->IsActive();
}

bool TutorialManager::IsInterfaceStep(TutorialStepKind kind) const {
    return _interfaceStep != nullptr && _interfaceStep->Kind() == kind && _interfaceStep->IsActive();
}

// Being in the slot is not enough: a step can be held there while its IsActive is false, and then
// no word is forced and no word event is delivered.
bool TutorialManager::IsForcingStepActive() const {
    return _boardStep != nullptr && IsForcingKind(_boardStep->Kind()) && _boardStep->IsActive();
}

// A trigger's step takes over the board from one still running there.
void TutorialManager::StartBoardStep(std::shared_ptr<ITutorialStep> step) {
    // A null step means there is nothing to start, and the step already on the board keeps
    // running.
    if (step == nullptr) return;
    EndStep(_boardStep);
    // The slot is filled before Begin so that a step which finishes or hands over during Begin is
    // found there. The local pointer keeps the object alive if that empties the slot.
    _boardStep = step;
    step->Begin();
}

void TutorialManager::StartInterfaceStep(std::shared_ptr<ITutorialStep> step) {
    if (step == nullptr) return;
    EndStep(_interfaceStep);
    _interfaceStep = step;
    step->Begin();
}

// The step is moved out before End runs, so anything End calls back into sees an empty slot and
// cannot end the same step twice.
void TutorialManager::EndStep(std::shared_ptr<ITutorialStep>& slot) {
    std::shared_ptr<ITutorialStep> step = std::move(slot);
    slot.reset();
    if (step != nullptr) step->End();
}

// Matches by identity, so a late report from a step that was already replaced leaves its successor
// alone. End is not called; the step is only dropped, which may destroy it if the slot held the
// last reference.
void TutorialManager::FinishStep(const ITutorialStep& step) {
    if (_boardStep.get() == &step) _boardStep.reset();
    if (_interfaceStep.get() == &step) _interfaceStep.reset();
}

// Works on the board slot only, and changes nothing if the step no longer holds it or there is no
// successor. The old step gets no End call.
void TutorialManager::HandOver(const ITutorialStep& from, std::shared_ptr<ITutorialStep> next) {
    if (_boardStep.get() != &from || next == nullptr) return;
    // Keeps the old step alive until the new one has begun, since the old step may be the very
    // object whose method is making this call.
    const std::shared_ptr<ITutorialStep> finished = std::move(_boardStep);
    _boardStep = next;
    next->Begin();
}

void TutorialManager::StartMenuStep(std::shared_ptr<ITutorialStep> step) { StartInterfaceStep(std::move(step)); }

// Tests the kind but not IsActive, so a menu step that is held without counting as running is
// ended as well.
void TutorialManager::EndMenuStep() {
    if (_interfaceStep != nullptr && _interfaceStep->Kind() == TutorialStepKind::Menu) EndStep(_interfaceStep);
}

// With a menu step in the slot the callback is handed to the step instead of being run here;
// without one it must still run, or the tapped button would do nothing.
void TutorialManager::CompleteMenuStepInteraction(Action onComplete) {
    if (MenuStep() == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const std::shared_ptr<ITutorialStep> step = _interfaceStep;
    step->OnTargetTapped(std::move(onComplete));
}

const ITutorialStep* TutorialManager::MenuStep() const {
    return _interfaceStep != nullptr && _interfaceStep->Kind() == TutorialStepKind::Menu ? _interfaceStep.get() : nullptr;
}

// ---- status ----

bool TutorialManager::IsAnyTutorialActive() const {
    return (_boardStep != nullptr && _boardStep->IsActive()) || (_interfaceStep != nullptr && _interfaceStep->IsActive());
}

// Two kinds of storage meet here. The gameplay and daily tutorials store a step number that is
// translated into a phase, and they report InProgress even before their first step. The others
// store the phase itself and it is cast back, so the numeric values of TutorialPhaseEnum are part
// of the player's saved data and must not be reordered.
TutorialPhaseEnum TutorialManager::GetTutorialTypeAvailability(TutorialTypeEnum type) const {
    switch (type) {
        case TutorialTypeEnum::GameplayTutorial:
            return StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY) == static_cast<int>(GameplayTutorialStep::Completed)
                       ? TutorialPhaseEnum::Completed
                       : TutorialPhaseEnum::InProgress;
        case TutorialTypeEnum::DailyPuzzleTutorial:
            return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) < static_cast<int>(DailyPuzzleTutorialStep::Completed)
                       ? TutorialPhaseEnum::InProgress
                       : TutorialPhaseEnum::Completed;
        case TutorialTypeEnum::ExtraWordTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::HintBoosterTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::FireworkBoosterTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::BackwardWordTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::SingleLetterTapTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::CurtainObstacleTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY));
        // No stored value is consulted for these two, so the answer for them is NotStarted at all
        // times.
        case TutorialTypeEnum::LeaderboardTutorial:
        case TutorialTypeEnum::SagaJourneyTutorial: break;
    }
    return TutorialPhaseEnum::NotStarted;
}

bool TutorialManager::IsExtraWordTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::ExtraWordTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsHintBoosterTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::HintBoosterTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsFireworkBoosterTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::FireworkBoosterTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsBackwardWordTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::BackwardWordTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsCurtainObstacleTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::CurtainObstacleTutorial) == TutorialPhaseEnum::Completed;
}

// The boundary is GemInfo here but Completed in GetTutorialTypeAvailability. A step value added
// between those two would count as completed in this method and as InProgress in the other.
bool TutorialManager::IsDailyPuzzleTutorialCompleted() const {
    return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) > static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
}

bool TutorialManager::IsDailyPuzzleTutorialInProgress() const {
    const int step = StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY);
    return step == static_cast<int>(DailyPuzzleTutorialStep::FirstWord) ||
           step == static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
}

bool TutorialManager::IsDailyPuzzleGemInfoStepPending() const {
    return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) == static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
}

bool TutorialManager::IsGameplayTutorialPendingForCurrentLevel() const {
    if (GetDataScope() == nullptr) return false;
    const int step = StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY);
    if (step == static_cast<int>(GameplayTutorialStep::Completed)) return false;
    const int level = CurrentLevel();
    if (level == GAMEPLAY_WORD_TUTORIAL_LEVEL) return true;
    if (level == GAMEPLAY_USAGE_COUNT_TUTORIAL_LEVEL) return step == static_cast<int>(GameplayTutorialStep::UsageCount);
    return false;
}

// ---- queries of every selection ----

const std::u16string& TutorialManager::AllowedWord() const { return IsForcingStepActive() ? _boardStep->AllowedWord() : NO_WORD; }

// Unlike AllowedWord, this asks the board step without checking that it is active or of a forcing
// kind, so the list can be read while no single word is being enforced.
const std::vector<std::u16string>& TutorialManager::ForcedWords() const {
    return _boardStep != nullptr ? _boardStep->ForcedWords() : NO_WORDS;
}

bool TutorialManager::IsAllowedWord(const std::u16string& word) const {
    const std::u16string& allowed = AllowedWord();
    // Without the empty check, an empty word would match the empty answer AllowedWord gives when
    // no step forces anything.
    return !allowed.empty() && word == allowed;
}

bool TutorialManager::CanSelectLetterThroughTutorialOverlay(const WordLetter* letter) const {
    return _spotlight.CanSelect(letter);
}

// The last condition covers the gap before a hint exists: with 8 wrong moves counted and no hand
// shown yet, the refresh is what brings the hint up through TryShowWrongMoveHint.
bool TutorialManager::ShouldRefreshTutorialPathVisuals() const {
    return IsForcingStepActive() || _isWrongMoveHintActive || _wrongMoveCount >= WRONG_MOVE_HINT_REQUIRED_COUNT;
}

// The two branches mirror each other: the hand is activated before its path restarts, and its path
// is paused and its highlights cleared before it is deactivated. A hand that is missing is not
// created here; RefreshForcedWordHighlight does that for the hint.
void TutorialManager::SetWordTutorialPathVisualsActive(bool active) {
    if (!IsForcingStepActive() && !_isWrongMoveHintActive) return;
    TutorialHand* hand = _spotlight.Hand();
    if (hand == nullptr) return;
    if (active) {
        hand->GetGameObject().SetActive(true);
        hand->RestartPath();
    } else {
        hand->PausePathAndClearHighlights();
        hand->GetGameObject().SetActive(false);
    }
}

engine::Transform* TutorialManager::GetWordPreviewTransform() const {
    return Board() != nullptr ? Board()->GetWordPreviewTransform() : nullptr;
}

TutorialArrow* TutorialManager::GetTutorialArrow() const { return _arrow.Get(); }

// A null target leaves the current arrow as it is. Otherwise the old arrow goes back to the pool
// before a new one is taken, so at most one is out at a time.
void TutorialManager::ShowTutorialArrow(engine::Transform* target, TutorialArrowPlacement placement) {
    if (target == nullptr) return;
    HideTutorialArrow();
    TutorialArrow& arrow = BoardObjectPools::Take<TutorialArrow>(_pools, target->GetGameObject());
    _arrow = &arrow;
    arrow.PointAt(target, placement);
}

void TutorialManager::HideTutorialArrow() {
    TutorialArrow* arrow = _arrow.Get();
    _arrow.Reset();
    if (arrow != nullptr) BoardObjectPools::Return(_pools, *arrow);
}

// On false the caller's position is left untouched, so it must not be read without checking the
// result.
bool TutorialManager::TryGetTutorialArrowWorldPosition(engine::Vector3& position) const {
    const TutorialArrow* arrow = GetTutorialArrow();
    if (arrow == nullptr) return false;
    position = arrow->GetArrowWorldPosition();
    return true;
}

// ---- gameplay triggers ----

void TutorialManager::TryStartGameplayTutorial(const LevelData& levelData, const LevelProgressSaveData* saveData,
                                               ITutorialBoard& gridManager) {
    const int step = StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY);
    if (step == static_cast<int>(GameplayTutorialStep::Completed) || _steps == nullptr) return;
    // The first-play tutorial belongs to the campaign levels; a daily level never runs it.
    if (IsDailyPuzzleLevelInPlay()) return;
    const int level = CurrentLevel();
    if (level == GAMEPLAY_WORD_TUTORIAL_LEVEL) {
        // Leaves before the board is held, so a level without target words sets up neither a
        // spotlight board nor a subscription.
        if (!levelData.TargetWords.has_value() || levelData.TargetWords->empty()) return;
        HoldBoard(gridManager);
        // The save keeps words as UTF-8 while the steps compare UTF-16, hence the conversion. The
        // list stays empty when there is no save or it has no collected words.
        std::vector<std::u16string> collected;
        if (saveData != nullptr && saveData->CollectedTargetWords.has_value()) {
            for (const std::string& word : *saveData->CollectedTargetWords) collected.push_back(engine::text::Utf8ToUtf16(word));
        }
        StartBoardStep(_steps->GameplayWords(*this, gridManager, collected));
        return;
    }
    if (level == GAMEPLAY_USAGE_COUNT_TUTORIAL_LEVEL && step == static_cast<int>(GameplayTutorialStep::UsageCount)) {
        HoldBoard(gridManager);
        StartBoardStep(_steps->UsageCount(*this, gridManager));
    }
}

// Does not ask whether a daily session is in play, so it relies on being called for daily levels
// only. A stored GemInfo resumes directly at the gem information without repeating the forced
// word.
void TutorialManager::TryStartDailyPuzzleLevelTutorial(ITutorialBoard& gridManager) {
    const int step = StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY);
    const bool atFirstWord = step == static_cast<int>(DailyPuzzleTutorialStep::FirstWord);
    const bool atGemInfo = step == static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
    if ((!atFirstWord && !atGemInfo) || _steps == nullptr) return;
    if (IsAnyOtherTutorialBlocking()) return;
    if (gridManager.GetTargetWordsInDisplayOrder().size() < 2) return;
    HoldBoard(gridManager);
    StartBoardStep(atGemInfo ? _steps->DailyPuzzleGemInfo(*this, gridManager) : _steps->DailyPuzzleWord(*this, gridManager));
}

void TutorialManager::TryStartCurtainObstacleTutorial(ITutorialBoard& gridManager) {
    const auto phase = GetTutorialTypeAvailability(TutorialTypeEnum::CurtainObstacleTutorial);
    // The two step checks are needed because phase InProgress bypasses the blocking test below;
    // without them a second call would restart a curtain step that is already running.
    if (phase == TutorialPhaseEnum::Completed || IsCurtainObstacleStepActive() || IsCurtainCountStepActive()) return;
    if (IsDailyPuzzleLevelInPlay() || _steps == nullptr) return;
    // A count step already shown once comes back even over another tutorial.
    if (phase != TutorialPhaseEnum::InProgress && IsAnyOtherTutorialBlocking()) return;
    // The last argument tells the factory that the phase was already InProgress, so the count step
    // is what remains. The board is not held here, unlike in the other level-start triggers for
    // gameplay and daily words.
    StartBoardStep(_steps->Curtain(*this, gridManager, phase == TutorialPhaseEnum::InProgress));
}

void TutorialManager::TryStartBackwardWordTutorial(ITutorialBoard& gridManager) {
    if (IsBackwardWordTutorialCompleted() || IsAnyOtherTutorialBlocking() || IsDailyPuzzleLevelInPlay()) return;
    if (_steps != nullptr) StartBoardStep(_steps->BackwardWord(*this, gridManager));
}

// Uses "at or above", so a player who is already past a booster's first level still gets its
// tutorial. If the first levels were 5 for the hint and 9 for the firework, a player at level 12
// with neither completed would get Hint; Firework is returned only once the hint's phase is stored
// as Completed.
std::optional<BoosterType> TutorialManager::GetPendingBoosterTutorialType() const {
    const int level = CurrentLevel();
    if (level >= RemoteValues::BoosterData.HintFirstLevel && !IsHintBoosterTutorialCompleted()) return BoosterType::Hint;
    if (level >= RemoteValues::BoosterData.FireworkFirstLevel && !IsFireworkBoosterTutorialCompleted()) {
        return BoosterType::Firework;
    }
    return std::nullopt;
}

bool TutorialManager::IsBoosterTutorialActiveFor(BoosterType boosterType) const {
    return IsInterfaceStep(TutorialStepKind::Booster) && _interfaceStep->Booster() == boosterType;
}

void TutorialManager::TryStartBoosterTutorials() {
    // Looks at both slots, so a step still running on the board also holds the booster tutorial
    // back, although it would start in the interface slot.
    if (IsAnyOtherTutorialBlocking() || _steps == nullptr) return;
    const std::optional<BoosterType> pending = GetPendingBoosterTutorialType();
    if (!pending.has_value()) return;
    StartInterfaceStep(_steps->Booster(*this, *pending));
}

void TutorialManager::TryStartExtraWordTutorial() {
    if (IsExtraWordTutorialCompleted() || IsAnyOtherTutorialBlocking() || _steps == nullptr) return;
    StartInterfaceStep(_steps->ExtraWord(*this));
}

// ---- gameplay events ----

void TutorialManager::OnForcedTargetWordCollectStarted(const std::u16string& word) {
    if (!IsForcingStepActive()) return;
    // The extra reference keeps the step alive during its own method: collecting a word may make
    // it finish or hand over, which empties the slot. The same copy is made wherever an event is
    // passed to a slot's step.
    const std::shared_ptr<ITutorialStep> step = _boardStep;
    step->OnWordCollectStarted(word);
}

// The event goes to the forcing step that is in the slot when the letters arrive, which need not
// be the one that saw the collection start. The word travels along so the step can tell.
void TutorialManager::OnForcedTargetWordCollected(const std::u16string& word) {
    if (!IsForcingStepActive()) return;
    const std::shared_ptr<ITutorialStep> step = _boardStep;
    step->OnWordCollected(word);
}

void TutorialManager::PersistTutorialStateForSave(const std::vector<std::u16string>& collectedTargetWords) {
    if (!IsForcingStepActive()) return;
    const std::shared_ptr<ITutorialStep> step = _boardStep;
    step->Persist(collectedTargetWords);
}

// The order sets the priority: a forcing step owns the hand, then a hint already showing, and only
// then may a hint that is due appear.
void TutorialManager::RefreshForcedWordHighlight() {
    // A touch begun since the last selection ended owns the tiles; its own end refreshes.
    if (_isBoardTouchHeld) return;
    if (IsForcingStepActive()) {
        const std::shared_ptr<ITutorialStep> step = _boardStep;
        step->RefreshWordHighlight();
        return;
    }
    if (_isWrongMoveHintActive) {
        // The hint remembers its word, not its tiles. If the hand has gone, the path is looked up
        // on the board again and a new hand is played.
        TutorialHand* hand = _spotlight.Hand();
        if (hand != nullptr) {
            hand->GetGameObject().SetActive(true);
            hand->RestartPath();
        } else if (Board() != nullptr && Board()->TryGetTutorialWordPathLetters(_wrongMoveHintWord, _tutorialHandLettersBuffer)) {
            _spotlight.PlayHand(_tutorialHandLettersBuffer);
        }
        return;
    }
    TryShowWrongMoveHint();
}

// ---- interface interactions ----

// A booster's or the menu's step goes first (the daily gem never runs beside one); the
// extra-word meter ends on its own tap, so its popup's button goes to the board's step.
void TutorialManager::OnTutorialGotItClicked() {
    if (IsInterfaceStep(TutorialStepKind::Booster) || IsInterfaceStep(TutorialStepKind::Menu)) {
        const std::shared_ptr<ITutorialStep> step = _interfaceStep;
        step->OnGotIt();
    } else if (_boardStep != nullptr) {
        const std::shared_ptr<ITutorialStep> step = _boardStep;
        step->OnGotIt();
    }
}

void TutorialManager::CompleteExtraWordTutorialInteraction(Action onComplete) {
    if (!IsExtraWordTutorialActive()) {
        if (onComplete) onComplete();
        return;
    }
    const std::shared_ptr<ITutorialStep> step = _interfaceStep;
    step->OnTargetTapped(std::move(onComplete));
}

// The type has to match. A firework tap while the hint's tutorial runs fires the firework at once
// and leaves that tutorial in place.
void TutorialManager::CompleteBoosterTutorialInteraction(BoosterType boosterType, Action onComplete) {
    if (!IsBoosterTutorialActiveFor(boosterType)) {
        if (onComplete) onComplete();
        return;
    }
    const std::shared_ptr<ITutorialStep> step = _interfaceStep;
    step->OnTargetTapped(std::move(onComplete));
}

// ---- single-letter tap notice ----

void TutorialManager::TryShowSingleLetterTapTutorial(float gridBackgroundTopWorldY) {
    if (IsAnyTutorialActive() || IsDailyPuzzleLevelInPlay() || CurrentLevel() > SINGLE_LETTER_TAP_TUTORIAL_MAX_LEVEL) return;
    // The count lives in the player config, so it carries on after a restart. A stored 3 becomes 4
    // and is saved; a stored 4 gives 5, which is no longer below the required 5, so the count
    // returns to 0 and the notice shows.
    const int count = StoredValue(Keys::SINGLE_LETTER_TAP_COUNT_KEY) + 1;
    if (count < SINGLE_LETTER_TAP_TUTORIAL_REQUIRED_COUNT) {
        Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, count);
        return;
    }
    Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, 0);
    if (_uiManager != nullptr) _uiManager->ShowGridTopNotification(gridBackgroundTopWorldY, SINGLE_LETTER_TAP_NOTICE_KEY);
    // Raised as well as the UI call, so listeners hear of the notice even in a scope without a UI
    // manager.
    OnGridTopNotificationRequested.Invoke(gridBackgroundTopWorldY, SINGLE_LETTER_TAP_NOTICE_KEY);
}

void TutorialManager::ResetSingleLetterTapCount() {
    // The zero check spares a config write and a save on each call when there is nothing to reset.
    if (GetDataScope() == nullptr || StoredValue(Keys::SINGLE_LETTER_TAP_COUNT_KEY) == 0) return;
    Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, 0);
}

// ---- wrong-move hint ----

bool TutorialManager::IsWrongMoveHintEligible() const {
    return !IsAnyTutorialActive() && !IsDailyPuzzleLevelInPlay() && CurrentLevel() <= WRONG_MOVE_HINT_MAX_LEVEL;
}

// Only counts; the hand appears later, from RefreshForcedWordHighlight, once the selection's
// letters are reset. The board is held here because no step may have set one, and the hint needs
// it to find a word. The eighth move brings the count to 8, and the next refresh can show the
// hint.
void TutorialManager::RegisterWrongMove(ITutorialBoard& gridManager) {
    if (_isWrongMoveHintActive || !IsWrongMoveHintEligible()) return;
    HoldBoard(gridManager);
    ++_wrongMoveCount;
}

void TutorialManager::HideWrongMoveHint() {
    // Read before the clearing, which resets the flag. A hand that belongs to a forcing step must
    // stay. The wrong-move count is dropped even if no hint was showing.
    const bool handBelongsToHint = _isWrongMoveHintActive && !IsForcingStepActive();
    ClearWrongMoveHint();
    if (handBelongsToHint) _spotlight.ReturnHand();
}

// Resets the state only and leaves the hand alone; callers that want the hand gone return it
// themselves.
void TutorialManager::ClearWrongMoveHint() {
    _isWrongMoveHintActive = false;
    _wrongMoveHintWord.clear();
    _wrongMoveCount = 0;
}

void TutorialManager::TryShowWrongMoveHint() {
    // Each early exit leaves the count at or above the threshold, so the next refresh tries again
    // without waiting for further wrong moves.
    if (_wrongMoveCount < WRONG_MOVE_HINT_REQUIRED_COUNT || !IsWrongMoveHintEligible() || Board() == nullptr) return;
    TargetWordLetter* letter = nullptr;
    TargetWord* targetWord = nullptr;
    if (!Board()->TryGetTopmostUnrevealedTargetWordLetter(letter, targetWord) || targetWord == nullptr) return;
    _wrongMoveHintWord = targetWord->Word();
    if (Board()->TryGetTutorialWordPathLetters(_wrongMoveHintWord, _tutorialHandLettersBuffer)) {
        _spotlight.ReturnHand();
        _spotlight.PlayHand(_tutorialHandLettersBuffer);
    }
    if (_spotlight.Hand() != nullptr) {
        // Must be set before the popup check below, because HideTutorialHandForPopup does nothing
        // while no hint is active.
        _isWrongMoveHintActive = true;
        _wrongMoveCount = 0;
        // A popup on screen hides the hand until the queue runs dry.
        if (_isWrongMoveHintHiddenByPopup) HideTutorialHandForPopup();
    } else {
        _wrongMoveHintWord.clear();
    }
}

void TutorialManager::HideTutorialHandForPopup() {
    // Only the wrong-move hint steps aside for popups; forced-word hands belong to their step.
    if (!_isWrongMoveHintActive || IsForcingStepActive()) return;
    TutorialHand* hand = _spotlight.Hand();
    if (hand == nullptr || !hand->GetGameObject().ActiveSelf()) return;
    hand->PausePathAndClearHighlights();
    hand->GetGameObject().SetActive(false);
}

void TutorialManager::RestoreTutorialHandAfterPopup() {
    if (!_isWrongMoveHintActive || IsForcingStepActive()) return;
    // The hand may have been returned while the popup was open; in that case the path is rebuilt
    // from the remembered word.
    if (TutorialHand* hand = _spotlight.Hand()) {
        hand->GetGameObject().SetActive(true);
        hand->RestartPath();
        return;
    }
    if (Board() != nullptr && Board()->TryGetTutorialWordPathLetters(_wrongMoveHintWord, _tutorialHandLettersBuffer)) {
        _spotlight.PlayHand(_tutorialHandLettersBuffer);
    }
}

// ---- locks ----

void TutorialManager::LockGameplayUIInput() {
    // The flag keeps Increase and Decrease paired. Two calls to lock followed by one to unlock
    // still release the key completely, and an unlock without a lock never lowers the count.
    if (_isGameplayUIInputLockedForTutorial) return;
    InputLock::GameplayUIInputLock().Increase(LOCK_KEY);
    _isGameplayUIInputLockedForTutorial = true;
}

void TutorialManager::UnlockGameplayUIInput() {
    if (!_isGameplayUIInputLockedForTutorial) return;
    InputLock::GameplayUIInputLock().Decrease(LOCK_KEY);
    _isGameplayUIInputLockedForTutorial = false;
}

// A second, independent lock with its own flag. It uses the same key on a different InputLock, so
// releasing one leaves the other in force.
void TutorialManager::LockGameplayInputForTransition() {
    if (_isGameplayInputLockedForTutorialTransition) return;
    InputLock::GameplayInputLock().Increase(LOCK_KEY);
    _isGameplayInputLockedForTutorialTransition = true;
}

void TutorialManager::UnlockGameplayInputForTransition() {
    if (!_isGameplayInputLockedForTutorialTransition) return;
    InputLock::GameplayInputLock().Decrease(LOCK_KEY);
    _isGameplayInputLockedForTutorialTransition = false;
}

// ---- popup ----

void TutorialManager::ShowTutorialPopup(TutorialPopupStep step, const std::u16string& targetWord, int forcedWordIndex,
                                        bool isDailyPuzzleSwipe) {
    TutorialPopupOpenData openData;
    openData.Source = POPUP_SOURCE;
    openData.ExcludeFromQueue = false;
    openData.Step = step;
    openData.TargetWord = targetWord;
    openData.ForcedWordIndex = forcedWordIndex;
    openData.IsDailyPuzzleSwipe = isDailyPuzzleSwipe;
    // Recorded before the UI is called, so a query made while the popup is opening or still queued
    // already sees the right step.
    _shownPopupOpenData = openData;
    // The gameplay folder installs the popup; a scope without an interface only records it.
    if (_uiManager != nullptr) _uiManager->ShowTutorialPopup(openData);
}

void TutorialManager::HideTutorialPopup(Action afterHide) {
    _shownPopupOpenData.reset();
    // The guard ties the callback to the current runtime: if the level is cleared before the popup
    // has finished hiding, the callback no longer continues a tutorial that is gone. An empty
    // action stays empty, since wrapping it would produce a callable that looks valid.
    Action guarded = afterHide ? Action(_runtime.Guard(std::move(afterHide))) : Action();
    if (_uiManager == nullptr) {
        if (guarded) guarded();
        return;
    }
    _uiManager->HideTutorialPopup(std::move(guarded));
}

// ---- holding and clearing ----

void TutorialManager::HoldBoard(ITutorialBoard& gridManager) {
    _spotlight.SetBoard(&gridManager);
    // The level may end without its scope calling back (a destroyed scope): clean up then too.
    BaseScope* scope = gridManager.TutorialBoardScope();
    // The board is replaced on each call, but one scope is subscribed to only once however many
    // steps hold its board. Otherwise a single reset would run the cleanup several times.
    if (scope == nullptr || scope == _boardScope) return;
    _boardScope = scope;
    _boardScopeResetting = scope->OnResetting.Subscribe([this] {
        _boardScope = nullptr;
        _boardScopeResetting.Disconnect();
        CleanupGameplayTutorialRuntime();
    });
}

void TutorialManager::CleanupGameplayTutorialRuntime() {
    // Must be read first, because the clearing empties the slots and nothing would count as active
    // afterwards.
    const bool wasActive = IsAnyTutorialActive();
    ClearGameplayRuntime();
    if (wasActive) HideTutorialPopup(nullptr);
    _shownPopupOpenData.reset();
}

// The token is renewed first so that callbacks from older popups are dead before any step ends.
// Locks, hint and hand are then released whether or not the step did so itself; the flags make a
// repeated release harmless. The board is dropped only after raised tiles are restored.
void TutorialManager::ClearGameplayRuntime() {
    _runtime.Renew();
    EndStep(_boardStep);
    UnlockGameplayUIInput();
    UnlockGameplayInputForTransition();
    ClearWrongMoveHint();
    _spotlight.ReturnHand();
    _spotlight.RestoreAll();
    _tutorialHandLettersBuffer.clear();
    _isBoardTouchHeld = false;  // a level torn down mid-drag leaves no finger for the next
    _spotlight.SetBoard(nullptr);
    // A menu step does not belong to the level, so it survives the clearing. Other interface steps
    // end last, when Board() is already null.
    if (_interfaceStep != nullptr && _interfaceStep->Kind() != TutorialStepKind::Menu) EndStep(_interfaceStep);
}

// ---- helpers ----

int TutorialManager::StoredValue(int key) const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(key) : 0;
}

// Without a data scope the value is dropped silently. Each successful call also requests a save,
// so this is not meant for values that change every frame.
void TutorialManager::Store(int key, int value) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    dataScope->UpdatePlayerConfig(key, value);
    // A step done is never shown again, a kill right after included.
    dataScope->SaveUnlessLevelMoveWaits();
}

// The fallback 0 matches neither tutorial level, so the gameplay tutorial cannot start from it,
// but it does pass the "at most level 10" checks.
int TutorialManager::CurrentLevel() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetCurrentLevel() : 0;
}

bool TutorialManager::IsDailyPuzzleLevelInPlay() const {
    return _dailyPuzzleManager != nullptr && _dailyPuzzleManager->IsSessionActive();
}

// Returns null without a scope, and then the action never runs, so callers have to handle both.
// The action is not wrapped in the runtime guard that popup callbacks get: clearing the level does
// not by itself silence it, and the returned task is the handle for a step that ends early.
std::shared_ptr<VorelTask> TutorialManager::StartDelayedAction(float delaySeconds, Action action) {
    if (Scope() == nullptr) return nullptr;
    std::shared_ptr<VorelTask> task =
        GetNewTask([delaySeconds, action = std::move(action)] { return WaitThenRun(delaySeconds, action); });
    task->Start();
    return task;
}
