#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Data/DailyPuzzleResultSaveData.h"
#include "ApplicationScope/Data/IAPProductDataJsonObject.h"
#include "ApplicationScope/Data/IAPReceipt.h"
#include "ApplicationScope/Data/InProgressDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "ApplicationScope/Data/PendingDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/SagaJourneyLevelProgressSaveData.h"
#include "Core/IAPSystem/IAPGroupType.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "DataScope/Data/DailyPuzzleProgressFillStep.h"
#include "DataScope/Data/DailyPuzzleStatistics.h"
#include "DataScope/Data/DailyStatistics.h"
#include "DataScope/Data/InventoryJournalRecord.h"
#include "DataScope/Data/LastLevelStatistics.h"

class PlayerPrefsManager;

// The persistence scope: the one gateway from player state to the preference store. It names
// every stored key, applies first-run defaults, keeps the current campaign level in memory,
// stores the JSON progress records and holds the product catalogue. Only the current level and
// the catalogue live in memory; every getter reads the store. Main thread only.
//
// Writes stay in the store's memory until the next save; operations documented as saving end
// with one, unless a Booking is open (below).
class DataScope : public BaseScope {
public:
    // ---- bookings ----
    // An operation that pays, spends or claims is one commit of the store: the reward and the
    // state that records it (claimed or pending flags, counters, the level reached, the day
    // booked) reach the disk together, so a kill leaves either all of it or none of it. Hold a
    // Booking over the whole operation:
    //
    //     DataScope::Booking booking(dataScope);  // a null scope books nothing
    //     dataScope->UpdateInventoryItemAmount(coins, reward, source);
    //     dataScope->UpdatePlayerConfig(claimedKey, 1);
    //     // the end of the block commits both, in one transaction
    //
    // While one is open every save waits for its end, the saving operations below included;
    // bookings nest and only the outermost end commits, so a helper that books its own work can
    // be called inside a larger operation. Writes are visible to the getters at once. End it
    // before the operation waits (co_await, a tween, a callback in a later frame): nothing it
    // holds is on disk until it ends. Every paying path holds one: the reward popups, the level
    // win, the daily gems, ad rewards, the leaderboard reward, the saga step, the fortune wheel
    // and the shop (a purchase and the items it grants).
    class Booking {
    public:
        explicit Booking(DataScope* scope);
        explicit Booking(DataScope& scope) : Booking(&scope) {}
        ~Booking();
        Booking(const Booking&) = delete;
        Booking& operator=(const Booking&) = delete;

    private:
        PlayerPrefsManager* _prefs = nullptr;
    };

    static constexpr const char* INVENTORY_PREFS_KEY = "i_";
    static constexpr const char* CONFIG_PREFS_KEY = "c_";
    static constexpr const char* UNLIMITED_PREFS_KEY = "u_";
    static constexpr const char* RECEIPT_PREFS_KEY = "c_receipt_";
    static constexpr int DEFAULT_CURRENT_LEVEL = 1;
    static constexpr const char* IAP_PRODUCT_DATA_FILE_NAME = "iap_product_data.json";

    static constexpr const char* LEVEL_INDEX_KEY = "LevelIndexKey";
    static constexpr const char* LEVEL_SAVE_KEY = "LevelSaveKey";
    static constexpr const char* LEVEL_PROGRESS_LANGUAGE_KEY = "LevelProgressLanguageKey";
    static constexpr const char* DAILY_LEVEL_SAVE_KEY = "DailyLevelSaveKey";
    static constexpr const char* DAILY_LEVEL_PROGRESS_LANGUAGE_KEY = "DailyLevelProgressLanguageKey";
    static constexpr const char* SAGA_JOURNEY_LEVEL_SAVE_KEY = "SagaJourneyLevelSaveKey";
    static constexpr const char* SAGA_JOURNEY_LEVEL_PROGRESS_LANGUAGE_KEY = "SagaJourneyLevelProgressLanguageKey";
    static constexpr const char* DAILY_PUZZLE_RESULT_SAVE_KEY = "DailyPuzzleResultSaveKey";
    static constexpr const char* BONUS_LEVEL_TIMER_LEVEL_INDEX_KEY = "BonusLevelTimerLevelIndexKey";
    static constexpr const char* BONUS_LEVEL_TIMER_REMAINING_KEY = "BonusLevelTimerRemainingKey";
    static constexpr const char* BONUS_LEVEL_INTRO_PLAYED_LEVEL_INDEX_KEY = "BonusLevelIntroPlayedLevelIndexKey";
    static constexpr const char* BONUS_LEVEL_LANGUAGE_KEY = "BonusLevelLanguageKey";
    static constexpr const char* LEVEL_STARTED_ID_KEY = "LevelStartedIdKey";
    static constexpr const char* LEVEL_STARTED_LANGUAGE_KEY = "LevelStartedLanguageKey";
    static constexpr const char* PLAYER_ID_KEY = "PlayerIdKey";
    static constexpr const char* SELECTED_LANGUAGE_PREFS_KEY = "localization_selected_language";  // localisation's

