/*
 * Keeps the player's lasting state, such as settings, inventory, progress records, purchases and
 * revenue totals, as keys in the PlayerPrefsManager. Setters write a key, and the write reaches
 * the disk with a Save, made by the same method or by a later one; a Booking groups several
 * changes into one commit. Inventory changes also go into a ring journal beside the amounts.
 * Initialize has to run before the getters are of use, since it prepares the store, fills the
 * starting inventory and reads the shop catalogue. The current level is cached next to its key, so
 * both must change together.
 */
#include "DataScope/DataScope.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/AWSConnectionSystem/S3Manager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScopeAnalytics.h"
#include "DataScope/IAPProductDataReader.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerConfigValueConstants.h"
#include "DataScope/PlayerInventoryConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "ResourcesScope/LevelConstants.h"
#include "ResourcesScope/Services/BackgroundResourcesService.h"
#include "ResourcesScope/Services/SagaJourneyCityResourcesService.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/BundleCache.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

constexpr const char* TAG = "DataScope";

std::string_view Trim(std::string_view text) {
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: " +12 " reads as 12, while "12x" and an empty text give
    // none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Invariant-culture number: optional sign, decimal point, exponent, surrounding white space.
std::optional<double> ParseDoubleInvariant(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; the finite test turns those into none, so they cannot
    // enter a total.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The shortest text that reads back to the same double, in the invariant form ("1.5", "120").
std::string FormatDoubleInvariant(double value) {
    // Without a precision to_chars picks the shortest exact form, at most 24 characters for a
    // double, so the buffer is ample.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

// Builds a random version 4 identifier in the usual 8-4-4-4-12 grouping. The masks fix the first
// digit of the third group to 4 and that of the fourth to 8, 9, a or b; the other bits come from
// the generator, seeded with two draws of the random device.
std::string MakeGuid() {
    std::random_device device;
    std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t high = generator();
    uint64_t low = generator();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // RFC 4122 variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", static_cast<uint32_t>(high >> 32),
                       static_cast<uint32_t>((high >> 16) & 0xFFFF), static_cast<uint32_t>(high & 0xFFFF),
                       static_cast<uint32_t>(low >> 48), low & 0xFFFFFFFFFFFFull);
}

}  // namespace

std::string DataScope::NewGuid() { return MakeGuid(); }

// ---- lifecycle ----------------------------------------------------------------------------------

DataScope::DataScope(BaseScope* parentScope) : BaseScope(parentScope, "DataScope") {
    // Stands in until InitializeManagers reads the stored level.
    _currentLevel = DEFAULT_CURRENT_LEVEL;
    _prefsManager = &Container().AddComponent<PlayerPrefsManager>();
    _prefsManager->CreateMembers(*this);
}

// The hooks were installed with a reference to this scope, so they have to go before it does.
DataScope::~DataScope() { DataScopeAnalytics::RemoveHooks(*this); }

engine::Routine DataScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    (void)data;
    // The order counts: the store must be ready before the inventory is filled, and the analytics
    // hooks go in last, once the inventory and the catalogue have been dealt with.
    InitializeManagers();
    co_await ReadIAPProductData();
    DataScopeAnalytics::InstallHooks(*this);
}

engine::Routine DataScope::Reset() {
    _prefsManager->Reset();
    // The cached level is read again, so that it agrees with the store after its reset.
    _currentLevel = _prefsManager->GetInt(ConfigKey(Keys::CURRENT_LEVEL_KEY), DEFAULT_CURRENT_LEVEL);
    co_return;
}

void DataScope::OnApplicationPause(bool pauseStatus) {
    // Whatever scope is open, a pause may be the last the game sees before it is killed.
    if (pauseStatus) _prefsManager->Save();
}

// Opens a group of writes that ends with the object's scope, on early returns too. A null scope
// makes it do nothing. Bookings nest: AddDailyPuzzleProgressGems holds one while
// TryCollectDailyPuzzleProgressReward opens another, so BeginBooking and EndBooking must stay
// balanced.
DataScope::Booking::Booking(DataScope* scope) : _prefs(scope != nullptr ? scope->_prefsManager : nullptr) {
    if (_prefs != nullptr) _prefs->BeginBooking();
}

DataScope::Booking::~Booking() {
    if (_prefs != nullptr) _prefs->EndBooking();
}

void DataScope::InitializeManagers() {
    _prefsManager->Initialize();
    // Can be read only after the store's Initialize on the line above.
    _currentLevel = _prefsManager->GetInt(ConfigKey(Keys::CURRENT_LEVEL_KEY), DEFAULT_CURRENT_LEVEL);
    InitializeDefaultInventory();
}

engine::Routine DataScope::ReadIAPProductData() {
    auto path = engine::io::Files::AssetsDir() / IAP_PRODUCT_DATA_FILE_NAME;
    // The result is optional; a file that could not be read is handled together with an empty one
    // in OnIAPProductDataLoaded.
    OnIAPProductDataLoaded(engine::io::Files::ReadAllText(path));
    co_return;
}

void DataScope::OnIAPProductDataLoaded(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        TavrixLog::ErrorLog("IAP product data JSON is null or empty.", TAG);
        return;
    }
    std::string error;
    auto catalogue = IAPProductDataReader::Read(*text, &error);
    if (!catalogue) {
        // The shop then offers nothing rather than half a catalogue.
        TavrixLog::ErrorLog("IAP product data JSON could not be read: " + error, TAG);
        return;
    }
    // Replacing the catalogue ends the life of the product pointers that GetIAPProductDataList
    // handed out earlier.
    _iapProductDataJsonObject = std::move(catalogue);
}

// Gives a new install its starting stock. An item that already has a key is skipped whatever its
// amount, so a player who spent everything down to 0 is not refilled at the next start.
void DataScope::InitializeDefaultInventory() {
    const std::pair<int, int> defaults[] = {
        {PlayerInventoryConstants::COINS_KEY, PlayerConfigValueConstants::INITIAL_COIN},
        {PlayerInventoryConstants::HINT_BOOSTER_KEY, PlayerConfigValueConstants::INITIAL_HINT_BOOSTER_COUNT},
        {PlayerInventoryConstants::FIREWORK_BOOSTER_KEY, PlayerConfigValueConstants::INITIAL_FIREWORK_BOOSTER_COUNT},
    };
    for (const auto& [item, amount] : defaults) {
        std::string key = InventoryKey(item);
        if (_prefsManager->HasKey(key)) continue;
        _prefsManager->UpdatePlayerPref(key, amount);
        // The starting stock is journaled as a change from 0, and the special source keeps
        // RecordInventoryChange from sending an analytics event for it.
        RecordInventoryChange(item, 0, amount, INITIAL_INVENTORY_SOURCE, std::nullopt);
        TavrixLog::Log(fmt::format("Default inventory set for item: {0}, value: {1}", item, amount), TAG);
    }
}

// ---- keys -----------------------------------------------------------------------------------------

std::string DataScope::ConfigKey(int key) { return CONFIG_PREFS_KEY + std::to_string(key); }

