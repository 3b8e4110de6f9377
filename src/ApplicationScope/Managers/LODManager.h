#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "Core/ScopeSystem/VorelManager.h"

// Quality preset, shadow resolution and target frame rate, from the device's score and remote
// values. The first manager to start. Main thread only.
class LODManager final : public VorelManager {
public:
    enum class QualityType : int32_t { VeryLow = 0, Low = 1, Medium = 2, High = 3 };  // Medium is never chosen

    static constexpr int DEFAULT_QUALITY_SETTINGS = 0;
    static constexpr int LOW_QUALITY_SETTINGS = 1;
    static constexpr int VERY_LOW_QUALITY_SETTINGS = 2;
    static constexpr int VERY_LOW_LOD_THRESHOLD = 22;  // an Android device at or below runs at 30 fps
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int VERY_LOW_TARGET_FRAME_RATE = 30;
    static constexpr const char* TAG = "LOD";

    // The device's score (kept where the framework reads it); 0 until the performance check has
    // run, and every reader then treats the device as the weakest.
    static inline int& LodScore = DeviceQuality::LodScore;
    static inline QualityType CurrentQualityType = QualityType::High;

    void CreateMembers(BaseScope& scope) override;  // finds the main light
    void Initialize() override;                     // High quality at 60 frames a second

    // Score = MHz / 100 + MB / 512 (integer divisions), stored in LodScore, logged and sent as
    // "lod_score" when both readings are known; true when above the remote limit.
    bool IsDevicePerformanceSufficient();
    static int CalculateLodScore(int processorMHz, int memoryMB);
    // Preset, shadows and frame rate; runs once per launch when remote values are known.
    void SetShadows();
    // A gameplay sample re-asserts the target frame rate; other sources are ignored.
    void SetAvgFps(double average, std::string_view source);

    QualityType GetQualityType() const { return CurrentQualityType; }
    int QualityLevel() const { return _qualityLevel; }
    bool IsLowDevice() const { return _isLowDevice; }
    bool IsLowShadowResolution() const { return _isLowShadowResolution; }

private:
    static bool IsVeryLowAndroidDevice();
    void SetLowShadowResolution();

    int _qualityLevel = DEFAULT_QUALITY_SETTINGS;
    bool _isLowDevice = false;
    bool _isLowShadowResolution = false;
    bool _hasMainLight = false;
};
