#include "GameplayScope/Managers/CollectManager.h"

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/ComboManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/ScopeLookup.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "engine/routine/Routine.h"

// One collected target word between its release and its letters' arrival.
struct CollectManager::PendingCollect {
    std::u16string word;
    bool isWinningWord = false;
    bool usageConsumed = false;
    bool spawnRequested = false;
};

void CollectManager::DeclareMembers(InjectionMembers& members) {
    members.Of<CollectManager, VorelManager>()
        .Inject(_objectiveService)
        .Inject(_gridManager)
        .Inject(_wordPathService)
        .Inject(_gameManager)
        .Inject(_playerStatisticsService);
}

void CollectManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _stringBuilder.reserve(16);
}

void CollectManager::Reset() {
    VorelManager::Reset();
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
    for (size_t i = 0; i < selectedLetters.size(); ++i) {
        if (i + 1 < selectedLetters.size()) {
            selectedLetters[i]->LinkTo(*selectedLetters[i + 1]);
        } else {
            selectedLetters[i]->HideLink();
        }
    }
}

void CollectManager::SelectLetter(WordLetter& letter, const std::vector<WordLetter*>& selectedLetters) {
    (void)letter;
    if (_isEndingGame) return;
    Relink(selectedLetters);
    for (WordLetter* selected : selectedLetters) {
        _pendingResetLetters.erase(selected);
        selected->SetState(WordLetterState::Selected);
    }
    if (_gridManager != nullptr) _gridManager->UpdateWordPreview(selectedLetters);
}

void CollectManager::DeselectLetter(WordLetter& letter, const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    Relink(selectedLetters);
    letter.HideLink();
    letter.SetState(WordLetterState::Default);
    if (_gridManager != nullptr) _gridManager->UpdateWordPreview(selectedLetters);
}

void CollectManager::CancelSelection(const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    for (WordLetter* letter : selectedLetters) {
        letter->HideLink();
        letter->SetState(WordLetterState::Default);
    }
    if (_gridManager != nullptr) _gridManager->HideWordPreview();
}

// ---- judgement ----

std::u16string CollectManager::CreateSelectionWord(const std::vector<WordLetter*>& selectedLetters) {
    _stringBuilder.clear();
    for (const WordLetter* letter : selectedLetters) _stringBuilder.push_back(letter->Letter());
    return _stringBuilder;
}

CollectResult CollectManager::ResolveCollectResult(const std::u16string& word) {
    return _objectiveService != nullptr ? _objectiveService->TryCollect(word) : CollectResult::Invalid;
}

void CollectManager::SelectionComplete(const std::vector<WordLetter*>& selectedLetters) {
    if (_isEndingGame) return;
    for (WordLetter* letter : selectedLetters) letter->HideLink();

    if (static_cast<int>(selectedLetters.size()) < MINIMUM_WORD_LENGTH) {
        if (_gridManager != nullptr) _gridManager->HideWordPreview();
        for (WordLetter* letter : selectedLetters) letter->SetState(WordLetterState::Default);
        return;
    }

    const std::u16string word = CreateSelectionWord(selectedLetters);
    const CollectResult result = ResolveCollectResult(word);
    WordLetterState state = WordLetterState::Fail;
    switch (result) {
        case CollectResult::Invalid:
            if (_playerStatisticsService != nullptr) _playerStatisticsService->RegisterInvalidSelection();
            if (!IsTutorialActive()) {
                if (auto* combo = FindOptional<ComboManager>(Scope())) combo->RegisterWrongWord();
                if (auto* hint = FindOptional<RewardedHintService>(Scope())) hint->RegisterWrongMove();
            }
            state = WordLetterState::Fail;
            break;
        case CollectResult::Collected:
            if (_playerStatisticsService != nullptr) _playerStatisticsService->RegisterTargetWordCollected();
            TryShowComboForCorrectWord();
            CollectTargetWord(word);
            state = WordLetterState::Correct;
            break;
        case CollectResult::ExtraWordCollected:
            if (_playerStatisticsService != nullptr) _playerStatisticsService->RegisterBonusWordCollected();
            state = WordLetterState::Correct;
            break;
        case CollectResult::AlreadyFound:
            state = WordLetterState::Found;
            break;
    }
    if (result != CollectResult::Collected && _gridManager != nullptr) {
        _gridManager->HideWordPreview(state, result == CollectResult::ExtraWordCollected);
    }

    std::vector<WordLetter*> copy(selectedLetters.begin(), selectedLetters.end());
    for (WordLetter* letter : copy) {
        _pendingResetLetters.insert(letter);
        letter->SetState(state);
    }

    if (result == CollectResult::ExtraWordCollected) {
        if (_gameManager != nullptr) _gameManager->OnExtraWordCollected(word);
        TryShowComboForCorrectWord();
    }
    if (result == CollectResult::AlreadyFound && _objectiveService != nullptr && _gridManager != nullptr &&
        _objectiveService->IsTargetWord(word)) {
        _gridManager->PlayTargetWordFoundFeedback(word);
    }
    if (result == CollectResult::ExtraWordCollected) CompleteSuccessfulCollect();

    auto task = GetNewTask([this, copy] { return ResetLettersAfterDelay(copy, RESULT_STATE_DURATION); });
    task->Start();
}

