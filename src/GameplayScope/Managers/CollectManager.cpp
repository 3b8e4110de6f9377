/*
 * Turns a drag over letter tiles into tile states, and a released drag into one judged move.
 * SelectionComplete builds the word and has ResolveCollectResult classify it; a target word then
 * goes through CollectTargetWord, an extra word through the game manager, and the tiles return to
 * Default after a short delay. A target word lives on in a shared PendingCollect until its letters
 * land and OnTargetWordCollectComplete requests the praise and then saves or tests for the win.
 * Once EndGame sets _isEndingGame, the selection entry points return at once until Reset. The
 * input locks taken under LOCK_KEY are tracked here so that Reset can give them back.
 */
#include "GameplayScope/Managers/CollectManager.h"

#include <algorithm>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/ComboManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "engine/routine/Routine.h"

// One collected target word between its release and its letters' arrival.
struct CollectManager::PendingCollect {
    std::u16string word;
    // Can turn true after the move has started, when consuming the usage counts finishes the
    // objectives.
    bool isWinningWord = false;
    // Works as a pair with spawnRequested: whichever comes second, the consumed counts or the
    // preview's callback, starts the flights.
    bool usageConsumed = false;
    bool spawnRequested = false;
    ExpressionViewOpenData expression;
};

void CollectManager::DeclareMembers(InjectionMembers& members) {
    // The sound manager alone is optional, which is why its pointer is tested before use and the
    // others are not.
    members.Of<CollectManager, VorelManager>()
        .Inject(_objectiveService)
        .Inject(_gridManager)
        .Inject(_wordPathService)
        .Inject(_gameManager)
        .Inject(_expressionManager)
        .Inject(_comboManager)
        .Inject(_visualFXManager)
        .Inject(_playerStatisticsService)
        .Inject(_tutorialManager)
        .Inject(_dailyPuzzleManager)
        .Inject(_sagaJourneyManager)
        .Inject(_rewardedHintService)
        .InjectOptional(_soundManager);
}

void CollectManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    // Words of up to 16 letters fit without the buffer growing.
    _stringBuilder.reserve(16);
}

void CollectManager::Reset() {
    VorelManager::Reset();
    // Emptying the set disarms any ResetLettersAfterDelay still waiting: its erase then finds
    // nothing, so it does not touch tiles that may be gone.
    _pendingResetLetters.clear();
    _isEndingGame = false;
    // The scope's reset may have zeroed both locks already; give back only what is still held.
    for (; _heldCollectLocks > 0; --_heldCollectLocks) {
        if (InputLock::GameplayUIInputLock().IsLocked()) InputLock::GameplayUIInputLock().Decrease(LOCK_KEY);
    }
    if (_holdsBoardLock && InputLock::GameplayInputLock().IsLocked()) InputLock::GameplayInputLock().Decrease(LOCK_KEY);
    _holdsBoardLock = false;
}

// ---- selection feedback ----

void CollectManager::Relink(const std::vector<WordLetter*>& selectedLetters) {
    // For tiles A, B, C this links A to B and B to C, and hides the link of C, which may still
    // point to a tile that has just been deselected.
    for (size_t i = 0; i < selectedLetters.size(); ++i) {
        if (i + 1 < selectedLetters.size()) {
            selectedLetters[i]->LinkTo(*selectedLetters[i + 1]);
        } else {
            selectedLetters[i]->HideLink();
        }
    }
}

void CollectManager::SelectLetter(WordLetter& letter, const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    Relink(selectedLetters);
    for (WordLetter* selected : selectedLetters) {
        // A tile picked again while an earlier move's reset is pending must leave the set, or that
        // reset would turn it back to Default in the middle of the new drag.
        _pendingResetLetters.erase(selected);
        selected->SetState(WordLetterState::Selected);
    }
    _gridManager->UpdateWordPreview(selectedLetters);
    _gridManager->PlayDailyPuzzleCurrencyPressAnimation(&letter);
}

void CollectManager::DeselectLetter(WordLetter& letter, const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    Relink(selectedLetters);
    // Relink reaches only tiles in the list, so a tile that has already left it needs its own link
    // hidden here.
    letter.HideLink();
    letter.SetState(WordLetterState::Default);
    _gridManager->UpdateWordPreview(selectedLetters);
}

// Drops the drag without judging it: no statistic or wrong-word count changes, and the tiles go
// back to Default at once instead of after the result delay.
void CollectManager::CancelSelection(const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    for (WordLetter* letter : selectedLetters) {
        letter->HideLink();
        letter->SetState(WordLetterState::Default);
    }
    _gridManager->HideWordPreview();
    _gridManager->PlayDailyPuzzleCurrencyReleaseAnimation();
}

// ---- judgement ----

