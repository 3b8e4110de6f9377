/*
 * Converts the device's pixel screen and safe area into reference canvas units and answers layout
 * and camera questions from the result. RefreshScreenMetrics picks the device type first, then the
 * screen size, then the safe area, because the phone branch of MeasureSafeArea reads the screen
 * width just computed. The getters combine the stored sizes and offsets with the banner height,
 * which arrives later through SetBannerHeightOffset. The world-space helpers turn the same units
 * into heights for an orthographic camera.
 */
#include "Core/UISystem/Services/SafeAreaService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

// Static, so it outlives a service instance; Reset leaves it alone.
VorelDeviceType SafeAreaService::DeviceType = VorelDeviceType::Phone;

std::string_view ToString(VorelDeviceType deviceType) {
    switch (deviceType) {
        case VorelDeviceType::Phone: return "Phone";
        case VorelDeviceType::Tablet: return "Tablet";
        case VorelDeviceType::Desktop: return "Desktop";
    }
    // Reached when a number outside the enum was cast to the type.
    return "Phone";
}

namespace {
// 2532 / 1170: ratios here are height over width, so a taller screen has a larger one.
constexpr float REFERENCE_ASPECT_RATIO = 2.1641026f;
constexpr float HALF_REF_HEIGHT = SafeAreaService::REF_HEIGHT * 0.5f;

// The tolerance is relative: near 150 it is 0.00015. The tiny second term keeps it above zero, so
// two zeros still pass the strict comparison.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
    return std::fabs(a - b) < tolerance;
}
}  // namespace

void SafeAreaService::CreateMembers(BaseScope& scope) {
    VorelService::CreateMembers(scope);
    RefreshScreenMetrics();
}

void SafeAreaService::Reset() {
    OnSafeAreaSizeChanged.Clear();
    _screenWidth = _screenHeight = 0.0f;
    _safeAreaWidth = _safeAreaHeight = 0.0f;
    _safeAreaOffsetTop = _safeAreaOffsetBottom = _safeAreaOffsetLeft = _safeAreaOffsetRight = 0.0f;
    _bannerHeightOffset = 0.0f;
}

void SafeAreaService::RefreshScreenMetrics() {
    const int pixelWidth = engine::Screen::Width();
    const int pixelHeight = engine::Screen::Height();
    // A screen without a size would divide by zero in the ratios below; the previous measurements
    // stay.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    _referenceAspectRatio = REFERENCE_ASPECT_RATIO;
    _deviceAspectRatio = static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth);
    // The banner is dropped without raising OnSafeAreaSizeChanged, so it has to be set again after
    // a new measurement.
    _bannerHeightOffset = 0.0f;
    DeviceType = DetectDeviceType(_deviceAspectRatio);
    MeasureScreenSize(DeviceType);
    MeasureSafeArea(DeviceType);
    WriteLogLines();
}

VorelDeviceType SafeAreaService::DetectDeviceType(float deviceAspectRatio) {
    const float dpi = engine::Screen::Dpi();
    // Without a pixel density there is no diagonal to judge by.
    if (dpi <= 0.0f) return VorelDeviceType::Phone;
    const float widthInches = static_cast<float>(engine::Screen::Width()) / dpi;
    const float heightInches = static_cast<float>(engine::Screen::Height()) / dpi;
    const float diagonal = std::sqrt(widthInches * widthInches + heightInches * heightInches);
    // Both tests are needed: a large but slim phone fails the ratio. 1640 x 2360 at 264 dpi gives
    // about 10.9 inches and 1.44, a tablet.
    const bool isTablet = diagonal >= TABLET_DIAGONAL_THRESHOLD && deviceAspectRatio <= TABLET_ASPECT_RATIO;
    return isTablet ? VorelDeviceType::Tablet : VorelDeviceType::Phone;
}

void SafeAreaService::MeasureScreenSize(VorelDeviceType deviceType) {
    const auto pixelWidth = static_cast<float>(engine::Screen::Width());
    const auto pixelHeight = static_cast<float>(engine::Screen::Height());
    switch (deviceType) {
        case VorelDeviceType::Tablet:
            _screenHeight = REF_HEIGHT;
            // 1640 x 2360 pixels give 2532 / 2360 * 1640, about 1760 units.
            _screenWidth = pixelWidth < REF_WIDTH ? REF_WIDTH : REF_HEIGHT / pixelHeight * pixelWidth;
            break;
        case VorelDeviceType::Phone:
            // Always in reference units: on a screen taller than the reference the pixel width
            // would mix pixels into a canvas laid out in units.
            _screenHeight = REF_HEIGHT;
            _screenWidth = REF_HEIGHT / _deviceAspectRatio;
            break;
        case VorelDeviceType::Desktop:
            _screenWidth = pixelWidth;
            _screenHeight = pixelHeight;
            break;
    }
}

