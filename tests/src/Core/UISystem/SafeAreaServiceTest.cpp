/*
 * Checks the conversion of reference units into world heights and the effect of a banner on the
 * safe area, for one phone with a notch and a home bar. The fixture describes the screen, lets the
 * service measure it and creates an orthographic camera of size 10. An orthographic size is half
 * the visible height, so 2532 reference units span 20 world units.
 */
#include <gtest/gtest.h>

#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"

namespace {

class SafeAreaServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::Screen::Reset();
        // A 1170 x 2532 phone with a notch of 132 px on top and a 102 px home bar.
        engine::Screen::SetSize(1170, 2532);
        engine::Screen::SetSafeArea({0.0f, 102.0f, 1170.0f, 2298.0f});
        // Comes after both Screen setters, so that the service measures this phone and not the
        // reset screen.
        _service.RefreshScreenMetrics();
        _camera = &engine::GameObject::Create("Camera").AddComponent<engine::ui::Camera>();
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(10.0f);
    }
    void TearDown() override {
        // Screen and scene are global and would otherwise carry over into the next test.
        engine::Screen::Reset();
        engine::Scene::Clear();
    }
    SafeAreaService _service;
    engine::ui::Camera* _camera = nullptr;
};

TEST_F(SafeAreaServiceTest, WorldHeightsFollowTheReferenceCanvasAndNeedAnOrthographicCamera) {
    // 1266 is half the canvas height and gives half the view, 1266 / 2532 * 20 = 10; without a
    // camera the result is 0.
    EXPECT_FLOAT_EQ(SafeAreaService::RefUnitsToWorldY(1266.0f, _camera), 10.0f);
    EXPECT_FLOAT_EQ(SafeAreaService::RefUnitsToWorldY(1266.0f, nullptr), 0.0f);
    // Top edge of the safe area: 102 + 2298 - 1266 = 1134 units above the centre.
    EXPECT_NEAR(_service.GetSafeAreaTopWorldY(_camera), 1134.0f / 2532.0f * 20.0f, 1e-4f);
    // Band between the 115 top bar and the 155 bottom bar, no banner.
    const float expected = ((102.0f + 2298.0f - 115.0f) + (102.0f + 155.0f)) / 2.0f - 1266.0f;
    EXPECT_NEAR(_service.GetGameplayViewportCenterWorldYOffset(_camera), expected / 2532.0f * 20.0f, 1e-4f);
    _camera->SetOrthographic(false);
    EXPECT_FLOAT_EQ(_service.GetSafeAreaTopWorldY(_camera), 0.0f);
}

TEST_F(SafeAreaServiceTest, TheBannerHeightRaisesTheChangeOnlyWhenItReallyChangesAndShrinksTheBounds) {
    int changes = 0;
    auto connection = _service.OnSafeAreaSizeChanged.Subscribe([&] { ++changes; });
    const float fullHeight = _service.GetSafeAreaBounds().height;
    _service.SetBannerHeightOffset(150.0f);
    // The same height a second time must not notify, hence one change after two calls.
    _service.SetBannerHeightOffset(150.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(_service.GetSafeAreaBounds().height, fullHeight - 150.0f);
    EXPECT_NEAR(_service.GetBannerWorldHeight(_camera), 150.0f / 2532.0f * 20.0f, 1e-5f);
    _service.SetBannerHeightOffset(0.0f);
    EXPECT_EQ(changes, 2);
}

}  // namespace
