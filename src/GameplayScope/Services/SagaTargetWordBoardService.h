#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "engine/core/LifetimeToken.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"

class CameraManager;
class GridManager;
class ObjectPoolManager;
class ObjectiveService;
class RandomService;
class SagaHintView;
class TargetWordSaga;
class TargetWordSagaBackground;
class VisualFXManager;
namespace engine {
class GameObject;
}

// The objective area of saga levels: one goal group per word length, each counting how many
// words of that length are still to find. A found word is counted into its group once, however
// it arrives (swipe, booster, restore). The saga hint works on whole words: one uncollected
// word at a time shows its letters one by one. No coins, no letter hints. Main thread only.
class SagaTargetWordBoardService final : public VorelService, public ITargetWordService {
public:
    static constexpr const char* TARGET_WORDS_CONTEXT_NAME = "SagaTargetWordsContext";
    static constexpr float GROUP_HORIZONTAL_GAP = 0.1f;
    static constexpr float GROUP_ROW_SPACING_RATIO = 1.1f;
    static constexpr float ROW_HORIZONTAL_SCREEN_PADDING = 0.15f;
    static constexpr float GOALS_LEVEL_WIN_FADE_DURATION = 0.3f;
    static constexpr engine::Ease GOALS_LEVEL_WIN_FADE_EASE = engine::Ease::InSine;
    static constexpr float GOALS_LEVEL_START_FADE_DURATION = 0.3f;
    static constexpr engine::Ease GOALS_LEVEL_START_FADE_EASE = engine::Ease::OutSine;
    static constexpr float HINT_VIEW_GRID_Y_OFFSET = 0.4f;
    static constexpr int INITIAL_GROUP_POOL_SIZE = 10;
    static constexpr int INITIAL_BACKGROUND_POOL_SIZE = 10;
    static constexpr int INITIAL_HINT_VIEW_POOL_SIZE = 1;
    static constexpr const char* LOG_TAG = "SagaTargetWordBoardService";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    // Fills the pools of the goal views once per process.
    void Initialize() override;
    void Reset() override;
    void PrepareForLevel() override {}
    void CreateTargetWords(const LevelData& levelData, float areaHeight) override;
    void RecreatePreservingState(const LevelData& levelData, float areaHeight) override;
    void ReturnTargetWordObjects() override;

    engine::Event<>& OnTargetWordsCreated() override { return _onTargetWordsCreated; }
    engine::Transform* TargetWordsContext() const override;
    const std::vector<TargetWord*>& TargetWordsInHintOrder() const override { return _noTargetWords; }
    engine::Transform* HintViewTransform() const override;

    // ---- goal groups ----
    int GetRemainingWordCount(int length) const;
    int GetTotalWordCount(int length) const;
    const std::vector<int>& GetGroupLengthsInDisplayOrder() const { return _groupLengthsInDisplayOrder; }
    // Distance between the centres of two rows of groups.
    float GetRowSpacing() const;
    bool IsWordCounted(const std::u16string& word) const { return _countedWords.count(word) != 0; }
    // The group of the word showing its already-found feedback; 0 when none.
    int AlreadyFoundGroupLength() const;
    // The view of a length's group; null without one (or before the goals are built).
    TargetWordSaga* GetGroupView(int length) const;
    const std::vector<TargetWordSaga*>& GetGroupViewsInDisplayOrder() const { return _orderedGroupViewsBuffer; }
    // The rows of the last row packing, top row first.
    const std::vector<std::vector<TargetWordSaga*>>& GetGroupRows() const { return _groupRowsBuffer; }
    TargetWordSagaBackground* GetBackgroundView() const { return _backgroundView; }
    SagaHintView* GetHintView() const { return _hintView; }

