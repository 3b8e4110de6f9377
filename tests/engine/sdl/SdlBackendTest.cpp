/*
 * Runs a real SdlBackend through opening, input, focus, quitting and screenshots, with SDL's
 * offscreen driver standing in for a display. The tests queue synthetic events, call Frame to turn
 * them into input and application state, then read that state back through the static Input,
 * Application and Screen classes. Since that state outlives a backend, the fixture resets Input
 * and Application around each test. Open has to come before Frame or input, which both dereference
 * the backend. Drawing goes through RenderSystem::BuildFrame and then Present, which is also where
 * screenshots are written.
 */
#ifdef LETTERBREAK_HAS_SDL
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowModule.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlPng.h"
#include "engine/platform/sdl/SdlSyntheticInput.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RenderSystem.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TempDir.h"

using engine::Application;
using engine::Input;
using engine::KeyCode;
using engine::platform::sdl::SdlBackend;
using engine::platform::sdl::SdlConfig;

namespace {

// A real backend on SDL's offscreen video driver: a window without a display, events pushed
// into SDL's own queue.
class SdlBackendTest : public ::testing::Test {
protected:
    // The driver variables have to be in place before Open, because SDL reads them when it starts
    // its video and audio.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Input::Reset();
        Application::Reset();
    }
    // The backend goes first, while the offscreen driver is still named in the environment and
    // before the static state it feeds is cleared.
    void TearDown() override {
        backend.reset();
        unsetenv("SDL_VIDEODRIVER");
        Input::Reset();
        Application::Reset();
    }
    // Audio is switched off whatever the caller's config says, so these tests need no sound
    // device.
    void Open(SdlConfig config = {}) {
        config.audio = false;
        std::string error;
        backend = SdlBackend::Create(config, &error);
        ASSERT_NE(backend, nullptr) << error;
    }
    engine::platform::sdl::SdlSyntheticInput input() const { return engine::platform::sdl::SdlSyntheticInput(*backend); }
    // BeginFrame comes before polling so that presses and releases from the previous frame are
    // aged first and the new events count as this frame's.
    void Frame() {
        Input::BeginFrame();
        backend->PollEvents();
    }

    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, OpensAPortraitWindowOverTheLogicalPhoneScreen) {
    Open();
    EXPECT_EQ(engine::Screen::Width(), 1170);
    EXPECT_EQ(engine::Screen::Height(), 2532);
    EXPECT_NEAR(static_cast<double>(backend->WindowWidth()) / backend->WindowHeight(), 1170.0 / 2532.0, 0.01);
    EXPECT_TRUE(backend->CanDraw());
    // The real font measures text while the window lives.
    EXPECT_EQ(dynamic_cast<const engine::ui::HeadlessFontMetrics*>(&engine::ui::FontMetrics::Current()), nullptr);
    backend.reset();
    EXPECT_NE(dynamic_cast<const engine::ui::HeadlessFontMetrics*>(&engine::ui::FontMetrics::Current()), nullptr);
}

