#include "TavrixSDK/Core/TavrixSdk.h"

#include <algorithm>
#include <typeinfo>

#include "TavrixSDK/Analytics/TavrixAnalyticsModule.h"
#include "TavrixSDK/Core/TavrixConstants.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlyticsModule.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace {

constexpr const char* TAG = "TavrixSDK";

struct SdkState {
    std::optional<TavrixSdkConfig> config;
    bool isProductionMode = false;
    std::vector<std::unique_ptr<ITavrixSdkAutoInitializeModule>> autoInitializeModules;
    engine::WeakRef<TavrixSdk> host;
    TavrixSdkContext context;
    bool isInitialized = false;
};

SdkState& S() {
    static SdkState* state = new SdkState;
    return *state;
}

}  // namespace

void TavrixSdk::BeforeFirstSceneLoad() {
    TavrixAnalyticsModule::RegisterModule();
    TavrixCrashlyticsModule::RegisterModule();
    TavrixMainThreadDispatcher::Initialize();
}

void TavrixSdk::RegisterAutoInitializeModule(std::unique_ptr<ITavrixSdkAutoInitializeModule> module) {
    if (!module) return;
    auto& modules = S().autoInitializeModules;
    // typeid of a named reference: clang warns when the operand is a call with side effects.
    const ITavrixSdkAutoInitializeModule& added = *module;
    const std::type_info& type = typeid(added);
    for (const auto& existing : modules) {
        const ITavrixSdkAutoInitializeModule& other = *existing;
        if (typeid(other) == type) return;
    }
    modules.push_back(std::move(module));
}

void TavrixSdk::Initialize(bool isProduction, std::optional<std::string> userId) {
    SdkState& s = S();
    if (s.isInitialized) {
        // Started once per process, but a reset of the application may have dropped what a
        // module set up: those start again, so a restarted application still has its senders.
        for (const auto& module : s.autoInitializeModules) {
            if (module->IsStarted()) continue;
            TavrixLog::Log("Tavrix SDK is already initialized; starting a module again that was reset.", TAG);
            module->Initialize(s.context);
        }
        return;
    }
    BeforeFirstSceneLoad();
    TavrixLog::Log(std::string("Initializing Tavrix SDK v") + TavrixConstants::SDK_VERSION, TAG);

    // A start that failed half-way left its host behind; it is reused.
    TavrixSdk* host = s.host.Get();
    if (host == nullptr) {
        engine::GameObject& object = engine::GameObject::Create("TavrixSDK");
        engine::GameObject::DontDestroyOnLoad(object);
        host = &object.AddComponent<TavrixSdk>();
        s.host.Reset(host);
    }
    s.config = TavrixSdkConfig::Load(TavrixConstants::TAVRIX_SDK_CONFIG_RESOURCE_PATH);
    s.isProductionMode = isProduction;
    TavrixRoutineHost::Initialize(*host);
    s.context = TavrixSdkContext{std::move(userId), s.config, isProduction};

    // Stable: equal orders keep their registration order.
    std::vector<ITavrixSdkAutoInitializeModule*> ordered;
    for (const auto& module : s.autoInitializeModules) ordered.push_back(module.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->Order() < b->Order(); });
    for (ITavrixSdkAutoInitializeModule* module : ordered) module->Initialize(s.context);

    s.isInitialized = true;
    TavrixLog::Log("Tavrix SDK initialized successfully.", TAG);
}

bool TavrixSdk::IsInitialized() { return S().isInitialized; }

const std::optional<TavrixSdkConfig>& TavrixSdk::GetTavrixSdkConfig() { return S().config; }

bool TavrixSdk::IsProductionMode() { return S().isProductionMode; }

void TavrixSdk::ResetForTests() {
    SdkState& s = S();
    s.autoInitializeModules.clear();
    s.host.Reset();
    s.config.reset();
    s.context = {};
    s.isProductionMode = false;
    s.isInitialized = false;
    TavrixRoutineHost::Detach();
}

// The engine's quitting event: the log closes its file cleanly.
void TavrixSdk::OnApplicationQuit() { TavrixLog::Shutdown(); }