// The numbers become part of the stored key names, so renumbering an item would detach players
// from what they own.
std::string DataScope::InventoryKey(int item) { return INVENTORY_PREFS_KEY + std::to_string(item); }

std::string DataScope::UnlimitedInventoryKey(int item) {
    // The end time of an unlimited item has its own key beside the counted amount, so an item can
    // have both at once.
    return std::string(INVENTORY_PREFS_KEY) + UNLIMITED_PREFS_KEY + std::to_string(item);
}

// ---- current level and generic settings ---------------------------------------------------------

void DataScope::SetCurrentLevel(int level) {
    _currentLevel = level;
    _prefsManager->UpdatePlayerPref(ConfigKey(Keys::CURRENT_LEVEL_KEY), level);
    // One Save commits the level together with the writes that were marked as waiting for the
    // level move.
    _prefsManager->Save();
}

// Defaults apply only while the key has never been written: sound starts on, vibration follows the
// remote value, and the remaining keys read 0.
int DataScope::GetPlayerConfig(int key) const {
    int defaultValue = 0;
    if (key == Keys::SOUND_ENABLED_KEY) defaultValue = 1;
    if (key == Keys::VIBRATION_ENABLED_KEY) defaultValue = RemoteValues::HapticActive ? 1 : 0;
    return _prefsManager->GetInt(ConfigKey(key), defaultValue);
}

// Only writes; callers that need the value on disk at once call Save themselves. Integer values
// also pass through SendPlayerConfigEvent, which the text overload skips.
void DataScope::UpdatePlayerConfig(int key, int value) {
    _prefsManager->UpdatePlayerPref(ConfigKey(key), value);
    SendPlayerConfigEvent(key, value);
}

std::string DataScope::GetPlayerConfigString(int key) const { return _prefsManager->GetString(ConfigKey(key), ""); }

void DataScope::UpdatePlayerConfig(int key, std::string_view value) { _prefsManager->UpdatePlayerPref(ConfigKey(key), value); }

int64_t DataScope::ReadInt64(const std::string& key) const {
    // Written as text; a key from before that still holds an integer reads as the integer.
    std::string text = _prefsManager->GetString(key, "");
    // Text that is present but unreadable gives 0 and does not fall back to the integer.
    if (!text.empty()) return ParseInt64(text).value_or(0);
    return _prefsManager->GetInt(key, 0);
}

int64_t DataScope::GetPlayerConfigInt64(int key) const { return ReadInt64(ConfigKey(key)); }

void DataScope::UpdatePlayerConfigInt64(int key, int64_t value) {
    // Stored as text because the store's integers are 32 bits wide.
    _prefsManager->UpdatePlayerPref(ConfigKey(key), std::to_string(value));
}

double DataScope::GetConfigDoubleInvariant(int key) const {
    std::string text = GetPlayerConfigString(key);
    // A total that was never written and one that cannot be read both count as 0.
    if (text.empty()) return 0.0;
    return ParseDoubleInvariant(text).value_or(0.0);
}

// For a value that belongs to finishing a level. It is written without a Save and the store is
// told that a level move is due, so SaveUnlessLevelMoveWaits holds back and a kill in between
// cannot keep the reward without the new level.
void DataScope::UpdatePlayerConfigWithLevelProgress(int key, int value) {
    UpdatePlayerConfig(key, value);
    _prefsManager->NoteLevelMoveWaiting();
}

void DataScope::SaveUnlessLevelMoveWaits() {
    // With a level move pending, saving here would commit half of the pair; the Save in
    // SetCurrentLevel takes both.
    if (!_prefsManager->IsLevelMoveWaiting()) _prefsManager->Save();
}

void DataScope::SendPlayerConfigEvent(int key, int value) {
    // Reports switching off only. Whatever is not 1 counts as off, and keys other than the three
    // below send nothing.
    if (value == 1) return;
    if (key == Keys::MUSIC_ENABLED_KEY) DataScopeAnalytics::SendEvent("music_off", {});
    if (key == Keys::SOUND_ENABLED_KEY) DataScopeAnalytics::SendEvent("sound_off", {});
    if (key == Keys::VIBRATION_ENABLED_KEY) DataScopeAnalytics::SendEvent("haptic_off", {});
}

// ---- inventory ------------------------------------------------------------------------------------

bool DataScope::IsInventoryKeyDefined(int item) { return item >= 1 && item <= 6; }

int DataScope::GetInventoryItemAmount(int item) const { return _prefsManager->GetInt(InventoryKey(item), 0); }

bool DataScope::UpdateInventoryItemAmount(int item, int delta, std::string_view source) {
    if (!ApplyInventoryItemAmount(item, delta, source)) return false;
    // Coins and items a player has been shown must survive a kill right after; inside a booking
    // they go to the disk with the state that records them.
    _prefsManager->Save();
    return true;
}

// Same change as UpdateInventoryItemAmount, but the commit is left to the level move, so the item
// and the new level reach the disk together.
bool DataScope::UpdateInventoryItemAmountWithLevelProgress(int item, int delta, std::string_view source) {
    if (!ApplyInventoryItemAmount(item, delta, source)) return false;
    _prefsManager->NoteLevelMoveWaiting();
    return true;
}

// Shared by the two update methods: changes the stock and journals it, without a Save. It returns
// false only for a spend the stock does not cover, and then nothing has been written.
bool DataScope::ApplyInventoryItemAmount(int item, int delta, std::string_view source) {
    if (!IsInventoryKeyDefined(item)) {
        TavrixLog::ErrorLog(fmt::format("Inventory item key is not defined: {0}, source: {1}!", item, source), TAG);
    }
    int initialAmount = GetInventoryItemAmount(item);
    // Added in 64 bits, since two large ints could overflow.
    int64_t newAmount = static_cast<int64_t>(initialAmount) + delta;
    if (delta < 0 && newAmount < 0) {
        // A spend the stock does not cover would leave a negative amount; callers check first.
        TavrixLog::WarningLog(fmt::format("Inventory value is set less than 0 for item: {0}!", item), TAG);
        return false;
    }
    // Caps the stock at the largest int: 2147483600 plus 100 becomes 2147483647, and the journal
    // then shows the 47 really added.
    newAmount = std::min<int64_t>(newAmount, std::numeric_limits<int32_t>::max());
    _prefsManager->UpdatePlayerPref(InventoryKey(item), static_cast<int>(newAmount));
    RecordInventoryChange(item, initialAmount, newAmount, source, std::nullopt);
    TavrixLog::Log(fmt::format("Inventory Updated for item: {0}, new value: {1}", item, newAmount), TAG);
    return true;
}

bool DataScope::BuyInventoryItem(int item, int price, std::string_view source) {
    // Keeps the coin spend and the bought item in one commit, although both updates below call
    // Save.
    Booking booking(this);
    if (GetInventoryItemAmount(PlayerInventoryConstants::COINS_KEY) < price) {
        TavrixLog::Log("Not enough coins to buy inventory item.", TAG);
        return false;
    }
    if (!UpdateInventoryItemAmount(PlayerInventoryConstants::COINS_KEY, -price, source)) return false;
    // The result can be ignored, because only negative changes are refused.
    UpdateInventoryItemAmount(item, 1, source);
    return true;
}

