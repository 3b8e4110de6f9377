/*
 * Passes the calls of the boosters and the rewarded hint on to the managers that do the work, so
 * those callers need not know the managers. Calls about target words fetch the word board through
 * the grid manager each time; win, save and daily gem calls go to the game manager. A missing
 * manager turns its calls into false, null, 0 or nothing. The two booster effects differ: without
 * an effects manager they run the callbacks themselves, so a reveal that hangs on a callback still
 * happens.
 */
#include "GameplayScope/Managers/GameplayExtrasBridge.h"

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Animations/RewardedHintView.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ITargetWordService.h"

// The pointers are stored as given and may be null, since each is tested where it is used. The
// effects manager, the pools and the tutorial query are not taken here and stay empty until their
// setters run.
GameplayExtrasBridge::GameplayExtrasBridge(GridManager* gridManager, GameManager* gameManager, CameraManager* cameraManager,
                                           DataScope* dataScope, InGameBoosterManager* boosterManager)
    : _gridManager(gridManager),
      _gameManager(gameManager),
      _cameraManager(cameraManager),
      _dataScope(dataScope),
      _boosterManager(boosterManager) {}

// Asked of the grid manager on each call instead of being kept, so the bridge holds no pointer to
// the word board that could outlive it.
ITargetWordService* GameplayExtrasBridge::TargetWords() const {
    return _gridManager != nullptr ? _gridManager->TargetWordBoard() : nullptr;
}

// With no word board the list stays as the caller passed it: it is not cleared here, so a caller
// should read it only after true.
bool GameplayExtrasBridge::TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) {
    return TargetWords() != nullptr && TargetWords()->TryGetRandomUnrevealedTargetWordLetters(count, letters);
}

bool GameplayExtrasBridge::TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    return TargetWords() != nullptr && TargetWords()->TryGetNextHintTargetWordLetter(letter, targetWord);
}

bool GameplayExtrasBridge::TryGetTargetWordForLetter(TargetWordLetter* letter, TargetWord*& targetWord) {
    return TargetWords() != nullptr && TargetWords()->TryGetTargetWordForLetter(letter, targetWord);
}

bool GameplayExtrasBridge::RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) {
    return TargetWords() != nullptr && TargetWords()->RevealTargetWordLetterOnly(letter, isCurrencyCollectSoundEnabled);
}

const std::u16string& GameplayExtrasBridge::GetWord(const TargetWord& targetWord) const { return targetWord.Word(); }

engine::Transform* GameplayExtrasBridge::GetBoardContext() const {
    return _gridManager != nullptr ? _gridManager->BoardContext() : nullptr;
}

bool GameplayExtrasBridge::IsTargetWordFullyRevealed(const std::u16string& word) {
    TargetWord* targetWord = nullptr;
    return TargetWords() != nullptr && TargetWords()->TryGetTargetWord(word, targetWord) && targetWord != nullptr &&
           targetWord->IsFullyRevealed();
}

// True when no letter of the word still needs a booster: each is revealed or reserved for one. Of
// four letters, three revealed and one reserved give true; a single letter that is neither gives
// false.
bool GameplayExtrasBridge::AreTargetWordLettersPromised(const std::u16string& word) {
    TargetWord* targetWord = nullptr;
    if (TargetWords() == nullptr || !TargetWords()->TryGetTargetWord(word, targetWord) || targetWord == nullptr) return false;
    const auto& letters = targetWord->Letters();
    // Without this a word with no letters would pass the loop untouched and count as promised.
    if (letters.empty()) return false;
    for (const TargetWordLetter* letter : letters) {
        if (letter == nullptr || (!letter->IsRevealed() && !letter->IsReservedForBooster())) return false;
    }
    return true;
}

// With no word board the callback is dropped without a call, and the false result is the only sign
// of it.
bool GameplayExtrasBridge::TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)> onWordCompleted) {
    return TargetWords() != nullptr && TargetWords()->TryRevealNextHintLetter(std::move(onWordCompleted));
}

bool GameplayExtrasBridge::TryGetFullyRevealedSagaHintWord(std::u16string& word) {
    return TargetWords() != nullptr && TargetWords()->TryGetFullyRevealedHintWord(word);
}

void GameplayExtrasBridge::GrantCoinCurrencyForWord(const std::u16string& word) {
    if (_gridManager != nullptr) _gridManager->GrantCoinCurrencyForWord(word);
}

