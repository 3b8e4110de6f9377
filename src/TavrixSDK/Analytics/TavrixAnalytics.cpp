/*
 * Routes each analytics event either to the three senders or, while the readiness hook is unset or
 * says no, into a bounded cache. SendEvent is the common path and the other event helpers build on
 * it; SendCachedEvents later empties the cache through the same senders. Purchase verification and
 * ad revenue go straight to the attribution sender and never wait in the cache. One mutex guards
 * the cache, its limit and the drop count, while the atomic flag decides whether anything is sent.
 * Initialize must come before SendCachedEvents, or the replayed events are lost.
 */
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "TavrixSDK/Analytics/AdjustAnalyticsService.h"
#include "TavrixSDK/Analytics/AnalyticsConstants.h"
#include "TavrixSDK/Analytics/ApplovinAnalyticsService.h"
#include "TavrixSDK/Analytics/FirebaseAnalyticsService.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {

constexpr const char* TAG = "Analytics";

struct CachedEvent {
    std::string name;
    AnalyticsParameters parameters;
};

struct AnalyticsState {
    std::mutex mutex;  // readiness test + cache append; the flush's take
    std::deque<CachedEvent> cachedEvents;
    size_t cacheLimit = TavrixAnalytics::DEFAULT_CACHE_LIMIT;
    // Drops since the last flush; the first one triggers the warning and the flush reports the
    // total.
    size_t dropped = 0;
    // The senders hold no state, so they live here for good; the flag says whether they exist.
    std::atomic<bool> sendersCreated{false};
    FirebaseAnalyticsService firebase;
    AdjustAnalyticsService adjust;
    ApplovinAnalyticsService applovin;
};

// Created on first use, which the language makes thread-safe, and never destroyed, so calls during
// program exit still find it.
AnalyticsState& S() {
    static AnalyticsState* state = new AnalyticsState;
    return *state;
}

bool IsReady() { return TavrixAnalytics::GetFirebaseInitialized && TavrixAnalytics::GetFirebaseInitialized(); }

// Without senders the event is discarded here, not put back into the cache.
void SendToServices(std::string_view name, const AnalyticsParameters& parameters) {
    AnalyticsState& s = S();
    if (!s.sendersCreated) return;
    s.firebase.SendEvent(name, parameters);
    s.adjust.SendEvent(name);
    s.applovin.SendEvent(name, parameters);
}

// "0.00": halves round away from zero, as the timing dashboards expect.
std::string TwoDecimals(float value) { return fmt::format("{:.2f}", std::round(static_cast<double>(value) * 100.0) / 100.0); }

}  // namespace

void TavrixAnalytics::Initialize() {
    S().sendersCreated = true;
    TavrixLog::Log("AnalyticsManager Initialized", "ReleaseTest");
}

// Leaves the cache alone: events that arrive while the service is not ready are still stored.
void TavrixAnalytics::Reset() { S().sendersCreated = false; }

bool TavrixAnalytics::IsInitialized() { return S().sendersCreated; }

void TavrixAnalytics::SendEvent(std::string_view eventName, AnalyticsParameters parameters) {
    AnalyticsState& s = S();
    {
        // Test and append share one lock with the flush's take. Otherwise an event could see "not
        // ready", lose the race to the flush and be stored after it, with nobody left to replay
        // it. The readiness hook runs under this lock, so it must not call back into SendEvent or
        // SendCachedEvents.
        std::unique_lock lock(s.mutex);
        if (!IsReady()) {
            // The parameters are moved only on this path, which returns; the direct send below
            // still has them.
            s.cachedEvents.push_back({std::string(eventName), std::move(parameters)});
            // An offline device never becomes ready: keep the newest events, say once that we drop.
            while (s.cachedEvents.size() > s.cacheLimit) {
                // A loop because the limit can shrink: with five events stored and a limit of 2,
                // the next event makes six and four are dropped.
                s.cachedEvents.pop_front();
                if (s.dropped++ == 0) {
                    TavrixLog::WarningLog(
                        fmt::format("Analytics cache is full ({0} events); dropping the oldest until Firebase starts",
                                    s.cacheLimit),
                        TAG);
                }
            }
            return;
        }
    }
    // Outside the lock, so a slow sender does not hold up other threads.
    SendToServices(eventName, parameters);
}

