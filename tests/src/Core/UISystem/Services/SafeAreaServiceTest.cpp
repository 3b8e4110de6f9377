/*
 * Measures simulated phones and tablets and checks the resulting sizes, paddings, rectangles and
 * world heights. Results are in reference units, where the screen is 2532 high whatever its pixel
 * height. A test calls Measure first, which fills the global Screen and lets the service read it;
 * later banner changes work on those measurements and notify subscribers, among them the area
 * fitters. Expected values are written out as sums where that shows which padding or inset they
 * come from.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/UISystem/Components/VorelUIAreaFitter.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

class SafeAreaServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::Screen::Reset();
        _camera = &engine::GameObject::Create("Camera").AddComponent<engine::ui::Camera>();
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(10.0f);
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::Scene::Clear();
        // The device type is static and outlives the service, so a tablet measured in one test
        // would otherwise still be set in the next.
        SafeAreaService::DeviceType = VorelDeviceType::Phone;
    }
    // Sets all three screen values before the refresh, so the service never measures a mix of the
    // old and the new device. The safe area is in pixels with y counted from the bottom, which is
    // why a home bar appears as a y above 0.
    void Measure(int width, int height, float dpi, engine::Rect safeArea) {
        engine::Screen::SetSize(width, height);
        engine::Screen::SetDpi(dpi);
        engine::Screen::SetSafeArea(safeArea);
        _service.RefreshScreenMetrics();
    }
    SafeAreaService _service;
    engine::ui::Camera* _camera = nullptr;
};

// One row of the device table: name, pixel values and dpi go in, and the fields from the type on
// are expected results in reference units.
struct Device {
    std::string name;
    int width;
    int height;
    float dpi;
    engine::Rect safeArea;  // pixels
    VorelDeviceType type;
    float screenWidth;
    float safeWidth;
    float offsetTop;
    float offsetBottom;
    float safeHeight;
};

// On the 1080 x 2400 phone a pixel is 2532 / 2400 = 1.055 units. Without insets the paddings
// decide: 5.5% or 139.26 on top and 4% or 101.28 at the bottom. On tablets they are 4% and 4.4%,
// so 101.28 and 111.408.
TEST_F(SafeAreaServiceTest, DevicesAreMeasuredInReferenceUnitsWithTheirPaddings) {
    // clang-format off
    const Device devices[] = {
        {"phone without insets", 1080, 2400, 460.0f, {0, 0, 1080, 2400}, VorelDeviceType::Phone, 1080.0f * 2532.0f / 2400.0f,
         1170.0f, 139.26f, 101.28f, 2291.46f},
        {"tablet without insets", 1536, 2048, 264.0f, {0, 0, 1536, 2048}, VorelDeviceType::Tablet, 1899.0f, 1170.0f, 101.28f,
         111.408f, 2532.0f - 101.28f - 111.408f},
        // 100 px = 105.5 units at the bottom, above the 4% padding: kept, and 4.22 units won back.
        {"phone with a home bar", 1080, 2400, 460.0f, {0, 100, 1080, 2300}, VorelDeviceType::Phone, 1080.0f * 2532.0f / 2400.0f,
         1170.0f, 139.26f, 105.5f, 2291.46f},
        {"reference phone with notch and home bar", 1170, 2532, 460.0f, {0, 102, 1170, 2298}, VorelDeviceType::Phone, 1170.0f,
         1170.0f, 139.26f, 102.0f, 2291.46f},
        // Taller than the reference: the width stays in reference units, not the 1440 pixels.
        {"tall phone without insets", 1440, 3120, 560.0f, {0, 0, 1440, 3120}, VorelDeviceType::Phone, 2532.0f * 1440.0f / 3120.0f,
         1170.0f, 139.26f, 101.28f, 2291.46f},
        // A bottom inset on a taller screen wins back only what lies above 4.3%.
        {"tall phone with a home bar", 1440, 3120, 560.0f, {0, 150, 1440, 2970}, VorelDeviceType::Phone, 2532.0f * 1440.0f / 3120.0f,
         1170.0f, 139.26f, 150.0f * 2532.0f / 3120.0f, 2283.864f},
        {"narrow tablet", 800, 1280, 160.0f, {0, 0, 800, 1280}, VorelDeviceType::Tablet, 1170.0f, 1170.0f, 101.28f, 111.408f,
         2319.312f},
    };
    // clang-format on
    for (const Device& d : devices) {
        // Names the device in the failure message, since the checks below share their lines across
        // the whole table.
        SCOPED_TRACE(d.name);
        Measure(d.width, d.height, d.dpi, d.safeArea);
        EXPECT_EQ(SafeAreaService::DeviceType, d.type);
        EXPECT_NEAR(_service.GetScreenSize().x, d.screenWidth, 0.01f);
        EXPECT_FLOAT_EQ(_service.GetScreenSize().y, 2532.0f);
        EXPECT_NEAR(_service.GetAdjustedSafeAreaSize().x, d.safeWidth, 0.01f);
        // The larger of inset and padding wins. The reference phone's notch is 132 px, which is
        // 132 units and less than 139.26, so the padding stands; its 102 home bar exceeds 101.28
        // and is used instead.
        EXPECT_NEAR(_service.GetSafeAreaOffsetTop(), d.offsetTop, 0.01f);
        EXPECT_NEAR(_service.GetSafeAreaOffsetBottom(), d.offsetBottom, 0.01f);
        // Height is not always screen minus offsets, as part of a bottom inset is won back. Tall
        // phone with a home bar: 150 px = 121.73 units, 4.3% is 108.876, so 12.855 comes back and
        // 2532 - 139.26 - 121.73 + 12.855 = 2283.86.
        EXPECT_NEAR(_service.GetAdjustedSafeAreaSize().y, d.safeHeight, 0.01f);
    }
}

TEST_F(SafeAreaServiceTest, RectanglesAreFittedToTheSafeAreaCentreOrToTheScreen) {
    Measure(1170, 2532, 460.0f, {0, 102, 1170, 2298});
    // Centre: (102 - 139.26) / 2 below the canvas centre.
    EXPECT_NEAR(_service.GetSafeAreaCenter().y, (102.0f - 139.26f) / 2.0f, 1e-3f);
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("Rect", nullptr);
    auto& rect = dynamic_cast<engine::ui::RectTransform&>(object.GetTransform());
    _service.SetBannerHeightOffset(150.0f);
    _service.ConfigureForSafeArea(rect);
    // The banner takes its 150 from the bottom edge, so the height drops to 2141.46 and the centre
    // rises by half of it, from -18.63 to 56.37.
    EXPECT_NEAR(rect.SizeDelta().y, 2291.46f - 150.0f, 1e-2f);
    EXPECT_NEAR(rect.LocalPosition().y, (102.0f - 139.26f) / 2.0f + 75.0f, 1e-3f);
    const engine::Rect bounds = _service.GetSafeAreaBounds();
    // The y of the bounds is the lower edge, measured from the canvas centre: 56.37 - 2141.46 / 2
    // = -1014.36.
    EXPECT_NEAR(bounds.y, rect.LocalPosition().y - rect.SizeDelta().y / 2.0f, 1e-3f);
    _service.ConfigureForScreenSize(rect);
    // Fitting to the screen ignores both insets and banner and puts the rectangle back on the
    // centre.
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, 1170.0f);
    EXPECT_FLOAT_EQ(rect.LocalPosition().y, 0.0f);
    // The reference rectangle uses the phone paddings alone: its lower edge is -1266 + 101.28 =
    // -1164.72, whatever device was measured.
    EXPECT_FLOAT_EQ(SafeAreaService::GetReferenceSafeAreaRect().y, -1164.72f);
    EXPECT_NEAR(SafeAreaService::GetReferenceSafeAreaRect().height, 2291.46f, 1e-3f);
}

TEST_F(SafeAreaServiceTest, WorldHeightsFollowTheReferenceCanvasAndNeedAnOrthographicCamera) {
    Measure(1170, 2532, 460.0f, {0, 102, 1170, 2298});
    EXPECT_FLOAT_EQ(SafeAreaService::RefUnitsToWorldY(1266.0f, _camera), 10.0f);
    EXPECT_FLOAT_EQ(SafeAreaService::RefUnitsToWorldY(1266.0f, nullptr), 0.0f);
    // The top is the bottom offset plus the safe height, 2393.46. Taking 2532 - 139.26 = 2392.74
    // would miss the 0.72 won back from the home bar.
    const float top = 102.0f + 2291.46f;
    EXPECT_NEAR(_service.GetSafeAreaTopWorldY(_camera), (top - 1266.0f) / 2532.0f * 20.0f, 1e-4f);
    // Band between the 115 top bar and the 155 bottom bar, no banner.
    const float expected = ((top - 115.0f) + (102.0f + 155.0f)) / 2.0f - 1266.0f;
    // In numbers: the band runs from 257 to 2278.46, its middle is 1267.73, and that is 1.73 units
    // above the centre, or about 0.014 in world units.
    EXPECT_NEAR(_service.GetGameplayViewportCenterWorldYOffset(_camera), expected / 2532.0f * 20.0f, 1e-4f);
    _camera->SetOrthographic(false);
    EXPECT_FLOAT_EQ(_service.GetSafeAreaTopWorldY(_camera), 0.0f);
    EXPECT_FLOAT_EQ(SafeAreaService::RefUnitsToWorldY(1266.0f, _camera), 0.0f);
}

TEST_F(SafeAreaServiceTest, TheBannerHeightRaisesTheChangeOnlyWhenItReallyChangesAndResetForgetsAll) {
    Measure(1080, 2400, 460.0f, {0, 0, 1080, 2400});
    int changes = 0;
    auto connection = _service.OnSafeAreaSizeChanged.Subscribe([&] { ++changes; });
    const float fullHeight = _service.GetSafeAreaBounds().height;
    _service.SetBannerHeightOffset(150.0f);
    // Repeating the height must stay silent, otherwise listeners would lay themselves out again
    // for nothing.
    _service.SetBannerHeightOffset(150.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(_service.GetSafeAreaBounds().height, fullHeight - 150.0f);
    EXPECT_NEAR(_service.GetBannerWorldHeight(_camera), 150.0f / 2532.0f * 20.0f, 1e-5f);
    _service.SetBannerHeightOffset(0.0f);
    EXPECT_EQ(changes, 2);
    // Reset clears the measurements as well as the subscribers, so the width below reads 0 until
    // the next refresh.
    _service.Reset();
    _service.SetBannerHeightOffset(10.0f);
    EXPECT_EQ(changes, 2);  // subscribers dropped
    EXPECT_FLOAT_EQ(_service.GetScreenSize().x, 0.0f);
}

TEST_F(SafeAreaServiceTest, AreaFittersFollowTheSafeAreaUntilTheyAreReset) {
    Measure(1080, 2400, 460.0f, {0, 100, 1080, 2300});
    engine::GameObject& canvas = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas", nullptr);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& safe = engine::GameObject::CreateWith<engine::ui::RectTransform>("Safe", &canvas);
    safe.AddComponent<VorelUIAreaFitter>().SetAreaType(UIAreaType::SafeArea);
    engine::GameObject& screen = engine::GameObject::CreateWith<engine::ui::RectTransform>("Screen", &canvas);
    screen.AddComponent<VorelUIAreaFitter>();
    screen.SetActive(false);  // found and initialised all the same
    const std::vector<VorelUIAreaFitter*> fitters =
        VorelUIAreaFitter::InitializeAll(*canvas.GetComponent<engine::ui::Canvas>(), _service);
    ASSERT_EQ(fitters.size(), 2u);
    VorelUIAreaFitter::ApplyAll(fitters);
    auto& safeRect = dynamic_cast<engine::ui::RectTransform&>(safe.GetTransform());
    EXPECT_NEAR(safeRect.SizeDelta().y, 2291.46f, 1e-2f);
    EXPECT_NEAR(safeRect.LocalPosition().y, _service.GetSafeAreaBounds().Center().y, 1e-2f);
    // 2291.46 - 200 = 2091.46, reached through the change event without another ApplyAll.
    _service.SetBannerHeightOffset(200.0f);  // fitters re-apply themselves
    EXPECT_NEAR(safeRect.SizeDelta().y, 2091.46f, 1e-2f);
    EXPECT_TRUE(fitters[1]->IsInitialized());
    VorelUIAreaFitter::ResetAll(fitters);
    // Removing the banner would bring back 2291.46 for a fitter that still listens; the size
    // staying at 2091.46 shows that the reset ones no longer do.
    _service.SetBannerHeightOffset(0.0f);
    EXPECT_NEAR(safeRect.SizeDelta().y, 2091.46f, 1e-2f);
    EXPECT_FALSE(fitters[0]->IsInitialized());
}

}  // namespace