    // ---- collecting ----
    void RevealTargetWord(const std::u16string& word, bool isInstant) override;
    void PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                            std::function<void()> onComplete) override;
    void PlayTargetWordFoundFeedback(const std::u16string& word, float shakeStartDelay) override;
    void StopTargetWordFoundFeedback() override;
    void PlayTargetWordCollectColorizeEffects(const std::u16string& word) override { RevealTargetWord(word, false); }
    void PlayLettersFadeAnimation(bool isFadeOut) override;
    void PlayTargetWordsFallAnimation(std::function<void()> onComplete) override;
    float GetLevelWinFadeDelay() const override;

    // ---- coins: the saga board has none ----
    void PlayCoinCurrencyRevealAnimations() override {}
    void GrantCoinCurrencyForWord(const std::u16string&) override {}
    void ReserveCollectiblesForWord(const std::u16string&) override {}
    void DisableCoinCurrency() override {}
    int GetRemainingCoinCount() const override { return 0; }
    bool HasCoinCurrencyWord(const std::u16string&) const override { return false; }

    // ---- hints and boosters ----
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) override;
    bool TryRevealNextHintLetter(std::function<void(const std::u16string&)> onWordCompleted) override;
    bool TryGetFullyRevealedHintWord(std::u16string& word) const override;
    bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const override;
    bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) override;
    void RevealTargetWordLetter(TargetWordLetter*) override {}
    bool RevealTargetWordLetterOnly(TargetWordLetter*, bool) override { return false; }
    const std::u16string& HintWord() const { return _hintWord; }
    int HintRevealedLetterCount() const { return _hintRevealedLetterCount; }

    // ---- queries ----
    bool TryGetTargetWord(const std::u16string&, TargetWord*& targetWord) const override;
    bool TryGetTargetWordForLetter(const TargetWordLetter*, TargetWord*& targetWord) const override;
    bool TryGetCollectedTargetWordAt(engine::Vector3, TargetWord*& targetWord) const override;
    bool ContainsTargetWordGroup(engine::Vector3 worldPoint) const override;
    std::vector<std::u16string> GetTargetWordsInDisplayOrder() const override { return _wordsInDisplayOrder; }
    bool IsTargetWordCollected(const std::u16string& word) const override;
    engine::Vector3 GetFirstTargetWordWorldPosition() const override;
    void SetTargetWordsSortingLayer(const std::string& layer) override;
    void SetTargetWordSortingLayer(const std::u16string&, const std::string&) override {}

    // ---- saves ----
    std::vector<HintTargetWordProgress> CaptureHintTargetWordProgress(
        const std::vector<std::u16string>& collectedTargetWords) const override;
    void ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& hintProgress,
                                     const std::vector<std::u16string>& collectedTargetWords) override;

private:
    // False for an empty word, one already counted, or one without a group; otherwise the
    // group's remaining count after this word.
    bool TryConsumeWord(const std::u16string& word, int& length, int& remaining);
    bool TryStartHintWord();
    void ShowHintWord(const std::u16string& word);
    // The hint word was found (swipe, flight or booster): the hint ends and its view leaves.
    void OnHintWordFound();
    void ClearHintState();
    void ReturnHintViews();
    void ClearGroupState();
    void ReturnGroupViews();
    void RestoreGoalsFadeColors();
    void BuildGroupViews();
    void OnFlightHit(const std::u16string& word, const std::function<void(int)>& onLetterHit);
    bool IsCollected(const std::u16string& word) const;
    ObjectPoolManager* Pools() const;
    VisualFXManager* VisualFX() const;

    ObjectiveService* _objectiveService = nullptr;  // injected
    GridManager* _gridManager = nullptr;            // injected
    CameraManager* _cameraManager = nullptr;        // injected
    RandomService* _randomService = nullptr;        // injected
    // Visual effects are looked up when used, so a bare board scope still plays (instantly).

    engine::Event<> _onTargetWordsCreated;
    std::vector<int> _groupLengthsInDisplayOrder;
    std::map<int, int> _totalWordCountByLength;
    std::map<int, int> _remainingWordCountByLength;
    std::vector<std::u16string> _wordsInDisplayOrder;
    std::unordered_set<std::u16string> _countedWords;
    std::map<int, TargetWordSaga*> _groupViewsByLength;  // pooled, under the context
    std::vector<TargetWordSaga*> _orderedGroupViewsBuffer;
    std::vector<std::vector<TargetWordSaga*>> _groupRowsBuffer;
    std::vector<std::u16string> _hintCandidatesBuffer;
    std::vector<TargetWord*> _noTargetWords;
    engine::WeakRef<engine::GameObject> _targetWordsContext;
    TargetWordSagaBackground* _backgroundView = nullptr;  // pooled, under the context
    SagaHintView* _hintView = nullptr;                    // pooled, under the board context
    SagaHintView* _closingHintView = nullptr;             // playing its found animation
    TargetWordSaga* _alreadyFoundGroupView = nullptr;
    std::u16string _hintWord;  // empty: no hint word
    int _hintRevealedLetterCount = 0;
    double _completedTickEndTime = 0.0;
    // Flights outlive a scene; their callbacks check this before touching the board.
    engine::LifetimeToken _lifetime;
    // Optional collaborators, injected when the scope has them (null otherwise).
    ObjectPoolManager* _pools = nullptr;
    VisualFXManager* _visualFXManager = nullptr;
};