// An end time in seconds, not a remaining duration; 0 when the item was never unlimited.
int64_t DataScope::GetInventoryItemUnlimitedAmount(int item) const { return ReadInt64(UnlimitedInventoryKey(item)); }

void DataScope::UpdateInventoryItemUnlimitedAmount(int item, int64_t currentTime, int64_t duration, std::string_view source,
                                                   bool useCache) {
    (void)useCache;
    if (duration <= 0) {
        TavrixLog::ErrorLog(fmt::format("Inventory value is set less than 0 for item: {0}!", item), TAG);
    }
    // A running period is extended from its end, an expired one starts from now. At time 1000 with
    // a duration of 600, an end of 1600 becomes 2200, while an end of 500 becomes 1600.
    int64_t end = GetInventoryItemUnlimitedAmount(item);
    int64_t newEnd = end > currentTime ? end + duration : currentTime + duration;
    _prefsManager->UpdatePlayerPref(UnlimitedInventoryKey(item), std::to_string(newEnd));
    // The journal gets remaining seconds before and after; in the running case above 600 and 1200,
    // so a change of 600, together with the new end time.
    RecordInventoryChange(item, end - currentTime, newEnd - currentTime, source, newEnd);
    _prefsManager->Save();
    TavrixLog::Log(fmt::format("Inventory unlimited duration updated for item: {0}, new value: {1}", item, newEnd), TAG);
}

std::string DataScope::InventoryJournalKey(int64_t seq) {
    // The journal is a ring: a record overwrites the one that is a full capacity older, which
    // bounds the number of keys.
    return INVENTORY_JOURNAL_KEY + std::to_string(seq % INVENTORY_JOURNAL_CAPACITY);
}

// The number the next record will get; 0 before the first one.
int64_t DataScope::GetInventoryJournalNext() const { return ReadInt64(INVENTORY_JOURNAL_NEXT_KEY); }

std::vector<InventoryJournalRecord> DataScope::GetInventoryJournal(int64_t fromSeq) const {
    const int64_t next = GetInventoryJournalNext();
    std::vector<InventoryJournalRecord> records;
    // Starts no earlier than the oldest record the ring can still hold. When next is the capacity
    // plus 3, numbers 0 to 2 are overwritten and reading starts at 3.
    for (int64_t seq = std::max<int64_t>({fromSeq, next - INVENTORY_JOURNAL_CAPACITY, 0}); seq < next; ++seq) {
        auto record = InventoryJournalRecord::FromText(_prefsManager->GetString(InventoryJournalKey(seq), ""));
        // A slot may be empty, damaged or hold a record with another number; those are left out,
        // so the result can have gaps but stays in ascending order.
        if (record && record->Seq == seq) records.push_back(std::move(*record));
    }
    return records;
}

// Journals a change that the caller has just written. Both amounts are absolute, and the record
// keeps their signed difference. An unlimited end time marks the record as one for an unlimited
// item and prefixes the currency name.
void DataScope::RecordInventoryChange(int item, int64_t initialAmount, int64_t amount, std::string_view source,
                                      std::optional<int64_t> unlimitedEnd) {
    std::string currency(GetItemCurrencyName(item));
    if (unlimitedEnd) currency = "unlimited_" + currency;
    const int64_t seq = GetInventoryJournalNext();
    InventoryJournalRecord record{seq,
                                  item,
                                  std::move(currency),
                                  initialAmount,
                                  amount - initialAmount,
                                  std::string(source),
                                  _levelIdProvider ? _levelIdProvider(_currentLevel) : _currentLevel,
                                  unlimitedEnd};
    // Plain writes beside the amount's: the same commit takes them, whoever saves next.
    _prefsManager->UpdatePlayerPref(InventoryJournalKey(seq), record.ToText());
    // Advancing the counter makes the record visible, because GetInventoryJournal reads only below
    // it.
    _prefsManager->UpdatePlayerPref(INVENTORY_JOURNAL_NEXT_KEY, std::to_string(seq + 1));
    if (source != INITIAL_INVENTORY_SOURCE) SendCurrencyChangeEvent(record);
}

// The amount keeps its sign, so a spend of 50 is sent as type "spend" with -50. A change of 0
// counts as "earn".
void DataScope::SendCurrencyChangeEvent(const InventoryJournalRecord& record) {
    DataScopeAnalytics::SendEvent("currency_change", {
                                                         {"currency", record.Currency},
                                                         {"type", std::string(record.Amount < 0 ? "spend" : "earn")},
                                                         {"initial_amount", record.InitialAmount},
                                                         {"amount", record.Amount},
                                                         {"source", record.Source},
                                                         {"level_id", record.LevelId},
                                                     });
}

// ---- level-end reward bar -------------------------------------------------------------------------

int DataScope::ProgressTotalFor(const std::vector<int>& objectives, int collectedCount) {
    // An empty list gives a total of 1, so the bar still works and fills after one step.
    if (objectives.empty()) return 1;
    // Picks the objective by the number of rewards collected and stays on the last one. With 5,
    // 10, 15 a count of 1 gives 10 and a count of 7 gives 15; a negative count reads the first.
    size_t index = std::min(static_cast<size_t>(std::max(0, collectedCount)), objectives.size() - 1);
    return objectives[index];
}

int DataScope::GetProgressTotal(const std::vector<int>& objectives, int collectedCountKey) const {
    return ProgressTotalFor(objectives, GetPlayerConfig(collectedCountKey));
}

int DataScope::GetLevelEndProgress() const { return GetPlayerConfig(Keys::LEVEL_END_PROGRESS_KEY); }

int DataScope::GetLevelEndProgressTotal() const {
    return GetProgressTotal(RemoteValues::LevelEndProgressBarObjectives, Keys::LEVEL_END_PROGRESS_REWARD_COLLECTED_COUNT_KEY);
}

int DataScope::GetLevelEndProgressReward() const { return RemoteValues::LevelEndProgressBarReward; }

// Adds one step and stops at the total, so further levels do not count until the reward is
// collected. With a total of 5 the step from 4 to 5 also marks the next chapter as pending.
void DataScope::IncrementLevelEndProgress() {
    Booking booking(this);
    int progress = GetLevelEndProgress();
    int total = GetLevelEndProgressTotal();
    if (total <= 0 || progress >= total) return;
    UpdatePlayerConfig(Keys::LEVEL_END_PROGRESS_KEY, progress + 1);
    if (CanCollectLevelEndProgressReward()) SetPendingNextChapter(true);
}

bool DataScope::CanCollectLevelEndProgressReward() const {
    // A total of 0 or less turns the bar off: it never fills and cannot be collected.
    int total = GetLevelEndProgressTotal();
    return total > 0 && GetLevelEndProgress() >= total;
}