void TavrixAnalytics::SendCachedEvents() {
    AnalyticsState& s = S();
    std::deque<CachedEvent> events;
    size_t dropped = 0;
    {
        std::lock_guard lock(s.mutex);
        // Takes the whole cache in one step; sending then happens without the lock, and a second
        // call finds nothing to repeat.
        events.swap(s.cachedEvents);
        dropped = std::exchange(s.dropped, 0);
    }
    if (dropped > 0) {
        TavrixLog::WarningLog(fmt::format("{0} analytics events were dropped while Firebase was not ready", dropped), TAG);
    }
    for (const CachedEvent& e : events) SendToServices(e.name, e.parameters);
}

void TavrixAnalytics::SendLevelStarted(AnalyticsParameters parameters) {
    SendEvent(AnalyticsConstants::LEVEL_STARTED, std::move(parameters));
}

void TavrixAnalytics::SendLevelFailed(AnalyticsParameters parameters) {
    SendEvent(AnalyticsConstants::LEVEL_FAILED, std::move(parameters));
}

void TavrixAnalytics::SendLevelCompleted(AnalyticsParameters parameters) {
    SendEvent(AnalyticsConstants::LEVEL_COMPLETED, std::move(parameters));
    // The milestone needs the hook and an exact match: at level 20 "level_20_reached" follows, at
    // 21 nothing.
    if (!GetLevel) return;
    const int level = GetLevel();
    if (level == 10 || level == 20 || level == 50 || level == 80) {
        SendEvent(fmt::format("level_{0}_reached", level));
    }
}

// "shop" is sent as "shop_button_clicked".
void TavrixAnalytics::SendButtonClicked(std::string_view name, AnalyticsParameters parameters) {
    std::string eventName(name);
    eventName += "_button_clicked";
    SendEvent(eventName, std::move(parameters));
}

// Hands the purchase to the attribution service at once, then sends the event itself with the
// price under both "price" and "value", then a product event: id "coins" gives "coins_purchased".
// The last two may be cached, the first is skipped when there are no senders.
void TavrixAnalytics::SendIAPEvent(std::string_view eventName, std::string_view productId, std::string_view transactionId,
                                   double price, std::string_view currency) {
    if (S().sendersCreated) S().adjust.SendIAPEvent(eventName, productId, transactionId, currency, price);
    SendEvent(eventName, {{"product_id", std::string(productId)},
                          {"transaction_id", std::string(transactionId)},
                          {"price", price},
                          {"value", price},
                          {"currency", std::string(currency)}});
    SendEvent(std::string(productId) + "_purchased");
}

// Reads just the atomic flag, takes no lock and uses a sender of its own. Revenue reported before
// Initialize is dropped.
void TavrixAnalytics::SendAdRevenue(std::string_view adUnitId, std::string_view networkName, std::string_view adRevenuePlacement,
                                    double value) {
    if (!S().sendersCreated) return;
    AdjustAnalyticsService().SendAdRevenue(adUnitId, networkName, adRevenuePlacement, value, AD_REVENUE_CURRENCY);
}

// The placement is accepted but not part of the event. The texts are built as std::string because
// a string_view does not convert to the variant's text type by itself.
void TavrixAnalytics::SendAdImpressionEvent(std::string_view adUnitId, std::string_view networkName,
                                            std::string_view /*adRevenuePlacement*/, double value, std::string_view currency,
                                            std::string_view adFormat, std::string_view rewardedSource,
                                            std::string_view interstitialSource) {
    SendEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                {"ad_source", std::string(networkName)},
                                {"ad_unit_name", std::string(adUnitId)},
                                {"value", value},
                                {"currency", std::string(currency)},
                                {"format", std::string(adFormat)},
                                {"rewarded_source", std::string(rewardedSource)},
                                {"inter_source", std::string(interstitialSource)}});
}

void TavrixAnalytics::SendSdkInitialized(std::string_view eventName, float startTime, float endTime) {
    SendEvent(eventName, {{"start_time", TwoDecimals(startTime)},
                          {"end_time", TwoDecimals(endTime)},
                          {"execution_time", TwoDecimals(endTime - startTime)}});
}

void TavrixAnalytics::ResetForTests() {
    AnalyticsState& s = S();
    std::lock_guard lock(s.mutex);
    s.cachedEvents.clear();
    s.cacheLimit = DEFAULT_CACHE_LIMIT;
    s.dropped = 0;
    s.sendersCreated = false;
    GetLevel = nullptr;
    GetFirebaseInitialized = nullptr;
    GetAdjustEventToken = nullptr;
}

// Trims nothing at once; a lower limit takes effect when the next event is cached.
void TavrixAnalytics::SetCacheLimitForTests(size_t limit) {
    std::lock_guard lock(S().mutex);
    S().cacheLimit = limit;
}

size_t TavrixAnalytics::CachedEventCount() {
    std::lock_guard lock(S().mutex);
    return S().cachedEvents.size();
}
