/*
 * Forwards named events, purchases and ad revenue to the attribution service. Named events and
 * purchases first look up a token through the hook in TavrixAnalytics and stop silently when there
 * is none; ad revenue needs no token and is always passed on.
 */
#include "TavrixSDK/Analytics/AdjustAnalyticsService.h"

#include <string>

#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "services/Attribution/IAttributionService.h"

namespace {
// An unset hook counts as "no token", so both callers need just the one test for an empty text.
std::string TokenOf(std::string_view eventName) {
    return TavrixAnalytics::GetAdjustEventToken ? TavrixAnalytics::GetAdjustEventToken(eventName) : std::string();
}
}  // namespace

void AdjustAnalyticsService::SendEvent(std::string_view name) {
    const std::string token = TokenOf(name);
    if (token.empty()) return;
    services::IAttributionService::Current().TrackEvent(token);
}

void AdjustAnalyticsService::SendIAPEvent(std::string_view eventName, std::string_view productId, std::string_view transactionId,
                                          std::string_view currency, double price) {
    const std::string token = TokenOf(eventName);
    if (token.empty()) return;
    services::AttributionPurchase purchase;
    purchase.eventToken = token;
    purchase.transactionId = transactionId;
    purchase.productId = productId;
    // The transaction id fills both the transaction and the purchase token field.
    purchase.purchaseToken = transactionId;
    purchase.revenue = price;
    purchase.currency = currency;
    // The callback captures nothing, so it does not matter whether this sender or the arguments
    // still exist when the result arrives.
    services::IAttributionService::Current().VerifyAndTrackPurchase(
        purchase, [](std::string message) { TavrixLog::Log("Adjust Purchase Verification Result: " + message, "SDK"); });
}

void AdjustAnalyticsService::SendAdRevenue(std::string_view adUnitId, std::string_view networkName,
                                           std::string_view adRevenuePlacement, double value, std::string_view currency) {
    services::AttributionAdRevenue record;
    record.source = AD_REVENUE_SOURCE;
    record.revenue = value;
    record.currency = currency;
    record.adUnit = adUnitId;
    record.network = networkName;
    record.placement = adRevenuePlacement;
    services::IAttributionService::Current().TrackAdRevenue(record);
}
