/*
 * Fills the static members of RemoteValues from the remote service, one key at a time. Two tables
 * drive the work: a per-platform map from key to default text, and READERS, which pairs a key with
 * the function that reads it. Initialize runs every reader in table order, while InitializeValue
 * runs just the one whose key matches. Both look up the default text first and pass it along with
 * the platform flag, so a refill of one key gives the same result as a full pass. Readers assign
 * whole values rather than merging, so a repeated fill replaces what was there.
 */
#include "Core/RemoteConfigSystem/RemoteValues.h"

#include <array>
#include <unordered_map>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"

namespace {

// Built-in defaults of the record keys: every member listed, so a default is always complete.
constexpr const char* GAME_ECONOMY_DATA = R"({"level_end_rewarded_reward":50,"first_interstitial_reward":10})";
constexpr const char* STARTER_PACK_DATA = R"({"is_active":true,"first_level":5,"force_show_level":9,"duration_day":7})";
// The outermost JSON value is an array, so this text is read through GetList and not as a plain
// record. The two equal entries at the start are separate elements; they are kept in order and not
// merged.
constexpr const char* EXTRA_WORD_COLLECT_COUNTS =
    R"([{"required_count":5,"reward":10},{"required_count":5,"reward":10},{"required_count":10,"reward":20}])";
// This key and the next one fill two different members with two different record types. Both are
// read on every full pass whatever their is_active says; by default this one is active and the
// other is not.
constexpr const char* REWARDED_BOX_DATA =
    R"({"is_active":true,"first_level":15,"reward_lower_limit":25,"reward_upper_limit":40,"level_watch_limit":3,"daily_watch_limit":5})";
constexpr const char* REWARDED_BOX_DATA_IAP_LOGIC =
    R"({"is_active":false,"reward_steps":[{"ad_amount":10,"min_value":25,"max_value":40},{"ad_amount":20,"min_value":15,"max_value":30},{"ad_amount":0,"min_value":10,"max_value":20}]})";
constexpr const char* LEVEL_END_REWARDED_DATA =
    R"({"level_end_rewarded_button_active":true,"iap_logic_is_active":false,"start_level":30})";
constexpr const char* REWARDED_HINT_DATA = R"({"is_active":true,"wrong_move_count":12,"start_level":11})";
constexpr const char* BOOSTER_DATA = R"({"hint_first_level":5,"firework_first_level":7,"hint_price":80,"firework_price":240})";
constexpr const char* COMBO_DATA = R"({"is_active":true,"first_level":11,"show_interval":3})";
constexpr const char* DAILY_PUZZLE_DATA =
    R"({"is_active":true,"start_level":30,"progress_bar_reward":40,"progress_bar_objectives":[50]})";
constexpr const char* LETTER_VISUAL_DATA = R"({"is_active":true,"list_id":1})";
// The slices, weights and divider are strings inside the JSON, so JSON parsing alone checks only
// that they are text, not what is written in them.
constexpr const char* FORTUNE_WHEEL_DATA =
    R"({"is_active":true,"start_level":5,"free_spin_count":1,"rewarded_spin_count":5,"force_show":true,"slices":"C:10,C:5,C:25,C:5,C:50,C:5","weights":"C:100","divider":"C:10","slice_reward_multiplier":2})";
constexpr const char* DICTIONARY_DATA = R"({"is_active":true,"start_level":11})";
// The two platform texts differ in one member only: background_interstitial_enabled is 0 here and
// 1 for Android. A change meant for both platforms has to be made in both texts.
constexpr const char* INTER_AD_DATA_IOS =
    R"({"is_active":true,"first_level":15,"background_interstitial_enabled":0,"background_interstitial_timer":5})";
constexpr const char* INTER_AD_DATA_ANDROID =
    R"({"is_active":true,"first_level":15,"background_interstitial_enabled":1,"background_interstitial_timer":5})";
constexpr const char* BANNER_AD_DATA =
    R"({"is_active":true,"first_level":15,"is_background_visible":false,"banner_search_timeout_duration":20.0})";
constexpr const char* REWARDED_AD_DATA = R"({"is_active":true,"first_level":15,"iap_user_on_off_logic_active":false})";
// One text serves two keys, inter_ad_floor_logic_data and rewarded_ad_floor_logic_data, so an edit
// here moves both defaults. Giving them different defaults takes a second constant and a change in
// the shared table.
constexpr const char* AD_FLOOR_LOGIC_DATA =
    R"({"ad_floor_logic_type":2,"incremental_start_floor":4,"retry_count":1,"lod_limit":29})";
// Placeholder unit ids of the mediation account, one ladder per platform.
constexpr const char* INTERSTITIAL_AD_UNITS_ANDROID =
    R"([{"ad_unit_id":"28faa026f9f261dc","cpm_threshold":150},{"ad_unit_id":"b4986e55a68b93d3","cpm_threshold":100},{"ad_unit_id":"c72816d2d9e4b341","cpm_threshold":65},{"ad_unit_id":"1c1ab701ce530ed5","cpm_threshold":45},{"ad_unit_id":"4cb6e23b6e2bbb9a","cpm_threshold":30},{"ad_unit_id":"8554c94fcce11b6e","cpm_threshold":20},{"ad_unit_id":"a5bb1023f8cc73bc","cpm_threshold":15},{"ad_unit_id":"13e10fed67de2704","cpm_threshold":10}])";
// Rewarded ladders have seven steps, from 200 down to 15, and interstitial ladders have eight,
// from 150 down to 10. The thresholds are the same on both platforms and only the ids differ, so a
// threshold change belongs in both ladders of a kind. List order survives reading, so keep the
// steps descending.
constexpr const char* REWARDED_AD_UNITS_ANDROID =
    R"([{"ad_unit_id":"191883c3340144f1","cpm_threshold":200},{"ad_unit_id":"e1a63ca960dc3d9d","cpm_threshold":130},{"ad_unit_id":"e27bda0bdc19163c","cpm_threshold":90},{"ad_unit_id":"e92c79d09a201d83","cpm_threshold":60},{"ad_unit_id":"c8131af0ecc0755c","cpm_threshold":40},{"ad_unit_id":"0b689212f614edb7","cpm_threshold":25},{"ad_unit_id":"765f249c99a44f3d","cpm_threshold":15}])";
constexpr const char* INTERSTITIAL_AD_UNITS_IOS =
    R"([{"ad_unit_id":"690306fad29c5870","cpm_threshold":150},{"ad_unit_id":"d612375fe73c7d03","cpm_threshold":100},{"ad_unit_id":"712b505eb45d1b8d","cpm_threshold":65},{"ad_unit_id":"df70d92f02641850","cpm_threshold":45},{"ad_unit_id":"edad9fc06b4acc4a","cpm_threshold":30},{"ad_unit_id":"919ceafea3cdf884","cpm_threshold":20},{"ad_unit_id":"c925e5031ab62404","cpm_threshold":15},{"ad_unit_id":"13afe6a4f937705e","cpm_threshold":10}])";
constexpr const char* REWARDED_AD_UNITS_IOS =
    R"([{"ad_unit_id":"2b8849278ea9a410","cpm_threshold":200},{"ad_unit_id":"e362b945163b04bb","cpm_threshold":130},{"ad_unit_id":"7cac4000d94a9f8c","cpm_threshold":90},{"ad_unit_id":"2e6d40568c43c209","cpm_threshold":60},{"ad_unit_id":"871c78878852ffbc","cpm_threshold":40},{"ad_unit_id":"86b3cee0889fa8a4","cpm_threshold":25},{"ad_unit_id":"870c2e68f6b7a7da","cpm_threshold":15}])";
constexpr const char* BONUS_LEVEL_DATA = R"({"is_active":true,"list_id":0})";
// The sixteen stages are in playing order, not sorted by target: 30 is followed by 20, and 180 by
// 90. Code that reads them must not assume rising targets. The path "stages[].target_item_count"
// in READERS names a member of this text, so the two have to be renamed together.
constexpr const char* WEEKEND_EVENT_DATA =
    R"({"is_active":true,"first_level":31,"start_day_of_week":5,"start_hour":0,"duration_hours":72,"item_ids":[1,2,3,4],"min_level_item_count":2,"max_level_item_count":4,"stages":[{"target_item_count":15,"coin_reward":20},{"target_item_count":30,"coin_reward":30},{"target_item_count":20,"coin_reward":25},{"target_item_count":40,"coin_reward":40},{"target_item_count":60,"coin_reward":50},{"target_item_count":45,"coin_reward":40},{"target_item_count":90,"coin_reward":80},{"target_item_count":60,"coin_reward":50},{"target_item_count":75,"coin_reward":60},{"target_item_count":120,"coin_reward":100},{"target_item_count":90,"coin_reward":80},{"target_item_count":120,"coin_reward":100},{"target_item_count":60,"coin_reward":40},{"target_item_count":180,"coin_reward":150},{"target_item_count":90,"coin_reward":80},{"target_item_count":240,"coin_reward":250}]})";
constexpr const char* DAILY_DASH_DATA =
    R"({"is_active":true,"first_level":25,"rewards":[{"win_count":2,"item_type":1,"value":2},{"win_count":5,"item_type":5,"value":1}]})";
// This default is parsed even when the service holds no value for the key, so is_active being true
// in the filled record does not show that remote data exists. HasSagaJourneyData carries that
// answer separately.
constexpr const char* SAGA_JOURNEY_DATA =
    R"({"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,"combo_active":false,"feature_start_date":"2026-09-28 00:00:00","postcard_ids":[1],"road_step_count":60,"road_rewards":[{"step_index":1,"item_type":1,"value":50},{"step_index":3,"item_type":4,"value":1}]})";
