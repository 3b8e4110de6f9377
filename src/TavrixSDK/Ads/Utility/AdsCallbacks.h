#pragma once
#include <string>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "engine/core/Event.h"
#include "services/Ads/IAdsMediation.h"

using AdInfo = services::MediationAdInfo;
using AdErrorInfo = services::MediationErrorInfo;
using AdReward = services::MediationReward;

// The game's handlers for one ad kind's outcomes. Every slot gets the ad unit id first.
struct AdsCallbacks {
    engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const AdErrorInfo*> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    engine::Event<const std::string&, const AdErrorInfo*, const AdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    engine::Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdExpandedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdCollapsedEvent;
};

// The ad-information parameters that most events of the layer carry, in their order.
AnalyticsParameters AdInformationParameters(const std::string& adUnitId, const AdInfo& info);
// The four error texts, empty where the record (or the whole record) lacks them.
std::string ErrorCodeName(const AdErrorInfo* error);
std::string ErrorMessage(const AdErrorInfo* error);
std::string ErrorLoadFailureInfo(const AdErrorInfo* error);
std::string ErrorMediatedNetworkMessage(const AdErrorInfo* error);
