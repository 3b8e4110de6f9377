#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "GameplayScope/Board/Booster/Booster.h"
#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "engine/audio/Haptics.h"

class DailyPuzzleBoardService;
class DailyPuzzleManager;
class DataScope;
class FireworkBooster;
class HintBooster;
class ObjectiveService;
class RewardedHintService;
class WordPathService;

// The gameplay side of the hint and firework boosters: activates them, pays one from the
// inventory and reports it, collects a word once boosters revealed all of it, and locks input
// as soon as the letters promised to boosters will win the level. Main thread only.
class InGameBoosterManager final : public VorelManager, public Booster::Manager {
public:
    static constexpr const char* BOOSTER_USED_EVENT_NAME = "booster_used";
    static constexpr const char* BOOSTER_TYPE_PARAMETER_NAME = "booster_type";
    static constexpr const char* HINT_BOOSTER_TYPE_NAME = "hint";
    static constexpr const char* SAGA_HINT_BOOSTER_TYPE_NAME = "saga_hint";
    static constexpr const char* FIREWORK_BOOSTER_TYPE_NAME = "firework";
    static constexpr const char* INVENTORY_SOURCE = "InGamePanel";
    static constexpr const char* INPUT_LOCK_KEY = "InGameBoosterManager";
    static constexpr const char* LOG_TAG = "InGameBoosterManager";

    // What the manager asks of the grid manager beyond what the boosters ask.
    class Board : public Booster::Grid {
    public:
        // False when the board has no such word.
        virtual bool IsTargetWordFullyRevealed(const std::u16string& word) = 0;
        // Every letter of the board word is revealed or reserved for a booster; false when the
        // board has no such word or it has no letters.
        virtual bool AreTargetWordLettersPromised(const std::u16string& word) = 0;
        virtual bool TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)> onWordCompleted) = 0;
        virtual bool TryGetFullyRevealedSagaHintWord(std::u16string& word) = 0;
        virtual void GrantCoinCurrencyForWord(const std::u16string& word) = 0;
        virtual void PlayTargetWordLetterCollectEffects(const std::u16string& word) = 0;
        virtual void PlayTargetWordCollectColorizeEffects(const std::u16string& word) = 0;
        virtual void UpdateUsageCounts(const std::vector<Vorel2Int>& indices) = 0;
    };

    // What the manager asks of the game manager.
    class Game {
    public:
        virtual ~Game() = default;
        virtual bool IsLevelWon() const = 0;
        virtual void CheckLevelWin() = 0;
        virtual void SaveProgress() = 0;
        virtual void PlayDailyPuzzleGemCollectAnimation() = 0;
        virtual void RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) = 0;
    };

    // The daily puzzle's gem (daily-puzzle manager and board service).
    class DailyGem {
    public:
        virtual ~DailyGem() = default;
        virtual bool HasGemCell() const = 0;
        virtual Vorel2Int GemCell() const = 0;
        // True when the word's gem was judged; gemEarned tells whether it was won.
        virtual bool TryCollectTargetWordGem(const std::u16string& word, bool pathIncludesGemCell, bool& gemEarned) = 0;
        virtual void RefreshCurrency() = 0;
    };

    // The daily gem of the scope's daily-puzzle manager and board service.
    class ScopeDailyGem;

    struct Collaborators {
        Board* board = nullptr;
        ObjectiveService* objectiveService = nullptr;
        WordPathService* wordPathService = nullptr;
        Game* game = nullptr;
        Booster::VisualFX* visualFX = nullptr;
        Booster::Camera* camera = nullptr;
        // May be none: Initialize then takes the scope's daily-puzzle manager and board service.
        DailyGem* dailyGem = nullptr;
        RewardedHintService* rewardedHintService = nullptr;  // may be none
        DataScope* dataScope = nullptr;
        std::function<void(engine::HapticPattern)> playHaptic;  // may be none
    };
    using EventSink = std::function<void(std::string_view eventName, AnalyticsParameters parameters)>;

    InGameBoosterManager();
    ~InGameBoosterManager() override;

    // ---- lifecycle ----
    void CreateMembers(BaseScope& scope) override;  // the two booster components
    void DeclareMembers(InjectionMembers& members) override;
    // Adds the booster components when CreateMembers did not run (tests, tools).
    void CreateBoosters();
    void Bind(const Collaborators& collaborators);
    void Initialize() override;  // hands the boosters their collaborators
    void Reset() override;
    void SetupForLevel(GameMode mode) { _mode = mode; }
    // Analytics go to TavrixAnalytics unless a sink is set.
    void SetEventSink(EventSink sink) { _eventSink = std::move(sink); }

    // ---- activation ----
    bool CanActivateBooster() override;
    bool IsFireworkBoosterAvailable() const { return _mode != GameMode::SagaJourney; }
    // True when a booster was used (and paid).
    bool ActivateHintBooster(engine::Transform* hintButtonTransform);
    bool ActivateSagaHintBooster(engine::Transform* hintButtonTransform);
    bool ActivateFireworkBooster(engine::Transform* fireworkButtonTransform);
    void ConsumeHintBooster(std::string_view boosterTypeName);

    // ---- the win lock ----
    void LockInputIfPromisedLettersWillWinLevel() override;
    bool AreAllPendingTargetLettersPromised() const;
    bool IsBoosterWinInputLocked() const { return _boosterWinInputLocked; }

    // ---- words completed by boosters ----
    void OnHintTargetWordLetterRevealed(const std::u16string& word, TargetWordLetter* letter) override;
    bool TryCollectCompletedTargetWord(const std::u16string& word);
    bool CollectTargetWord(const std::u16string& word, bool playFlightEffects);
    void CompleteSagaHintTargetWord(const std::u16string& word);
    void TryCollectCompletedSagaHint();
    // After a restore: words whose letters a booster had all shown when the game stopped (killed
    // while the last ones flew) are collected as the landing would have. The saga's hint word too.
    void TryCollectCompletedTargetWords();
    // A free reveal without the projectile (the rewarded hint).
    void RevealHintTargetWordLetter(TargetWordLetter* targetLetter, TargetWord* targetWord);

    GameMode Mode() const { return _mode; }
    HintBooster* GetHintBooster() const { return _hintBooster; }
    FireworkBooster* GetFireworkBooster() const { return _fireworkBooster; }

private:
    bool HasStock(int item) const;
    void Spend(int item, std::string_view boosterTypeName);
    void AfterBoosterReveal(bool collected);

    Collaborators _c;
    std::unique_ptr<ScopeDailyGem> _scopeDailyGem;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;            // injected when the scope has daily puzzles
    DailyPuzzleBoardService* _dailyPuzzleBoardService = nullptr;  // injected when the scope has daily puzzles
    EventSink _eventSink;
    HintBooster* _hintBooster = nullptr;
    FireworkBooster* _fireworkBooster = nullptr;
    bool _boosterWinInputLocked = false;
    GameMode _mode = GameMode::Campaign;
};