// The timeline_weights windows join end to start, 0-30, 30-60, 60-120, 120-240, 240-1320 and
// 1320-1440, and so cover the 1440 timeline_minutes without a gap. A new timeline length needs its
// last window changed too. The rates in bot_increase_info add up to 100 (40 + 40 + 20).
constexpr const char* LEADERBOARD_DATA =
    R"({"is_active":true,"start_level":20,"base_target_min":140,"base_target_max":320,"rand_power":0.5,"hard_cap":380,"timeline_minutes":1440,"min_increase_gap_minutes":1,"zero_minute_bot_min":4,"zero_minute_bot_max":7,"shadow_bot_score_step":25,"bot_increase_info":[{"value":9,"rate":40},{"value":12,"rate":40},{"value":15,"rate":20}],"gaps":[3,5,8,8,12,15],"timeline_weights":[{"start_minute":0,"end_minute":30,"weight":10},{"start_minute":30,"end_minute":60,"weight":5},{"start_minute":60,"end_minute":120,"weight":1},{"start_minute":120,"end_minute":240,"weight":1},{"start_minute":240,"end_minute":1320,"weight":2},{"start_minute":1320,"end_minute":1440,"weight":1}],"rewards":[{"rank":1,"coin":100,"hint":2,"firework":1},{"rank":2,"coin":50,"hint":1,"firework":0},{"rank":3,"coin":25,"hint":0,"firework":0}]})";