void GameplayExtrasBridge::PlayTargetWordLetterCollectEffects(const std::u16string& word) {
    // Both callbacks are left empty: nothing on this side waits for the letter hits or for the end
    // of the effects.
    if (_gridManager != nullptr) _gridManager->PlayTargetWordLetterCollectEffects(word, {}, {});
}

void GameplayExtrasBridge::PlayTargetWordCollectColorizeEffects(const std::u16string& word) {
    if (_gridManager != nullptr) _gridManager->PlayTargetWordCollectColorizeEffects(word);
}

void GameplayExtrasBridge::UpdateUsageCounts(const std::vector<Vorel2Int>& indices) {
    if (_gridManager != nullptr) _gridManager->UpdateUsageCounts(indices);
}

bool GameplayExtrasBridge::IsLevelWon() const { return _gameManager != nullptr && _gameManager->IsLevelWon(); }

void GameplayExtrasBridge::CheckLevelWin() {
    if (_gameManager != nullptr) _gameManager->CheckLevelWin();
}

void GameplayExtrasBridge::SaveProgress() {
    if (_gameManager != nullptr) _gameManager->SaveProgress();
}

void GameplayExtrasBridge::PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& letters,
                                                     std::function<void(TargetWordLetter*)> onParticleReachedTarget,
                                                     std::function<void()> onComplete) {
    // An empty list returns before onComplete, so a caller that waits for the end must not pass
    // one.
    if (letters.empty()) return;
    if (_visualFXManager != nullptr) {
        _visualFXManager->PlayFireworkBoosterEffect(letters, std::move(onParticleReachedTarget), std::move(onComplete));
        return;
    }
    // No effects manager: every letter reports its hit in list order, then the end follows, all
    // before this call returns. Callers must be ready for callbacks that run inside the call.
    for (TargetWordLetter* letter : letters) {
        if (onParticleReachedTarget) onParticleReachedTarget(letter);
    }
    if (onComplete) onComplete();
}

void GameplayExtrasBridge::PlayHintBoosterEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetWordLetter,
                                                 std::function<void()> onComplete) {
    if (_visualFXManager != nullptr) {
        _visualFXManager->PlayHintBoosterEffect(startWorldPosition, targetWordLetter, std::move(onComplete));
        return;
    }
    // The end is reported at once, but only for a real letter; with a null one the callback is not
    // called on this path.
    if (targetWordLetter != nullptr && onComplete) onComplete();
}

void GameplayExtrasBridge::PlayDailyPuzzleGemCollectAnimation() {
    if (_gameManager != nullptr) _gameManager->PlayDailyPuzzleGemCollectAnimation();
}

void GameplayExtrasBridge::RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) {
    if (_gameManager != nullptr) _gameManager->RefreshDailyPuzzleProgressView(shouldDelayProgressTextUpdate);
}

RewardedHintService::Bubble* GameplayExtrasBridge::TakeBubble() {
    engine::Transform* board = GetBoardContext();
    // The bubble is taken on the board's own object, so both the pools and a living board are
    // needed; null tells the caller there is no bubble to show.
    if (_pools == nullptr || board == nullptr) return nullptr;
    return RewardedHintView::TakeBubble(_pools, board->GetGameObject());
}

void GameplayExtrasBridge::ReturnBubble(RewardedHintService::Bubble* bubble) {
    if (bubble != nullptr) RewardedHintView::ReturnBubble(_pools, bubble);
}

engine::ui::Camera* GameplayExtrasBridge::GetMainCamera() const {
    return _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
}

bool GameplayExtrasBridge::TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    return TargetWords() != nullptr && TargetWords()->TryGetTopmostUnrevealedTargetWordFirstLetter(letter, targetWord);
}

bool GameplayExtrasBridge::IsLetterRevealed(const TargetWordLetter& letter) const { return letter.IsRevealed(); }

int GameplayExtrasBridge::CurrentCampaignLevel() const { return _dataScope != nullptr ? _dataScope->GetCurrentLevel() : 0; }

bool GameplayExtrasBridge::IsRewardedAdAvailable() const { return AdvertisementManager::IsRewardedAdAvailable(); }

void GameplayExtrasBridge::RevealHintTargetWordLetter(TargetWordLetter* letter, TargetWord* targetWord) {
    if (_boosterManager != nullptr) _boosterManager->RevealHintTargetWordLetter(letter, targetWord);
}
