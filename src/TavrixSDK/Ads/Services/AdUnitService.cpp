/*
 * Reads the ad unit table from a JSON resource, sorts the running platform's units into single
 * slots and two CPM ladders, and answers which unit a ladder stands on. Initialize builds the
 * table, SetAdUnits fills slots and ladders from it, and SetRemoteAdUnits can later change
 * thresholds and rebuild the ladders. Slots and ladders hold raw pointers into _adUnits, so
 * SetAdUnits must run again after the table is replaced or resized. The position on a ladder is an
 * index kept in the preferences, moved by reported CPMs and by the median of the stored ones.
 */
#include "TavrixSDK/Ads/Services/AdUnitService.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Services/TavrixAdsPrefs.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsConstants.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/platform/Application.h"

namespace {
constexpr const char* TAG = TavrixAdsConstants::TAG;

void Info(const std::string& message) { TavrixLog::Log(message, TAG, TavrixLogType::Ads); }

// For log texts only; a kind other than Rewarded reads as interstitial.
std::string KindText(AdType adType) { return adType == AdType::Rewarded ? "rewarded" : "interstitial"; }
}  // namespace

// Keeps a pointer to prefs, which must therefore outlive this service. The stored ladder positions
// are left as they are, so a ladder resumes where the last run left it.
void AdUnitService::Initialize(TavrixAdsPrefs& prefs) {
    _tavrixAdsPrefs = &prefs;
    _incrementalInterstitialAdUnitList.clear();
    _incrementalRewardedAdUnitList.clear();
    SetAdUnitTable(ReadAdUnits());
}

std::vector<AdUnit> AdUnitService::ReadAdUnits() const {
    const auto path =
        engine::io::Files::AssetsDir() / (std::string(TavrixAdsConstants::TAVRIX_ADS_CONFIG_RESOURCE_PATH) + ".json");
    const auto text = engine::io::Files::IsFile(path) ? engine::io::Files::ReadAllText(path) : std::nullopt;
    if (!text) {
        // Without the table no ad unit exists: every kind stays without ads.
        TavrixLog::ErrorLog("Ad unit configuration not found: " + path.string() + "; no ads are shown.", TAG);
        return {};
    }
    return ParseAdUnits(*text);
}

// Parsing runs without exceptions: malformed text gives a discarded value, which is not an array
// and so ends in the same logged, empty result as valid JSON of another shape.
std::vector<AdUnit> AdUnitService::ParseAdUnits(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    std::vector<AdUnit> units;
    if (!json.is_array()) {
        TavrixLog::ErrorLog("Ad unit configuration is not a JSON array; no ads are shown.", TAG);
        return units;
    }
    for (const auto& item : json) {
        // One bad entry does not cost the others: a non-object is skipped, and an entry without a
        // string id is kept with an empty id. The defaults below apply when a key is absent.
        if (!item.is_object()) continue;
        AdUnit unit;
        const auto id = item.find("ad_unit_id");
        if (id != item.end() && id->is_string()) unit.AdUnitId = id->get<std::string>();
        unit.CpmThreshold = item.value("cpm_threshold", 0.0);
        unit.Platform = static_cast<Platform>(item.value("platform", 0));
        unit.AdType = static_cast<AdType>(item.value("ad_type", 0));
        unit.AdUnitFloorType = static_cast<AdUnitFloorType>(item.value("ad_unit_floor_type", 0));
        units.push_back(std::move(unit));
    }
    return units;
}

// Moving a new table in leaves the old slot and ladder pointers dangling, so SetAdUnits has to
// follow before anything reads them.
void AdUnitService::SetAdUnitTable(std::vector<AdUnit> adUnits) {
    _adUnits = std::move(adUnits);
    SetAdUnits();
}