// Plain comma-separated text, not JSON, read with GetIntArray. This list has a space after each
// comma and BACKGROUND_LIST has none, so the integer parser has to accept both forms.
constexpr const char* LEVEL_END_PROGRESS_BAR_OBJECTIVES = "5, 10, 15, 20, 25, 30";
constexpr const char* BACKGROUND_LIST = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
// Ranges written as from-to=value. The second starts at 23, right after the first ends at 22, and
// both carry 3, so the default is the same value from 1 to 10000. Keep the ranges adjacent when
// changing the split point, or some levels fall in no range.
constexpr const char* INTERSTITIAL_LEVEL_INTERVALS = "1-22=3,23-10000=3";
constexpr const char* FORCE_UPDATE_VERSION_NUMBER = "0.0.0";

// A list record arrives as a JSON array; read it through a one-member wrapper.
template <class T>
struct ListRecord {
    // Starts empty and is only appended to, so a correct result depends on parsing into a fresh
    // ListRecord.
    std::vector<T> Items;
};

// Nothing here calls this by name. JSON conversion finds it through argument-dependent lookup when
// GetData asks for a ListRecord, so it must keep its name and stay in the same namespace as the
// struct.
template <class T>
void from_json(const RecordJson& json, ListRecord<T>& record) {
    // A JSON object can be iterated as well, value by value, so without this check a wrongly
    // shaped text could pass for a list. An empty array is accepted and gives an empty list.
    if (!json.is_array()) throw RecordFormatError("A list record must be a JSON array.");
    // Elements are converted in array order. If one of them throws, the elements read so far stay
    // in this temporary record; the RemoteValues member is assigned only after GetList returns, so
    // it never receives half a list.
    for (const auto& element : json) record.Items.push_back(JsonRecordUtility::ToElement<T>(element, "[]"));
}

