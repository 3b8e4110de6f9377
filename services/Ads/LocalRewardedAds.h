#pragma once
#include <functional>
#include <string>

#include "services/Ads/IRewardedAds.h"

namespace services {

// Stand-in rewarded advertisements: one is loaded from the start, and a shown one ends on the
// next dispatcher run with its reward. Tests script loading, and end the shown advertisement
// themselves with or without the reward.
class LocalRewardedAds final : public IRewardedAds {
public:
    bool IsRewardedLoaded() const override { return _loaded; }
    void ShowRewarded(std::string_view placement, std::function<void()> onRewarded,
                      std::function<void()> onClosed) override;
    void SetOnRewardedLoaded(std::function<void()> onLoaded) override { _onLoaded = std::move(onLoaded); }

    // ---- test hooks ----
    // Marks an advertisement as loaded and tells the listener.
    void Load();
    void SetLoaded(bool loaded) { _loaded = loaded; }
    // Off: a shown advertisement waits for Finish.
    void SetAutoFinish(bool autoFinish) { _autoFinish = autoFinish; }
    // Ends the showing advertisement; the reward first when granted, then the close.
    void Finish(bool rewarded);
    bool IsShowing() const { return static_cast<bool>(_onClosed); }
    int ShownCount() const { return _shownCount; }
    const std::string& LastPlacement() const { return _lastPlacement; }
    void ResetForTests();

private:
    bool _loaded = true;
    bool _autoFinish = true;
    int _shownCount = 0;
    std::string _lastPlacement;
    std::function<void()> _onLoaded;
    std::function<void()> _onRewarded;
    std::function<void()> _onClosed;
};

}  // namespace services
