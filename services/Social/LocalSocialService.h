#pragma once
#include <functional>

#include "services/Local/JsonLinesFile.h"
#include "services/Social/ISocialService.h"

namespace services {

// Stand-in social-network service: initialises at once; calls go to services/social.jsonl.
class LocalSocialService final : public ISocialService {
public:
    LocalSocialService();
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitialized, std::function<void(bool isGameShown)> onGameVisibilityChanged = {}) override;
    // A service that fails to start: Init calls back, still not initialised.
    void SetInitFails(bool fails) { _initFails = fails; }
    // The service's own interface covers (false) or leaves (true) the game.
    void SimulateGameVisibility(bool isGameShown) {
        if (_onGameVisibilityChanged) _onGameVisibilityChanged(isGameShown);
    }
    void ActivateApp() override;

    // ---- test hooks ----
    int ActivationCount() const { return _activations; }
    void ResetForTests() {
        _initialized = false;
        _initFails = false;
        _activations = 0;
        _onGameVisibilityChanged = nullptr;
    }

private:
    JsonLinesFile _file;
    bool _initialized = false;
    bool _initFails = false;
    std::function<void(bool)> _onGameVisibilityChanged;
    int _activations = 0;
};

}  // namespace services