// Pays the coins, empties the bar and counts the reward. The count is what moves
// GetLevelEndProgressTotal on to the next objective. The booking commits these together, so a kill
// cannot leave coins paid with the bar still full.
bool DataScope::TryCollectLevelEndProgressReward() {
    if (!CanCollectLevelEndProgressReward()) return false;
    Booking booking(this);
    UpdateInventoryItemAmount(PlayerInventoryConstants::COINS_KEY, GetLevelEndProgressReward(), "level_end_progress_reward");
    UpdatePlayerConfig(Keys::LEVEL_END_PROGRESS_KEY, 0);
    UpdatePlayerConfig(Keys::LEVEL_END_PROGRESS_REWARD_COLLECTED_COUNT_KEY,
                       GetPlayerConfig(Keys::LEVEL_END_PROGRESS_REWARD_COLLECTED_COUNT_KEY) + 1);
    SetPendingNextChapter(true);
    return true;
}

void DataScope::SetPendingNextChapter(bool pending) {
    UpdatePlayerConfig(Keys::PENDING_NEXT_CHAPTER_KEY, pending ? 1 : 0);
    // Saved at once when called alone; inside a booking it goes with the other changes.
    _prefsManager->Save();
}

bool DataScope::IsPendingNextChapter() const { return GetPlayerConfig(Keys::PENDING_NEXT_CHAPTER_KEY) == 1; }

// The flag alone is not enough: the total is read from the remote values each time, so a bar at 5
// of 8 becomes full without a step when the total drops to 5.
bool DataScope::ShouldShowNextChapter() const { return IsPendingNextChapter() || CanCollectLevelEndProgressReward(); }

// ---- daily-puzzle gem bar -------------------------------------------------------------------------

int DataScope::GetDailyPuzzleProgress() const { return GetPlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY); }

int DataScope::GetDailyPuzzleProgressTotal() const {
    // Static so that the choice below can bind a reference to an empty list without copying the
    // objectives.
    static const std::vector<int> none;
    const auto& objectives = RemoteValues::DailyPuzzleData.ProgressBarObjectives;
    return GetProgressTotal(objectives ? *objectives : none, Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY);
}

int DataScope::GetDailyPuzzleProgressReward() const { return RemoteValues::DailyPuzzleData.ProgressBarReward; }

bool DataScope::CanCollectDailyPuzzleProgressReward() const {
    int total = GetDailyPuzzleProgressTotal();
    return total > 0 && GetDailyPuzzleProgress() >= total;
}

// Works on the stored progress, so a caller that fills the bar has to write it before this call.
// Unlike the level-end bar it leaves the next-chapter flag alone.
bool DataScope::TryCollectDailyPuzzleProgressReward() {
    if (!CanCollectDailyPuzzleProgressReward()) return false;
    Booking booking(this);
    UpdateInventoryItemAmount(PlayerInventoryConstants::COINS_KEY, GetDailyPuzzleProgressReward(),
                              "daily_puzzle_progress_reward");
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, 0);
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY,
                       GetPlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY) + 1);
    return true;
}

// Pours the gems into the bar, collecting the reward at each filling, and returns one step per
// stretch for the animation. With objectives 5 and 10, nothing collected yet, progress 3 and 9
// gems, the steps are 3 to 5 of 5 with a reward, then 0 to 7 of 10 without. By the time the steps
// are played the stored state is already final.
std::vector<DailyPuzzleProgressFillStep> DataScope::AddDailyPuzzleProgressGems(int gemCount) {
    std::vector<DailyPuzzleProgressFillStep> steps;
    if (gemCount <= 0) return steps;
    Booking booking(this);
    int gems = gemCount;
    int progress = GetDailyPuzzleProgress();
    while (gems > 0) {
        // Read anew on every round, because a collected reward can change the objective.
        int total = GetDailyPuzzleProgressTotal();
        int reward = GetDailyPuzzleProgressReward();
        // A bar without a positive total could never take the gems, so the loop ends.
        if (total <= 0) break;
        // Strictly less: gems that exactly complete the bar go to the branch below, which collects
        // the reward.
        if (progress < total && gems < total - progress) {
            steps.push_back({progress, progress + gems, total, reward, false});
            UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, progress + gems);
            break;
        }
        if (progress < total) {
            steps.push_back({progress, total, total, reward, true});
            // The full value has to be stored first, since the collection below checks the stored
            // progress.
            UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, total);
            gems -= total - progress;
        }
        // Also reached without a step when the bar was already full on entry; the reward is then
        // collected and the gems go into the next bar.
        TryCollectDailyPuzzleProgressReward();
        progress = 0;
    }
    return steps;
}

// ---- statistics -----------------------------------------------------------------------------------

LastLevelStatistics DataScope::GetLastLevelStatistics() const {
    // Filled by position, so the reads must keep the field order of LastLevelStatistics; swapped
    // integers would compile unnoticed.
    return {GetPlayerConfig(Keys::STATS_LAST_LEVEL_TARGET_WORDS_KEY), GetPlayerConfig(Keys::STATS_LAST_LEVEL_BONUS_WORDS_KEY),
            GetPlayerConfig(Keys::STATS_LAST_LEVEL_DURATION_SECONDS_KEY),
            GetPlayerConfig(Keys::STATS_LAST_LEVEL_INVALID_SELECTION_KEY) == 1};
}

// Four plain writes without a Save; they reach the disk with the next commit.
void DataScope::SaveLastLevelStatistics(const LastLevelStatistics& statistics) {
    UpdatePlayerConfig(Keys::STATS_LAST_LEVEL_TARGET_WORDS_KEY, statistics.TargetWordsCollected);
    UpdatePlayerConfig(Keys::STATS_LAST_LEVEL_BONUS_WORDS_KEY, statistics.BonusWordsCollected);
    UpdatePlayerConfig(Keys::STATS_LAST_LEVEL_DURATION_SECONDS_KEY, statistics.DurationSeconds);
    UpdatePlayerConfig(Keys::STATS_LAST_LEVEL_INVALID_SELECTION_KEY, statistics.HadInvalidSelection ? 1 : 0);
}

DailyStatistics DataScope::GetDailyStatistics() const {
    return {GetPlayerConfig(Keys::STATS_DAILY_TARGET_WORDS_KEY), GetPlayerConfig(Keys::STATS_DAILY_LEVELS_PLAYED_KEY)};
}

// The date key and the two daily counts are independent values here. Setting a new date does not
// clear the counts, so the caller that starts a new day resets them.
int DataScope::GetDailyStatisticsDateKey() const { return GetPlayerConfig(Keys::STATS_DAILY_DATE_KEY); }
void DataScope::SetDailyStatisticsDateKey(int dateKey) { UpdatePlayerConfig(Keys::STATS_DAILY_DATE_KEY, dateKey); }
void DataScope::SetDailyTargetWordsCollected(int count) { UpdatePlayerConfig(Keys::STATS_DAILY_TARGET_WORDS_KEY, count); }
void DataScope::SetDailyLevelsPlayed(int count) { UpdatePlayerConfig(Keys::STATS_DAILY_LEVELS_PLAYED_KEY, count); }