// Rebuilds every slot and ladder from the table, clearing them first so that no pointer from an
// earlier table survives. Can be run again on the same table; both ladders then hold the
// configured incremental units again instead of a remote selection.
void AdUnitService::SetAdUnits() {
    _noFloorInterstitialAdUnit = _highFloorInterstitialAdUnit = nullptr;
    _noFloorRewardedAdUnit = _highFloorRewardedAdUnit = nullptr;
    _bannerAdUnit = nullptr;
    _incrementalInterstitialAdUnitList.clear();
    _incrementalRewardedAdUnitList.clear();
    // Every other platform, the desktop included, uses the iOS units.
    const Platform wanted =
        engine::Application::Platform() == engine::RuntimePlatform::Android ? Platform::Android : Platform::IOS;
    AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger();
    for (AdUnit& unit : _adUnits) {
        if (unit.Platform != wanted) continue;
        // Registered before the kind is checked, so the monitor is told of each unit of this
        // platform, even one that gets no slot.
        if (monitor != nullptr) monitor->RegisterAdUnit(&unit);
        if (unit.AdType == AdType::Banner) {
            // The first banner unit in the table wins, whereas for the high-floor and no-floor
            // slots below the last one does.
            if (_bannerAdUnit == nullptr) _bannerAdUnit = &unit;
            continue;
        }
        if (unit.AdType != AdType::Interstitial && unit.AdType != AdType::Rewarded) continue;
        const bool interstitial = unit.AdType == AdType::Interstitial;
        switch (unit.AdUnitFloorType) {
            case AdUnitFloorType::IncrementalFloor:
                (interstitial ? _incrementalInterstitialAdUnitList : _incrementalRewardedAdUnitList).push_back(&unit);
                break;
            case AdUnitFloorType::HighFloor:
                (interstitial ? _highFloorInterstitialAdUnit : _highFloorRewardedAdUnit) = &unit;
                break;
            case AdUnitFloorType::NoFloor: (interstitial ? _noFloorInterstitialAdUnit : _noFloorRewardedAdUnit) = &unit; break;
        }
    }
    OrderAdUnitsByCpm();
}

// Applies remote thresholds to units already in the table; an unknown id is logged and skipped,
// never added. The steps depend on their order: thresholds first, then ladder membership, then
// sorting by the new thresholds, and last the median, which needs a sorted ladder.
void AdUnitService::SetRemoteAdUnits(const std::vector<IncrementalAdUnitData>& interstitialIncrementalAdUnitDataArray,
                                     const std::vector<IncrementalAdUnitData>& rewardedAdUnitDataArray) {
    AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger();
    auto apply = [this, monitor](AdType adType, const std::vector<IncrementalAdUnitData>& entries, const char* missingText) {
        int updated = 0;
        for (const IncrementalAdUnitData& entry : entries) {
            // Told before the lookup, so the monitor also hears of remote entries that match no
            // configured unit.
            if (monitor != nullptr) monitor->UpsertRemoteIncrementalAdUnit(adType, entry.AdUnitId, entry.CpmThreshold);
            // The cast is sound because the unit lives in this object's own non-const table.
            // Writing through it changes what the slots and ladders see, since they point at the
            // same element.
            auto* unit = const_cast<AdUnit*>(GetAdUnitData(entry.AdUnitId, AdUnitFloorType::IncrementalFloor));
            if (unit == nullptr) {
                Info(missingText + entry.AdUnitId);
                continue;
            }
            unit->CpmThreshold = entry.CpmThreshold;
            if (monitor != nullptr) monitor->RegisterAdUnit(unit);
            ++updated;
            Info(fmt::format("Remote config updated CPM threshold for ad unit {0} to {1}", entry.AdUnitId, entry.CpmThreshold));
        }
        return updated;
    };
    const int interstitialCount =
        apply(AdType::Interstitial, interstitialIncrementalAdUnitDataArray,
              "Remote config provided an interstitial incremental ad unit that was not found in the ad units list: ");
    const int rewardedCount =
        apply(AdType::Rewarded, rewardedAdUnitDataArray,
              "Remote config provided a rewarded incremental ad unit that was not found in the ad units list: ");
    // From here the ladders hold only units named in the remote entries. An empty entry list
    // therefore empties its ladder, and GetIncrementalAdUnit falls back to the no-floor unit.
    UpdateIncrementalAdUnitLists(interstitialIncrementalAdUnitDataArray, rewardedAdUnitDataArray);
    OrderAdUnitsByCpm();
    // A stored index counts positions in the former ladder, so it is placed anew on the rebuilt
    // one where CPM values are available.
    CalculateLastSeenAdUnitsMedianCpm(AdType::Interstitial, _incrementalInterstitialAdUnitList);
    CalculateLastSeenAdUnitsMedianCpm(AdType::Rewarded, _incrementalRewardedAdUnitList);
    if (monitor != nullptr) {
        monitor->LogConfigEvent(
            fmt::format("Incremental ad units updated | Interstitial {0} | Rewarded {1}", interstitialCount, rewardedCount));
    }
}

