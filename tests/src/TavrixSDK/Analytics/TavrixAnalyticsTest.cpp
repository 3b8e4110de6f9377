/*
 * Sends events through the static TavrixAnalytics calls and checks what three local recording
 * services receive. An event goes to the analytics service with the level as its first parameter,
 * to the attribution service when its name has a non-empty token, and to the mediation tracker
 * when the mapping covers it. While the readiness hook returns false, events wait in a bounded
 * cache until SendCachedEvents replays them. The hooks and current services are shared static
 * state, so a test has to reset, install its services and hooks, and then initialise, in that
 * order.
 */
#include <atomic>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "TavrixSDK/Analytics/ApplovinAnalyticsService.h"
#include "TavrixSDK/Analytics/FirebaseAnalyticsService.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "services/AdsEvents/LocalAdsEventTracker.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "services/Attribution/LocalAttributionService.h"
#include "tests/support/SdkTestSupport.h"

namespace {

using nlohmann::json;

// The hooks capture this fixture and the services are registered by address, so both must be
// detached before the members are destroyed.
class TavrixAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TavrixAnalytics::ResetForTests();
        services::IAnalyticsService::SetCurrent(&_analytics);
        services::IAttributionService::SetCurrent(&_attribution);
        services::IAdsEventTracker::SetCurrent(&_tracker);
        // Reads the member at call time, so a test can change the level between two sends.
        TavrixAnalytics::GetLevel = [this] { return _level; };
        TavrixAnalytics::GetFirebaseInitialized = [this] { return _ready.load(); };
        // An unknown name and a name listed with an empty token give the same result, an empty
        // string, which means no attribution call. The transparent comparator lets the map be
        // searched by string_view without building a string.
        TavrixAnalytics::GetAdjustEventToken = [](std::string_view name) -> std::string {
            static const std::map<std::string, std::string, std::less<>> tokens = {
                {"in_app_purchase", "abc123"}, {"inter_impression", "int456"}, {"level_10_reached", ""}};
            auto it = tokens.find(name);
            return it == tokens.end() ? std::string() : it->second;
        };
        TavrixAnalytics::Initialize();
    }
    void TearDown() override {
        // Goes first, so that no hook that captures this fixture outlives it and nothing is sent
        // while the services are being detached.
        TavrixAnalytics::ResetForTests();
        services::IAnalyticsService::SetCurrent(nullptr);
        services::IAttributionService::SetCurrent(nullptr);
        services::IAdsEventTracker::SetCurrent(nullptr);
    }

    // "name" of every analytics event, in order.
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& r : _analytics.Received()) names.push_back(r["name"]);
        return names;
    }
    std::vector<std::string> TrackerNames() const {
        std::vector<std::string> names;
        for (const auto& r : _tracker.Received()) names.push_back(r["name"]);
        return names;
    }

    SdkLogCapture _log;
    services::LocalAnalyticsService _analytics;
    services::LocalAttributionService _attribution;
    services::LocalAdsEventTracker _tracker;
    int _level = 12;
    // Atomic, so the hook may read it from a thread other than the one running the test.
    std::atomic<bool> _ready{true};
};

TEST_F(TavrixAnalyticsTest, EventsBeforeReadinessAreReplayedOnceInOrderToEveryService) {
    _ready = false;
    TavrixAnalytics::SendEvent("level_started", {{"mode", std::string("campaign")}});
    TavrixAnalytics::SendEvent("inter_impression");
    TavrixAnalytics::SendEvent("app_open");
    EXPECT_TRUE(_analytics.Received().empty());
    EXPECT_EQ(TavrixAnalytics::CachedEventCount(), 3u);

    _ready = true;
    // Turning ready on sends nothing by itself; the cached events leave with this call.
    TavrixAnalytics::SendCachedEvents();
    TavrixAnalytics::SendCachedEvents();  // nothing left the second time
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"level_started", "inter_impression", "app_open"}));
    // The level is sent as text and comes before the event's own parameters.
    EXPECT_EQ(_analytics.Received()[0]["parameters"],
              json::parse(R"([{"name":"level","value":"12"},{"name":"mode","value":"campaign"}])"));
    // Of the three names, inter_impression alone has a token.
    ASSERT_EQ(_attribution.Received().size(), 1u);
    EXPECT_EQ(_attribution.Received()[0]["token"], "int456");
    // The tracker receives level_started under the name level_start and app_open unchanged, and
    // nothing for inter_impression.
    EXPECT_EQ(TrackerNames(), (std::vector<std::string>{"level_start", "app_open"}));

    // The stand-in's record of what it received, one JSON object per line.
    std::ifstream in(_log.Dir() / "services" / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(json::parse(line)["name"]);
    EXPECT_EQ(names, AnalyticsNames());
}

