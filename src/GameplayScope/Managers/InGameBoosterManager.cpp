/*
 * Starts the hint and firework boosters and turns what they reveal into collected target words. An
 * activation passes the lock, mode and stock checks, lets the booster or the board act, and only
 * then spends one item and reports the use. Revealed letters come back through
 * OnHintTargetWordLetterRevealed or, in saga mode, through a callback given to the board; a
 * completed word then runs through CollectTargetWord, and AfterBoosterReveal checks for the win
 * and saves. The bound collaborators are shared by all these steps, and a missing one switches its
 * step off or refuses the action. Bind has to come before Initialize, which hands board, effects
 * and camera on to the boosters.
 */
#include "GameplayScope/Managers/InGameBoosterManager.h"

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/HapticConstants.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Board/Booster/FireworkBooster.h"
#include "GameplayScope/Board/Booster/HintBooster.h"
#include "GameplayScope/Services/DailyPuzzleBoardService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"

// The gem judgement of a word completed by boosters goes to the same daily-puzzle manager and
// board service the swiped words use.
class InGameBoosterManager::ScopeDailyGem final : public InGameBoosterManager::DailyGem {
public:
    // The manager must not be null, since the calls below use it unchecked; Initialize builds this
    // adapter only when it has one. The board may be null, and then RefreshCurrency does nothing.
    ScopeDailyGem(DailyPuzzleManager* manager, DailyPuzzleBoardService* board) : _manager(manager), _board(board) {}
    bool HasGemCell() const override { return _manager->HasGemCell(); }
    Vorel2Int GemCell() const override { return _manager->CurrentGemCell(); }
    bool TryCollectTargetWordGem(const std::u16string& word, bool pathIncludesGemCell, bool& gemEarned) override {
        return _manager->TryCollectTargetWordGem(word, pathIncludesGemCell, gemEarned);
    }
    void RefreshCurrency() override {
        if (_board != nullptr) _board->RefreshCurrency();
    }

private:
    DailyPuzzleManager* _manager;
    DailyPuzzleBoardService* _board;
};

InGameBoosterManager::InGameBoosterManager() = default;
InGameBoosterManager::~InGameBoosterManager() = default;

void InGameBoosterManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    CreateBoosters();
}

// The null checks make a repeated call harmless: no second component is added.
void InGameBoosterManager::CreateBoosters() {
    if (_hintBooster == nullptr) _hintBooster = &GetGameObject().AddComponent<HintBooster>();
    if (_fireworkBooster == nullptr) _fireworkBooster = &GetGameObject().AddComponent<FireworkBooster>();
}

void InGameBoosterManager::DeclareMembers(InjectionMembers& members) {
    // Both stay null in a scope without the daily puzzle. Without the manager no adapter is made,
    // and unless Bind supplied a gem judge, collected words skip the gem step.
    members.Of<InGameBoosterManager, VorelManager>().InjectOptional(_dailyPuzzleManager).InjectOptional(_dailyPuzzleBoardService);
}

// Replaces the whole set, dailyGem included. Called after Initialize, it would drop the scope's
// adapter and leave the boosters with the pointers they were given earlier.
void InGameBoosterManager::Bind(const Collaborators& collaborators) { _c = collaborators; }

void InGameBoosterManager::Initialize() {
    VorelManager::Initialize();
    // A gem judge supplied through Bind wins; the scope's adapter only fills the gap.
    if (_c.dailyGem == nullptr) {
        if (_dailyPuzzleManager != nullptr) {
            _scopeDailyGem = std::make_unique<ScopeDailyGem>(_dailyPuzzleManager, _dailyPuzzleBoardService);
            _c.dailyGem = _scopeDailyGem.get();
        }
    }
    if (_hintBooster != nullptr) _hintBooster->Initialize(this, _c.board, _c.visualFX, _c.camera);
    if (_fireworkBooster != nullptr) _fireworkBooster->Initialize(this, _c.board, _c.visualFX, _c.camera);
}

// The flag has to fall together with the locks: left true, it would refuse every booster in the
// next level and keep the win lock from being taken again.
void InGameBoosterManager::Reset() {
    // The locks themselves are cleared by the scope's reset.
    _boosterWinInputLocked = false;
    _mode = GameMode::Campaign;
    VorelManager::Reset();
}

// Refuses from the moment the win lock is taken, which can be before the game counts the level as
// won. Without a game only the flag decides.
bool InGameBoosterManager::CanActivateBooster() {
    return !_boosterWinInputLocked && !(_c.game != nullptr && _c.game->IsLevelWon());
}

