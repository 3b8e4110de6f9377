// The configured ad units, the incremental ladders and the index they keep in the preference
// store, over scripted CPMs.
#include <limits>

#include <gtest/gtest.h>

#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Ads/Services/TavrixAdsPrefs.h"
#include "engine/io/Prefs.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// Checks which ad unit the service picks and which ladder index it stores, driving it through the
// static facade and reading the index back from the preference store. A ladder lists the
// incremental units by rising CPM threshold, and the index is a zero-based position in it. The
// floor logic has to be set before a CPM is fed in, because the same CPM can lead to another index
// under another logic.
class AdUnitServiceTest : public testsupport::AdsTest {
protected:
    AdUnitService& Units() { return *TavrixAds::GetAdUnitService(); }
    TavrixAdsPrefs& Prefs() { return *TavrixAds::GetPrefs(); }
    const AdUnit& Rung(AdType type, size_t index) { return *Units().IncrementalList(type).at(index); }
    int Index(AdType type) { return Prefs().GetIncrementalAdUnitIndex(type); }
    // The ladders as the remote lists name them.
    std::pair<std::vector<IncrementalAdUnitData>, std::vector<IncrementalAdUnitData>> RemoteLists() {
        // Copies id and threshold in ladder order, so a test can edit the entries first; sent back
        // unedited, they describe the ladder already in force.
        auto list = [this](AdType type) {
            std::vector<IncrementalAdUnitData> entries;
            for (const AdUnit* unit : Units().IncrementalList(type)) entries.push_back({unit->AdUnitId, unit->CpmThreshold});
            return entries;
        };
        return {list(AdType::Interstitial), list(AdType::Rewarded)};
    }
};

TEST_F(AdUnitServiceTest, TheAndroidTableFillsEverySlotAndSortsTheLaddersByThreshold) {
    ASSERT_NE(Units().GetInterstitialNoFloorAdUnit(), nullptr);
    ASSERT_NE(Units().GetInterstitialHighFloorAdUnit(), nullptr);
    ASSERT_NE(Units().GetRewardedNoFloorAdUnit(), nullptr);
    ASSERT_NE(Units().GetRewardedHighFloorAdUnit(), nullptr);
    ASSERT_NE(Units().GetBannerAdUnit(), nullptr);
    EXPECT_EQ(Units().GetBannerAdUnit()->Platform, Platform::Android);
    std::vector<double> thresholds;
    for (const AdUnit* unit : Units().IncrementalList(AdType::Interstitial)) thresholds.push_back(unit->CpmThreshold);
    // Index 0 is threshold 10 and index 7 is 150. The expected indices in the tests below are
    // positions in this order, so a changed table shifts them.
    EXPECT_EQ(thresholds, (std::vector<double>{10, 15, 20, 30, 45, 65, 100, 150}));
    thresholds.clear();
    for (const AdUnit* unit : Units().IncrementalList(AdType::Rewarded)) thresholds.push_back(unit->CpmThreshold);
    EXPECT_EQ(thresholds, (std::vector<double>{15, 25, 40, 60, 90, 130, 200}));
}