int DataScope::GetRewardedBoxDailyWatchCount() const { return GetPlayerConfig(Keys::REWARDED_BOX_DAILY_WATCH_COUNT_KEY); }
void DataScope::SetRewardedBoxDailyWatchCount(int count) { UpdatePlayerConfig(Keys::REWARDED_BOX_DAILY_WATCH_COUNT_KEY, count); }
int DataScope::GetRewardedBoxWatchCountAfterPurchase() const {
    return GetPlayerConfig(Keys::REWARDED_BOX_WATCH_COUNT_AFTER_PURCHASE_KEY);
}
void DataScope::SetRewardedBoxWatchCountAfterPurchase(int count) {
    UpdatePlayerConfig(Keys::REWARDED_BOX_WATCH_COUNT_AFTER_PURCHASE_KEY, count);
}

DailyPuzzleStatistics DataScope::GetDailyPuzzleStatistics() const {
    // Positional like the other statistics: complete count, diamonds, current streak, longest
    // streak, last date key.
    return {GetPlayerConfig(Keys::DAILY_PUZZLE_COMPLETE_COUNT_KEY), GetPlayerConfig(Keys::DAILY_PUZZLE_DIAMOND_COUNT_KEY),
            GetPlayerConfig(Keys::DAILY_PUZZLE_CURRENT_STREAK_KEY), GetPlayerConfig(Keys::DAILY_PUZZLE_MAX_STREAK_KEY),
            GetPlayerConfig(Keys::DAILY_PUZZLE_LAST_COMPLETE_DATE_KEY)};
}

void DataScope::SaveDailyPuzzleStatistics(const DailyPuzzleStatistics& statistics) {
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_COMPLETE_COUNT_KEY, statistics.CompleteCount);
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_DIAMOND_COUNT_KEY, statistics.DiamondCount);
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_CURRENT_STREAK_KEY, statistics.CurrentStreak);
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_MAX_STREAK_KEY, statistics.MaxStreak);
    UpdatePlayerConfig(Keys::DAILY_PUZZLE_LAST_COMPLETE_DATE_KEY, statistics.LastCompleteDateKey);
}

// ---- fortune wheel --------------------------------------------------------------------------------

int DataScope::GetFortuneWheelDateKey() const { return GetPlayerConfig(Keys::FORTUNE_WHEEL_DATE_KEY); }
std::string DataScope::GetFortuneWheelSlices() const { return GetPlayerConfigString(Keys::FORTUNE_WHEEL_SLICES_KEY); }

// The slices belong to the date, so both go into one commit; a date stored without its slices
// would pair the new day with the old wheel.
void DataScope::SaveFortuneWheelState(int dateKey, std::string_view slices) {
    UpdatePlayerConfig(Keys::FORTUNE_WHEEL_DATE_KEY, dateKey);
    UpdatePlayerConfig(Keys::FORTUNE_WHEEL_SLICES_KEY, slices);
    _prefsManager->Save();
}

int DataScope::GetFortuneWheelForceDeferredLevel() const { return GetPlayerConfig(Keys::FORTUNE_WHEEL_FORCE_DEFERRED_LEVEL_KEY); }
void DataScope::SaveFortuneWheelForceDeferredLevel(int level) {
    // Not saved here, unlike the wheel's state; the next commit takes it.
    UpdatePlayerConfig(Keys::FORTUNE_WHEEL_FORCE_DEFERRED_LEVEL_KEY, level);
}

// ---- dictionary word feedback ---------------------------------------------------------------------

void DataScope::SavePendingDictionaryWordFeedback(const PendingDictionaryWordFeedbackSaveData& record) {
    // One record at a time: a new one replaces the record before it.
    UpdatePlayerConfig(Keys::PENDING_DICTIONARY_WORD_FEEDBACK_KEY, JsonRecordUtility::Serialize(record));
    _prefsManager->Save();
}

void DataScope::SaveInProgressDictionaryWordFeedback(const InProgressDictionaryWordFeedbackSaveData& record) {
    UpdatePlayerConfig(Keys::IN_PROGRESS_DICTIONARY_WORD_FEEDBACK_KEY, JsonRecordUtility::Serialize(record));
    _prefsManager->Save();
}

std::optional<PendingDictionaryWordFeedbackSaveData> DataScope::LoadPendingDictionaryWordFeedback() const {
    std::string text = GetPlayerConfigString(Keys::PENDING_DICTIONARY_WORD_FEEDBACK_KEY);
    // Empty text is how the clear methods mark that there is no record. Text that cannot be parsed
    // gives none as well, and stays stored.
    if (text.empty()) return std::nullopt;
    return JsonRecordUtility::TryParse<PendingDictionaryWordFeedbackSaveData>(text);
}

std::optional<InProgressDictionaryWordFeedbackSaveData> DataScope::LoadInProgressDictionaryWordFeedback() const {
    std::string text = GetPlayerConfigString(Keys::IN_PROGRESS_DICTIONARY_WORD_FEEDBACK_KEY);
    if (text.empty()) return std::nullopt;
    return JsonRecordUtility::TryParse<InProgressDictionaryWordFeedbackSaveData>(text);
}

void DataScope::ClearPendingDictionaryWordFeedback() {
    // Overwrites with empty text instead of deleting the key, which the load method reads as none.
    UpdatePlayerConfig(Keys::PENDING_DICTIONARY_WORD_FEEDBACK_KEY, "");
    _prefsManager->Save();
}

void DataScope::ClearInProgressDictionaryWordFeedback() {
    UpdatePlayerConfig(Keys::IN_PROGRESS_DICTIONARY_WORD_FEEDBACK_KEY, "");
    _prefsManager->Save();
}

bool DataScope::IsDictionaryAvailable() const {
    // Needs the remote switch, a high enough level and English as the selected language; one
    // missing condition is enough to hide it.
    return RemoteValues::DictionaryData.IsActive && _currentLevel >= RemoteValues::DictionaryData.StartLevel &&
           SelectedLanguage() == "english";
}

// ---- progress records -----------------------------------------------------------------------------

std::string DataScope::SelectedLanguage() const {
    // The provider is asked on each call, so a language change takes effect without telling this
    // scope.
    if (_languageProvider) return _languageProvider();
    // Until the localisation system is wired in: the player's stored choice, else English.
    return _prefsManager->GetString(SELECTED_LANGUAGE_PREFS_KEY, "english");
}

bool DataScope::IsLanguageValid(const char* languageKey) const {
    std::string stored = _prefsManager->GetString(languageKey, "");
    // A record without a language tag counts as valid, otherwise progress stored without one would
    // be thrown away on loading.
    return stored.empty() || stored == SelectedLanguage();
}

void DataScope::ClearKeys(std::initializer_list<const char*> keys) {
    // Checked first so that clearing what is already clear does not cause a write to the disk.
    bool any = std::any_of(keys.begin(), keys.end(), [&](const char* key) { return _prefsManager->HasKey(key); });
    if (!any) return;
    for (const char* key : keys) _prefsManager->DeleteKey(key);
    _prefsManager->Save();
}