void CollectManager::CollectTargetWord(const std::u16string& word) {
    LockGameplayUIInputForCollect();
    auto move = std::make_shared<PendingCollect>();
    move->word = word;

    if (_gridManager != nullptr) {
        _gridManager->ReserveCollectiblesForWord(word);
        _gridManager->GrantCoinCurrencyForWord(word);
        // The preview calls back when its letters start to fly; the flights must not land
        // before the counts below are consumed, so an early call waits for them.
        _gridManager->HideWordPreview(WordLetterState::Correct, [this, move] {
            if (move->usageConsumed) {
                StartLetterFlights(move);
            } else {
                move->spawnRequested = true;
            }
        }, false);
    }

    if (_wordPathService != nullptr && _objectiveService != nullptr) {
        const std::vector<Vorel2Int> indices =
            _wordPathService->ConsumeTargetWordUsage(word, _objectiveService->PendingTargetWords());
        if (_gridManager != nullptr) _gridManager->UpdateUsageCounts(indices);
    }
    move->usageConsumed = true;

    // Asked after the counts are applied: breaking the last tiles finishes the level too.
    move->isWinningWord = _objectiveService != nullptr && _objectiveService->AreObjectivesFinished();
    if (move->isWinningWord) {
        _isEndingGame = true;
        if (!_holdsBoardLock) {
            InputLock::GameplayInputLock().Increase(LOCK_KEY);
            _holdsBoardLock = true;
        }
    }
    if (move->spawnRequested || _gridManager == nullptr || _gridManager->GetWordPreview() == nullptr) StartLetterFlights(move);
}

void CollectManager::StartLetterFlights(const std::shared_ptr<PendingCollect>& move) {
    auto onComplete = [this, move] { OnTargetWordCollectComplete(move->word, move->isWinningWord); };
    if (_gridManager == nullptr) {
        onComplete();
        return;
    }
    auto onLetterHit = [this, word = move->word](int letterIndex) {
        if (letterIndex != 0) return;
        if (auto* hint = FindOptional<RewardedHintService>(Scope())) hint->OnFirstTargetWordLetterHit(word);
    };
    _gridManager->PlayTargetWordLetterCollectEffects(move->word, onLetterHit, onComplete);
}

void CollectManager::OnTargetWordCollectComplete(const std::u16string& word, bool isWinningWord) {
    (void)word;
    if (!isWinningWord) UnlockGameplayUIInputForCollect();
    if (isWinningWord || (_objectiveService != nullptr && _objectiveService->AreObjectivesFinished())) {
        CompleteSuccessfulCollect();
    } else if (_gameManager != nullptr) {
        _gameManager->SaveProgress();
    }
}

bool CollectManager::IsTutorialActive() const {
    // No tutorial runs on the board yet.
    return false;
}

bool CollectManager::CanShowCombo() const {
    auto* saga = FindOptional<SagaJourneyManager>(Scope());
    if (saga == nullptr || !saga->IsSessionActive()) return true;
    return RemoteValues::SagaJourneyData.ComboActive;
}

void CollectManager::TryShowComboForCorrectWord() {
    auto* combo = FindOptional<ComboManager>(Scope());
    if (combo == nullptr) return;
    auto* daily = FindOptional<DailyPuzzleManager>(Scope());
    const bool isDailySession = daily != nullptr && daily->IsSessionActive();
    const bool shouldShowCombo = !isDailySession && !IsTutorialActive() && CanShowCombo() && combo->RegisterCorrectWord();
    combo->TryShowComboOrStreak(shouldShowCombo);
}

void CollectManager::CompleteSuccessfulCollect() {
    if (_gameManager == nullptr) return;
    _gameManager->CheckLevelWin();
    if (_gameManager->IsLevelWon()) return;
    auto task = GetNewTask([this] { return SaveOnNextFrame(); });
    task->Start();
}

engine::Routine CollectManager::SaveOnNextFrame() {
    co_await engine::NextFrame();
    if (!_gameManager->IsLevelWon()) _gameManager->SaveProgress();
}

void CollectManager::LockGameplayUIInputForCollect() {
    InputLock::GameplayUIInputLock().Increase(LOCK_KEY);
    ++_heldCollectLocks;
}

void CollectManager::UnlockGameplayUIInputForCollect() {
    if (_heldCollectLocks == 0) return;
    --_heldCollectLocks;
    InputLock::GameplayUIInputLock().Decrease(LOCK_KEY);
}

engine::Routine CollectManager::ResetLettersAfterDelay(std::vector<WordLetter*> letters, float delay) {
    co_await engine::WaitForSeconds(delay);
    for (WordLetter* letter : letters) {
        if (_pendingResetLetters.erase(letter) != 0) letter->SetState(WordLetterState::Default);
    }
}