TEST_F(TavrixAnalyticsTest, AnalyticsParametersPutLevelFirstAndKeepOnlyKnownTypes) {
    // Covers every kind of value a parameter can hold here. The caller's own level must not
    // replace the added one, and the last entry holds no value, so it has to be left out.
    const AnalyticsParameters parameters = {
        {"level", 99},  {"count", 3},   {"ratio", 0.25},           {"scale", 1.5f},           {"name", std::string("x")},
        {"flag", true}, {"off", false}, {"big", int64_t{1} << 40}, {"none", std::monostate{}}};
    const auto list = FirebaseAnalyticsService::GetParameters(parameters);
    // Integers widen to 64 bits, floats to double, and booleans become 1 or 0. Both levels stay,
    // the current one first as text. The value 1 << 40 does not fit in 32 bits, so it would expose
    // a narrowing.
    const std::vector<services::AnalyticsParameter> expected = {
        {"level", std::string("12")}, {"level", int64_t{99}}, {"count", int64_t{3}}, {"ratio", 0.25},          {"scale", 1.5},
        {"name", std::string("x")},   {"flag", int64_t{1}},   {"off", int64_t{0}},   {"big", int64_t{1} << 40}};
    EXPECT_EQ(list, expected);
}

// A level start carries its own level if it has one, else the current 12. A completion with status
// 0 is not sent, while status 1 or no status is. For currency changes hint maps to GEMS, coin to
// COINS, and both unlimited_life and gem to OTHER; a missing amount becomes an empty value.
// Spending a hint (-1) adds a use_prop call, gaining two does not.
TEST_F(TavrixAnalyticsTest, TheMediationTrackerGetsItsMappedSubset) {
    // In the expected text null stands for a call made without parameters, while an outer [] means
    // that no call was made.
    struct Case {
        std::string event;
        AnalyticsParameters parameters;
        std::string expected;  // tracker calls as JSON; "[]" for none
    };
    // clang-format off
    const Case cases[] = {
        {"level_started", {}, R"([["level_start",[["value","12"]]]])"},
        {"level_started", {{"level", 7}}, R"([["level_start",[["value","7"]]]])"},
        {"level_completed", {{"status", std::string("0")}}, "[]"},
        {"level_completed", {{"status", 1}}, R"([["level_complete",[["value","12"]]]])"},
        {"level_completed", {}, R"([["level_complete",[["value","12"]]]])"},
        {"currency_change", {{"currency", std::string("unlimited_life")}, {"amount", 3600}},
         R"([["virtual_resource_transaction",[["value","3600"],["resource_type","OTHER"]]]])"},
        {"currency_change", {{"currency", std::string("hint")}, {"amount", -1}},
         R"([["virtual_resource_transaction",[["value","-1"],["resource_type","GEMS"]]],["use_prop",null]])"},
        {"currency_change", {{"currency", std::string("hint")}, {"amount", 2}},
         R"([["virtual_resource_transaction",[["value","2"],["resource_type","GEMS"]]]])"},
        {"currency_change", {{"currency", std::string("coin")}, {"amount", -50}},
         R"([["virtual_resource_transaction",[["value","-50"],["resource_type","COINS"]]]])"},
        {"currency_change", {{"currency", std::string("gem")}}, R"([["virtual_resource_transaction",[["value",""],["resource_type","OTHER"]]]])"},
        {"user_signin", {{"method", std::string("google")}}, R"([["login",null]])"},
        {"login", {{"method", std::string("google")}}, R"([["login",[["method","google"]]]])"},
        {"ad_view", {{"big", int64_t{5000000000}}, {"none", std::monostate{}}, {"ok", true}},
         R"([["ad_view",[["big","5000000000"],["ok","True"]]]])"},
        {"tutorial_complete", {}, R"([["tutorial_complete",null]])"},
        {"booster_used", {{"type", std::string("hint")}}, "[]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Without this, calls from earlier cases would be counted in the present one.
        _tracker.ClearReceived();
        TavrixAnalytics::SendEvent(c.event, c.parameters);
        // Has to start as an array: for a case that sends nothing, a default null value would not
        // equal [].
        json calls = json::array();
        for (const auto& r : _tracker.Received()) calls.push_back({r["name"], r["parameters"]});
        EXPECT_EQ(calls, json::parse(c.expected)) << c.event;
    }
    // The leading space belongs to the result, so the text can be added straight after the event
    // name in the log line.
    EXPECT_EQ(ApplovinAnalyticsService::FormatParameters(services::AdsEventParameters{{"value", "12"}}), " {value=12}");
    EXPECT_TRUE(_log.Contains("[Info][Analytics]: [AppLovinEvents] TrackEvent 'use_prop'"));
    EXPECT_TRUE(_log.Contains("[Info][Analytics]: [AppLovinEvents] TrackEvent 'level_start' {value=7}"));
}

TEST_F(TavrixAnalyticsTest, NamedSendsBuildTheirEvents) {
    _level = 10;
    // Completing level 10 sends a milestone event right after the completion; the same call at
    // level 11 sends the completion alone.
    TavrixAnalytics::SendLevelCompleted({{"status", 1}});
    _level = 11;
    TavrixAnalytics::SendLevelCompleted({});
    TavrixAnalytics::SendButtonClicked("shop");
    // Times are written with two decimals and exact halves round up: 3.125 gives 3.13, and the
    // difference 1.625 gives 1.63. Rounding halves to even, as printf commonly does, would give
    // 3.12 and 1.62.
    TavrixAnalytics::SendSdkInitialized("fbase_sdk_initialized", 1.5f, 3.125f);
    TavrixAnalytics::SendAdImpressionEvent("unit-1", "AdNet", "placement", 0.02, "USD", "INTER", "", "level_end");
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"level_completed", "level_10_reached", "level_completed",
                                                          "shop_button_clicked", "fbase_sdk_initialized", "ad_impression"}));
    const auto received = _analytics.Received();
    EXPECT_EQ(received[4]["parameters"], json::parse(R"([{"name":"level","value":"11"},{"name":"start_time","value":"1.50"},
        {"name":"end_time","value":"3.13"},{"name":"execution_time","value":"1.63"}])"));
    // The platform name is added by the call and is not an argument. The revenue stays a number
    // while the other fields are text, and an empty source is sent rather than left out.
    EXPECT_EQ(received[5]["parameters"], json::parse(R"([{"name":"level","value":"11"},{"name":"ad_platform","value":"AppLovin"},
        {"name":"ad_source","value":"AdNet"},{"name":"ad_unit_name","value":"unit-1"},{"name":"value","value":0.02},
        {"name":"currency","value":"USD"},{"name":"format","value":"INTER"},{"name":"rewarded_source","value":""},
        {"name":"inter_source","value":"level_end"}])"));
    EXPECT_TRUE(_attribution.Received().empty()) << "milestones have empty tokens";
}