    // Hooks the application scope wires to the systems that own the answers. Without a language
    // provider the stored language choice is read directly ("english" when none).
    using LanguageProvider = std::function<std::string()>;  // lower-case English name ("english")
    using LevelIdProvider = std::function<int(int levelIndex)>;
    using QuitHandler = std::function<void()>;

    explicit DataScope(BaseScope* parentScope);
    ~DataScope() override;

    // ---- lifecycle ----
    // Loads the current level, applies the first-run inventory, reads the catalogue and installs
    // the analytics hooks; every step ends before the routine's first suspension.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;
    engine::Routine Reset() override;                    // re-reads the current level
    void OnApplicationPause(bool pauseStatus) override;  // a pause commits what is pending

    // The steps of Initialize, callable on their own.
    void InitializeManagers();
    engine::Routine ReadIAPProductData();
    void OnIAPProductDataLoaded(const std::optional<std::string>& text);
    void InitializeDefaultInventory();

    void SetSelectedLanguageProvider(LanguageProvider provider) { _languageProvider = std::move(provider); }
    void SetLevelIdProvider(LevelIdProvider provider) { _levelIdProvider = std::move(provider); }
    void SetQuitHandler(QuitHandler handler) { _quitHandler = std::move(handler); }

    PlayerPrefsManager& GetPlayerPrefsManager() const { return *_prefsManager; }

