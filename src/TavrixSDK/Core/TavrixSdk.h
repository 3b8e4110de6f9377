#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavrixSDK/Core/ITavrixSdkAutoInitializeModule.h"
#include "TavrixSDK/Core/TavrixSdkConfig.h"
#include "TavrixSDK/Core/TavrixSdkContext.h"
#include "engine/scene/Component.h"

// The SDK host: a component on the persistent object "TavrixSDK". It starts the registered modules
// in ascending Order (analytics 100, crash 110) and owns the routine host's component.
// Main thread only.
class TavrixSdk final : public engine::Component {
public:
    // Before the first scene: registers the built-in modules and creates the main-thread
    // dispatcher. Safe to call again; Initialize calls it too.
    static void BeforeFirstSceneLoad();

    // Appends the module unless it is null or a module of the same class is registered already.
    static void RegisterAutoInitializeModule(std::unique_ptr<ITavrixSdkAutoInitializeModule> module);

    // Starts the layer once. A module that throws stops the start; a later call starts over.
    static void Initialize(bool isProduction, std::optional<std::string> userId);
    static bool IsInitialized();

    static const std::optional<TavrixSdkConfig>& GetTavrixSdkConfig();
    static bool IsProductionMode();

    static void ResetForTests();  // forgets modules, host and state

    void OnApplicationQuit() override;
};
