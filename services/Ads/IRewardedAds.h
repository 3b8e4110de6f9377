#pragma once
#include <functional>
#include <string_view>

namespace services {

// What the game needs of the mediation service's rewarded advertisements. Callbacks arrive on
// the main thread, never inside the call that caused them. Main thread only.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsRewardedLoaded() const = 0;
    // Shows the loaded advertisement for the placement. onRewarded runs when the network grants
    // the reward (at most once); onClosed runs last in every case, also when nothing could show.
    virtual void ShowRewarded(std::string_view placement, std::function<void()> onRewarded,
                              std::function<void()> onClosed) = 0;
    // Called each time a rewarded advertisement has loaded; one listener.
    virtual void SetOnRewardedLoaded(std::function<void()> onLoaded) = 0;

    // The installed service (the local stand-in unless a test installs another).
    static IRewardedAds& Current();
    static void SetCurrent(IRewardedAds* service);  // nullptr restores the stand-in
};

}  // namespace services
