#pragma once
#include <string_view>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"

namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

enum class VorelDeviceType : int { Phone = 0, Tablet = 1, Desktop = 2 };
std::string_view ToString(VorelDeviceType deviceType);

// The screen and the device's safe area in units of the 1170 x 2532 reference canvas, with the
// minimum top and bottom paddings, and the banner height that shrinks the usable area from below.
// Measured once, when the application scope builds its services. Main thread only.
class SafeAreaService final : public VorelService {
public:
    static constexpr float REF_WIDTH = 1170.0f;
    static constexpr float REF_HEIGHT = 2532.0f;
    static constexpr float TABLET_DIAGONAL_THRESHOLD = 7.0f;
    static constexpr float TABLET_ASPECT_RATIO = 1.6f;
    static constexpr float REF_TOP_BAR_HEIGHT = 141.0f;
    static constexpr float REF_TOP_PADDING_PERCENTAGE = 0.055f;
    static constexpr float REF_TABLET_TOP_PADDING_PERCENTAGE = 0.04f;
    static constexpr float REF_BOTTOM_PADDING_PERCENTAGE = 0.04f;
    static constexpr float REF_TABLET_BOTTOM_PADDING_PERCENTAGE = 0.044f;
    static constexpr float REF_TALLER_BOTTOM_PADDING_PERCENTAGE = 0.043f;
    static constexpr float REF_GAMEPLAY_TOP_UI_HEIGHT = 115.0f;
    static constexpr float REF_GAMEPLAY_BOTTOM_UI_HEIGHT = 155.0f;
    static constexpr const char* LOG_TAG = "SafeArea";

    // The detected device type, read by whoever sizes for tablets.
    static VorelDeviceType DeviceType;

    void CreateMembers(BaseScope& scope) override;  // measures the screen
    void Reset() override;                          // drops subscribers and the measured lengths

    // Measures the screen and its safe area (the engine's Screen) and writes the log lines.
    void RefreshScreenMetrics();

    void ConfigureForSafeArea(engine::ui::RectTransform& rectTransform) const;
    void ConfigureForScreenSize(engine::ui::RectTransform& rectTransform) const;
    engine::Vector2 GetSafeAreaCenter() const;
    // The usable area, the banner's height taken off, centred on GetSafeAreaCenter.
    engine::Rect GetSafeAreaBounds() const;
    engine::Vector2 GetAdjustedSafeAreaSize() const;
    engine::Vector2 GetScreenSize() const { return {_screenWidth, _screenHeight}; }
    engine::Rect GetScaledSafeArea() const { return _scaledSafeArea; }
    float GetSafeAreaOffsetTop() const { return _safeAreaOffsetTop; }
    float GetSafeAreaOffsetBottom() const { return _safeAreaOffsetBottom; }
    float GetSafeAreaOffsetLeft() const { return _safeAreaOffsetLeft; }
    float GetSafeAreaOffsetRight() const { return _safeAreaOffsetRight; }
    float GetDeviceAspectRatio() const { return _deviceAspectRatio; }

    // Raises OnSafeAreaSizeChanged when the height really differs from the stored one.
    void SetBannerHeightOffset(float bannerHeight);
    float GetBannerHeightOffset() const { return _bannerHeightOffset; }

    // refUnits / 2532 x 2 x orthographic size; 0 without an orthographic camera.
    static float RefUnitsToWorldY(float refUnits, const engine::ui::Camera* camera);
    float GetBannerWorldHeight(const engine::ui::Camera* camera) const;
    float GetSafeAreaTopWorldY(const engine::ui::Camera* camera) const;
    float GetGameplayViewportCenterWorldYOffset(const engine::ui::Camera* camera) const;

    static engine::Rect GetReferenceScreenRect();
    static engine::Rect GetReferenceSafeAreaRect();

    void SetHeightBasedResolutionForTablet();
    void SetWidthBasedResolutionForTablet();

    engine::Event<> OnSafeAreaSizeChanged;

private:
    static VorelDeviceType DetectDeviceType(float deviceAspectRatio);
    void MeasureScreenSize(VorelDeviceType deviceType);
    void MeasureSafeArea(VorelDeviceType deviceType);
    void WriteLogLines() const;

    float _referenceAspectRatio = REF_HEIGHT / REF_WIDTH;
    float _deviceAspectRatio = 0.0f;
    engine::Rect _scaledSafeArea{};
    float _screenWidth = 0.0f;
    float _screenHeight = 0.0f;
    float _safeAreaWidth = 0.0f;
    float _safeAreaHeight = 0.0f;
    float _safeAreaOffsetTop = 0.0f;
    float _safeAreaOffsetBottom = 0.0f;
    float _safeAreaOffsetLeft = 0.0f;
    float _safeAreaOffsetRight = 0.0f;
    float _bannerHeightOffset = 0.0f;
};
