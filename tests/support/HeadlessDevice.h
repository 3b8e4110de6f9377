#pragma once
// The start of every headless run of the whole game in a test: a clean scene, clock and
// application state, the persistent folder with its preference store and log, the network
// reachable, and an English phone in the US as the device.
#include <filesystem>

#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "tests/support/ProcessStateGuard.h"

namespace testsupport {

// False when the preference store could not be opened.
inline bool PrepareHeadlessDevice(const std::filesystem::path& persistentDir) {
    ResetProcessState();  // whatever an earlier test of the process left
    engine::Scene::Clear();
    engine::Time::Reset();
    engine::Application::Reset();
    InputLock::GameplayInputLock().Reset();
    InputLock::GameplayUIInputLock().Reset();
    InputLock::MainMenuInputLock().Reset();
    engine::io::Files::SetPersistentDir(persistentDir);
    const bool opened = engine::io::Prefs::OpenDefault();
    TavrixLog::ResetForTests();
    TavrixLog::SetPersistentDirForTests(persistentDir);
    engine::net::NetworkStatus::SetSimulated(false);
    engine::DeviceRecord device = engine::Device::Current();
    device.language = "English";
    device.languageCode = "en";
    device.country = "US";
    engine::Device::Override(device);
    LocalizationSystem::ResetForTests();
    FirebaseManager::ResetForTests();
    return opened;
}

}  // namespace testsupport