// Unwraps the record so that the RemoteValues members can be plain vectors. The element type
// cannot be deduced and has to be named by the caller. Paths in countMembers start at the array
// itself, as in "[].required_count", because the wrapper adds no level to the JSON.
template <class T>
std::vector<T> GetList(RemoteConfigService& service, const char* key, const std::string& defaultValue,
                       const std::vector<std::string>& countMembers = {}) {
    return service.GetData<ListRecord<T>>(key, defaultValue, countMembers).Items;
}

}  // namespace

// Returns a reference into static storage, so callers may hold it without copying. A key without
// an entry gives the empty string. That is the normal case for the keys read as a bool or a single
// int, such as haptic_active: their readers ignore the text and name a literal instead.
const std::string& RemoteValues::GetDefaultValue(std::string_view key, bool isIOS) {
    // Read for every key on every fill: the texts are made once, and found by one look-up.
    using Table = std::unordered_map<std::string_view, std::string>;
    // The lambda runs once, on the first call, and C++ guarantees that the initialization of a
    // local static is not run twice. Both platforms are built, so a caller may ask for either one
    // whatever the build is.
    static const std::array<Table, 2> tables = [] {
        // The map keys are string_views that own no characters. They stay valid because these
        // names are string literals; a name assembled at run time would leave the map pointing at
        // freed memory. Keys whose default depends on the platform must stay out of this list,
        // since emplace keeps the first entry and would ignore the later one.
        static const std::pair<const char*, const char*> shared[] = {
            {"game_economy_data", GAME_ECONOMY_DATA},
            {"starter_pack_data", STARTER_PACK_DATA},
            {"extra_word_collect_counts", EXTRA_WORD_COLLECT_COUNTS},
            {"level_end_progress_bar_objectives", LEVEL_END_PROGRESS_BAR_OBJECTIVES},
            {"background_list", BACKGROUND_LIST},
            {"rewarded_box_data", REWARDED_BOX_DATA},
            {"rewarded_box_data_iap_logic", REWARDED_BOX_DATA_IAP_LOGIC},
            {"level_end_rewarded_data", LEVEL_END_REWARDED_DATA},
            {"rewarded_hint_data", REWARDED_HINT_DATA},
            {"booster_data", BOOSTER_DATA},
            {"combo_data", COMBO_DATA},
            {"daily_puzzle_data", DAILY_PUZZLE_DATA},
            {"letter_visual_data", LETTER_VISUAL_DATA},
            {"fortune_wheel_data", FORTUNE_WHEEL_DATA},
            {"dictionary_data", DICTIONARY_DATA},
            {"banner_ad_data", BANNER_AD_DATA},
            {"rewarded_ad_data", REWARDED_AD_DATA},
            {"interstitial_level_intervals", INTERSTITIAL_LEVEL_INTERVALS},
            {"inter_ad_floor_logic_data", AD_FLOOR_LOGIC_DATA},
            {"rewarded_ad_floor_logic_data", AD_FLOOR_LOGIC_DATA},
            {"force_update_version_number", FORCE_UPDATE_VERSION_NUMBER},
            {"bonus_level_data", BONUS_LEVEL_DATA},
            {"weekend_event_data", WEEKEND_EVENT_DATA},
            {"daily_dash_data", DAILY_DASH_DATA},
            {"saga_journey_data", SAGA_JOURNEY_DATA},
            {"leaderboard_data", LEADERBOARD_DATA},
        };
        std::array<Table, 2> byPlatform;
        // The loop value doubles as the array index: 0 is the non-iOS table and 1 the iOS table.
        // The look-up at the end of the function relies on the same numbering.
        for (int ios = 0; ios < 2; ++ios) {
            Table& table = byPlatform[static_cast<size_t>(ios)];
            for (const auto& [name, value] : shared) table.emplace(name, value);
            // The three keys added from here on are the ones whose text differs by platform.
            // Platform differences of bool and int keys are not in this table but in their
            // readers.
            table.emplace("inter_ad_data", ios ? INTER_AD_DATA_IOS : INTER_AD_DATA_ANDROID);
            table.emplace("interstitial_incremental_ad_unit_data",
                          ios ? INTERSTITIAL_AD_UNITS_IOS : INTERSTITIAL_AD_UNITS_ANDROID);
            table.emplace("rewarded_incremental_ad_unit_data", ios ? REWARDED_AD_UNITS_IOS : REWARDED_AD_UNITS_ANDROID);
        }
        return byPlatform;
    }();
    // Static because the function returns a reference; a local empty string would be gone by the
    // time the caller read it.
    static const std::string none;
    const Table& table = tables[isIOS ? 1 : 0];
    // Both sides are string_views, so the look-up compares characters, not pointers, and builds no
    // temporary string.
    const auto it = table.find(key);
    return it != table.end() ? it->second : none;
}