void DataScope::SaveLevelProgress(const LevelProgressSaveData* record) {
    // A record without cells holds no board to restore; it is ignored and the one stored before
    // stays.
    if (!record || !record->CellX || record->CellX->empty()) return;
    // The level number is kept outside the JSON too, so HasActiveLevelProgress can answer without
    // parsing.
    _prefsManager->UpdatePlayerPref(LEVEL_INDEX_KEY, std::to_string(record->Level));
    _prefsManager->UpdatePlayerPref(LEVEL_SAVE_KEY, JsonRecordUtility::Serialize(*record));
    _prefsManager->UpdatePlayerPref(LEVEL_PROGRESS_LANGUAGE_KEY, SelectedLanguage());
    _prefsManager->Save();
}

std::optional<LevelProgressSaveData> DataScope::LoadLevelProgress(int levelIndex) {
    // Progress in another language cannot be continued and is deleted here. A caller changing the
    // language has to run ParkLevelProgress before this load, or the old board is lost.
    if (!IsLevelProgressLanguageValid()) {
        ClearLevelProgress();
        return std::nullopt;
    }
    // A record of another level is left in place and only not returned.
    if (_prefsManager->GetString(LEVEL_INDEX_KEY, "") != std::to_string(levelIndex)) return std::nullopt;
    std::string json = _prefsManager->GetString(LEVEL_SAVE_KEY, "");
    if (json.empty()) return std::nullopt;
    std::string error;
    auto record = JsonRecordUtility::TryParse<LevelProgressSaveData>(json, &error);
    if (!record) {
        TavrixLog::ErrorLog("Failed to load level progress: " + error, TAG);
        // A damaged record would fail on every load, so it is removed; the empty result is
        // returned below.
        ClearLevelProgress();
    }
    return record;
}

bool DataScope::IsLevelProgressLanguageValid() const { return IsLanguageValid(LEVEL_PROGRESS_LANGUAGE_KEY); }

// The same tests as LoadLevelProgress without parsing or deleting, so a damaged record still
// counts as active until it is loaded.
bool DataScope::HasActiveLevelProgress(int levelIndex) const {
    return IsLevelProgressLanguageValid() && _prefsManager->GetString(LEVEL_INDEX_KEY, "") == std::to_string(levelIndex) &&
           !_prefsManager->GetString(LEVEL_SAVE_KEY, "").empty();
}

void DataScope::ClearLevelProgress() { ClearKeys({LEVEL_INDEX_KEY, LEVEL_SAVE_KEY, LEVEL_PROGRESS_LANGUAGE_KEY}); }

namespace {
std::string ParkedKey(const char* key, std::string_view language) {
    // The language is part of the key, so one parked board per language can exist side by side.
    return "Parked" + std::string(key) + "_" + std::string(language);
}
}  // namespace

// Sets the running board aside under the language it was played in. That language comes from the
// stored tag and not from the current selection, so the copy is filed correctly even after the
// selection has changed. An earlier parked board of the same language is replaced.
void DataScope::ParkLevelProgress() {
    const std::string language = _prefsManager->GetString(LEVEL_PROGRESS_LANGUAGE_KEY, "");
    const std::string record = _prefsManager->GetString(LEVEL_SAVE_KEY, "");
    if (!language.empty() && !record.empty()) {
        _prefsManager->UpdatePlayerPref(ParkedKey(LEVEL_INDEX_KEY, language), _prefsManager->GetString(LEVEL_INDEX_KEY, ""));
        _prefsManager->UpdatePlayerPref(ParkedKey(LEVEL_SAVE_KEY, language), record);
    }
    // Saves the copy and the clearing together.
    ClearLevelProgress();
    _prefsManager->Save();
}

void DataScope::RestoreParkedLevelProgress() {
    // Looks under the selected language, so it has to be called after the switch.
    const std::string language = SelectedLanguage();
    const std::string indexKey = ParkedKey(LEVEL_INDEX_KEY, language);
    const std::string saveKey = ParkedKey(LEVEL_SAVE_KEY, language);
    const std::string record = _prefsManager->GetString(saveKey, "");
    if (record.empty()) return;
    // A board already in progress wins over the parked one.
    if (_prefsManager->GetString(LEVEL_SAVE_KEY, "").empty()) {
        _prefsManager->UpdatePlayerPref(LEVEL_INDEX_KEY, _prefsManager->GetString(indexKey, ""));
        _prefsManager->UpdatePlayerPref(LEVEL_SAVE_KEY, record);
        _prefsManager->UpdatePlayerPref(LEVEL_PROGRESS_LANGUAGE_KEY, language);
    }
    // The parked copy goes in both cases, and the one Save below commits the move, so the board
    // cannot end up stored twice.
    _prefsManager->DeleteKey(indexKey);
    _prefsManager->DeleteKey(saveKey);
    _prefsManager->Save();
}

// Unlike the main level there is no separate level number, so a load cannot be matched to a
// particular day by this scope.
void DataScope::SaveDailyLevelProgress(const DailyLevelProgressSaveData& record) {
    _prefsManager->UpdatePlayerPref(DAILY_LEVEL_SAVE_KEY, JsonRecordUtility::Serialize(record));
    _prefsManager->UpdatePlayerPref(DAILY_LEVEL_PROGRESS_LANGUAGE_KEY, SelectedLanguage());
    _prefsManager->Save();
}

std::optional<DailyLevelProgressSaveData> DataScope::LoadDailyLevelProgress() {
    // Same order as for the main level: a record in another language is deleted before its JSON is
    // read.
    if (!IsDailyLevelProgressLanguageValid()) {
        ClearDailyLevelProgress();
        return std::nullopt;
    }
    std::string json = _prefsManager->GetString(DAILY_LEVEL_SAVE_KEY, "");
    if (json.empty()) return std::nullopt;
    std::string error;
    auto record = JsonRecordUtility::TryParse<DailyLevelProgressSaveData>(json, &error);
    if (!record) {
        TavrixLog::ErrorLog("Failed to load daily level progress: " + error, TAG);
        ClearDailyLevelProgress();
    }
    return record;
}

bool DataScope::IsDailyLevelProgressLanguageValid() const { return IsLanguageValid(DAILY_LEVEL_PROGRESS_LANGUAGE_KEY); }

bool DataScope::HasActiveDailyLevelProgress() const {
    return IsDailyLevelProgressLanguageValid() && !_prefsManager->GetString(DAILY_LEVEL_SAVE_KEY, "").empty();
}

void DataScope::ClearDailyLevelProgress() { ClearKeys({DAILY_LEVEL_SAVE_KEY, DAILY_LEVEL_PROGRESS_LANGUAGE_KEY}); }

// Same scheme as the daily level under its own keys, so the modes do not overwrite each other's
// boards.
void DataScope::SaveSagaJourneyLevelProgress(const SagaJourneyLevelProgressSaveData& record) {
    _prefsManager->UpdatePlayerPref(SAGA_JOURNEY_LEVEL_SAVE_KEY, JsonRecordUtility::Serialize(record));
    _prefsManager->UpdatePlayerPref(SAGA_JOURNEY_LEVEL_PROGRESS_LANGUAGE_KEY, SelectedLanguage());
    _prefsManager->Save();
}