// Membership follows the remote entries, not the table: a configured unit without an entry drops
// out, and one named twice takes two places. The result is in entry order until OrderAdUnitsByCpm
// runs.
void AdUnitService::UpdateIncrementalAdUnitLists(const std::vector<IncrementalAdUnitData>& interstitialEntries,
                                                 const std::vector<IncrementalAdUnitData>& rewardedEntries) {
    _incrementalInterstitialAdUnitList.clear();
    _incrementalRewardedAdUnitList.clear();
    auto fill = [this](const std::vector<IncrementalAdUnitData>& entries, AdType adType, std::vector<AdUnit*>& list) {
        for (const IncrementalAdUnitData& entry : entries) {
            auto* unit = const_cast<AdUnit*>(GetAdUnitData(entry.AdUnitId, AdUnitFloorType::IncrementalFloor));
            // The lookup matches id and floor type only, so the kind is checked here to keep a
            // rewarded unit out of the interstitial ladder and the reverse.
            if (unit != nullptr && unit->AdType == adType) list.push_back(unit);
        }
    };
    fill(interstitialEntries, AdType::Interstitial, _incrementalInterstitialAdUnitList);
    fill(rewardedEntries, AdType::Rewarded, _incrementalRewardedAdUnitList);
}

// Ascending order is what lets the searches below stop at the first threshold that reaches a CPM.
// The sort is stable, so units with equal thresholds keep their previous order.
void AdUnitService::OrderAdUnitsByCpm() {
    auto byCpm = [](const AdUnit* a, const AdUnit* b) { return a->CpmThreshold < b->CpmThreshold; };
    std::stable_sort(_incrementalInterstitialAdUnitList.begin(), _incrementalInterstitialAdUnitList.end(), byCpm);
    std::stable_sort(_incrementalRewardedAdUnitList.begin(), _incrementalRewardedAdUnitList.end(), byCpm);
}

// Puts the ladder on the first unit whose threshold reaches the median of the stored CPMs. With
// CPMs 8, 1, 4 and 2 the median is (2 + 4) / 2 = 3, and thresholds 1, 2.5 and 5 give index 2.
// Without stored CPMs or units the saved index stays unchanged.
void AdUnitService::CalculateLastSeenAdUnitsMedianCpm(AdType adType, const std::vector<AdUnit*>& adUnits) {
    if (_tavrixAdsPrefs == nullptr) return;
    std::vector<double> values = _tavrixAdsPrefs->GetLastFiveCpmValues(adType);
    if (values.empty() || adUnits.empty()) return;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    // Stays at the top unit when the median lies above every threshold.
    int index = static_cast<int>(adUnits.size()) - 1;
    for (size_t i = 0; i < adUnits.size(); ++i) {
        if (adUnits[i]->CpmThreshold >= median) {
            index = static_cast<int>(i);
            break;
        }
    }
    _tavrixAdsPrefs->SetIncrementalAdUnitIndex(adType, index);
    Info(fmt::format("Updated last seen incremental {0} ad unit index to {1} with CPM {2}", AdTypeName(adType), index, median));
}

