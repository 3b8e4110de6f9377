#pragma once
#include <string>
#include <string_view>

#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "Core/ScopeSystem/VorelManager.h"

// Quality level, shadows and target frame rate, from the device's score and remote values.
// The first manager to start. Main thread only.
class LODManager final : public VorelManager {
public:
    enum class QualityType : int32_t { VeryLow = 0, Low = 1, High = 2 };
    static constexpr int LOW_DEVICE_LOD_SCORE = 22;
    static constexpr const char* TAG = "LOD";

    static inline int& LodScore = DeviceQuality::LodScore;  // the device's score

    void CreateMembers(BaseScope& scope) override;  // finds the main light
    void Initialize() override;                     // High quality at 60 frames a second

    bool IsDevicePerformanceSufficient() const;
    // Shadows and quality from the remote switch and the device; every remote fetch calls it.
    void SetShadows();
    // A gameplay sample's average frame rate picks the target frame rate; other sources are ignored.
    void SetAvgFps(double average, std::string_view source);

    QualityType GetQualityType() const { return _qualityType; }
    int QualityLevel() const { return _qualityLevel; }
    bool IsLowDevice() const { return _isLowDevice; }
    bool IsLowShadowResolution() const { return _isLowShadowResolution; }

private:
    static bool IsAndroid();

    QualityType _qualityType = QualityType::High;
    int _qualityLevel = 0;
    bool _isLowDevice = false;
    bool _isLowShadowResolution = false;
    bool _hasMainLight = false;
};
