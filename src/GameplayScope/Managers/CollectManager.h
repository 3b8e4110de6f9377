#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "GameplayScope/Services/CollectResult.h"
#include "engine/routine/Routine.h"

class SoundManager;
class ComboManager;
class DailyPuzzleManager;
class ExpressionManager;
class GameManager;
class GridManager;
class ObjectiveService;
class PlayerStatisticsService;
class RewardedHintService;
class SagaJourneyManager;
class TutorialManager;
class VisualFXManager;
class WordLetter;
class WordPathService;
struct ExpressionViewOpenData;

// Feedback while tiles are selected and the judgement of a released selection: builds the word,
// asks the objectives, and drives the rest of the move (tile and preview states, statistics,
// coins, the letters' flight, usage counts and tile breaks, the win test and the save).
// Called by the input manager only. Main thread only.
class CollectManager final : public VorelManager {
public:
    static constexpr int MINIMUM_WORD_LENGTH = 2;
    static constexpr float RESULT_STATE_DURATION = 0.2f;  // s of game time
    static constexpr const char* LOCK_KEY = "CollectManager";

    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(BaseScope& scope) override;
    void Reset() override;

    // ---- selection feedback ----
    void SelectLetter(WordLetter& letter, const std::vector<WordLetter*>& selectedLetters);
    void DeselectLetter(WordLetter& letter, const std::vector<WordLetter*>& selectedLetters);
    void CancelSelection(const std::vector<WordLetter*>& selectedLetters);

    // ---- judgement ----
    void SelectionComplete(const std::vector<WordLetter*>& selectedLetters);
    std::u16string CreateSelectionWord(const std::vector<WordLetter*>& selectedLetters);
    CollectResult ResolveCollectResult(const std::u16string& word);
    // Win test; unless won, the progress is saved on the next frame.
    void CompleteSuccessfulCollect();
    bool TryCollectDailyPuzzleGem(const std::u16string& word, const std::vector<WordLetter*>& selectedLetters);
    bool DoesSelectionIncludeGemCell(const std::vector<WordLetter*>& selectedLetters) const;
    bool CanShowExpression() const;
    bool CanShowCombo() const;
    void TryShowComboOrStreak(bool shouldShowCombo);
    void OnTargetWordCollectComplete(const std::u16string& word, bool isWinningWord,
                                     const ExpressionViewOpenData& expressionResult);

    // Each collected word flying to the board holds one count of the interface lock, so the
    // interface unlocks only when the last of overlapping flights has landed.
    void LockGameplayUIInputForCollect();
    void UnlockGameplayUIInputForCollect();
    int HeldCollectLockCount() const { return _heldCollectLocks; }
    bool IsEndingGame() const { return _isEndingGame; }

private:
    struct PendingCollect;
    void CollectTargetWord(const std::u16string& word, const std::vector<WordLetter*>& selectedLetters, bool& earnedGem);
    void StartLetterFlights(const std::shared_ptr<PendingCollect>& move);
    void Relink(const std::vector<WordLetter*>& selectedLetters);
    void EndGame();
    bool IsTutorialActive() const;
    bool IsDailySessionActive() const;
    engine::Routine SaveOnNextFrame();
    engine::Routine ResetLettersAfterDelay(std::vector<WordLetter*> letters, float delay, bool refreshTutorialHighlight);

    ObjectiveService* _objectiveService = nullptr;                // injected
    GridManager* _gridManager = nullptr;                          // injected
    WordPathService* _wordPathService = nullptr;                  // injected
    GameManager* _gameManager = nullptr;                          // injected
    ExpressionManager* _expressionManager = nullptr;              // injected
    ComboManager* _comboManager = nullptr;                        // injected
    VisualFXManager* _visualFXManager = nullptr;                  // injected
    PlayerStatisticsService* _playerStatisticsService = nullptr;  // injected
    TutorialManager* _tutorialManager = nullptr;                  // injected
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;            // injected
    SagaJourneyManager* _sagaJourneyManager = nullptr;            // injected
    RewardedHintService* _rewardedHintService = nullptr;          // injected
    std::unordered_set<WordLetter*> _pendingResetLetters;
    std::u16string _stringBuilder;
    bool _isEndingGame = false;
    int _heldCollectLocks = 0;
    bool _holdsBoardLock = false;
    // Optional collaborators, injected when the scope has them (null otherwise).
    SoundManager* _soundManager = nullptr;
};