const std::vector<AdUnit*>& AdUnitService::IncrementalList(AdType adType) const {
    return adType == AdType::Rewarded ? _incrementalRewardedAdUnitList : _incrementalInterstitialAdUnitList;
}

int AdUnitService::StartFloor(AdType adType) const {
    return adType == AdType::Rewarded ? TavrixAds::GetRewardedStartFloor() : TavrixAds::GetInterstitialStartFloor();
}

const AdUnit* AdUnitService::NoFloorOf(AdType adType) const {
    return adType == AdType::Rewarded ? _noFloorRewardedAdUnit : _noFloorInterstitialAdUnit;
}

// Resolves the ladder's current unit: the saved index, else the configured start floor. An empty
// ladder yields the no-floor unit, which may itself be null, so callers must check the result.
const AdUnit* AdUnitService::GetIncrementalAdUnit(AdType adType) const {
    int index = _tavrixAdsPrefs != nullptr ? _tavrixAdsPrefs->GetIncrementalAdUnitIndex(adType) : -1;
    // -1 is the preferences' mark for an index that was never set.
    if (index == -1) index = StartFloor(adType);
    const auto& list = IncrementalList(adType);
    if (list.empty()) {
        Info(fmt::format("No incremental {0} ad units found.", KindText(adType)));
        return NoFloorOf(adType);
    }
    // The saved index can exceed a ladder that a remote update made shorter. The fallback to the
    // lowest unit holds for this call only; the preferences are not rewritten.
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    Info(fmt::format("Incremental {0} ad unit index is out of bounds. Resetting to 0.", KindText(adType)));
    return list.front();
}

const AdUnit* AdUnitService::GetInterstitialIncrementalAdUnit() const { return GetIncrementalAdUnit(AdType::Interstitial); }
const AdUnit* AdUnitService::GetRewardedIncrementalAdUnit() const { return GetIncrementalAdUnit(AdType::Rewarded); }

const AdUnit* AdUnitService::GetAdUnitData(const std::string& adUnitId) const {
    // Table entries without a usable id carry an empty one, and an empty search would otherwise
    // match the first of them.
    if (adUnitId.empty()) return nullptr;
    for (const AdUnit& unit : _adUnits) {
        if (unit.AdUnitId == adUnitId) return &unit;
    }
    return nullptr;
}

// Tells apart entries that share an id but differ in floor type; the first match in table order is
// returned.
const AdUnit* AdUnitService::GetAdUnitData(const std::string& adUnitId, AdUnitFloorType floorType) const {
    for (const AdUnit& unit : _adUnits) {
        if (unit.AdUnitId == adUnitId && unit.AdUnitFloorType == floorType) return &unit;
    }
    return nullptr;
}

void AdUnitService::SetIncrementalInterstitialAdUnitData(const std::string& adUnitId, double cpm) {
    SetIncrementalAdUnitData(AdType::Interstitial, adUnitId, cpm);
}

void AdUnitService::SetIncrementalRewardedAdUnitData(const std::string& adUnitId, double cpm) {
    SetIncrementalAdUnitData(AdType::Rewarded, adUnitId, cpm);
}

