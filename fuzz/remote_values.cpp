// Fills every remote value from arbitrary text. A text that is a JSON object is taken as the
// fetched key -> value file; in any other text the first byte picks a key and the rest is its
// value (one key a run: the readers are independent, and the same text in all of them made each
// input parse dozens of times). Every record and number must read or fall back to its default,
// never throw, and a second fill from the same values must give the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "FuzzQuiet.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"

namespace {

constexpr const char* KEYS[] = {
    "game_economy_data", "level_list_id", "haptic_active", "rate_us_active", "rate_us_send_store",
    "rate_us_star_count", "no_ads_offer_active", "no_ads_force_show", "dynamic_fps_active", "lod_limit_score",
    "shadow_active", "starter_pack_data", "update_reward_enabled", "extra_word_collect_counts",
    "level_end_progress_bar_reward", "level_end_progress_bar_objectives", "background_list", "rewarded_box_data",
    "rewarded_box_data_iap_logic", "level_end_rewarded_data", "rewarded_hint_data", "booster_data", "combo_data",
    "daily_puzzle_data", "letter_visual_data", "fortune_wheel_data", "dictionary_data",
    "hard_word_currency_event_active", "inter_ad_data", "banner_ad_data", "rewarded_ad_data",
    "rewarded_resets_interstitial_timer", "interstitial_level_intervals", "inter_ad_floor_logic_data",
    "rewarded_ad_floor_logic_data", "interstitial_incremental_ad_unit_data", "rewarded_incremental_ad_unit_data",
    "first_attempt_no_rewarded_logic_active", "force_update_all_active", "force_update_legends_journey_active",
    "force_update_version_number", "bonus_level_data", "weekend_event_data", "daily_dash_data",
    "saga_journey_data", "leaderboard_data"};

// Everything a fill sets, to compare two fills.
auto Snapshot() {
    using R = RemoteValues;
    return std::make_tuple(
        R::GameEconomyData, R::ActiveLevelListId, R::HapticActive, R::IsRateUsActive, R::RateUsSendStore,
        R::RateUsStarCount, R::RemoveAdsActive, R::RemoveAdsForceShow, R::DynamicFpsActive, R::LODLimitScore,
        R::ShadowActive, R::StarterPackData, R::UpdateRewardEnabled, R::ExtraWordCollectLevels,
        R::LevelEndProgressBarReward, R::LevelEndProgressBarObjectives, R::BackgroundList, R::RewardedBoxData,
        R::RewardedBoxIAPLogicData, R::LevelEndRewardedData, R::RewardedHintData, R::BoosterData, R::ComboData,
        R::DailyPuzzleData, R::LetterVisualData, R::FortuneWheelData, R::DictionaryData,
        R::HardWordCurrencyEventActive, R::InterstitialAdData, R::BannerAdData, R::RewardedAdData,
        R::RewardedResetsInterstitialTimer, R::InterstitialLevelIntervals, R::InterstitialAdFloorLogicData,
        R::RewardedAdFloorLogicData, R::InterstitialIncrementalAdUnitData, R::RewardedIncrementalAdUnitData,
        R::FirstAttemptNoRewardedLogicActive, R::ForceUpdateAllActive, R::ForceUpdateCrownJourneyActive,
        R::ForceUpdateVersionNumber, R::BonusLevelData, R::WeekendEventData, R::DailyDashData,
        R::HasSagaJourneyData, R::SagaJourneyData, R::LeaderboardData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("remote-values");
    const std::string text(reinterpret_cast<const char*>(data), size);

    static services::LocalRemoteConfig remote;
    static RemoteConfigService service;
    remote.Start();
    if (auto parsed = services::LocalRemoteConfig::ParseValues(text)) {
        remote.SetActivatedValues(std::move(*parsed));
    } else {
        std::map<std::string, std::string, std::less<>> values;
        if (size > 0) values.emplace(KEYS[data[0] % std::size(KEYS)], text.substr(1));
        remote.SetActivatedValues(std::move(values));
    }
    service.SetRemoteConfig(&remote);

    const bool isIOS = size % 2 == 1;
    RemoteValues::ResetForTests();
    RemoteValues::Initialize(service, isIOS);
    const auto first = Snapshot();

    // Reading is a pure function of the values: nothing from the first fill leaks into the next.
    RemoteValues::Initialize(service, isIOS);
    if (!(Snapshot() == first)) std::abort();
    if (RemoteValues::HasSagaJourneyData != service.HasValue("saga_journey_data")) std::abort();
    // Nothing of this input stays behind: an input that frees what it took gives libFuzzer's
    // leak check nothing to chase, which otherwise reruns it and scans the heap.
    RemoteValues::ResetForTests();
    remote.SetActivatedValues({});
    TavrixCrashlytics::ResetForTests();
    return 0;
}
