#include "ApplicationScope/Managers/LODManager.h"

#include <fmt/format.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"

void LODManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _hasMainLight = engine::GameObject::Find("Directional Light") != nullptr;
}

void LODManager::Initialize() {
    _qualityType = QualityType::High;
    engine::Application::SetTargetFrameRate(60);
}

bool LODManager::IsDevicePerformanceSufficient() const { return LodScore > RemoteValues::LODLimitScore; }

bool LODManager::IsAndroid() { return engine::Application::Platform() != engine::RuntimePlatform::IPhonePlayer; }

void LODManager::SetShadows() {
    if (RemoteValues::ShadowActive && IsDevicePerformanceSufficient()) {
        _qualityLevel = 0;
        _qualityType = QualityType::High;
        _isLowDevice = false;
        _isLowShadowResolution = false;
    } else {
        _isLowDevice = true;
        _qualityLevel = 1;
        _isLowShadowResolution = true;
        _qualityType = QualityType::Low;
    }
    if (IsAndroid() && LodScore <= LOW_DEVICE_LOD_SCORE) {
        engine::Application::SetTargetFrameRate(30);
        _qualityLevel = 2;
        _isLowShadowResolution = true;
        _qualityType = QualityType::VeryLow;
    } else {
        engine::Application::SetTargetFrameRate(60);
    }
}

void LODManager::SetAvgFps(double average, std::string_view source) {
    if (source != "gameplay") return;
    const int target = IsAndroid() && LodScore <= LOW_DEVICE_LOD_SCORE ? 30 : 60;
    engine::Application::SetTargetFrameRate(target);
    TavrixLog::Log(fmt::format("Average fps: {0}, target fps: {1}, LOD score: {2}, low device: {3}", average, target,
                               LodScore, _isLowDevice),
                   TAG);
}