std::optional<SagaJourneyLevelProgressSaveData> DataScope::LoadSagaJourneyLevelProgress() {
    if (!IsSagaJourneyLevelProgressLanguageValid()) {
        ClearSagaJourneyLevelProgress();
        return std::nullopt;
    }
    std::string json = _prefsManager->GetString(SAGA_JOURNEY_LEVEL_SAVE_KEY, "");
    if (json.empty()) return std::nullopt;
    std::string error;
    auto record = JsonRecordUtility::TryParse<SagaJourneyLevelProgressSaveData>(json, &error);
    // Removed after logging, so the next load finds no record instead of the same damage.
    if (!record) {
        TavrixLog::ErrorLog("Failed to load saga journey level progress: " + error, TAG);
        ClearSagaJourneyLevelProgress();
    }
    return record;
}

bool DataScope::IsSagaJourneyLevelProgressLanguageValid() const {
    return IsLanguageValid(SAGA_JOURNEY_LEVEL_PROGRESS_LANGUAGE_KEY);
}

void DataScope::ClearSagaJourneyLevelProgress() {
    ClearKeys({SAGA_JOURNEY_LEVEL_SAVE_KEY, SAGA_JOURNEY_LEVEL_PROGRESS_LANGUAGE_KEY});
}

// A finished result carries no language tag and stays valid after a language change.
void DataScope::SaveDailyPuzzleResult(const DailyPuzzleResultSaveData& record) {
    _prefsManager->UpdatePlayerPref(DAILY_PUZZLE_RESULT_SAVE_KEY, JsonRecordUtility::Serialize(record));
    _prefsManager->Save();
}

std::optional<DailyPuzzleResultSaveData> DataScope::LoadDailyPuzzleResult() const {
    std::string json = _prefsManager->GetString(DAILY_PUZZLE_RESULT_SAVE_KEY, "");
    if (json.empty()) return std::nullopt;
    std::string error;
    auto record = JsonRecordUtility::TryParse<DailyPuzzleResultSaveData>(json, &error);
    // Only logged: this load is const and leaves the damaged text until the next result overwrites
    // it.
    if (!record) TavrixLog::ErrorLog("Failed to load daily puzzle result: " + error, TAG);
    return record;
}

// ---- bonus level ----------------------------------------------------------------------------------

void DataScope::SaveBonusLevelRemainingSeconds(int levelIndex, int remainingSeconds) {
    // The seconds are valid only for the level stored beside them, so both are committed together.
    _prefsManager->UpdatePlayerPref(BONUS_LEVEL_TIMER_LEVEL_INDEX_KEY, levelIndex);
    _prefsManager->UpdatePlayerPref(BONUS_LEVEL_TIMER_REMAINING_KEY, remainingSeconds);
    _prefsManager->Save();
}

int DataScope::GetBonusLevelRemainingSeconds(int levelIndex) const {
    // -1 means that no timer is stored for this level, which keeps it apart from a stored 0.
    if (!_prefsManager->HasKey(BONUS_LEVEL_TIMER_LEVEL_INDEX_KEY) || !_prefsManager->HasKey(BONUS_LEVEL_TIMER_REMAINING_KEY)) {
        return -1;
    }
    if (_prefsManager->GetInt(BONUS_LEVEL_TIMER_LEVEL_INDEX_KEY, -1) != levelIndex) return -1;
    return _prefsManager->GetInt(BONUS_LEVEL_TIMER_REMAINING_KEY, -1);
}

void DataScope::SaveBonusLevelCurrencyIntroPlayed(int levelIndex) {
    // Remembers a single level: playing the intro of another one replaces it.
    _prefsManager->UpdatePlayerPref(BONUS_LEVEL_INTRO_PLAYED_LEVEL_INDEX_KEY, levelIndex);
    _prefsManager->Save();
}

bool DataScope::GetBonusLevelCurrencyIntroPlayed(int levelIndex) const {
    return _prefsManager->HasKey(BONUS_LEVEL_INTRO_PLAYED_LEVEL_INDEX_KEY) &&
           _prefsManager->GetInt(BONUS_LEVEL_INTRO_PLAYED_LEVEL_INDEX_KEY, -1) == levelIndex;
}

void DataScope::SaveBonusLevelLanguage(std::string_view language) {
    _prefsManager->UpdatePlayerPref(BONUS_LEVEL_LANGUAGE_KEY, language);
    _prefsManager->Save();
}

std::string DataScope::GetBonusLevelLanguage() const { return _prefsManager->GetString(BONUS_LEVEL_LANGUAGE_KEY, ""); }

void DataScope::ClearBonusLevelProgress() {
    // The timer, the intro mark and the language belong to one bonus level, so they go together.
    ClearKeys({BONUS_LEVEL_TIMER_LEVEL_INDEX_KEY, BONUS_LEVEL_TIMER_REMAINING_KEY, BONUS_LEVEL_INTRO_PLAYED_LEVEL_INDEX_KEY,
               BONUS_LEVEL_LANGUAGE_KEY});
}

// ---- level-start report ---------------------------------------------------------------------------

std::string DataScope::GetLevelStartedId(int levelIndex, GameMode mode) {
    // The prefix keeps equal numbers apart: level 5 is "saga_journey_5", "daily_5" or, for the
    // other modes, "level_5".
    switch (mode) {
        case GameMode::SagaJourney: return fmt::format("saga_journey_{0}", levelIndex);
        case GameMode::DailyPuzzle: return fmt::format("daily_{0}", levelIndex);
        default: return fmt::format("level_{0}", levelIndex);
    }
}

void DataScope::SaveLevelStartedReport(int levelIndex, GameMode mode, std::string_view language) {
    // Only the latest reported start is kept, id and language in one commit.
    _prefsManager->UpdatePlayerPref(LEVEL_STARTED_ID_KEY, GetLevelStartedId(levelIndex, mode));
    _prefsManager->UpdatePlayerPref(LEVEL_STARTED_LANGUAGE_KEY, language);
    _prefsManager->Save();
}

bool DataScope::HasReportedLevelStartInAnotherLanguage(int levelIndex, GameMode mode, std::string_view language) const {
    // True only when the last reported start was this same level in a different, known language.
    // Another level, or a report without a language, gives false.
    if (_prefsManager->GetString(LEVEL_STARTED_ID_KEY, "") != GetLevelStartedId(levelIndex, mode)) return false;
    std::string stored = _prefsManager->GetString(LEVEL_STARTED_LANGUAGE_KEY, "");
    return !stored.empty() && stored != language;
}

// ---- player, account and purchases ----------------------------------------------------------------

bool DataScope::HasPlayerId() const { return _prefsManager->HasKey(PLAYER_ID_KEY); }

std::string DataScope::GetPlayerId() const { return _prefsManager->GetString(PLAYER_ID_KEY, ""); }

void DataScope::SetPlayerId(std::string_view id) {
    _prefsManager->UpdatePlayerPref(PLAYER_ID_KEY, id);
    _prefsManager->Save();
}

