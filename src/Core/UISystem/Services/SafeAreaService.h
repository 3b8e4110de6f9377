#pragma once
#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"

namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

// The screen and its safe area in units of the 1170 x 2532 reference canvas (the canvas is fitted
// to the screen height), and the height the banner takes off the bottom. Main thread only.
class SafeAreaService final : public VorelService {
public:
    static constexpr float REFERENCE_WIDTH = 1170.0f;
    static constexpr float REFERENCE_HEIGHT = 2532.0f;
    static constexpr float GAMEPLAY_TOP_BAR_HEIGHT = 115.0f;
    static constexpr float GAMEPLAY_BOTTOM_BAR_HEIGHT = 155.0f;

    void CreateMembers(BaseScope& scope) override;  // reads the screen metrics
    void Reset() override;                           // drops subscribers and the metrics

    // Reads the screen and safe area again (after a resize or rotation).
    void RefreshScreenMetrics();

    void ConfigureForSafeArea(engine::ui::RectTransform& rectTransform) const;
    void ConfigureForScreenSize(engine::ui::RectTransform& rectTransform) const;
    // Centred on the safe-area centre, the banner's height taken off.
    engine::Rect GetSafeAreaBounds() const;

    float ScreenWidth() const { return _screenWidth; }     // reference units
    float ScreenHeight() const { return _screenHeight; }   // reference units
    engine::Rect SafeArea() const { return _safeArea; }    // reference units, origin bottom-left
    float BannerHeightOffset() const { return _bannerHeightOffset; }
    // Raises OnSafeAreaSizeChanged when the height differs from the stored one.
    void SetBannerHeightOffset(float bannerHeight);

    // refUnits / 2532 x 2 x orthographic size; 0 without an orthographic camera.
    static float RefUnitsToWorldY(float refUnits, const engine::ui::Camera* camera);
    float GetBannerWorldHeight(const engine::ui::Camera* camera) const;
    float GetSafeAreaTopWorldY(const engine::ui::Camera* camera) const;
    float GetGameplayViewportCenterWorldYOffset(const engine::ui::Camera* camera) const;

    engine::Event<> OnSafeAreaSizeChanged;

private:
    float _screenWidth = 0.0f;
    float _screenHeight = 0.0f;
    engine::Rect _safeArea{};
    float _bannerHeightOffset = 0.0f;
};
