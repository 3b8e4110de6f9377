#include "Core/UISystem/Services/SafeAreaService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {
bool ApproximatelyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::min() * 8.0f);
    return std::fabs(a - b) < tolerance;
}
}  // namespace

void SafeAreaService::CreateMembers(BaseScope& scope) {
    VorelService::CreateMembers(scope);
    RefreshScreenMetrics();
}

void SafeAreaService::Reset() {
    OnSafeAreaSizeChanged.Clear();
    _screenWidth = 0.0f;
    _screenHeight = 0.0f;
    _safeArea = {};
}

void SafeAreaService::RefreshScreenMetrics() {
    const int pixelHeight = engine::Screen::Height();
    if (pixelHeight <= 0) return;
    // The reference canvas matches the screen height, so one pixel is this many units everywhere.
    const float scale = REFERENCE_HEIGHT / static_cast<float>(pixelHeight);
    const engine::Rect safe = engine::Screen::SafeArea();
    _screenWidth = static_cast<float>(engine::Screen::Width()) * scale;
    _screenHeight = REFERENCE_HEIGHT;
    _safeArea = {safe.x * scale, safe.y * scale, safe.width * scale, safe.height * scale};
}

void SafeAreaService::ConfigureForSafeArea(engine::ui::RectTransform& rectTransform) const {
    rectTransform.SetSizeDelta({_safeArea.width, _safeArea.height - _bannerHeightOffset});
    const engine::Vector2 centre = GetSafeAreaBounds().Center();
    rectTransform.SetLocalPosition({centre.x, centre.y, 0.0f});
}

void SafeAreaService::ConfigureForScreenSize(engine::ui::RectTransform& rectTransform) const {
    rectTransform.SetSizeDelta({_screenWidth, _screenHeight});
    rectTransform.SetLocalPosition({0.0f, 0.0f, 0.0f});
}

engine::Rect SafeAreaService::GetSafeAreaBounds() const {
    // Interface units are centred on the screen; the banner takes the bottom of the safe area.
    const float width = _safeArea.width;
    const float height = _safeArea.height - _bannerHeightOffset;
    const float centreX = _safeArea.x + _safeArea.width * 0.5f - _screenWidth * 0.5f;
    const float centreY = _safeArea.y + _bannerHeightOffset + height * 0.5f - _screenHeight * 0.5f;
    return {centreX - width * 0.5f, centreY - height * 0.5f, width, height};
}

void SafeAreaService::SetBannerHeightOffset(float bannerHeight) {
    if (ApproximatelyEqual(bannerHeight, _bannerHeightOffset)) return;
    _bannerHeightOffset = bannerHeight;
    OnSafeAreaSizeChanged.Invoke();
}

float SafeAreaService::RefUnitsToWorldY(float refUnits, const engine::ui::Camera* camera) {
    if (camera == nullptr || !camera->Orthographic()) return 0.0f;
    return refUnits / REFERENCE_HEIGHT * 2.0f * camera->OrthographicSize();
}

float SafeAreaService::GetBannerWorldHeight(const engine::ui::Camera* camera) const {
    return RefUnitsToWorldY(_bannerHeightOffset, camera);
}

float SafeAreaService::GetSafeAreaTopWorldY(const engine::ui::Camera* camera) const {
    return RefUnitsToWorldY(_safeArea.y + _safeArea.height - REFERENCE_HEIGHT * 0.5f, camera);
}

float SafeAreaService::GetGameplayViewportCenterWorldYOffset(const engine::ui::Camera* camera) const {
    const float top = _safeArea.y + _safeArea.height - GAMEPLAY_TOP_BAR_HEIGHT;
    const float bottom = _bannerHeightOffset + _safeArea.y + GAMEPLAY_BOTTOM_BAR_HEIGHT;
    return RefUnitsToWorldY((top + bottom) * 0.5f - REFERENCE_HEIGHT * 0.5f, camera);
}
