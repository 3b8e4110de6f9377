/*
 * Runs the tutorial steps in which the player has to swipe a given word: a sequence of gameplay
 * words, a daily puzzle word, a backward word or a curtain word, told apart by _kind. Begin makes
 * one word the _allowedWord, locks UI input, raises tiles and plans the hand. OnWordCollectStarted
 * takes those visuals down, then OnWordCollected stores progress and begins the next word,
 * finishes, or hands over to another step; both ignore other words. Persist derives the stored
 * progress from a list of collected words instead of from _index. The hand starts at once or
 * through the single delayed task in _handStartTask, which End stops.
 */
#include "GameplayScope/Tutorial/ForcedWordTutorialStep.h"

#include <algorithm>

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/GameplayTutorialStep.h"
#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "ApplicationScope/Managers/TutorialBoardSpotlight.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Tutorial/InfoTutorialSteps.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/scene/GameObject.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

// Any index other than 0 and 1 gives ThirdWord, even one past the list, so callers check for the
// end of the list first and store UsageCount themselves.
GameplayTutorialStep StepForForcedWordIndex(int index) {
    switch (index) {
        case 0: return GameplayTutorialStep::FirstWord;
        case 1: return GameplayTutorialStep::SecondWord;
        default: return GameplayTutorialStep::ThirdWord;
    }
}

bool Contains(const std::vector<std::u16string>& words, const std::u16string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

ForcedWordTutorialStep::ForcedWordTutorialStep(ITutorialStepHost& host, TutorialStepKind kind, std::vector<std::u16string> words,
                                               int index)
    : _host(host), _kind(kind), _forcedWords(std::move(words)), _index(index) {}

// Builds a step with exactly one word. afterCount picks its ending in OnWordCollected: true
// completes the curtain tutorial, false hands over to the count step. The curtain is kept as a
// plain pointer, so the step does not own it.
std::shared_ptr<ForcedWordTutorialStep> ForcedWordTutorialStep::CurtainWord(ITutorialStepHost& host, CurtainObstacle& curtain,
                                                                            std::u16string word, bool afterCount) {
    auto step = std::make_shared<ForcedWordTutorialStep>(host, TutorialStepKind::CurtainWord,
                                                         std::vector<std::u16string>{std::move(word)});
    step->_curtain = &curtain;
    step->_isAfterCount = afterCount;
    return step;
}

// Gives a position in the forced order, not a number of collected words: for A, B, C with A and C
// collected it returns 1. An empty list or a fully collected one returns words.size().
int ForcedWordTutorialStep::FirstUncollected(const std::vector<std::u16string>& words,
                                             const std::vector<std::u16string>& collected) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (!Contains(collected, words[i])) return static_cast<int>(i);
    }
    return static_cast<int>(words.size());
}

bool ForcedWordTutorialStep::IsOverlayWord() const {
    return IsGameplayWord() && _index < TutorialManager::GAMEPLAY_OVERLAY_FORCED_WORD_COUNT;
}

// ---- beginning ----

void ForcedWordTutorialStep::Begin() {
    switch (_kind) {
        case TutorialStepKind::GameplayWords:
            // An empty list lands here too, since index 0 already equals its size.
            if (_index >= static_cast<int>(_forcedWords.size())) {
                // Every forced word is in: the usage count waits for level 2.
                _host.Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
                // With the list empty, Persist returns before it touches the gameplay key.
                _forcedWords.clear();
                _host.FinishStep(*this);
                return;
            }
            _host.Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(StepForForcedWordIndex(_index)));
            BeginWord(true);
            return;
        case TutorialStepKind::DailyPuzzleWord: BeginWord(false); return;
        case TutorialStepKind::BackwardWord: BeginWord(true); return;
        case TutorialStepKind::CurtainWord: BeginCurtainWord(); return;
        default: return;
    }
}