// A missing data scope counts as no stock.
bool InGameBoosterManager::HasStock(int item) const {
    // Spending is refused below 0 after the effect already ran, so a booster without stock
    // would reveal for free: check before activating.
    if (_c.dataScope != nullptr && _c.dataScope->GetInventoryItemAmount(item) > 0) return true;
    TavrixLog::WarningLog(fmt::format("No booster of item {0} left to use", item), LOG_TAG);
    return false;
}

bool InGameBoosterManager::ActivateHintBooster(engine::Transform* hintButtonTransform) {
    if (!CanActivateBooster()) return false;
    if (_mode == GameMode::SagaJourney) return ActivateSagaHintBooster(hintButtonTransform);
    if (_hintBooster == nullptr || !HasStock(static_cast<int>(ItemType::Hint))) return false;
    if (!_hintBooster->Activate(hintButtonTransform)) return false;
    ConsumeHintBooster(HINT_BOOSTER_TYPE_NAME);
    return true;
}

// The button transform is not needed, as the board itself reveals the letter. The callback holds a
// bare this, so the manager must live as long as the board may still call it.
bool InGameBoosterManager::ActivateSagaHintBooster(engine::Transform*) {
    if (!CanActivateBooster() || _c.board == nullptr || !HasStock(static_cast<int>(ItemType::Hint))) return false;
    if (!_c.board->TryRevealNextSagaHintLetter([this](const std::u16string& word) { CompleteSagaHintTargetWord(word); })) {
        return false;
    }
    ConsumeHintBooster(SAGA_HINT_BOOSTER_TYPE_NAME);
    return true;
}

bool InGameBoosterManager::ActivateFireworkBooster(engine::Transform* fireworkButtonTransform) {
    if (!CanActivateBooster() || !IsFireworkBoosterAvailable() || _fireworkBooster == nullptr) return false;
    // Checked after the other conditions because it logs a warning: a firework refused for another
    // reason logs nothing about stock.
    if (!HasStock(static_cast<int>(ItemType::Firework))) return false;
    if (!_fireworkBooster->Activate(fireworkButtonTransform)) return false;
    Spend(static_cast<int>(ItemType::Firework), FIREWORK_BOOSTER_TYPE_NAME);
    return true;
}

void InGameBoosterManager::ConsumeHintBooster(std::string_view boosterTypeName) {
    Spend(static_cast<int>(ItemType::Hint), boosterTypeName);
}

// Does not look at the stock; callers check it first. The use is reported even without a data
// scope, and a set event sink receives it instead of the analytics.
void InGameBoosterManager::Spend(int item, std::string_view boosterTypeName) {
    if (_c.dataScope != nullptr) _c.dataScope->UpdateInventoryItemAmountWithLevelProgress(item, -1, INVENTORY_SOURCE);
    AnalyticsParameters parameters{{BOOSTER_TYPE_PARAMETER_NAME, std::string(boosterTypeName)}};
    if (_eventSink) {
        _eventSink(BOOSTER_USED_EVENT_NAME, std::move(parameters));
    } else {
        TavrixAnalytics::SendEvent(BOOSTER_USED_EVENT_NAME, std::move(parameters));
    }
}

bool InGameBoosterManager::AreAllPendingTargetLettersPromised() const {
    if (_c.objectiveService == nullptr || _c.board == nullptr) return false;
    const auto& pending = _c.objectiveService->PendingTargetWords();
    // Without this an empty list would fall through the loop and count as all promised, locking
    // input with nothing on its way.
    if (pending.empty()) return false;
    for (const auto& word : pending) {
        if (!_c.board->AreTargetWordLettersPromised(word)) return false;
    }
    return true;
}

void InGameBoosterManager::LockInputIfPromisedLettersWillWinLevel() {
    // The flag lets the two locks be raised once per level at most, however many reveals call
    // this.
    if (_boosterWinInputLocked || !AreAllPendingTargetLettersPromised()) return;
    _boosterWinInputLocked = true;
    // Held until the scene resets: the promised letters finish the level.
    InputLock::GameplayInputLock().Increase(INPUT_LOCK_KEY);
    InputLock::GameplayUIInputLock().Increase(INPUT_LOCK_KEY);
}

// Runs the follow-up for a single letter too: with the word still incomplete there is no haptic,
// but the win check, the save and the hint refresh still happen.
void InGameBoosterManager::OnHintTargetWordLetterRevealed(const std::u16string& word, TargetWordLetter*) {
    AfterBoosterReveal(TryCollectCompletedTargetWord(word));
}

