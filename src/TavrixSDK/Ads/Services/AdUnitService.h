#pragma once
#include <optional>
#include <string>
#include <vector>

#include "TavrixSDK/Ads/Data/IncrementalAdUnitData.h"
#include "TavrixSDK/Ads/Utility/AdUnit.h"

class TavrixAdsPrefs;

// The configured ad units of the running platform in fixed slots, and one incremental ladder
// per full-screen kind (ascending by CPM threshold) whose position follows the CPMs the game
// earns. Pointers handed out point into the table, which is built once. Main thread only.
class AdUnitService {
public:
    void Initialize(TavrixAdsPrefs& prefs);
    // Parses the configuration resource; an unreadable one gives an empty table (logged).
    std::vector<AdUnit> ReadAdUnits() const;
    static std::vector<AdUnit> ParseAdUnits(const std::string& text);
    // Replaces the table (tests and the initialisation) and fills the slots and ladders.
    void SetAdUnitTable(std::vector<AdUnit> adUnits);
    void SetAdUnits();
    void SetRemoteAdUnits(const std::vector<IncrementalAdUnitData>& interstitialIncrementalAdUnitDataArray,
                          const std::vector<IncrementalAdUnitData>& rewardedAdUnitDataArray);

    const AdUnit* GetInterstitialIncrementalAdUnit() const;
    const AdUnit* GetRewardedIncrementalAdUnit() const;
    const AdUnit* GetInterstitialNoFloorAdUnit() const { return _noFloorInterstitialAdUnit; }
    const AdUnit* GetInterstitialHighFloorAdUnit() const { return _highFloorInterstitialAdUnit; }
    const AdUnit* GetRewardedNoFloorAdUnit() const { return _noFloorRewardedAdUnit; }
    const AdUnit* GetRewardedHighFloorAdUnit() const { return _highFloorRewardedAdUnit; }
    const AdUnit* GetBannerAdUnit() const { return _bannerAdUnit; }
    const AdUnit* GetAdUnitData(const std::string& adUnitId) const;
    const AdUnit* GetAdUnitData(const std::string& adUnitId, AdUnitFloorType floorType) const;
    const std::vector<AdUnit>& AdUnits() const { return _adUnits; }
    const std::vector<AdUnit*>& IncrementalList(AdType adType) const;

    void SetIncrementalInterstitialAdUnitData(const std::string& adUnitId, double cpm);
    void SetIncrementalRewardedAdUnitData(const std::string& adUnitId, double cpm);
    void UpdateIncrementalAdUnitLists(const std::vector<IncrementalAdUnitData>& interstitialEntries,
                                      const std::vector<IncrementalAdUnitData>& rewardedEntries);
    void OrderAdUnitsByCpm();
    void CalculateLastSeenAdUnitsMedianCpm(AdType adType, const std::vector<AdUnit*>& adUnits);

    // ---- the monitor's view ----
    bool TryGetCurrentIncrementalAdUnit(AdType adType, int& index, const AdUnit*& adUnit) const;
    std::string GetCurrentInterstitialIncrementalAdUnitDebug() const;
    std::string GetCurrentRewardedIncrementalAdUnitDebug() const;
    static std::string ShortAdUnitId(const std::string& adUnitId);

private:
    const AdUnit* GetIncrementalAdUnit(AdType adType) const;
    void SetIncrementalAdUnitData(AdType adType, const std::string& adUnitId, double cpm);
    int StartFloor(AdType adType) const;
    const AdUnit* NoFloorOf(AdType adType) const;

    std::vector<AdUnit> _adUnits;
    AdUnit* _noFloorInterstitialAdUnit = nullptr;
    AdUnit* _highFloorInterstitialAdUnit = nullptr;
    AdUnit* _noFloorRewardedAdUnit = nullptr;
    AdUnit* _highFloorRewardedAdUnit = nullptr;
    AdUnit* _bannerAdUnit = nullptr;
    TavrixAdsPrefs* _tavrixAdsPrefs = nullptr;
    std::vector<AdUnit*> _incrementalInterstitialAdUnitList;
    std::vector<AdUnit*> _incrementalRewardedAdUnitList;
};
