#pragma once
// What a whole application start leaves in the process: the SDK, its ads and the ad network, the remote values
// it fetched, the loaded language, the device score and quality, the frame-rate target and time
// scale, the device, the network, the pointer and the debug panel. Tests of one folder share a process, so a test
// that starts the application (or sets any of these by hand) holds a ProcessStateGuard and the
// next test starts from the values a fresh process has.
#include <optional>

#include "ApplicationScope/DebugOptions/SROptions.h"
#include "ApplicationScope/Managers/LODManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/EventSystem.h"
#include "services/Ads/LocalAdsMediation.h"
#include "services/DebugPanel/DebugPanel.h"
#include "tests/support/SdkTestState.h"

namespace testsupport {

inline void ResetProcessState() {
    // Work queued for the main thread by the last application (the ad network's start, say)
    // would otherwise run in the next test, on objects that are gone.
    engine::MainThreadDispatcher::Clear();
    ResetSdkState();
    TavrixAds::ResetForTests();
    // The stand-in ad network remembers its start and consent answers.
    if (auto* ads = dynamic_cast<services::LocalAdsMediation*>(&services::IAdsMediation::Current())) ads->ResetForTests();
    AdvertisementManager::Reset();
    RemoteValues::ResetForTests();
    LocalizationSystem::ResetForTests();
    LODManager::CurrentQualityType = LODManager::QualityType::High;
    DeviceQuality::LodScore = 0;
    engine::Time::Reset();
    engine::Input::Reset();
    // A test that ends with the pointer held would leave the next test's first press read as the
    // same hold, and its button never pressed.
    engine::ui::EventSystem::Reset();
    engine::Application::Reset();
    engine::Device::Reset();
    engine::net::NetworkStatus::SetSimulated(std::nullopt);
    SROptions::ResetForTests();  // the loading manager opens the panel in development builds
    engine::platform::UrlOpener::ResetForTests();
}

// Resets on the way out, whether the test passed, failed or threw; declare it before whatever
// it should outlive.
class ProcessStateGuard {
public:
    ProcessStateGuard() = default;
    ~ProcessStateGuard() { ResetProcessState(); }
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;
};

}  // namespace testsupport