void InGameBoosterManager::AfterBoosterReveal(bool collected) {
    if (collected && _c.playHaptic) _c.playHaptic(HapticConstants::BoosterHitHaptic());
    if (_c.game != nullptr) {
        // The win check goes first because its outcome decides the save: a level just won is not
        // saved as one in progress.
        _c.game->CheckLevelWin();
        if (!_c.game->IsLevelWon()) _c.game->SaveProgress();
    }
    if (_c.rewardedHintService != nullptr) _c.rewardedHintService->RefreshPlacement();
}

bool InGameBoosterManager::TryCollectCompletedTargetWord(const std::u16string& word) {
    if (_c.board == nullptr || _c.objectiveService == nullptr) return false;
    if (!_c.board->IsTargetWordFullyRevealed(word) || _c.objectiveService->IsCollected(word)) return false;
    // No flight effects here, so the word is only colourised and no coins are granted on this
    // path.
    return CollectTargetWord(word, false);
}

bool InGameBoosterManager::CollectTargetWord(const std::u16string& word, bool playFlightEffects) {
    if (_c.objectiveService == nullptr || _c.board == nullptr) return false;
    if (!_c.objectiveService->IsTargetWord(word)) return false;
    // Only a fresh collection passes, so a word reported twice gets its gem, coins and usage
    // counts handled once.
    if (_c.objectiveService->TryCollect(word) != CollectResult::Collected) return false;

    // A booster has no selection: the gem counts when any path of the word passes over it.
    if (_c.dailyGem != nullptr) {
        const bool pathIncludesGemCell = _c.dailyGem->HasGemCell() && _c.wordPathService != nullptr &&
                                         _c.wordPathService->DoesAnyPathContainCell(word, _c.dailyGem->GemCell());
        bool gemEarned = false;
        // The gem call stands first so that it runs even without a game; only the display steps
        // need one.
        if (_c.dailyGem->TryCollectTargetWordGem(word, pathIncludesGemCell, gemEarned) && _c.game != nullptr) {
            if (gemEarned) {
                _c.game->PlayDailyPuzzleGemCollectAnimation();
            } else {
                _c.dailyGem->RefreshCurrency();
                _c.game->RefreshDailyPuzzleProgressView(false);
            }
        }
    }

    if (playFlightEffects) {
        _c.board->GrantCoinCurrencyForWord(word);
        _c.board->PlayTargetWordLetterCollectEffects(word);
    } else {
        _c.board->PlayTargetWordCollectColorizeEffects(word);
    }

    if (_c.wordPathService != nullptr) {
        // Has to follow TryCollect: by now the pending list no longer holds this word, so the
        // usage is worked out against the words still to be found. The returned cells go to the
        // board, which updates their tiles.
        const auto indices = _c.wordPathService->ConsumeTargetWordUsage(word, _c.objectiveService->PendingTargetWords());
        _c.board->UpdateUsageCounts(indices);
    }
    return true;
}

void InGameBoosterManager::CompleteSagaHintTargetWord(const std::u16string& word) {
    AfterBoosterReveal(CollectTargetWord(word, true));
}

void InGameBoosterManager::TryCollectCompletedSagaHint() {
    if (_mode != GameMode::SagaJourney || _c.board == nullptr || _c.objectiveService == nullptr) return;
    std::u16string word;
    // Handles at most one word a call, and an already collected one is passed over.
    if (_c.board->TryGetFullyRevealedSagaHintWord(word) && !_c.objectiveService->IsCollected(word)) {
        CompleteSagaHintTargetWord(word);
    }
}

void InGameBoosterManager::TryCollectCompletedTargetWords() {
    if (_mode == GameMode::SagaJourney) {
        TryCollectCompletedSagaHint();
        return;
    }
    if (_c.objectiveService == nullptr) return;
    const std::vector<std::u16string> pending = _c.objectiveService->PendingTargetWords();  // shrinks as words are collected
    bool collected = false;
    // The call stands left of the || on purpose. With three pending words and the first one
    // collected, the other two are still tried; swapped round, the true flag would skip them.
    for (const std::u16string& word : pending) collected = TryCollectCompletedTargetWord(word) || collected;
    // One follow-up for the whole batch: a single haptic, win check and save, and none of them
    // when nothing was collected.
    if (collected) AfterBoosterReveal(true);
}

// Neither checks nor spends stock; it only has the hint booster reveal the given letter.
void InGameBoosterManager::RevealHintTargetWordLetter(TargetWordLetter* targetLetter, TargetWord* targetWord) {
    if (_hintBooster != nullptr) _hintBooster->RevealLetter(targetLetter, targetWord);
}