void ForcedWordTutorialStep::BeginWord(bool delayHandForLevelOpen) {
    // Leaves before anything is locked or raised, so a bad index has no side effects.
    if (_index < 0 || _index >= static_cast<int>(_forcedWords.size())) return;
    _host.ClearWrongMoveHint();
    _allowedWord = _forcedWords[static_cast<size_t>(_index)];
    // Has to be set before ShowPathVisualsForAllowedWord, which reads it to choose between a hand
    // at once and a delayed one.
    _delayHandForLevelOpen = delayHandForLevelOpen;
    _host.LockGameplayUIInput();

    if (_kind == TutorialStepKind::DailyPuzzleWord) {
        _host.Spotlight().RaisePlayArea();
    } else if (_kind == TutorialStepKind::BackwardWord || IsOverlayWord()) {
        RaiseForcedWordLetters();
    }
    ShowPathVisualsForAllowedWord();
    // The third gameplay word plays without popup and overlay: every tile can be touched.
    if (IsGameplayWord() && !IsOverlayWord()) return;
    _host.ShowTutorialPopup(
        _kind == TutorialStepKind::BackwardWord ? TutorialPopupStep::BackwardWord : TutorialPopupStep::ForcedSwipeWord,
        _allowedWord, _index, _kind == TutorialStepKind::DailyPuzzleWord);
}

void ForcedWordTutorialStep::BeginCurtainWord() {
    _host.ClearWrongMoveHint();
    // front() needs a non-empty list, which the CurtainWord factory guarantees; _index plays no
    // part here.
    _allowedWord = _forcedWords.front();
    _delayHandForLevelOpen = true;
    _host.LockGameplayUIInput();
    _host.Spotlight().RaiseCurtain(_curtain);
    RaiseForcedWordLetters();
    ShowPathVisualsForAllowedWord();
    _host.ShowTutorialPopup(TutorialPopupStep::CurtainCollectWord, _allowedWord);
}

// ---- the player's words ----

void ForcedWordTutorialStep::OnWordCollectStarted(const std::u16string& word) {
    if (word != _allowedWord) return;
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    StopPendingHandStart();
    spotlight.ReturnHand();
    spotlight.ClearHighlight();
    if (_kind == TutorialStepKind::DailyPuzzleWord) {
        _host.HideTutorialPopup(nullptr);
        if (ITutorialBoard* board = _host.Board()) board->SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::BottomRow);
        _host.LockGameplayInputForTransition();
        // RestoreLetters is skipped because this kind raised the whole play area, not single
        // letters; CompleteDailyPuzzleWord puts that back.
        return;
    }
    spotlight.RestoreLetters();
    // A gameplay word without overlay showed no popup, so there is none of its own to hide.
    if (!IsGameplayWord() || IsOverlayWord()) _host.HideTutorialPopup(nullptr);
}

void ForcedWordTutorialStep::OnWordCollected(const std::u16string& word) {
    if (word != _allowedWord) return;
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    StopPendingHandStart();
    spotlight.ReturnHand();
    spotlight.ClearHighlight();
    switch (_kind) {
        case TutorialStepKind::DailyPuzzleWord: CompleteDailyPuzzleWord(); return;
        case TutorialStepKind::BackwardWord: CompleteBackwardWord(); return;
        case TutorialStepKind::CurtainWord:
            if (_isAfterCount) {
                CompleteCurtainWordAfterCount();
            } else {
                // The curtain stays raised and goes to the next step through the spotlight, so it
                // must not be restored here.
                _host.HandOver(*this, std::make_shared<CurtainCountTutorialStep>(_host, spotlight.RaisedCurtain()));
            }
            return;
        default: break;
    }
    // With three words, collecting the first makes _index 1, stores SecondWord and begins the next
    // word without the level-open delay. Collecting the last makes it 3, the list size, so
    // UsageCount is stored and the step finishes.
    ++_index;
    if (_index < static_cast<int>(_forcedWords.size())) {
        _host.Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(StepForForcedWordIndex(_index)));
        BeginWord(false);
        return;
    }
    _host.Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
    FinishWords();
}

