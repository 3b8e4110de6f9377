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
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;

    // ---- test hooks ----
    int ActivationCount() const { return _activations; }
    void ResetForTests() { _initialized = false; _activations = 0; }

private:
    JsonLinesFile _file;
    bool _initialized = false;
    int _activations = 0;
};

}  // namespace services
