#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Event.h"

class DataScope;

// The game's side of rewarded advertisements: readiness, availability by the remote rules, and
// the show with its outcome. Main thread only.
class RewardedService {
public:
    RewardedService() = delete;

    // Raised each time a rewarded advertisement has loaded.
    static inline engine::Event<> OnRewardedLoaded;

    // Starts listening to the ads layer's loads (again after a test swaps the ads service).
    static void Install();

    // True with the skip switch of development builds; false in the level editor or with the
    // remote rewarded record inactive; otherwise whether one is loaded.
    static bool IsRewardedAdReady();
    // The remote record is active, the campaign level has reached its first level, and the
    // purchaser rule does not switch rewarded advertisements off. False without a data scope.
    static bool IsRewardedAdAvailable(const DataScope* dataScope);
    // Exactly one of the two callbacks runs. onCompleted only when the network granted the
    // reward: an advertisement closed early, or none ready, gives onFailed.
    static void ShowRewardedAd(std::string_view rewardedSource, std::function<void()> onCompleted,
                               std::function<void()> onFailed);
};