// A no-floor unit moves the index to the first threshold above its CPM: 25 gives 30 at index 3. A
// unit of the ladder that earned 35 goes to the highest threshold below, 30 at index 3, or under
// the ceiling logic to the next above, 45 at index 4. CPMs off either end stop at 0 or 7, and a
// high-floor unit goes to the last rung even at 12.
TEST_F(AdUnitServiceTest, TheIndexMovesByTheFloorTypeOfTheUnitThatEarnedTheCpm) {
    struct Case {
        const char* name;
        AdFloorLogicType logic;
        const AdUnit* earner;
        double cpm;
        int expected;
    };
    const AdUnit* noFloor = Units().GetInterstitialNoFloorAdUnit();
    const AdUnit* highFloor = Units().GetInterstitialHighFloorAdUnit();
    const AdUnit* rung30 = &Rung(AdType::Interstitial, 3);
    const AdUnit* rung45 = &Rung(AdType::Interstitial, 4);
    const Case cases[] = {
        {"no floor at 25, incremental", AdFloorLogicType::Incremental, noFloor, 25, 3},
        {"no floor at 25, to ceiling", AdFloorLogicType::IncrementalToCeiling, noFloor, 25, 3},
        {"rung 30 at 35, incremental", AdFloorLogicType::Incremental, rung30, 35, 3},
        {"rung 30 at 35, to ceiling", AdFloorLogicType::IncrementalToCeiling, rung30, 35, 4},
        {"exact match steps down", AdFloorLogicType::Incremental, rung45, 45, 3},
        {"below the ladder", AdFloorLogicType::Incremental, rung30, 5, 0},
        {"above the ladder", AdFloorLogicType::Incremental, noFloor, 200, 7},
        {"above the ladder, incremental unit", AdFloorLogicType::IncrementalToCeiling, rung30, 200, 7},
        {"high floor", AdFloorLogicType::Incremental, highFloor, 12, 7},
        {"incremental unit under Multiple", AdFloorLogicType::Multiple, rung30, 12, 7},
    };
    for (const Case& c : cases) {
        TavrixAds::SetInterstitialRemoteValues(c.logic, 1, 1);
        // Neighbouring cases can expect the same index, as the first two expect 3, so the reset to
        // -1 keeps a call that stores nothing from passing on the earlier result.
        Prefs().SetIncrementalAdUnitIndex(AdType::Interstitial, -1);
        Units().SetIncrementalInterstitialAdUnitData(c.earner->AdUnitId, c.cpm);
        EXPECT_EQ(Index(AdType::Interstitial), c.expected) << c.name;
    }
}

TEST_F(AdUnitServiceTest, UnknownIdsAndUnusableCpmsLeaveTheIndexAlone) {
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Incremental, 1, 1);
    Prefs().SetIncrementalAdUnitIndex(AdType::Interstitial, 2);
    const std::string noFloor = Units().GetInterstitialNoFloorAdUnit()->AdUnitId;
    // The id is valid here, which leaves the CPM as the reason to refuse; the two calls after the
    // loop turn this round, with a usable 30 and a wrong id.
    for (double cpm : {std::numeric_limits<double>::quiet_NaN(), -3.0, std::numeric_limits<double>::infinity()}) {
        Units().SetIncrementalInterstitialAdUnitData(noFloor, cpm);
    }
    Units().SetIncrementalInterstitialAdUnitData("", 30);
    Units().SetIncrementalInterstitialAdUnitData("not-a-unit", 30);
    EXPECT_EQ(Index(AdType::Interstitial), 2);
}

// The median is taken by value: 12, 40, 18 gives 18, and the first threshold above is 20 at index
// 2, whereas 40, the middle entry as stored, would lead to 45 at index 4. With two values the
// upper one, 18, does not count, as it would give 2. Without history no index is written and the
// read gives -1.
TEST_F(AdUnitServiceTest, TheRemoteUpdateStartsFromTheMedianOfTheLastCpms) {
    struct Case {
        std::vector<double> history;
        int expected;
    };
    const Case cases[] = {{{12, 40, 18}, 2}, {{12, 18}, 1}, {{200}, 7}, {{}, -1}};
    for (const Case& c : cases) {
        // Clears history and index together; otherwise the CPMs of one case would join the next,
        // and the empty case could not read -1.
        engine::io::Prefs::DeleteAll();
        for (double cpm : c.history) Prefs().SetLastCpmValue(AdType::Interstitial, cpm);
        TavrixAds::SetRemoteAdUnits(RemoteLists().first, RemoteLists().second);
        EXPECT_EQ(Index(AdType::Interstitial), c.expected) << c.history.size() << " values";
    }
}

