#pragma once
#include <functional>

namespace services {

// What start-up needs of the social-network service: initialise once, then activate the app.
class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual bool IsInitialized() const = 0;
    // onInitialized on the main thread; onGameVisibilityChanged(isGameShown) whenever the service's own
    // interface covers the game (false) or leaves it (true).
    virtual void Init(std::function<void()> onInitialized,
                      std::function<void(bool isGameShown)> onGameVisibilityChanged = {}) = 0;
    virtual void ActivateApp() = 0;

    static ISocialService& Current();
    static void SetCurrent(ISocialService* service);  // nullptr restores the stand-in
};

}  // namespace services