TEST_F(TavrixAnalyticsTest, PurchasesAndAdRevenueReachTheAttributionService) {
    // One purchase makes two analytics events: the named one and a second built from the product
    // id, coins_1_purchased.
    TavrixAnalytics::SendIAPEvent("in_app_purchase", "coins_1", "tx-9", 1.99, "EUR");
    TavrixAnalytics::SendAdRevenue("unit-1", "AdNet", "rewarded_hint", 0.015);
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"in_app_purchase", "coins_1_purchased"}));
    // The price is sent twice, as price and as value.
    EXPECT_EQ(_analytics.Received()[0]["parameters"],
              json::parse(R"([{"name":"level","value":"12"},{"name":"product_id","value":"coins_1"},
                 {"name":"transaction_id","value":"tx-9"},{"name":"price","value":1.99},{"name":"value","value":1.99},
                 {"name":"currency","value":"EUR"}])"));
    const auto calls = _attribution.Received();
    // The purchase accounts for two calls, the verification and the event's own token, and the ad
    // revenue for the third. The product event has no token and adds none.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]["call"], "verify_and_track_purchase");
    EXPECT_EQ(calls[0]["token"], "abc123");
    EXPECT_EQ(calls[0]["purchase_token"], "tx-9");
    EXPECT_EQ(calls[0]["revenue"], 1.99);
    EXPECT_EQ(calls[1]["call"], "track_event");  // the event itself has a token too
    EXPECT_EQ(calls[2]["call"], "track_ad_revenue");
    EXPECT_EQ(calls[2]["source"], "applovin_max_sdk");
    // SendAdRevenue takes no currency, so USD comes from the call itself; the EUR of the purchase
    // before it has no effect.
    EXPECT_EQ(calls[2]["currency"], "USD");
    EXPECT_TRUE(_log.Contains("[Info][SDK]: Adjust Purchase Verification Result: verified"));
}

TEST_F(TavrixAnalyticsTest, NothingIsSentAfterReset) {
    // The ready flag is still true and the services are still installed, so the silence afterwards
    // comes from Reset alone.
    TavrixAnalytics::Reset();
    TavrixAnalytics::SendEvent("app_open");
    TavrixAnalytics::SendAdRevenue("unit", "net", "p", 1.0);
    EXPECT_TRUE(_analytics.Received().empty());
    EXPECT_TRUE(_attribution.Received().empty());
    EXPECT_TRUE(_tracker.Received().empty());
}

TEST_F(TavrixAnalyticsTest, AnOfflineCacheKeepsTheNewestEvents) {
    _ready = false;
    TavrixAnalytics::SetCacheLimitForTests(2);
    // With room for two, c pushes out a and d pushes out b, so c and d remain and the dropped
    // count is 2.
    for (const char* name : {"a", "b", "c", "d"}) TavrixAnalytics::SendEvent(name);
    EXPECT_TRUE(
        _log.Contains("<color=#D4D223>[Warning][Analytics]: Analytics cache is full (2 events); dropping the oldest until "
                      "Firebase starts</color>"));
    _ready = true;
    TavrixAnalytics::SendCachedEvents();
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(_log.Contains(
        "<color=#D4D223>[Warning][Analytics]: 2 analytics events were dropped while Firebase was not ready</color>"));
}

}  // namespace