std::u16string CollectManager::CreateSelectionWord(const std::vector<WordLetter*>& selectedLetters) {
    // The buffer is reused between calls, but the result is returned by value, so a word handed
    // out earlier is not changed by the next selection.
    _stringBuilder.clear();
    for (const WordLetter* letter : selectedLetters) _stringBuilder.push_back(letter->Letter());
    return _stringBuilder;
}

CollectResult CollectManager::ResolveCollectResult(const std::u16string& word) {
    // While a forced tutorial runs, a word it does not allow is Invalid before the objectives are
    // asked, so even a real target word is not collected out of turn.
    if (_tutorialManager->IsForcedCollectionActive() && !_tutorialManager->IsAllowedWord(word)) return CollectResult::Invalid;
    return _objectiveService->TryCollect(word);
}

void CollectManager::SelectionComplete(const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    for (WordLetter* letter : selectedLetters) letter->HideLink();

    // With the minimum at 2, a release of no tiles or one tile ends here, before any statistic or
    // wrong-word counter is touched.
    if (static_cast<int>(selectedLetters.size()) < MINIMUM_WORD_LENGTH) {
        _gridManager->HideWordPreview();
        if (selectedLetters.size() == 1) {
            selectedLetters.front()->SetState(WordLetterState::Default);
            _tutorialManager->TryShowSingleLetterTapTutorial(_gridManager->GetBackgroundTopWorldY());
        }
        _gridManager->PlayDailyPuzzleCurrencyReleaseAnimation();
        _tutorialManager->SetWordTutorialPathVisualsActive(true);
        return;
    }

    _tutorialManager->ResetSingleLetterTapCount();
    const std::u16string word = CreateSelectionWord(selectedLetters);
    const CollectResult result = ResolveCollectResult(word);
    // The notice explains a miss; a three-letter extra word or repeat is no miss.
    if (result == CollectResult::Invalid) _gameManager->TryShowNoThreeLetterNotification(word);
    WordLetterState state = WordLetterState::Fail;
    // Becomes true only through CollectTargetWord, when the move earns the daily gem; the gem's
    // collect animation then takes the place of the release animation further down.
    bool earnedGem = false;
    switch (result) {
        case CollectResult::Invalid:
            _playerStatisticsService->RegisterInvalidSelection();
            // A wrong word during a tutorial still counts in the statistics, but it neither breaks
            // the combo streak nor feeds the praise and hint counters.
            if (!IsTutorialActive()) {
                _expressionManager->RegisterWrongWord();
                _comboManager->RegisterWrongWord();
                _rewardedHintService->RegisterWrongMove();
                _tutorialManager->RegisterWrongMove(*_gridManager);
            }
            state = WordLetterState::Fail;
            break;
        case CollectResult::Collected:
            _playerStatisticsService->RegisterTargetWordCollected();
            if (auto* sound = _soundManager) sound->PlaySound(SoundType::WordSuccess);
            // Runs the move up to the letters' flight, so when the tiles get their Correct state
            // below, the usage counts are already consumed and _isEndingGame may already be set.
            CollectTargetWord(word, selectedLetters, earnedGem);
            state = WordLetterState::Correct;
            break;
        case CollectResult::ExtraWordCollected:
            _playerStatisticsService->RegisterBonusWordCollected();
            state = WordLetterState::Correct;
            break;
        case CollectResult::AlreadyFound:
            if (auto* sound = _soundManager) sound->PlaySound(SoundType::WordRepeat);
            state = WordLetterState::Found;
            break;
    }
    // A collected word is left out because CollectTargetWord has already hidden its preview, with
    // the callback that launches the letters.
    if (result != CollectResult::Collected) _gridManager->HideWordPreview(state, result == CollectResult::ExtraWordCollected);

    // The caller clears its list right after this call.
    std::vector<WordLetter*> copy(selectedLetters.begin(), selectedLetters.end());
    for (WordLetter* letter : copy) {
        // Marks the tile as owed a reset; the delayed task leaves alone any tile that is no longer
        // in the set.
        _pendingResetLetters.insert(letter);
        letter->SetState(state);
    }

    if (result == CollectResult::ExtraWordCollected) {
        _gameManager->OnExtraWordCollected(word);
        if (IsTutorialActive() || IsDailySessionActive()) {
            TryShowComboOrStreak(false);
        } else {
            // RegisterCorrectWord is called only when combos may be shown, so a saga session with
            // combos switched off does not lengthen the streak either.
            TryShowComboOrStreak(CanShowCombo() ? _comboManager->RegisterCorrectWord() : false);
            if (CanShowExpression()) _expressionManager->TryShowExtraWordExpression(word);
        }
    }
    if (result == CollectResult::AlreadyFound) {
        if (_objectiveService->IsTargetWord(word)) {
            _gridManager->PlayTargetWordFoundFeedback(word);
        } else if (_objectiveService->IsExtraWord(word)) {
            _gameManager->DuplicateExtraWordCollected(word);
        }
    }
    // An extra word has no letters in flight to wait for, so its win test and save start now. A
    // target word gets there from OnTargetWordCollectComplete.
    if (result == CollectResult::ExtraWordCollected) CompleteSuccessfulCollect();
    if (!earnedGem) _gridManager->PlayDailyPuzzleCurrencyReleaseAnimation();

    const bool refresh = result == CollectResult::Collected ? false : _tutorialManager->ShouldRefreshTutorialPathVisuals();
    // The task runs after this call has returned, so it carries its own copy of the tile list and
    // the refresh decision made now.
    GetNewTask([this, copy, refresh] { return ResetLettersAfterDelay(copy, RESULT_STATE_DURATION, refresh); })->Start();
}