// Moves the ladder after a unit earned the given CPM. With thresholds 1, 2, 5 and 10 and a CPM of
// 3, the ceiling is index 2. A no-floor earner stores 2; an incremental earner stores 1 under
// Incremental logic, 2 under IncrementalToCeiling and 3, the top, under other logic. An unknown id
// changes nothing.
void AdUnitService::SetIncrementalAdUnitData(AdType adType, const std::string& adUnitId, double cpm) {
    const AdUnit* earner = GetAdUnitData(adUnitId);
    if (earner == nullptr || _tavrixAdsPrefs == nullptr) return;
    // A CPM the network could not state says nothing about where the ladder should stand.
    if (!TavrixAdsConstants::IsUsableRevenue(cpm)) {
        TavrixLog::WarningLog(fmt::format("Ignored an unusable CPM for ad unit {0}", adUnitId), TAG);
        return;
    }
    const auto& list = IncrementalList(adType);
    // An empty ladder makes this -1, which is then stored and reads back as not set, so the start
    // floor applies again.
    const int last = static_cast<int>(list.size()) - 1;
    // Index of the lowest threshold at or above the CPM; it stays unset when the CPM beats the
    // whole ladder, and the top unit is then chosen.
    std::optional<int> ceiling;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->CpmThreshold >= cpm) {
            ceiling = static_cast<int>(i);
            break;
        }
    }
    const AdFloorLogicType logic =
        adType == AdType::Rewarded ? TavrixAds::RewardedFloorLogicType : TavrixAds::InterstitialFloorLogicType();
    int index = last;
    switch (earner->AdUnitFloorType) {
        case AdUnitFloorType::NoFloor: index = ceiling.value_or(last); break;
        case AdUnitFloorType::IncrementalFloor:
            if (!ceiling) {
                index = last;
            } else if (logic == AdFloorLogicType::Incremental) {
                // One step below the ceiling, so that the chosen threshold lies under the CPM just
                // earned; at index 0 there is nothing lower to go to.
                index = *ceiling == 0 ? 0 : *ceiling - 1;
            } else if (logic == AdFloorLogicType::IncrementalToCeiling) {
                index = *ceiling;
            } else {
                index = last;
            }
            break;
        // Other earners, such as a high-floor unit, send the ladder to its top.
        default: index = last; break;
    }
    _tavrixAdsPrefs->SetIncrementalAdUnitIndex(adType, index);
    Info(fmt::format("Updated last seen incremental {0} ad unit index to {1} with CPM {2}", KindText(adType), index, cpm));
}

// Resolves the index by the same rules as GetIncrementalAdUnit, but reports an empty ladder as
// false instead of falling back to the no-floor unit. The outputs are then 0 and null.
bool AdUnitService::TryGetCurrentIncrementalAdUnit(AdType adType, int& index, const AdUnit*& adUnit) const {
    index = 0;
    adUnit = nullptr;
    const auto& list = IncrementalList(adType);
    if (list.empty()) return false;
    int stored = _tavrixAdsPrefs != nullptr ? _tavrixAdsPrefs->GetIncrementalAdUnitIndex(adType) : -1;
    if (stored == -1) stored = StartFloor(adType);
    if (stored < 0 || stored >= static_cast<int>(list.size())) {
        Info(fmt::format("Incremental {0} ad unit index is out of bounds. Resetting to 0.", AdTypeName(adType)));
        stored = 0;
    }
    index = stored;
    adUnit = list[static_cast<size_t>(stored)];
    return true;
}

std::string AdUnitService::GetCurrentInterstitialIncrementalAdUnitDebug() const {
    int index = 0;
    const AdUnit* unit = nullptr;
    if (!TryGetCurrentIncrementalAdUnit(AdType::Interstitial, index, unit)) return "No incremental interstitial ad unit";
    return fmt::format("Index {0} | Last8 {1} | FullId {2}", index, ShortAdUnitId(unit->AdUnitId), unit->AdUnitId);
}

std::string AdUnitService::GetCurrentRewardedIncrementalAdUnitDebug() const {
    int index = 0;
    const AdUnit* unit = nullptr;
    if (!TryGetCurrentIncrementalAdUnit(AdType::Rewarded, index, unit)) return "No incremental rewarded ad unit";
    return fmt::format("Index {0} | Last8 {1} | FullId {2}", index, ShortAdUnitId(unit->AdUnitId), unit->AdUnitId);
}

// Keeps the last eight characters, so abcdefghij becomes cdefghij; shorter ids are returned whole.
std::string AdUnitService::ShortAdUnitId(const std::string& adUnitId) {
    if (adUnitId.empty()) return "unknown";
    return adUnitId.size() > 8 ? adUnitId.substr(adUnitId.size() - 8) : adUnitId;
}