TEST_F(AdUnitServiceTest, TheHistoryKeepsTheLastFiveAndSkipsUnreadableItems) {
    // Six values go in, so the oldest, 1.5, drops out; the rest keep their order of arrival.
    for (double cpm : {1.5, 2.0, 3.25, 4.0, 5.0, 6.0}) Prefs().SetLastCpmValue(AdType::Rewarded, cpm);
    EXPECT_EQ(engine::io::Prefs::GetString("tavrix_ads_last_five_cpm_values_Rewarded"), "2,3.25,4,5,6");
    engine::io::Prefs::SetString("tavrix_ads_last_five_cpm_values_Rewarded", "7,,x,8.5");
    EXPECT_EQ(Prefs().GetLastFiveCpmValues(AdType::Rewarded), (std::vector<double>{7, 8.5}));
    Prefs().SetLastCpmValue(AdType::Rewarded, 9);  // empty items count: five items, none dropped
    EXPECT_EQ(engine::io::Prefs::GetString("tavrix_ads_last_five_cpm_values_Rewarded"), "7,,x,8.5,9");
    EXPECT_DOUBLE_EQ(Prefs().GetLastSeenIncrementalCpm(AdType::Rewarded), -1.0);
    engine::io::Prefs::SetString("tavrix_ads_last_seen_incremental_cpm_Rewarded", "garbage");
    EXPECT_DOUBLE_EQ(Prefs().GetLastSeenIncrementalCpm(AdType::Rewarded), -1.0);
}

TEST_F(AdUnitServiceTest, TheStartFloorAppliesUntilAnIndexIsStoredAndAShortLadderReadsFromZero) {
    // The remote start floor counts from 1 and becomes a zero-based index, 4 turning into 3; the 0
    // set further down stays 0 instead of becoming -1.
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Incremental, 4, 1);
    EXPECT_EQ(TavrixAds::GetInterstitialStartFloor(), 3);
    EXPECT_EQ(Units().GetInterstitialIncrementalAdUnit(), &Rung(AdType::Interstitial, 3));
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Incremental, 0, 1);
    EXPECT_EQ(TavrixAds::GetInterstitialStartFloor(), 0);

    // A remote ladder that names two units shortens the ladder; a stored 6 reads as 0, unchanged.
    Prefs().SetIncrementalAdUnitIndex(AdType::Interstitial, 6);
    // The entries come in falling order, yet index 0 must read as threshold 10, so the update has
    // to sort them.
    const std::vector<IncrementalAdUnitData> two = {{Rung(AdType::Interstitial, 7).AdUnitId, 150},
                                                    {Rung(AdType::Interstitial, 0).AdUnitId, 10}};
    TavrixAds::SetRemoteAdUnits(two, {});
    ASSERT_EQ(Units().IncrementalList(AdType::Interstitial).size(), 2u);
    EXPECT_EQ(Units().GetInterstitialIncrementalAdUnit()->CpmThreshold, 10);
    EXPECT_EQ(Index(AdType::Interstitial), 6);
    EXPECT_TRUE(Logged("Incremental interstitial ad unit index is out of bounds. Resetting to 0."));

    // Without a ladder the incremental strategies fall back to the no-floor unit.
    TavrixAds::SetRemoteAdUnits({}, {});
    EXPECT_EQ(Units().GetInterstitialIncrementalAdUnit(), Units().GetInterstitialNoFloorAdUnit());
    EXPECT_EQ(Units().GetCurrentInterstitialIncrementalAdUnitDebug(), "No incremental interstitial ad unit");
}

TEST_F(AdUnitServiceTest, ARemoteEntryForAnUnknownIdIsLoggedAndIgnored) {
    std::vector<IncrementalAdUnitData> entries = RemoteLists().first;
    entries.push_back({"ffffffffffffffff", 33});
    // Raising the lowest rung from 10 to 175 puts it above 150, so finding 175 at the back shows
    // that the new threshold was taken over and the ladder sorted again.
    entries.front().CpmThreshold = 175;
    TavrixAds::SetRemoteAdUnits(entries, RemoteLists().second);
    EXPECT_TRUE(
        Logged("Remote config provided an interstitial incremental ad unit that was not found in the ad units list: "
               "ffffffffffffffff"));
    EXPECT_EQ(Units().IncrementalList(AdType::Interstitial).size(), 8u);
    EXPECT_EQ(Units().IncrementalList(AdType::Interstitial).back()->CpmThreshold, 175);
    EXPECT_EQ(AdUnitService::ShortAdUnitId("0123456789abcdef"), "89abcdef");
    EXPECT_EQ(AdUnitService::ShortAdUnitId("abc"), "abc");
    EXPECT_EQ(AdUnitService::ShortAdUnitId(""), "unknown");
}

}  // namespace