void SafeAreaService::MeasureSafeArea(VorelDeviceType deviceType) {
    // The axes scale separately, so a safe area covering the full screen becomes 1170 x 2532
    // whatever the device's shape.
    const float scaleX = REF_WIDTH / static_cast<float>(engine::Screen::Width());
    const float scaleY = REF_HEIGHT / static_cast<float>(engine::Screen::Height());
    const engine::Rect device = engine::Screen::SafeArea();
    _scaledSafeArea = {device.x * scaleX, device.y * scaleY, device.width * scaleX, device.height * scaleY};

    // The rectangle's y counts from the bottom edge, so y itself is the lower inset and what is
    // left above the rectangle is the upper one.
    float top = REF_HEIGHT - (_scaledSafeArea.y + _scaledSafeArea.height);
    float bottom = _scaledSafeArea.y;
    _safeAreaOffsetLeft = _scaledSafeArea.x;
    _safeAreaOffsetRight = REF_WIDTH - (_scaledSafeArea.x + _scaledSafeArea.width);

    float topPadding = REF_TABLET_TOP_PADDING_PERCENTAGE;
    float bottomPadding = REF_TABLET_BOTTOM_PADDING_PERCENTAGE;
    switch (deviceType) {
        case VorelDeviceType::Phone:
            _safeAreaHeight = _scaledSafeArea.height;
            // 1080 x 1920 is 1424 units wide against a scaled safe width of 1170; with both scales
            // above 1 it takes the 1424 less the side insets.
            if (_screenWidth > _scaledSafeArea.width) {
                _safeAreaWidth = scaleX < 1.0f && scaleY < 1.0f ? _scaledSafeArea.width
                                                                : _screenWidth - _safeAreaOffsetRight - _safeAreaOffsetLeft;
            } else {
                // 1080 x 2640 has scaleY 0.96 and scaleX 1.08, so it takes the screen width of
                // about 1036.
                _safeAreaWidth = scaleY < 1.0f && scaleX >= 1.0f ? _screenWidth : _scaledSafeArea.width;
            }
            topPadding = REF_TOP_PADDING_PERCENTAGE;
            bottomPadding = REF_BOTTOM_PADDING_PERCENTAGE;
            break;
        case VorelDeviceType::Tablet:
            _safeAreaHeight = _scaledSafeArea.height;
            // The width follows from the height to keep the reference shape: 2532 high gives 1170
            // wide.
            _safeAreaWidth = _scaledSafeArea.height / _referenceAspectRatio;
            break;
        case VorelDeviceType::Desktop:
            _safeAreaWidth = device.width;
            _safeAreaHeight = device.height;
            break;
    }

    // Raises a small inset to the minimum and takes the difference off the height: a phone with no
    // top inset gets 0.055 * 2532 = 139.26.
    if (top / REF_HEIGHT < topPadding) {
        _safeAreaHeight -= topPadding * _screenHeight - top;
        top = topPadding * _screenHeight;
    }
    if (bottom / REF_HEIGHT < bottomPadding) {
        _safeAreaHeight -= bottomPadding * _screenHeight - bottom;
        bottom = bottomPadding * _screenHeight;
    } else if (bottom > 0.0f) {
        // The inset already meets the minimum, so its excess over the padding goes back to the
        // height: 102 with scaleY 1 adds 102 - 101.28 = 0.72.
        const float padding = scaleY < 1.0f ? REF_TALLER_BOTTOM_PADDING_PERCENTAGE : bottomPadding;
        _safeAreaHeight += bottom - padding * _screenHeight;
    }
    _safeAreaOffsetTop = top;
    _safeAreaOffsetBottom = bottom;
}

void SafeAreaService::WriteLogLines() const {
    const engine::Rect device = engine::Screen::SafeArea();
    auto log = [](const std::string& line) { TavrixLog::Log(line, LOG_TAG, TavrixLogType::UI); };
    log(fmt::format("Reference Aspect Ratio: {0}", _referenceAspectRatio));
    log(fmt::format("Screen Aspect Ratio: {0}", _deviceAspectRatio));
    log(fmt::format("Screen width : {0}, height : {1}", engine::Screen::Width(), engine::Screen::Height()));
    log(fmt::format("Screen calculated width : {0}, calculated height : {1}", _screenWidth, _screenHeight));
    log(fmt::format("Screen.safeArea - (x,y) : {0}, {1}", device.width, device.height));
    log(fmt::format("Screen.safeArea.position : {0} - {1}", device.x, device.y));
    log(fmt::format("Screen.safeArea Offset Bottom : {0}", _safeAreaOffsetBottom));
    log(fmt::format("Screen.safeArea Offset Top : {0}", _safeAreaOffsetTop));
    log(fmt::format("Scaled Safe Area width : {0} height : {1}", _safeAreaWidth, _safeAreaHeight));
    log(fmt::format("Reference Aspect Ratio: {0}", _referenceAspectRatio));
    log(fmt::format("Screen Aspect Ratio: {0}", _deviceAspectRatio));
    log(fmt::format("Zenthar Device Type : {0}", ToString(DeviceType)));
}