void ForcedWordTutorialStep::Persist(const std::vector<std::u16string>& collectedTargetWords) {
    // _allowedWord is empty before a word begins and after the step has finished; the three
    // single-word kinds then store nothing.
    const bool allowedCollected = !_allowedWord.empty() && Contains(collectedTargetWords, _allowedWord);
    switch (_kind) {
        case TutorialStepKind::DailyPuzzleWord:
            // The comparison keeps a stored step beyond FirstWord from being set back to GemInfo.
            if (allowedCollected &&
                _host.StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) <= static_cast<int>(DailyPuzzleTutorialStep::FirstWord)) {
                _host.Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::GemInfo));
            }
            return;
        case TutorialStepKind::BackwardWord:
            if (allowedCollected &&
                _host.StoredValue(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY) != static_cast<int>(TutorialPhaseEnum::Completed)) {
                _host.Store(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
            }
            return;
        case TutorialStepKind::CurtainWord:
            // Collecting the word only brings the phase to InProgress; Completed is written by
            // CompleteCurtainWordAfterCount and is not lowered again here.
            if (allowedCollected &&
                _host.StoredValue(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY) != static_cast<int>(TutorialPhaseEnum::Completed)) {
                _host.Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
            }
            return;
        default: break;
    }
    if (_forcedWords.empty()) return;
    // The first gap decides: if the first and third words are collected but not the second,
    // SecondWord is stored.
    const int index = FirstUncollected(_forcedWords, collectedTargetWords);
    const GameplayTutorialStep step =
        index >= static_cast<int>(_forcedWords.size()) ? GameplayTutorialStep::UsageCount : StepForForcedWordIndex(index);
    if (_host.StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY) != static_cast<int>(step)) {
        _host.Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(step));
    }
}

void ForcedWordTutorialStep::End() {
    StopPendingHandStart();
    _alive.Renew();
}

// ---- endings ----

void ForcedWordTutorialStep::FinishWords() {
    // Clearing the word first makes later word callbacks and path lookups for it do nothing.
    // FinishStep comes last, once locks, hand and letters are all released.
    _allowedWord.clear();
    _forcedWords.clear();
    _index = 0;
    _delayHandForLevelOpen = false;
    _host.UnlockGameplayUIInput();
    _host.UnlockGameplayInputForTransition();
    StopPendingHandStart();
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    spotlight.ReturnHand();
    spotlight.RestoreLetters();
    spotlight.ClearHighlight();
    _host.FinishStep(*this);
}

// Ends without FinishWords: the play area is restored instead of letters, and no input lock is
// released here before the gem info step takes over.
void ForcedWordTutorialStep::CompleteDailyPuzzleWord() {
    _allowedWord.clear();
    _forcedWords.clear();
    _index = 0;
    _host.Spotlight().RestorePlayArea();
    _host.Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::GemInfo));
    _host.HandOver(*this, std::make_shared<DailyPuzzleGemInfoTutorialStep>(_host, true));
}

