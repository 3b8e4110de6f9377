#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"

// The one analytics call of the program. Each event goes to the analytics service (all of them,
// with "level" first), the attribution service (events with a token) and the mediation tracker
// (a mapped subset). Until the analytics service is ready, events wait in memory and are
// replayed in order by SendCachedEvents. Any thread.
class TavrixAnalytics {
public:
    // Hooks installed by the data scope: the current campaign level, the service's readiness and
    // the attribution token of an event name (empty: none).
    static inline std::function<int()> GetLevel;
    static inline std::function<bool()> GetFirebaseInitialized;
    static inline std::function<std::string(std::string_view eventName)> GetAdjustEventToken;

    static constexpr const char* AD_REVENUE_CURRENCY = "USD";
    // Events held at most while the service is not ready; the oldest go first.
    static constexpr size_t DEFAULT_CACHE_LIMIT = 1000;

    // Creates the three senders (the analytics module calls it).
    static void Initialize();
    // Drops the senders: nothing is sent afterwards.
    static void Reset();
    static bool IsInitialized();

    static void SendEvent(std::string_view eventName, AnalyticsParameters parameters = {});
    static void SendLevelStarted(AnalyticsParameters parameters);
    static void SendLevelFailed(AnalyticsParameters parameters);
    // Also "level_N_reached" for the current levels 10, 20, 50 and 80.
    static void SendLevelCompleted(AnalyticsParameters parameters);
    static void SendButtonClicked(std::string_view name, AnalyticsParameters parameters = {});
    static void SendIAPEvent(std::string_view eventName, std::string_view productId, std::string_view transactionId, double price,
                             std::string_view currency);
    // Safe from the mediation service's revenue callback thread: touches no relay state.
    static void SendAdRevenue(std::string_view adUnitId, std::string_view networkName, std::string_view adRevenuePlacement,
                              double value);
    static void SendAdImpressionEvent(std::string_view adUnitId, std::string_view networkName,
                                      std::string_view adRevenuePlacement, double value, std::string_view currency,
                                      std::string_view adFormat, std::string_view rewardedSource,
                                      std::string_view interstitialSource);
    // Times in seconds since the application started.
    static void SendSdkInitialized(std::string_view eventName, float startTime, float endTime);
    // Replays the cache in arrival order (the service's start-up calls it once it is ready).
    static void SendCachedEvents();

    // ---- test hooks ----
    static void ResetForTests();  // senders, cache and hooks
    static void SetCacheLimitForTests(size_t limit);
    static size_t CachedEventCount();
};
