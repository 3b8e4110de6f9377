#pragma once
#include <cstdint>

#include "TavrixSDK/Core/ITavrixSdkAutoInitializeModule.h"

// Starts the analytics relay and connects the SDK's analytics requests to it.
class TavrixAnalyticsModule final : public ITavrixSdkAutoInitializeModule {
public:
    static constexpr int ORDER = 100;

    // Registers a new instance with TavrixSdk (before the first scene).
    static void RegisterModule();

    int Order() const override { return ORDER; }
    void Initialize(const TavrixSdkContext& context) override;
    bool IsStarted() const override;

private:
    uint64_t _listenerId = 0;  // attached once, even when the SDK start is retried
};
