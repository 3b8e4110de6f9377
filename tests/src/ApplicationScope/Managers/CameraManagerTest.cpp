/*
 * Checks how the camera manager picks the orthographic size for a level and how it moves the
 * camera back along z when a banner covers part of the screen. The fixture makes a tagged scene
 * camera and a manager on it, and the table tests rebuild both for each case so that no offset or
 * configured size carries over. AdjustAccordingToBanner sets the configured size and the offset;
 * the tests then read the size through CalculateOrthographicSize and SetLevelCameraSettings, and
 * the offset from the camera's transform. Screen size and device type are static, so Build resets
 * them and a test has to set its own values after it.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

class CameraManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Screen::Reset();
        SafeAreaService::DeviceType = VorelDeviceType::Phone;
        // Made once and kept across the rebuilds, since only the camera and the manager hold state
        // that a case changes.
        grid = &engine::GameObject::Create("GridContainer");
        Build();
    }
    // A fresh scene camera at z -10 and a fresh manager that takes it.
    void Build() {
        engine::Screen::Reset();
        SafeAreaService::DeviceType = VorelDeviceType::Phone;
        // Both pointers are null on the first call, from SetUp. Later calls destroy the old pair
        // at once, so the scene does not hold two objects tagged MainCamera when the new manager
        // is set up.
        if (camera != nullptr) engine::GameObject::DestroyImmediate(camera->GetGameObject());
        if (cameras != nullptr) engine::GameObject::DestroyImmediate(cameras->GetGameObject());
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<engine::ui::Camera>();
        camera->SetOrthographicSize(SCENE_SIZE);
        // The camera already has its tag and position when CreateMembers runs; its z of -10 is the
        // place the banner offsets are measured from.
        cameras = &engine::GameObject::Create("Managers").AddComponent<CameraManager>();
        cameras->CreateMembers(*scope);
    }
    void TearDown() override {
        SafeAreaService::DeviceType = VorelDeviceType::Phone;
        engine::Screen::Reset();
        ServicesTest::TearDown();
    }

    float CameraZ() const { return camera->GetGameObject().GetTransform().LocalPosition().z; }

    // Differs from the 5.3 a banner adjustment sets, so an untouched camera can be told from a
    // resized one.
    static constexpr float SCENE_SIZE = 7.5f;
    engine::ui::Camera* camera = nullptr;
    engine::GameObject* grid = nullptr;
    CameraManager* cameras = nullptr;
};

TEST_F(CameraManagerTest, LevelSizingRaisesTheConfiguredSizeToTheMinimumOnPhonesOnly) {
    struct Case {
        const char* name;
        VorelDeviceType device;
        bool orthographic;
        bool withGrid;
        bool configured;  // after a banner adjustment the configured size is 5.3
        float calculated;
        float cameraSize;  // after SetLevelCameraSettings
    };
    const float min = CameraManager::MIN_LEVEL_ORTHOGRAPHIC_SIZE;
    const float banner = CameraManager::BANNER_ORTHOGRAPHIC_SIZE;
    const Case cases[] = {
        {"phone, nothing configured", VorelDeviceType::Phone, true, true, false, min, min},
        {"desktop, nothing configured", VorelDeviceType::Desktop, true, true, false, min, min},
        // Nothing configured and nothing calculated: the scene's size stays rather than collapse to 0.
        {"tablet, nothing configured", VorelDeviceType::Tablet, true, true, false, 0.0f, SCENE_SIZE},
        {"phone, no grid", VorelDeviceType::Phone, true, false, false, 0.0f, SCENE_SIZE},
        {"perspective camera", VorelDeviceType::Phone, false, true, false, 0.0f, SCENE_SIZE},
        {"phone, configured", VorelDeviceType::Phone, true, true, true, banner, banner},
        {"tablet, configured", VorelDeviceType::Tablet, true, true, true, banner, banner},
        {"no grid, configured", VorelDeviceType::Phone, true, false, true, banner, banner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // Has to follow Build, which sets the device back to Phone and replaces the camera.
        SafeAreaService::DeviceType = c.device;
        camera->SetOrthographic(c.orthographic);
        const engine::GameObject* target = c.withGrid ? grid : nullptr;
        // The empty rectangle has no height and so causes no offset; the call is made only to
        // store the configured size.
        if (c.configured) cameras->AdjustAccordingToBanner({}, target);
        // The adjustment above has already resized the camera. Without this line the configured
        // cases would pass even if SetLevelCameraSettings did nothing.
        camera->SetOrthographicSize(SCENE_SIZE);
        EXPECT_FLOAT_EQ(cameras->CalculateOrthographicSize(target), c.calculated);
        cameras->SetLevelCameraSettings(target);
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), c.cameraSize);
    }
}

TEST_F(CameraManagerTest, TheBannerSetsTheCameraBackByItsWorldHeightAndHidingItRestoresThePosition) {
    struct Case {
        int screenWidth, screenHeight;
        float bannerHeight;  // pixels
    };
    // 2 x 5.3 / screen height world units a pixel, times 0.575.
    const Case cases[] = {{1170, 2532, 150.0f}, {720, 1280, 100.0f}, {1080, 1920, 168.0f}, {1536, 2048, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenWidth << "x" << c.screenHeight << ", banner " << c.bannerHeight);
        Build();
        engine::Screen::SetSize(c.screenWidth, c.screenHeight);
        // For 1170x2532 and a banner of 150 pixels: 150 x 10.6 / 2532 is about 0.628 world units,
        // times 0.575 about 0.361, so the camera ends near z -10.361.
        const float expected = c.bannerHeight * (2.0f * 5.3f / static_cast<float>(c.screenHeight)) * 0.575f;

        cameras->AdjustAccordingToBanner({0.0f, 0.0f, static_cast<float>(c.screenWidth), c.bannerHeight}, grid);
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.3f);
        EXPECT_NEAR(CameraZ(), -10.0f - expected, 1e-5f);
        // The offset goes into z alone.
        EXPECT_FLOAT_EQ(camera->GetGameObject().GetTransform().LocalPosition().x, 0.0f);

        // Shown again (a refreshed layout): the same place, not twice as far.
        cameras->AdjustAccordingToBanner({0.0f, 0.0f, static_cast<float>(c.screenWidth), c.bannerHeight}, grid);
        EXPECT_NEAR(CameraZ(), -10.0f - expected, 1e-5f);

        // Hidden: no banner height, back where the scene put it.
        cameras->AdjustAccordingToBanner({}, grid);
        EXPECT_NEAR(CameraZ(), -10.0f, 1e-5f);
    }
}

TEST_F(CameraManagerTest, AResolutionChangeReplacesTheOffsetAndResetLeavesTheCamera) {
    engine::Screen::SetSize(1170, 2532);
    cameras->AdjustAccordingToBanner({0.0f, 0.0f, 1170.0f, 200.0f}, grid);
    engine::Screen::SetSize(2532, 1170);  // turned: the same banner is a larger share of the height
    cameras->AdjustAccordingToBanner({0.0f, 0.0f, 2532.0f, 200.0f}, grid);
    // About -11.042. The first banner had put the camera near -10.481, so adding the two offsets
    // instead of replacing the first would give about -11.523.
    EXPECT_NEAR(CameraZ(), -10.0f - 200.0f * (10.6f / 1170.0f) * 0.575f, 1e-5f);

    cameras->Reset();
    EXPECT_EQ(cameras->GetMainCamera(), camera) << "the camera lives for the process; reset only drops tweens";

    // Without a camera the operations do nothing and keep the configured size.
    engine::GameObject::DestroyImmediate(camera->GetGameObject());
    // The object is gone, and a later Build would otherwise destroy it a second time through this
    // pointer.
    camera = nullptr;
    cameras->AdjustAccordingToBanner({0.0f, 0.0f, 1170.0f, 200.0f}, grid);
    cameras->SetLevelCameraSettings(grid);
    // The size configured while the camera still existed; neither call without a camera has
    // cleared it.
    EXPECT_FLOAT_EQ(cameras->CalculateOrthographicSize(grid), 5.3f);
}

}  // namespace