// Asks for the platform once, so a whole pass uses a single answer both for the default texts and
// for the literals chosen inside the readers.
void RemoteValues::Initialize(RemoteConfigService& service) { Initialize(service, DefineSymbolUtility::IsIOS()); }

namespace {

// One reader a key: it sets the key's members from the service, falling back to the built-in
// default (`def`, the key's default text) or the literal it names.
struct ValueReader {
    // Must be a null-terminated string that lives as long as the table, since it is handed on to
    // the service as a bare pointer.
    const char* key;
    // A plain function pointer, so a reader lambda cannot capture anything and gets all it needs
    // as arguments. Only two readers use isIOS: haptic_active falls back to true on iOS and false
    // elsewhere, and lod_limit_score to 1 on iOS and 32 elsewhere.
    void (*read)(RemoteConfigService& service, const char* key, const std::string& def, bool isIOS);
};

using R = RemoteValues;
// A new key needs an entry here, a member in the class, a line in ResetForTests and, if its reader
// uses def, an entry in GetDefaultValue; without the last, the reader would be passed an empty
// default. Member names do not always follow the key: force_update_legends_journey_active fills
// ForceUpdateCrownJourneyActive, so search by the key text. The saga_journey_data reader sets two
// members, asking HasValue as well because the record alone cannot tell a remote value from the
// default.
const ValueReader READERS[] = {
    {"game_economy_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::GameEconomyData = service.GetData<::GameEconomyData>(key, def); }},
    {"level_list_id", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::ActiveLevelListId = service.GetInt(key, 0); }},
    {"haptic_active", [](RemoteConfigService& service, const char* key, const std::string&, bool isIOS) { R::HapticActive = service.GetBool(key, isIOS); }},
    {"rate_us_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::IsRateUsActive = service.GetBool(key, true); }},
    {"rate_us_send_store", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::RateUsSendStore = service.GetBool(key, true); }},
    {"rate_us_star_count", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::RateUsStarCount = service.GetInt(key, 5); }},
    {"no_ads_offer_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::RemoveAdsActive = service.GetBool(key, true); }},
    {"no_ads_force_show", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::RemoveAdsForceShow = service.GetBool(key, true); }},
    {"dynamic_fps_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::DynamicFpsActive = service.GetBool(key, false); }},
    {"lod_limit_score", [](RemoteConfigService& service, const char* key, const std::string&, bool isIOS) { R::LODLimitScore = service.GetInt(key, isIOS ? 1 : 32); }},
    {"shadow_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::ShadowActive = service.GetBool(key, true); }},
    {"starter_pack_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::StarterPackData = service.GetData<::StarterPackData>(key, def); }},
    {"update_reward_enabled", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::UpdateRewardEnabled = service.GetBool(key, true); }},
    {"extra_word_collect_counts", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::ExtraWordCollectLevels = GetList<ExtraWordCollectLevel>(service, key, def, {"[].required_count"}); }},
    {"level_end_progress_bar_reward", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::LevelEndProgressBarReward = service.GetInt(key, 30); }},
    {"level_end_progress_bar_objectives", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::LevelEndProgressBarObjectives = service.GetIntArray(key, LEVEL_END_PROGRESS_BAR_OBJECTIVES); }},
    {"background_list", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::BackgroundList = service.GetIntArray(key, BACKGROUND_LIST); }},
    {"rewarded_box_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::RewardedBoxData = service.GetData<::RewardedBoxData>(key, def); }},
    {"rewarded_box_data_iap_logic", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::RewardedBoxIAPLogicData = service.GetData<::RewardedBoxIAPLogicData>(key, def); }},
    {"level_end_rewarded_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::LevelEndRewardedData = service.GetData<::LevelEndRewardedData>(key, def); }},
    {"rewarded_hint_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::RewardedHintData = service.GetData<::RewardedHintData>(key, def); }},
    {"booster_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::BoosterData = service.GetData<::BoosterData>(key, def); }},
    {"combo_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::ComboData = service.GetData<::ComboData>(key, def, {"show_interval"}); }},
    {"daily_puzzle_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::DailyPuzzleData = service.GetData<::DailyPuzzleData>(key, def); }},
    {"letter_visual_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::LetterVisualData = service.GetData<::LetterVisualData>(key, def); }},
    {"fortune_wheel_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::FortuneWheelData = service.GetData<::FortuneWheelData>(key, def); }},
    {"dictionary_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::DictionaryData = service.GetData<::DictionaryData>(key, def); }},
    {"hard_word_currency_event_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::HardWordCurrencyEventActive = service.GetBool(key, true); }},
    {"inter_ad_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::InterstitialAdData = service.GetData<::InterstitialAdData>(key, def); }},
    {"banner_ad_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::BannerAdData = service.GetData<::BannerAdData>(key, def); }},
    {"rewarded_ad_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::RewardedAdData = service.GetData<::RewardedAdData>(key, def); }},
    {"rewarded_resets_interstitial_timer", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::RewardedResetsInterstitialTimer = service.GetBool(key, true); }},
    {"interstitial_level_intervals", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::InterstitialLevelIntervals = service.GetInterstitialLevelIntervalData(key, INTERSTITIAL_LEVEL_INTERVALS); }},
    {"inter_ad_floor_logic_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::InterstitialAdFloorLogicData = service.GetData<AdFloorLogicData>(key, def); }},
    {"rewarded_ad_floor_logic_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::RewardedAdFloorLogicData = service.GetData<AdFloorLogicData>(key, def); }},
    {"interstitial_incremental_ad_unit_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::InterstitialIncrementalAdUnitData = GetList<IncrementalAdUnitData>(service, key, def); }},
    {"rewarded_incremental_ad_unit_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::RewardedIncrementalAdUnitData = GetList<IncrementalAdUnitData>(service, key, def); }},
    {"first_attempt_no_rewarded_logic_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::FirstAttemptNoRewardedLogicActive = service.GetBool(key, false); }},
    {"force_update_all_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::ForceUpdateAllActive = service.GetBool(key, false); }},
    {"force_update_legends_journey_active", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::ForceUpdateCrownJourneyActive = service.GetBool(key, false); }},
    {"force_update_version_number", [](RemoteConfigService& service, const char* key, const std::string&, bool) { R::ForceUpdateVersionNumber = service.GetString(key, FORCE_UPDATE_VERSION_NUMBER); }},
    {"bonus_level_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::BonusLevelData = service.GetData<::BonusLevelData>(key, def); }},
    {"weekend_event_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::WeekendEventData = service.GetData<::WeekendEventData>(key, def, {"stages[].target_item_count"}); }},
    {"daily_dash_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::DailyDashData = service.GetData<::DailyDashData>(key, def, {"rewards[].win_count"}); }},
    {"saga_journey_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::HasSagaJourneyData = service.HasValue(key); R::SagaJourneyData = service.GetData<::SagaJourneyData>(key, def, {"road_step_count"}); }},
    {"leaderboard_data", [](RemoteConfigService& service, const char* key, const std::string& def, bool) { R::LeaderboardData = service.GetData<::LeaderboardData>(key, def, {"timeline_minutes", "min_increase_gap_minutes", "shadow_bot_score_step"}); }},
};

}  // namespace

// No reader looks at a member filled by another, so table order does not affect the values.
// Nothing is caught here: an exception leaving a reader would end the pass with the earlier
// members refreshed and the later ones still holding their old values.
void RemoteValues::Initialize(RemoteConfigService& service, bool isIOS) {
    for (const ValueReader& reader : READERS) reader.read(service, reader.key, GetDefaultValue(reader.key, isIOS), isIOS);
}

// A linear scan over the table, which is short and has no repeated key, so the first match is the
// only one.
bool RemoteValues::InitializeValue(RemoteConfigService& service, std::string_view remoteKey, bool isIOS) {
    for (const ValueReader& reader : READERS) {
        // Compares the full text and is case-sensitive: "combo" does not match "combo_data".
        if (remoteKey != reader.key) continue;
        // Passes the table's own key and not remoteKey, because a string_view need not be
        // null-terminated and the reader takes a C string.
        reader.read(service, reader.key, GetDefaultValue(reader.key, isIOS), isIOS);
        return true;
    }
    // An unknown key has touched no member by this point, so the caller can ignore the result
    // without side effects.
    return false;
}

// Mirrors the initializers in the class, member by member. A new member needs a line here too, or
// its value leaks from one test into the next. The result is the unfilled state, not the built-in
// defaults: RateUsStarCount becomes 0 here, while its reader falls back to 5.
void RemoteValues::ResetForTests() {
    // Empty braces restore the initial state that the record type itself defines; the JSON default
    // text plays no part.
    GameEconomyData = {};
    ActiveLevelListId = 0;
    HapticActive = false;
    IsRateUsActive = false;
    RateUsSendStore = false;
    RateUsStarCount = 0;
    RemoveAdsActive = false;
    RemoveAdsForceShow = false;
    DynamicFpsActive = false;
    LODLimitScore = 0;
    ShadowActive = false;
    StarterPackData = {};
    UpdateRewardEnabled = false;
    ExtraWordCollectLevels.clear();
    LevelEndProgressBarReward = 0;
    LevelEndProgressBarObjectives.clear();
    BackgroundList.clear();
    RewardedBoxData = {};
    RewardedBoxIAPLogicData = {};
    LevelEndRewardedData = {};
    RewardedHintData = {};
    BoosterData = {};
    ComboData = {};
    DailyPuzzleData = {};
    LetterVisualData = {};
    FortuneWheelData = {};
    DictionaryData = {};
    HardWordCurrencyEventActive = false;
    InterstitialAdData = {};
    BannerAdData = {};
    RewardedAdData = {};
    RewardedResetsInterstitialTimer = false;
    InterstitialLevelIntervals.clear();
    InterstitialAdFloorLogicData = {};
    RewardedAdFloorLogicData = {};
    InterstitialIncrementalAdUnitData.clear();
    RewardedIncrementalAdUnitData.clear();
    FirstAttemptNoRewardedLogicActive = false;
    ForceUpdateAllActive = false;
    ForceUpdateCrownJourneyActive = false;
    ForceUpdateVersionNumber.clear();
    BonusLevelData = {};
    WeekendEventData = {};
    DailyDashData = {};
    // Cleared together with the record below, so the flag cannot claim remote data for an empty
    // record.
    HasSagaJourneyData = false;
    SagaJourneyData = {};
    LeaderboardData = {};
}
