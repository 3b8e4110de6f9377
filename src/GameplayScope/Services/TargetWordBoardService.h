#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutResult.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "engine/scene/WeakRef.h"

class BonusLevelService;
class CameraManager;
class DailyPuzzleManager;
class GridManager;
class UIManager;
class VisualFXManager;
class WeekendEventBoardService;
class ObjectiveService;
class ObjectPoolManager;
class RandomService;
class SafeAreaService;
class WordPathService;
namespace engine {
class GameObject;
}

// The classic objective area of campaign and daily-puzzle levels: every target word is a row of
// empty slots, shortest words first, in one column (two past nine words). A collected word's
// letters fly in from the word preview and fill its slots. Views come from the pools and go
// back to them, also when the area is rebuilt. Main thread only.
class TargetWordBoardService final : public VorelService, public ITargetWordService {
public:
    static constexpr float TARGET_WORD_MAX_TILE_SIZE = 0.6555f;
    static constexpr float TARGET_WORD_BANNER_MAX_TILE_SCALE = 0.9f;
    static constexpr float TARGET_WORD_LETTER_SPACING = 0.016f;
    static constexpr float TARGET_WORD_ROW_GAP = 0.1f;
    static constexpr float TARGET_WORD_COLUMN_GAP = 0.25f;
    static constexpr float TARGET_WORD_AREA_PADDING_RATIO = 0.02857143f;
    static constexpr float TARGET_WORD_AREA_HORIZONTAL_SCREEN_PADDING = 0.05f;
    static constexpr float LEVEL_END_WORD_STAGGER_DELAY = 0.05f;
    static constexpr float LEVEL_END_LETTER_STAGGER_DELAY = 0.02f;
    static constexpr float LEVEL_END_FALL_DURATION = 0.6f;
    static constexpr int COIN_CURRENCY_COLLECT_COIN_COUNT = 1;
    static constexpr const char* HARD_WORD_CURRENCY_COLLECT_SOURCE = "hard_word_currency";
    static constexpr const char* BONUS_LEVEL_CURRENCY_COLLECT_SOURCE = "bonus_level";
    static constexpr const char* TARGET_WORDS_CONTEXT_NAME = "TargetWordsContext";
    static constexpr const char* LOG_CATEGORY = "TargetWordBoardService";
    // Area width used when the scene has no camera (a 9:19.5 view of orthographic size 5).
    static constexpr float NO_CAMERA_AREA_WIDTH = 4.5f;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override { VorelService::Initialize(); }
    void Reset() override;
    void PrepareForLevel() override;
    void CreateTargetWords(const LevelData& levelData, float areaHeight) override;
    void RecreatePreservingState(const LevelData& levelData, float areaHeight) override;
    void ReturnTargetWordObjects() override;

    engine::Event<>& OnTargetWordsCreated() override { return _onTargetWordsCreated; }
    engine::Transform* TargetWordsContext() const override;
    const std::vector<TargetWord*>& TargetWordsInHintOrder() const override { return _targetWordsInHintOrder; }
    engine::Transform* HintViewTransform() const override { return nullptr; }
    bool IsWordCurrencyActive() const;

    // ---- collecting ----
    void RevealTargetWord(const std::u16string& word, bool isInstant) override;
    void PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                            std::function<void()> onComplete) override;
    void PlayTargetWordFoundFeedback(const std::u16string& word, float shakeStartDelay) override;
    void StopTargetWordFoundFeedback() override {}
    void PlayTargetWordCollectColorizeEffects(const std::u16string& word) override;
    void PlayLettersFadeAnimation(bool isFadeOut) override;
    void PlayTargetWordsFallAnimation(std::function<void()> onComplete) override;
    float GetLevelWinFadeDelay() const override { return 0.0f; }
    void RevealTargetWordLetter(TargetWordLetter* letter, bool isInstant);

    // ---- coins ----
    void PlayCoinCurrencyRevealAnimations() override;
    void GrantCoinCurrencyForWord(const std::u16string& word) override;
    void ReserveCollectiblesForWord(const std::u16string& word) override;
    void DisableCoinCurrency() override;
    int GetRemainingCoinCount() const override { return _remainingCoinCount; }
    bool HasCoinCurrencyWord(const std::u16string& word) const override { return _coinCurrencyWords.count(word) != 0; }

    // ---- hints and boosters ----
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) override;
    bool TryRevealNextHintLetter(std::function<void(const std::u16string&)> onWordCompleted) override;
    bool TryGetFullyRevealedHintWord(std::u16string& word) const override;
    bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const override;
    bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) override;
    void RevealTargetWordLetter(TargetWordLetter* letter) override { RevealTargetWordLetter(letter, false); }
    bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) override;

    // ---- queries ----
    bool TryGetTargetWord(const std::u16string& word, TargetWord*& targetWord) const override;
    bool TryGetTargetWordForLetter(const TargetWordLetter* letter, TargetWord*& targetWord) const override;
    bool TryGetCollectedTargetWordAt(engine::Vector3 worldPoint, TargetWord*& targetWord) const override;
    bool ContainsTargetWordGroup(engine::Vector3 worldPoint) const override {
        (void)worldPoint;
        return false;
    }
    std::vector<std::u16string> GetTargetWordsInDisplayOrder() const override;
    bool IsTargetWordCollected(const std::u16string& word) const override;
    engine::Vector3 GetFirstTargetWordWorldPosition() const override;
    void SetTargetWordsSortingLayer(const std::string& layer) override;
    void SetTargetWordSortingLayer(const std::u16string& word, const std::string& layer) override;

    // ---- saves ----
    std::vector<HintTargetWordProgress> CaptureHintTargetWordProgress(
        const std::vector<std::u16string>& collectedTargetWords) const override;
    void ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& hintProgress,
                                     const std::vector<std::u16string>& collectedTargetWords) override;

    // The exchange sort of the display order: equal lengths do not keep their order.
    static void SortByLength(std::vector<std::u16string>& words);