std::string DataScope::GenerateNewPlayerId() {
    // An existing id is kept, so calling this again does not turn the player into a new one. A new
    // id is written without a Save of its own.
    if (HasPlayerId()) return GetPlayerId();
    std::string id = MakeGuid();
    _prefsManager->UpdatePlayerPref(PLAYER_ID_KEY, id);
    return id;
}

void DataScope::DeleteAccount() {
    // The keys are emptied and saved before the files are touched, so a store file that cannot be
    // removed has already had its keys deleted.
    _prefsManager->DeleteAll();
    _prefsManager->Save();
    // Logged before ErasePlayerFiles, which shuts the log down.
    TavrixLog::Log("PlayerPrefs Cleared!", TAG);
    ErasePlayerFiles();
    // A handler, when set, takes over the quit entirely; otherwise the application closes itself.
    if (_quitHandler) {
        _quitHandler();
    } else {
        engine::Application::Quit();
    }
}

void DataScope::ErasePlayerFiles() {
    namespace fs = std::filesystem;
    // Emptied keys still sit in the store's free pages and journal, and the scopes save again on
    // the way out: the store file goes, and what this run still writes stays in memory.
    const fs::path store = engine::io::Prefs::CurrentPath();
    engine::io::Prefs::Close();
    // The log goes too, this run's included, and nothing more is written to a file before the quit.
    const fs::path logs = TavrixLog::LogsDirectory();
    TavrixLog::SetFileLoggingActive(false);
    TavrixLog::Shutdown();
    const fs::path root = engine::io::Files::PersistentDir();
    std::vector<fs::path> targets{logs};
    // With an empty path the suffixes below would become file names of their own in the working
    // directory.
    if (!store.empty()) {
        targets.push_back(store);
        // The side files SQLite keeps next to a database can still hold the player's data.
        targets.push_back(store.string() + "-wal");
        targets.push_back(store.string() + "-shm");
        targets.push_back(store.string() + "-journal");
    }
    // The log and everything downloaded for this player: levels, bundles, pictures.
    for (const char* folder : {LevelConstants::DownloadedLevelsDirectoryName, engine::io::BundleCache::DEFAULT_FOLDER,
                               BackgroundResourcesService::PICTURES_FOLDER, SagaJourneyCityResourcesService::PICTURES_FOLDER,
                               S3Manager::TEST_LEVELS_FOLDER})
        targets.push_back(root / folder);
    for (const fs::path& target : targets) {
        // The error code overload does not throw, so one failure does not stop the remaining
        // targets; a target that does not exist is not an error.
        std::error_code error;
        fs::remove_all(target, error);
        // Goes to stderr because the log has been shut down by now.
        if (error)
            std::fprintf(stderr, "DataScope: %s could not be erased: %s\n", target.string().c_str(), error.message().c_str());
    }
}

// Files the receipt under a running number starting at 1. The last number doubles as the count of
// purchases, which IsPlayerPurchaser relies on. The first receipt also fixes the level of the
// first purchase. There is no Save here, so the caller or a later write commits it.
void DataScope::InsertIAPReceipt(const IAPReceipt& receipt) {
    int sequence = GetPlayerConfig(Keys::IAP_RECEIPT_ID_KEY) + 1;
    UpdatePlayerConfig(Keys::IAP_RECEIPT_ID_KEY, sequence);
    _prefsManager->UpdatePlayerPref(RECEIPT_PREFS_KEY + std::to_string(sequence), JsonRecordUtility::Serialize(receipt));
    if (sequence == 1) UpdatePlayerConfig(Keys::FIRST_PURCHASE_LEVEL_KEY, _currentLevel);
}

int DataScope::GetFirstPurchaseLevel() const { return GetPlayerConfig(Keys::FIRST_PURCHASE_LEVEL_KEY); }

bool DataScope::IsPlayerPurchaser() const { return GetPlayerConfig(Keys::IAP_RECEIPT_ID_KEY) > 0; }

// False as well while no catalogue has been loaded, since the list is then empty.
bool DataScope::IsIAPProductInGroup(std::string_view productId, IAPGroupType group) const {
    for (const IAPProductData* product : GetIAPProductDataList(group)) {
        if (product != nullptr && product->ID == productId) return true;
    }
    return false;
}

// The pointers lead into the stored catalogue: the caller does not own them, and they hold only
// until another catalogue is loaded.
std::vector<const IAPProductData*> DataScope::GetIAPProductDataList(IAPGroupType group) const {
    std::vector<const IAPProductData*> products;
    if (!_iapProductDataJsonObject) return products;
    const auto& catalogue = *_iapProductDataJsonObject;
    auto addAll = [&](const std::optional<std::vector<IAPProductData>>& list) {
        // A group missing from the JSON adds nothing, the same as an empty one.
        if (!list) return;
        for (const auto& product : *list) products.push_back(&product);
    };
    switch (group) {
        case IAPGroupType::Pack: addAll(catalogue.IAPProductPackDataList); break;
        case IAPGroupType::Bundle: addAll(catalogue.IAPProductBundleDataList); break;
        case IAPGroupType::NoAdsProduct:
            if (catalogue.NoAdsProductData) products.push_back(&*catalogue.NoAdsProductData);
            break;
        case IAPGroupType::StarterPackProduct:
            if (catalogue.StarterPackProductData) products.push_back(&*catalogue.StarterPackProductData);
            break;
    }
    return products;
}

void DataScope::UpdateRevenueValue(int key, double revenue) {
    if (!std::isfinite(revenue)) {
        // Stored as text, a NaN would read back as 0 and wipe the running total.
        TavrixLog::WarningLog(fmt::format("Ignored a revenue that is not a number for key: {0}", key), TAG);
        return;
    }
    double added = revenue * 100.0;
    double total = GetConfigDoubleInvariant(key) + added;
    UpdatePlayerConfig(key, FormatDoubleInvariant(total));
    // Has to follow the write, because the check reads the new total back from the store.
    CheckRevenueEventThresholds(added);
}

void DataScope::CheckRevenueEventThresholds(double addedHundredfold) {
    // The thresholds apply to the sum of the four sources. Taking the addition off again gives the
    // earlier sum, which is right only if the key just updated is one of these four.
    double current = GetConfigDoubleInvariant(Keys::INTERSTITIAL_REVENUE_KEY) +
                     GetConfigDoubleInvariant(Keys::REWARDED_REVENUE_KEY) + GetConfigDoubleInvariant(Keys::BANNER_REVENUE_KEY) +
                     GetConfigDoubleInvariant(Keys::IAP_REVENUE_KEY);
    double previous = current - addedHundredfold;
    TavrixLog::Log(fmt::format("Checking revenue thresholds. Previous revenue: {0}, Current revenue: {1}", previous, current),
                   "Ads");
    for (int threshold : {50, 100, 150, 200, 500}) {
        // Fires when this addition crosses the mark, so a sum that stays above it does not repeat
        // the event. Going from 49.5 to 50.5 sends rev_50_reached; a jump from 40 to 160 sends the
        // events for 50, 100 and 150.
        if (previous < threshold && threshold <= current) {
            DataScopeAnalytics::SendEvent(fmt::format("rev_{0}_reached", threshold), {});
        }
    }
}
