/*
 * Rates the device by processor clock and memory and derives quality level, shadow resolution and
 * frame rate from the score. IsDevicePerformanceSufficient computes LodScore, and SetShadows calls
 * it before choosing. IsVeryLowAndroidDevice and SetAvgFps only read the stored score, so they
 * need that computation first. In the editor no score is computed and high quality is used.
 */
#include "ApplicationScope/Managers/LODManager.h"

#include <fmt/format.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"

void LODManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    // Looked up once by name; a light added later goes unnoticed until this runs again.
    _hasMainLight = engine::GameObject::Find("Directional Light") != nullptr;
}

void LODManager::Initialize() {
    CurrentQualityType = QualityType::High;
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
}

// Both divisions drop the remainder: 2450 MHz and 3900 MB give 24 + 7 = 31. A reading of 0 adds
// nothing.
int LODManager::CalculateLodScore(int processorMHz, int memoryMB) { return processorMHz / 100 + memoryMB / 512; }

bool LODManager::IsDevicePerformanceSufficient() {
    if (DefineSymbolUtility::IsEditor()) return true;
    const int processorMHz = engine::Device::ProcessorFrequencyMHz();
    const int memoryMB = engine::Device::SystemMemoryMB();
    LodScore = CalculateLodScore(processorMHz, memoryMB);
    TavrixLog::Log(fmt::format("LOD Calculated Value: {0}", LodScore), TAG);
    // A reading of 0 still counts in the score, but the event is sent only when both values are
    // known.
    if (processorMHz != 0 && memoryMB != 0) {
        TavrixAnalytics::SendEvent("lod_score",
                                   {{"calculated_value", LodScore}, {"cpu_mhz", processorMHz}, {"ram_mb", memoryMB}});
    }
    // A score equal to the limit is not sufficient.
    return LodScore > RemoteValues::LODLimitScore;
}

bool LODManager::IsVeryLowAndroidDevice() { return DefineSymbolUtility::IsAndroid() && LodScore <= VERY_LOW_LOD_THRESHOLD; }

void LODManager::SetLowShadowResolution() {
    // A scene without a light keeps its (absent) shadows; preset and frame rate still apply.
    if (_hasMainLight) _isLowShadowResolution = true;
}

void LODManager::SetShadows() {
    if (DefineSymbolUtility::IsEditor()) {
        _isLowDevice = false;
        _qualityLevel = DEFAULT_QUALITY_SETTINGS;
        TavrixLog::Log("Editor Shadows Quality Level: High", TAG);
        CurrentQualityType = QualityType::High;
        engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
        return;
    }
    // The score is computed even with shadows switched off: every reader of a score left at 0
    // would take the device for the weakest and drop it to 30 frames a second.
    const bool isSufficient = IsDevicePerformanceSufficient();
    // With shadows switched off even a strong device takes the low branch, yet it keeps the normal
    // frame rate, which depends on the score alone.
    if (RemoteValues::ShadowActive && isSufficient) {
        _isLowDevice = false;
        _qualityLevel = DEFAULT_QUALITY_SETTINGS;
        _isLowShadowResolution = false;
        TavrixLog::Log("Shadows Quality Level: High", TAG);
        CurrentQualityType = QualityType::High;
    } else {
        _isLowDevice = true;
        _qualityLevel = LOW_QUALITY_SETTINGS;
        SetLowShadowResolution();
        TavrixLog::Log("Shadows Quality Level: Low", TAG);
        CurrentQualityType = QualityType::Low;
    }
    // Comes after the choice above because it replaces the quality level and type set there.
    if (IsVeryLowAndroidDevice()) {
        engine::Application::SetTargetFrameRate(VERY_LOW_TARGET_FRAME_RATE);
        _qualityLevel = VERY_LOW_QUALITY_SETTINGS;
        SetLowShadowResolution();
        CurrentQualityType = QualityType::VeryLow;
    } else {
        engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    }
}

void LODManager::SetAvgFps(double average, std::string_view source) {
    if (DefineSymbolUtility::IsEditor() || source != "gameplay") return;
    // The average is only logged; the target follows from the score, by the same rule as in
    // SetShadows.
    const int target = IsVeryLowAndroidDevice() ? VERY_LOW_TARGET_FRAME_RATE : TARGET_FRAME_RATE;
    engine::Application::SetTargetFrameRate(target);
    TavrixLog::Log(fmt::format("Average FPS: {0} ", average) + fmt::format("Target Frame Rate: {0} ", target) +
                       fmt::format("LOD Score: {0} ", LodScore) +
                       fmt::format(" Is Low Device: {0}", TavrixLog::BoolText(_isLowDevice)),
                   TAG);
}
