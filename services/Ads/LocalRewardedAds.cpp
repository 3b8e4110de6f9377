/*
 * Plays a rewarded ad with no network behind it: ShowRewarded keeps the caller's callbacks, and
 * Finish, queued on the dispatcher or called directly, takes them out and runs them.
 */
#include "services/Ads/LocalRewardedAds.h"

#include <atomic>
#include <utility>

#include "engine/core/MainThreadDispatcher.h"

namespace services {
namespace {
std::atomic<IRewardedAds*> g_current{nullptr};

LocalRewardedAds& StandIn() {
    static LocalRewardedAds standIn;
    return standIn;
}
}  // namespace

IRewardedAds& IRewardedAds::Current() {
    IRewardedAds* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IRewardedAds::SetCurrent(IRewardedAds* service) { g_current = service; }

void LocalRewardedAds::ShowRewarded(std::string_view placement, std::function<void()> onRewarded,
                                    std::function<void()> onClosed) {
    _lastPlacement = std::string(placement);
    if (!_loaded || IsShowing()) {
        // Like the real client: the close still comes, later, without a reward.
        engine::MainThreadDispatcher::Enqueue([onClosed = std::move(onClosed)] {
            if (onClosed) onClosed();
        });
        return;
    }
    ++_shownCount;
    _loaded = false;
    _onRewarded = std::move(onRewarded);
    // IsShowing tests _onClosed, so a missing close callback becomes a no-op. Left empty, the show
    // would not count as running and Finish would return before granting the reward.
    _onClosed = onClosed ? std::move(onClosed) : [] {};
    if (_autoFinish) engine::MainThreadDispatcher::Enqueue([this] { Finish(true); });
}

void LocalRewardedAds::Load() {
    _loaded = true;
    if (_onLoaded) _onLoaded();
}

void LocalRewardedAds::Finish(bool rewarded) {
    if (!IsShowing()) return;
    // Both callbacks leave the members before either runs, so inside them IsShowing is already
    // false and, once another ad is loaded, a new show can start.
    auto onRewarded = std::exchange(_onRewarded, {});
    auto onClosed = std::exchange(_onClosed, {});
    if (rewarded && onRewarded) onRewarded();
    onClosed();
}

void LocalRewardedAds::ResetForTests() {
    _loaded = true;
    _autoFinish = true;
    _shownCount = 0;
    _lastPlacement.clear();
    _onRewarded = {};
    _onClosed = {};
}

}  // namespace services