private:
    static std::vector<int> RecordedLetterIndices(const TargetWord& view);  // revealed, and in a booster's flight
    void ChooseCoinWords(const LevelData& levelData);
    static std::vector<std::u16string> SortedWords(const LevelData& levelData);
    // None when the words do not fit (no result or no tile size).
    std::optional<TargetWordTileLayoutResult> SolveLayout(const std::vector<std::u16string>& words, float areaHeight) const;
    static void ForEachWordPlace(const TargetWordTileLayoutResult& layout,
                                 const std::function<void(const std::u16string& word, engine::Vector3 localPosition)>& place);
    bool TryRelayoutInPlace(const LevelData& levelData, float areaHeight);
    std::vector<TargetWordLetter*> CreateLetters(TargetWord& view, const std::u16string& word, float tileSize, float letterStep);
    // Takes the tile's coin off and flies it to the coin holder; adds the coin only withPayment
    // (a swiped word was paid in full by GrantCoinCurrencyForWord).
    bool PayCoin(TargetWordLetter& letter, const std::u16string& word, bool withPayment, bool isSoundEnabled);
    bool IsCoinPayable(const TargetWordLetter& letter, const std::u16string& word) const;
    // A tile a word or a booster is about to reveal: its item or its payable coin is promised.
    void ReserveCollectible(TargetWordLetter& letter, const std::u16string& word);
    // A tile a booster flies to: reserved, its collectible promised and its coin paid.
    void PromiseToBooster(TargetWordLetter& letter, const std::u16string& word);
    void OnLetterArrived(const std::u16string& word, int index, const std::shared_ptr<struct LetterFlightState>& state);
    bool TryGetDailyPuzzleGemLetter(TargetWordLetter*& letter, TargetWord*& targetWord);
    std::string CoinSource() const;
    ObjectPoolManager* Pools() const;
    VisualFXManager* VisualFX() const;
    UIManager* UI() const;
    DailyPuzzleManager* DailyPuzzle() const;
    WeekendEventBoardService* WeekendEventBoard() const;

    WordPathService* _wordPathService = nullptr;      // injected
    CameraManager* _cameraManager = nullptr;          // injected
    SafeAreaService* _safeAreaService = nullptr;      // injected
    RandomService* _randomService = nullptr;          // injected
    ObjectiveService* _objectiveService = nullptr;    // injected
    GridManager* _gridManager = nullptr;              // injected
    BonusLevelService* _bonusLevelService = nullptr;  // injected
    // Visual effects, the interface, the daily puzzle and the event items are looked up in the
    // scope when used, so a bare board scope still plays.

    engine::Event<> _onTargetWordsCreated;
    std::unordered_map<std::u16string, TargetWord*> _targetWords;
    std::vector<TargetWord*> _targetWordsInHintOrder;
    std::unordered_set<std::u16string> _coinCurrencyWords;
    std::vector<std::u16string> _pendingGemWordsBuffer;
    std::vector<engine::Vector3> _letterCollectSpawnPositionsBuffer;  // grows to the longest word
    engine::WeakRef<engine::GameObject> _targetWordsContext;
    bool _isHardWordCurrencyEventActive = false;
    int _remainingCoinCount = 0;
    // Optional collaborators, injected when the scope has them (null otherwise).
    ObjectPoolManager* _pools = nullptr;
    VisualFXManager* _visualFXManager = nullptr;
    UIManager* _uiManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    WeekendEventBoardService* _weekendEventBoardService = nullptr;
};
