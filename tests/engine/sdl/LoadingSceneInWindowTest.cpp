#ifdef LETTERBREAK_HAS_SDL
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LoadingScope/LoadingManager.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlPng.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/TempDir.h"

using engine::platform::sdl::RgbaImage;
using engine::platform::sdl::SdlBackend;
using engine::platform::sdl::SdlConfig;

namespace {

// A fresh start of the game in a window (SDL's offscreen driver) to its second frame, with the
// loading scene built before the window opens (while its module would still load) or after.
std::optional<RgbaImage> SecondFrame(const std::filesystem::path& dir, int screenWidth, int screenHeight, bool sceneFirst) {
    std::filesystem::create_directories(dir);
    if (!testsupport::PrepareHeadlessDevice(dir)) return std::nullopt;
    engine::Screen::Reset();  // as in a fresh process: the window sets its own
    SdlConfig config;
    config.audio = false;
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    config.screenshotPath = dir / "frame.png";
    config.screenshotFrame = 2;
    if (sceneFirst) LoadingManager::BuildLoadingScene();
    std::string error;
    auto backend = SdlBackend::Create(config, &error);
    EXPECT_NE(backend, nullptr) << error;
    if (backend != nullptr) {
        engine::FrameLoop loop(*backend);
        if (!sceneFirst) LoadingManager::BuildLoadingScene();
        loop.Step();
        loop.Step();
        loop.Shutdown();
    }
    engine::io::Prefs::Close();
    backend.reset();
    engine::Scene::Clear();
    testsupport::ResetProcessState();
    return engine::platform::sdl::SdlPng::Load(config.screenshotPath);
}

}  // namespace

// The game builds its loading scene while the window module loads, before the window sets the
// screen's size and installs the real text metrics: its first frames must be the very ones it
// draws when built in the open window, at the default screen and at another one.
TEST(LoadingSceneInWindowTest, BuiltBeforeTheWindowOpensItDrawsAsBuiltAfter) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const NamedTempDir dir("lb-loading-order");
    struct Case {
        int width, height;
    } cases[] = {{1170, 2532}, {720, 1280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string size = std::to_string(c.width);
        const auto after = SecondFrame(dir / (size + "_after"), c.width, c.height, false);
        const auto before = SecondFrame(dir / (size + "_before"), c.width, c.height, true);
        ASSERT_TRUE(after.has_value());
        ASSERT_TRUE(before.has_value());
        ASSERT_EQ(before->width, after->width);
        ASSERT_EQ(before->height, after->height);
        // The loading screen itself (its sky runs from light to dark blue, its title is white),
        // not an empty window.
        EXPECT_NE(after->At(after->width / 2, 2), after->At(after->width / 2, after->height - 3));
        size_t differing = 0;
        for (size_t i = 0; i < after->pixels.size(); i += 4) {
            differing += before->pixels[i] != after->pixels[i] || before->pixels[i + 1] != after->pixels[i + 1] ||
                         before->pixels[i + 2] != after->pixels[i + 2];
        }
        EXPECT_EQ(differing, 0u) << "of " << after->pixels.size() / 4 << " pixels";
    }
    unsetenv("SDL_VIDEODRIVER");
}
#endif