void SafeAreaService::ConfigureForSafeArea(engine::ui::RectTransform& rectTransform) const {
    rectTransform.SetSizeDelta(GetAdjustedSafeAreaSize());
    // The centre is measured from the middle of the screen, so the parent's origin has to lie
    // there.
    const engine::Vector2 centre = GetSafeAreaCenter();
    rectTransform.SetLocalPosition({centre.x, centre.y, 0.0f});
}

void SafeAreaService::ConfigureForScreenSize(engine::ui::RectTransform& rectTransform) const {
    rectTransform.SetSizeDelta({_screenWidth, _screenHeight});
    rectTransform.SetLocalPosition({0.0f, 0.0f, 0.0f});
}

engine::Vector2 SafeAreaService::GetSafeAreaCenter() const {
    // Half the banner lifts the centre while its whole height comes off the size, which keeps the
    // top edge in place. Insets of 102 below and 141 above give -19.5; a banner of 150 makes it
    // 55.5.
    return {(_safeAreaOffsetLeft - _safeAreaOffsetRight) * 0.5f,
            (_safeAreaOffsetBottom - _safeAreaOffsetTop) * 0.5f + _bannerHeightOffset * 0.5f};
}

engine::Rect SafeAreaService::GetSafeAreaBounds() const {
    const engine::Vector2 size = GetAdjustedSafeAreaSize();
    const engine::Vector2 centre = GetSafeAreaCenter();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

engine::Vector2 SafeAreaService::GetAdjustedSafeAreaSize() const {
    return {_safeAreaWidth, _safeAreaHeight - _bannerHeightOffset};
}

void SafeAreaService::SetBannerHeightOffset(float bannerHeight) {
    if (ApproximatelyEqual(bannerHeight, _bannerHeightOffset)) return;
    // Stored before the event, so a subscriber that reads the size gets the new one.
    _bannerHeightOffset = bannerHeight;
    OnSafeAreaSizeChanged.Invoke();
}

float SafeAreaService::RefUnitsToWorldY(float refUnits, const engine::ui::Camera* camera) {
    if (camera == nullptr || !camera->Orthographic()) return 0.0f;
    // The orthographic size is half the visible height, hence the 2: 1266 units at size 5 are 5
    // world units.
    return refUnits / REF_HEIGHT * 2.0f * camera->OrthographicSize();
}

float SafeAreaService::GetBannerWorldHeight(const engine::ui::Camera* camera) const {
    return RefUnitsToWorldY(_bannerHeightOffset, camera);
}

float SafeAreaService::GetSafeAreaTopWorldY(const engine::ui::Camera* camera) const {
    // The top edge, counted from the canvas bottom, is made relative to its middle. The banner
    // plays no part because it takes space from below.
    return RefUnitsToWorldY(_safeAreaOffsetBottom + _safeAreaHeight - HALF_REF_HEIGHT, camera);
}

float SafeAreaService::GetGameplayViewportCenterWorldYOffset(const engine::ui::Camera* camera) const {
    // With offset 102, height 2289 and no banner the edges are 2276 and 257, so the middle lies
    // 0.5 units above the centre; a banner of 150 makes that 75.5.
    const float top = _safeAreaOffsetBottom + _safeAreaHeight - REF_GAMEPLAY_TOP_UI_HEIGHT;
    const float bottom = _safeAreaOffsetBottom + _bannerHeightOffset + REF_GAMEPLAY_BOTTOM_UI_HEIGHT;
    return RefUnitsToWorldY((top + bottom) * 0.5f - HALF_REF_HEIGHT, camera);
}

engine::Rect SafeAreaService::GetReferenceScreenRect() { return {-REF_WIDTH * 0.5f, -HALF_REF_HEIGHT, REF_WIDTH, REF_HEIGHT}; }

engine::Rect SafeAreaService::GetReferenceSafeAreaRect() {
    // The phone paddings, 101.28 and 139.26 units, leave a height of 2291.46.
    const float bottom = REF_HEIGHT * REF_BOTTOM_PADDING_PERCENTAGE;
    const float top = REF_HEIGHT * REF_TOP_PADDING_PERCENTAGE;
    return {-REF_WIDTH * 0.5f, -HALF_REF_HEIGHT + bottom, REF_WIDTH, REF_HEIGHT - bottom - top};
}

// Replaces the size only: the offsets stay and no event is raised.
void SafeAreaService::SetHeightBasedResolutionForTablet() {
    _safeAreaWidth = _scaledSafeArea.height / _referenceAspectRatio;
    _safeAreaHeight = _scaledSafeArea.height;
}

void SafeAreaService::SetWidthBasedResolutionForTablet() {
    const engine::Rect device = engine::Screen::SafeArea();
    // Works from device pixels: a 1640 x 2360 safe area gives 1170 wide and min(2532, 2360) = 2360
    // high.
    const float width = std::min(device.width, REF_WIDTH);
    _safeAreaWidth = width;
    _safeAreaHeight = std::min(width * _referenceAspectRatio, device.height);
}