void ForcedWordTutorialStep::CompleteBackwardWord() {
    _host.Store(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    TavrixAnalytics::SendEvent(TutorialManager::TUTORIAL_COMPLETE_EVENT);
    // The host is taken out first because FinishWords ends in FinishStep; nothing after that call
    // reads a member of this step.
    ITutorialStepHost& host = _host;
    FinishWords();
    if (ITutorialBoard* board = host.Board()) host.TryStartCurtainObstacleTutorial(*board);
    host.TryStartBoosterTutorials();
}

void ForcedWordTutorialStep::CompleteCurtainWordAfterCount() {
    ITutorialStepHost* host = &_host;
    host->Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    FinishWords();
    // FinishWords restores letters but not the curtain, so this ending does it separately.
    host->Spotlight().RestoreCurtain();
    // The callback captures the host and not this, since it may run after the step has finished.
    host->HideTutorialPopup([host] { CurtainCountTutorialStep::ContinueAfterCurtain(*host); });
}

// ---- the hand ----

void ForcedWordTutorialStep::RefreshWordHighlight() {
    // The touch that started the selection hid the hand; it comes back from the first tile.
    if (TutorialHand* hand = _host.Spotlight().Hand()) {
        hand->GetGameObject().SetActive(true);
        hand->RestartPath();
    } else {
        ShowPathVisualsForAllowedWord();
    }
}

// Empties the output first, so a missing board or word gives false and no letters. A backward word
// asks for a right-to-left path only, so the hand never shows it in another direction.
bool ForcedWordTutorialStep::FillAllowedWordPath(std::vector<WordLetter*>& letters) const {
    letters.clear();
    ITutorialBoard* board = _host.Board();
    if (board == nullptr || _allowedWord.empty()) return false;
    if (_kind == TutorialStepKind::BackwardWord) return board->TryGetRightToLeftTutorialWordPathLetters(_allowedWord, letters);
    return board->TryGetTutorialWordPathLetters(_allowedWord, letters);
}

// Curtain words and gameplay words without overlay always wait; backward and overlay words wait
// only when begun with the level-open delay.
bool ForcedWordTutorialStep::ShouldStartHandAtOnce() const {
    switch (_kind) {
        case TutorialStepKind::DailyPuzzleWord: return true;
        case TutorialStepKind::CurtainWord: return false;
        case TutorialStepKind::BackwardWord: return !_delayHandForLevelOpen;
        default: return IsOverlayWord() && !_delayHandForLevelOpen;
    }
}

void ForcedWordTutorialStep::ShowPathVisualsForAllowedWord() {
    // Without a path, a hand already shown or pending is left as it is.
    if (!FillAllowedWordPath(_handLetters)) return;
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    if (ShouldStartHandAtOnce()) {
        StopPendingHandStart();
        spotlight.ReturnHand();
        spotlight.PlayHand(_handLetters);
        return;
    }
    spotlight.ReturnHand();
    // A start already pending keeps its original delay; repeated calls neither postpone it nor add
    // a second one.
    if (_handStartTask != nullptr) return;
    const bool isThirdWord = IsGameplayWord() && !IsOverlayWord();
    StartDelayedHand(isThirdWord ? TutorialManager::THIRD_WORD_HAND_START_DELAY : TutorialManager::TUTORIAL_HAND_START_DELAY);
}

void ForcedWordTutorialStep::StartDelayedHand(float delaySeconds) {
    _handStartTask = _host.StartDelayedAction(delaySeconds, _alive.Guard([this] {
        // Dropped first, so that the handle is free when the touch check below schedules a new
        // start.
        _handStartTask.reset();
        // The answer can change while the task waits, for example when the next word begins
        // without a delay; ShowPathVisualsForAllowedWord then plays the hand itself.
        if (ShouldStartHandAtOnce()) return;
        // The hand would repaint the tiles of the selection under the finger: it waits.
        if (_host.IsBoardTouchHeld()) {
            // Checks again after each further delay until the touch ends, using the general delay
            // even for the third word.
            StartDelayedHand(TutorialManager::TUTORIAL_HAND_START_DELAY);
            return;
        }
        // The path is looked up afresh, as the board may have changed during the wait.
        if (!FillAllowedWordPath(_handLetters)) return;
        TutorialBoardSpotlight& spotlight = _host.Spotlight();
        spotlight.ReturnHand();
        spotlight.PlayHand(_handLetters);
    }));
}

void ForcedWordTutorialStep::StopPendingHandStart() {
    if (_handStartTask) _handStartTask->Stop();
    _handStartTask.reset();
}

void ForcedWordTutorialStep::RaiseForcedWordLetters() {
    std::vector<WordLetter*> letters;
    // A failed lookup still calls RaiseLetters, with an empty list.
    if (!FillAllowedWordPath(letters)) letters.clear();
    _host.Spotlight().RaiseLetters(letters);
}