// Takes one count of the interface lock, which OnTargetWordCollectComplete gives back when the
// letters land. A winning word keeps its count until Reset, so the interface stays locked through
// the end of the level.
void CollectManager::CollectTargetWord(const std::u16string& word, const std::vector<WordLetter*>& selectedLetters,
                                       bool& earnedGem) {
    _tutorialManager->HideWrongMoveHint();
    _tutorialManager->OnForcedTargetWordCollectStarted(word);
    LockGameplayUIInputForCollect();
    earnedGem = TryCollectDailyPuzzleGem(word, selectedLetters);

    // Shared because the preview's and the flights' callbacks can outlive this call, and they must
    // see changes made to the move after they were created.
    auto move = std::make_shared<PendingCollect>();
    move->word = word;
    // Asked before the counts are consumed, and again after: breaking the last tiles finishes
    // the level as well, and such a move must win rather than leave the board stuck.
    move->isWinningWord = _objectiveService->AreObjectivesFinished();

    const bool tutorialActive = IsTutorialActive();
    const bool dailySession = IsDailySessionActive();
    const auto decideExpression = [&] {
        // In a tutorial or a daily session only a winning word gets praise; elsewhere any target
        // word may. When the gate is closed, the expression manager is not told about the word at
        // all.
        if (!CanShowExpression() || !(move->isWinningWord || (!tutorialActive && !dailySession))) return ExpressionViewOpenData{};
        const std::string winKey = dailySession && _dailyPuzzleManager->IsPerfectWin() ? "id_perfect_level" : "";
        return _expressionManager->RegisterCorrectWord(word, move->isWinningWord, winKey);
    };
    if (move->isWinningWord) EndGame();
    move->expression = decideExpression();

    // The order of the tests matters: RegisterCorrectWord lengthens the streak, so it must come
    // last and be skipped in daily sessions, in tutorials and when combos are off.
    const bool shouldShowCombo = !dailySession && !tutorialActive && CanShowCombo() && _comboManager->RegisterCorrectWord();
    TryShowComboOrStreak(shouldShowCombo);
    if (earnedGem) _gameManager->PlayDailyPuzzleGemCollectAnimation();

    _gridManager->ReserveCollectiblesForWord(word);
    _gridManager->GrantCoinCurrencyForWord(word);
    // The preview calls back when its letters start to fly; the flights must not land before
    // the counts below are consumed, so an early call waits for them.
    _gridManager->HideWordPreview(
        WordLetterState::Correct,
        [this, move] {
            if (move->usageConsumed) {
                StartLetterFlights(move);
            } else {
                move->spawnRequested = true;
            }
        },
        false);

    const std::vector<Vorel2Int> indices =
        _wordPathService->ConsumeTargetWordUsage(word, _objectiveService->PendingTargetWords());
    _gridManager->UpdateUsageCounts(indices);
    // From here on the preview's callback starts the flights itself. If it already ran inside
    // HideWordPreview, spawnRequested is set and the last line starts them, as it also does when
    // there is no preview.
    move->usageConsumed = true;
    if (!move->isWinningWord && _objectiveService->AreObjectivesFinished()) {
        // The flights' completion reads this flag from the shared move at landing, so the late win
        // is seen there too.
        move->isWinningWord = true;
        EndGame();
    }
    if (move->spawnRequested || _gridManager->GetWordPreview() == nullptr) StartLetterFlights(move);
}

// May be called again without harm: the flag lets the board lock be taken once, and Reset is where
// it is given back.
void CollectManager::EndGame() {
    _isEndingGame = true;
    if (!_holdsBoardLock) {
        InputLock::GameplayInputLock().Increase(LOCK_KEY);
        _holdsBoardLock = true;
    }
}

void CollectManager::StartLetterFlights(const std::shared_ptr<PendingCollect>& move) {
    // Reads the win flag when the letters have landed, not when they take off.
    auto onComplete = [this, move] { OnTargetWordCollectComplete(move->word, move->isWinningWord, move->expression); };
    auto onLetterHit = [this, word = move->word](int letterIndex) {
        if (letterIndex == 0) _rewardedHintService->OnFirstTargetWordLetterHit(word);
    };
    _gridManager->PlayTargetWordLetterCollectEffects(move->word, onLetterHit, onComplete);
}

