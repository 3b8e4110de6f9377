#pragma once
#include "TavrixSDK/Core/ITavrixSdkAutoInitializeModule.h"

// Starts the crash relay and makes it the log's non-fatal handler.
class TavrixCrashlyticsModule final : public ITavrixSdkAutoInitializeModule {
public:
    static constexpr int ORDER = 110;

    // Registers a new instance with TavrixSdk (before the first scene).
    static void RegisterModule();

    int Order() const override { return ORDER; }
    void Initialize(const TavrixSdkContext& context) override;
};