TEST_F(SdlBackendTest, TheMouseIsOneTouchInScreenPointsWithYUp) {
    Open();
    const int w = backend->WindowWidth();
    const int h = backend->WindowHeight();
    // Screen points covered by one window pixel: a window 844 pixels high would give 3. The
    // tolerances of 1.5 pixels below absorb the integer division of the positions and the window's
    // rounded size.
    const float perPixel = 2532.0f / static_cast<float>(h);
    input().MouseDown(w / 2, h / 4);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 585.0f, perPixel * 1.5f);
    // Window y runs down and screen y runs up, so a quarter of the way from the top is three
    // quarters of the height, 1899 points.
    EXPECT_NEAR(Input::GetTouch(0).position.y, 2532.0f * 0.75f, perPixel * 1.5f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    input().MouseMove(w / 4, h / 2);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 292.5f, perPixel * 1.5f);

    input().MouseUp(w / 4, h / 2);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release is reported in the frame that receives it; one more frame has to begin before
    // the touch is expected to be gone.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    input().MouseMove(3, 3);  // hovering is not touching
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlBackendTest, EscapeIsTheBackKeyAndQuitsOnlyWhenTheGameLetsIt) {
    Open();
    Application::SetBackKeyQuits(false);
    input().Key(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(backend->QuitRequested());
    // Letting go first makes the next Escape a new press instead of a key still held.
    input().Key(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    Application::SetBackKeyQuits(true);
    input().Key(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(backend->QuitRequested());
}

TEST_F(SdlBackendTest, FocusLossPausesAndClosingQuits) {
    Open();
    input().Focus(false);
    Frame();
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::IsFocused());
    input().Focus(true);
    Frame();
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(backend->QuitRequested());

    input().CloseWindow();
    Frame();
    EXPECT_TRUE(backend->QuitRequested());
}

// The software window maps its pixels on a thread of its own while the first scene is built; the
// variables set for the opening must be back before that thread starts, since they are changed
// only while no other thread runs (or else they stay set for the game's whole life).
TEST_F(SdlBackendTest, TheOpeningsVariablesAreBackBeforeTheWindowStartsAThread) {
    testsupport::RunInAFreshProcess([this] {
        const TempDir home;
        const char* savedHome = std::getenv("HOME");
        // Copied because the pointer from getenv may no longer be valid once setenv replaces HOME;
        // afterwards savedHome is only compared with null, which tells an unset HOME from an empty
        // one.
        const std::string keptHome = savedHome != nullptr ? savedHome : "";
        setenv("HOME", home.Path().c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XCOMPOSECACHE");
        const auto set = engine::platform::WindowModule::PrepareEnvironment();
        ASSERT_FALSE(set.empty());
        Open();
        EXPECT_EQ(backend->RendererName(), "software");
        // Taking back a variable that was unset before means removing it, so null is expected
        // here, not an empty string.
        for (const std::string& name : set) EXPECT_EQ(std::getenv(name.c_str()), nullptr) << name;
        EXPECT_TRUE(engine::platform::WindowModule::RestoreEnvironment());  // nothing left to take back
        Frame();  // the first frame waits for the pixels and draws as ever
        engine::ui::RenderSystem::SetClearColor(engine::ui::Color::FromBytes(10, 200, 30));
        engine::ui::RenderSystem::BuildFrame();
        backend->Present();
        if (savedHome != nullptr) {
            setenv("HOME", keptHome.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    });
}

TEST_F(SdlBackendTest, ScreenshotOfTheChosenFrameHasTheWindowSize) {
    const NamedTempDir dir("lb-sdl-shot");
    SdlConfig config;
    // The test does not create the nested directory, so writing the screenshot has to.
    config.screenshotPath = dir / "nested" / "shot.png";
    config.screenshotFrame = 2;
    Open(config);
    engine::ui::RenderSystem::SetClearColor(engine::ui::Color::FromBytes(200, 40, 40));
    engine::ui::RenderSystem::BuildFrame();
    backend->Present();
    EXPECT_FALSE(std::filesystem::exists(config.screenshotPath));
    backend->Present();
    EXPECT_TRUE(backend->ScreenshotWritten());
    auto image = engine::platform::sdl::SdlPng::Load(config.screenshotPath);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, backend->WindowWidth());
    EXPECT_EQ(image->height, backend->WindowHeight());
    const uint32_t centre = image->At(image->width / 2, image->height / 2);
    // The shift drops the lowest byte and leaves red, green and blue: 200 is 0xC8 and 40 is 0x28,
    // giving 0xC82828.
    EXPECT_EQ(centre >> 8, 0xC82828u);
}

TEST_F(SdlBackendTest, WithoutAFrameNumberTheScreenshotIsTheFrameThatQuits) {
    const NamedTempDir dir("lb-sdl-quit");
    SdlConfig config;
    config.screenshotPath = dir / "last.png";
    Open(config);
    engine::ui::RenderSystem::BuildFrame();
    for (int i = 0; i < 3; ++i) backend->Present();
    EXPECT_FALSE(std::filesystem::exists(config.screenshotPath));
    input().CloseWindow();
    // Polling has to see the close event before Present, since the quit request is what marks the
    // next presented frame as the one to save.
    Frame();
    backend->Present();
    EXPECT_TRUE(backend->ScreenshotWritten());
    EXPECT_TRUE(std::filesystem::exists(config.screenshotPath));
}

}  // namespace
#endif