void CollectManager::OnTargetWordCollectComplete(const std::u16string& word, bool isWinningWord,
                                                 const ExpressionViewOpenData& expressionResult) {
    _tutorialManager->OnForcedTargetWordCollected(word);
    if (!isWinningWord) UnlockGameplayUIInputForCollect();
    _expressionManager->RequestExpression(expressionResult);
    // With overlapping flights, a word A may land after a later word B has finished the
    // objectives. A then neither saves nor tests for the win; B's own landing does the win test.
    if (isWinningWord) {
        CompleteSuccessfulCollect();
    } else if (!_objectiveService->AreObjectivesFinished()) {
        _gameManager->SaveProgress();
    }
}

// ---- the daily gem ----

bool CollectManager::DoesSelectionIncludeGemCell(const std::vector<WordLetter*>& selectedLetters) const {
    if (!IsDailySessionActive() || !_dailyPuzzleManager->HasGemCell() || selectedLetters.empty()) return false;
    const Vorel2Int gemCell = _dailyPuzzleManager->CurrentGemCell();
    return std::any_of(selectedLetters.begin(), selectedLetters.end(), [gemCell](const WordLetter* letter) {
        // A letter without a cell counts as not lying on the gem.
        return letter->Cell() != nullptr && letter->Cell()->Index() == gemCell;
    });
}

bool CollectManager::TryCollectDailyPuzzleGem(const std::u16string& word, const std::vector<WordLetter*>& selectedLetters) {
    bool earned = false;
    // Three outcomes: false from the manager changes nothing here; true without a gem refreshes
    // the currency and progress views; an earned gem returns true, and the caller plays the
    // collect animation.
    if (!_dailyPuzzleManager->TryCollectTargetWordGem(word, DoesSelectionIncludeGemCell(selectedLetters), earned)) return false;
    if (earned) return true;
    _gameManager->ScheduleDailyPuzzleCurrencyRefresh();
    _gameManager->RefreshDailyPuzzleProgressView(false);
    return false;
}

// ---- praise and combo ----

bool CollectManager::IsTutorialActive() const { return _tutorialManager->IsAnyTutorialActive(); }

bool CollectManager::IsDailySessionActive() const { return _dailyPuzzleManager->IsSessionActive(); }

// Outside a saga session praise is allowed; inside one the remote value decides, read afresh on
// each call. CanShowCombo follows the same pattern.
bool CollectManager::CanShowExpression() const {
    if (!_sagaJourneyManager->IsSessionActive()) return true;
    return RemoteValues::SagaJourneyData.ExpressionActive;
}

bool CollectManager::CanShowCombo() const {
    if (!_sagaJourneyManager->IsSessionActive()) return true;
    return RemoteValues::SagaJourneyData.ComboActive;
}

void CollectManager::TryShowComboOrStreak(bool shouldShowCombo) { _comboManager->TryShowComboOrStreak(shouldShowCombo); }

void CollectManager::CompleteSuccessfulCollect() {
    _gameManager->CheckLevelWin();
    if (_gameManager->IsLevelWon()) return;
    GetNewTask([this] { return SaveOnNextFrame(); })->Start();
}

engine::Routine CollectManager::SaveOnNextFrame() {
    co_await engine::NextFrame();
    // Tested again because the level may have been won during the frame in between.
    if (!_gameManager->IsLevelWon()) _gameManager->SaveProgress();
}

void CollectManager::LockGameplayUIInputForCollect() {
    InputLock::GameplayUIInputLock().Increase(LOCK_KEY);
    ++_heldCollectLocks;
}

void CollectManager::UnlockGameplayUIInputForCollect() {
    // A flight that lands after Reset finds the count at zero and must not lower the shared lock
    // again. With two flights in the air the count goes 2, 1, 0, and the interface opens at 0
    // unless someone else holds the lock.
    if (_heldCollectLocks == 0) return;
    --_heldCollectLocks;
    InputLock::GameplayUIInputLock().Decrease(LOCK_KEY);
}

// The list is taken by value so that the suspended routine owns it while it waits.
engine::Routine CollectManager::ResetLettersAfterDelay(std::vector<WordLetter*> letters, float delay,
                                                       bool refreshTutorialHighlight) {
    co_await engine::WaitForSeconds(delay);
    for (WordLetter* letter : letters) {
        // Erase returns 0 for a tile that was picked again or dropped by Reset, and such a tile
        // keeps its present state.
        if (_pendingResetLetters.erase(letter) != 0) letter->SetState(WordLetterState::Default);
    }
    if (refreshTutorialHighlight) _tutorialManager->RefreshForcedWordHighlight();
}