    // ---- current level and generic settings ----
    int GetCurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);  // saves; no analytics event
    int GetPlayerConfig(int key) const;
    void UpdatePlayerConfig(int key, int value);  // then SendPlayerConfigEvent
    std::string GetPlayerConfigString(int key) const;
    void UpdatePlayerConfig(int key, std::string_view value);  // no event
    void UpdatePlayerConfig(int key, const char* value) { UpdatePlayerConfig(key, std::string_view(value)); }
    // Seconds since 1970 and other values past 32 bits. Stored as decimal text; a key that still
    // holds an integer reads as that integer.
    int64_t GetPlayerConfigInt64(int key) const;
    void UpdatePlayerConfigInt64(int key, int64_t value);
    double GetConfigDoubleInvariant(int key) const;  // 0 when absent or not a number
    void SendPlayerConfigEvent(int key, int value);
    // A counter that goes with the level's move in play (the extra-word meter, an event item on
    // the board): no save; the level's next progress save commits it with the move.
    void UpdatePlayerConfigWithLevelProgress(int key, int value);
    // For a plain setting a kill must not take back (a screen seen, a tutorial step, a choice
    // made): commits now, unless a level's move waits for its progress save. That save then
    // takes the setting along; committing before it would put the move on disk without the
    // record of the move, and a restart would pay or count it again.
    void SaveUnlessLevelMoveWaits();

    // ---- inventory ----
    int GetInventoryItemAmount(int item) const;
    // Adds a signed delta and sends "currency_change". A spend larger than the stock is refused
    // (logged, nothing stored, no event) so an amount never goes below 0. True when applied.
    // Saves (at the end of an open booking).
    bool UpdateInventoryItemAmount(int item, int delta, std::string_view source);
    // What a level pays or spends on the board (coin letters, a booster used): written now and
    // committed by the level's next progress save (or its win), which records the move it goes
    // with, so a kill in between neither pays a word twice nor spends a booster for nothing.
    bool UpdateInventoryItemAmountWithLevelProgress(int item, int delta, std::string_view source);
    bool BuyInventoryItem(int item, int price, std::string_view source);  // price and item: one commit
    int64_t GetInventoryItemUnlimitedAmount(int item) const;              // end time, seconds
    void UpdateInventoryItemUnlimitedAmount(int item, int64_t currentTime, int64_t duration, std::string_view source,
                                            bool useCache = false);
    static bool IsInventoryKeyDefined(int item);

    // ---- inventory journal ----
    // Every inventory change, the first-run inventory included, is also kept as a record in the
    // store, written beside the amount it changes: whatever commit carries the one carries the
    // other, so what a kill leaves of the records always agrees with the balances. The last
    // INVENTORY_JOURNAL_CAPACITY records are kept, under INVENTORY_JOURNAL_KEY + (seq % capacity);
    // INVENTORY_JOURNAL_NEXT_KEY holds the number the next change gets.
    static constexpr const char* INVENTORY_JOURNAL_KEY = "InventoryJournalKey_";
    static constexpr const char* INVENTORY_JOURNAL_NEXT_KEY = "InventoryJournalNextKey";
    static constexpr int INVENTORY_JOURNAL_CAPACITY = 1024;
    static constexpr const char* INITIAL_INVENTORY_SOURCE = "initial_inventory";  // record only, no event
    static std::string InventoryJournalKey(int64_t seq);
    int64_t GetInventoryJournalNext() const;
    // The kept records numbered fromSeq or later, oldest first; an unreadable one is skipped.
    std::vector<InventoryJournalRecord> GetInventoryJournal(int64_t fromSeq = 0) const;

    // ---- level-end reward bar ----
    int GetLevelEndProgress() const;
    int GetLevelEndProgressTotal() const;
    // The target of a reward bar with these objectives after `collectedCount` collections.
    static int ProgressTotalFor(const std::vector<int>& objectives, int collectedCount);
    int GetLevelEndProgressReward() const;
    void IncrementLevelEndProgress();  // saves
    bool CanCollectLevelEndProgressReward() const;
    bool TryCollectLevelEndProgressReward();   // coins and the emptied bar: one commit
    void SetPendingNextChapter(bool pending);  // saves
    bool IsPendingNextChapter() const;
    bool ShouldShowNextChapter() const;

    // ---- daily-puzzle gem bar ----
    int GetDailyPuzzleProgress() const;
    int GetDailyPuzzleProgressTotal() const;
    int GetDailyPuzzleProgressReward() const;
    bool CanCollectDailyPuzzleProgressReward() const;
    bool TryCollectDailyPuzzleProgressReward();                                         // coins and the emptied bar: one commit
    std::vector<DailyPuzzleProgressFillStep> AddDailyPuzzleProgressGems(int gemCount);  // one commit

    // ---- statistics stores (none saves) ----
    LastLevelStatistics GetLastLevelStatistics() const;
    void SaveLastLevelStatistics(const LastLevelStatistics& statistics);
    DailyStatistics GetDailyStatistics() const;
    int GetDailyStatisticsDateKey() const;
    void SetDailyStatisticsDateKey(int dateKey);
    void SetDailyTargetWordsCollected(int count);
    void SetDailyLevelsPlayed(int count);
    int GetRewardedBoxDailyWatchCount() const;
    void SetRewardedBoxDailyWatchCount(int count);
    int GetRewardedBoxWatchCountAfterPurchase() const;
    void SetRewardedBoxWatchCountAfterPurchase(int count);
    DailyPuzzleStatistics GetDailyPuzzleStatistics() const;
    void SaveDailyPuzzleStatistics(const DailyPuzzleStatistics& statistics);

    // ---- fortune wheel ----
    int GetFortuneWheelDateKey() const;
    std::string GetFortuneWheelSlices() const;
    void SaveFortuneWheelState(int dateKey, std::string_view slices);  // saves
    int GetFortuneWheelForceDeferredLevel() const;
    void SaveFortuneWheelForceDeferredLevel(int level);

    // ---- dictionary word feedback ----
    void SavePendingDictionaryWordFeedback(const PendingDictionaryWordFeedbackSaveData& record);
    void SaveInProgressDictionaryWordFeedback(const InProgressDictionaryWordFeedbackSaveData& record);
    // None for an empty or unreadable text; the stored text is kept either way.
    std::optional<PendingDictionaryWordFeedbackSaveData> LoadPendingDictionaryWordFeedback() const;
    std::optional<InProgressDictionaryWordFeedbackSaveData> LoadInProgressDictionaryWordFeedback() const;
    void ClearPendingDictionaryWordFeedback();
    void ClearInProgressDictionaryWordFeedback();
    bool IsDictionaryAvailable() const;

    // ---- progress records ----
    // A record saved under another language, or one that cannot be parsed, is deleted on load.
    void SaveLevelProgress(const LevelProgressSaveData* record);  // nothing without cells
    void SaveLevelProgress(const LevelProgressSaveData& record) { SaveLevelProgress(&record); }
    std::optional<LevelProgressSaveData> LoadLevelProgress(int levelIndex);  // another index: kept, none
    bool IsLevelProgressLanguageValid() const;
    bool HasActiveLevelProgress(int levelIndex) const;
    void ClearLevelProgress();
    // A language change clears the campaign level in play, but keeps a copy for the language it
    // was saved in (under "Parked" + the key + "_" + the language), and puts back the copy of the
    // language now selected: switching away and back loses no level of either language.
    void ParkLevelProgress();
    void RestoreParkedLevelProgress();
    void SaveDailyLevelProgress(const DailyLevelProgressSaveData& record);
    std::optional<DailyLevelProgressSaveData> LoadDailyLevelProgress();
    bool IsDailyLevelProgressLanguageValid() const;
    bool HasActiveDailyLevelProgress() const;
    void ClearDailyLevelProgress();
    void SaveSagaJourneyLevelProgress(const SagaJourneyLevelProgressSaveData& record);
    std::optional<SagaJourneyLevelProgressSaveData> LoadSagaJourneyLevelProgress();
    bool IsSagaJourneyLevelProgressLanguageValid() const;
    void ClearSagaJourneyLevelProgress();
    void SaveDailyPuzzleResult(const DailyPuzzleResultSaveData& record);
    std::optional<DailyPuzzleResultSaveData> LoadDailyPuzzleResult() const;  // unreadable: logged, kept

    // ---- bonus level (every writer saves) ----
    void SaveBonusLevelRemainingSeconds(int levelIndex, int remainingSeconds);
    int GetBonusLevelRemainingSeconds(int levelIndex) const;  // -1 unless stored for this level
    void SaveBonusLevelCurrencyIntroPlayed(int levelIndex);
    bool GetBonusLevelCurrencyIntroPlayed(int levelIndex) const;
    void SaveBonusLevelLanguage(std::string_view language);
    std::string GetBonusLevelLanguage() const;
    void ClearBonusLevelProgress();

    // ---- level-start report ----
    static std::string GetLevelStartedId(int levelIndex, GameMode mode);
    void SaveLevelStartedReport(int levelIndex, GameMode mode, std::string_view language);
    bool HasReportedLevelStartInAnotherLanguage(int levelIndex, GameMode mode, std::string_view language) const;

    // ---- player, account and purchases ----
    bool HasPlayerId() const;
    std::string GetPlayerId() const;
    void SetPlayerId(std::string_view id);  // saves
    std::string GenerateNewPlayerId();      // the stored id, or a new GUID stored without a save
    static std::string NewGuid();           // a random GUID, 36 lower-case characters
    // Empties the store, erases the player's files (the store's file, the log, downloaded levels,
    // bundles and pictures) and quits.
    void DeleteAccount();
    void InsertIAPReceipt(const IAPReceipt& receipt);  // no save
    int GetFirstPurchaseLevel() const;
    bool IsPlayerPurchaser() const;
    // The products of one group, pointing into the catalogue (valid while the scope lives).
    std::vector<const IAPProductData*> GetIAPProductDataList(IAPGroupType group) const;
    bool IsIAPProductInGroup(std::string_view productId, IAPGroupType group) const;
    const std::optional<IAPProductDataJsonObject>& GetIAPProductDataJsonObject() const { return _iapProductDataJsonObject; }
    void UpdateRevenueValue(int key, double revenue);
    void CheckRevenueEventThresholds(double addedHundredfold);

    // The text under "c_" / "i_" / "i_u_" + number.
    static std::string ConfigKey(int key);
    static std::string InventoryKey(int item);
    static std::string UnlimitedInventoryKey(int item);

private:
    bool ApplyInventoryItemAmount(int item, int delta, std::string_view source);  // no save
    std::string SelectedLanguage() const;
    bool IsLanguageValid(const char* languageKey) const;
    void ClearKeys(std::initializer_list<const char*> keys);
    int GetProgressTotal(const std::vector<int>& objectives, int collectedCountKey) const;
    // Journals the change, then sends "currency_change" (unless it is the first-run inventory).
    void RecordInventoryChange(int item, int64_t initialAmount, int64_t amount, std::string_view source,
                               std::optional<int64_t> unlimitedEnd);
    void SendCurrencyChangeEvent(const InventoryJournalRecord& record);
    int64_t ReadInt64(const std::string& key) const;

    PlayerPrefsManager* _prefsManager = nullptr;
    std::optional<IAPProductDataJsonObject> _iapProductDataJsonObject;
    int _currentLevel = DEFAULT_CURRENT_LEVEL;
    LanguageProvider _languageProvider;
    LevelIdProvider _levelIdProvider;
    void ErasePlayerFiles();
    QuitHandler _quitHandler;
};
