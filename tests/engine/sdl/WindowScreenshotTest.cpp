#ifdef LETTERBREAK_HAS_SDL
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LetterbreakPaths.h"
#include "SdlTestSupport.h"
#include "engine/platform/sdl/SdlPng.h"
#include "tests/support/TempDir.h"

namespace {

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The game itself, run under a virtual X display: the demo screen's tenth frame as a PNG.
TEST(WindowScreenshotTest, DemoScreenUnderXvfbIsDrawn) {
    if (!HaveXvfbRun()) {
        if (InCi()) FAIL() << "xvfb-run is missing: install the xvfb package to run the window test";
        GTEST_SKIP() << "xvfb-run is not installed; the window screenshot test needs it (package xvfb)";
    }
    const std::filesystem::path binary = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "app" / "letterbreak";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
    const NamedTempDir dir("lb-window");
    const auto png = dir / "demo.png";
    const auto log = dir / "out.txt";
    const std::string command =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' '" +
        binary.string() + "' --demo --frames 10 --screenshot '" + png.string() + "' --data-dir '" + (dir / "data").string() +
        "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_EQ(status, 0) << out.str();

    std::smatch m;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, m, std::regex("window (\\d+) x (\\d+)"))) << text;
    const int windowW = std::stoi(m[1]);
    const int windowH = std::stoi(m[2]);
    EXPECT_NEAR(windowH, 1024 * 0.9, 2);  // most of the display's height

    auto image = engine::platform::sdl::SdlPng::Load(png);
    ASSERT_TRUE(image.has_value()) << "no screenshot at " << png << "\n" << text;
    EXPECT_EQ(image->width, windowW);
    EXPECT_EQ(image->height, windowH);

    // Many colours overall, and the board's cream tiles with dark letters where the board is.
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height; y += 3) {
        for (int x = 0; x < image->width; x += 3) colours.insert(image->At(x, y) & 0xF0F0F000);
    }
    EXPECT_GT(colours.size(), 40u);
    int tile = 0, letter = 0, total = 0;
    for (int y = static_cast<int>(image->height * 0.20); y < static_cast<int>(image->height * 0.57); ++y) {
        for (int x = static_cast<int>(image->width * 0.09); x < static_cast<int>(image->width * 0.91); ++x) {
            const uint32_t p = image->At(x, y);
            tile += Near(p, 0xFFF4DCFF, 16);
            letter += Near(p, 0x5A3A1AFF, 24);
            ++total;
        }
    }
    EXPECT_GT(tile, total / 4) << "tiles missing";
    EXPECT_GT(letter, total / 50) << "letters missing";
}

// The window stack (SDL and the libraries under it) and libcurl load only when needed: a
// headless start to the first scene maps neither, which keeps its start-up short.
TEST(WindowScreenshotTest, AHeadlessStartLoadsNeitherTheWindowModuleNorLibcurl) {
    const std::filesystem::path binary = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "app" / "letterbreak";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
    ASSERT_TRUE(std::filesystem::exists(binary.parent_path() / "letterbreak-window.so")) << "the window module is not built";
    const NamedTempDir dir("lb-headless");
    const auto log = dir / "loader.txt";
    // The dynamic loader lists every object it maps, at start and later.
    const std::string command = "LD_DEBUG=files '" + binary.string() + "' --headless --quit-at-first-scene --data-dir '" +
                                (dir / "data").string() + "' 2>'" + log.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    const std::string text = out.str();
    EXPECT_NE(text.find("libsqlite3"), std::string::npos) << "no loader listing:\n" << text.substr(0, 2000);
    for (const char* library : {"letterbreak-window", "libSDL2", "libcurl"}) {
        EXPECT_EQ(text.find(library), std::string::npos) << library << " was loaded";
    }
}

// The window's first frame draws no picture file, so SDL_image and its codecs stay out of the
// window module's own load (which the first frame waits for) and load on their own later.
TEST(WindowScreenshotTest, TheWindowModuleLoadsWithoutSdlImage) {
    if (!HaveXvfbRun()) {
        if (InCi()) FAIL() << "xvfb-run is missing: install the xvfb package to run the window test";
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    }
    const std::filesystem::path binary = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "app" / "letterbreak";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
    const NamedTempDir dir("lb-noimage");
    const auto log = dir / "loader.txt";
    const auto out = dir / "out.txt";
    const std::string command =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' "
        "env LD_DEBUG=files '" +
        binary.string() + "' --frames 1 --data-dir '" + (dir / "data").string() + "' 2>'" + log.string() + "' >'" + out.string() +
        "'";
    const int status = std::system(command.c_str());
    std::stringstream printed;
    printed << std::ifstream(out).rdbuf();
    ASSERT_EQ(status, 0) << printed.str();
    EXPECT_NE(printed.str().find("frames in a window"), std::string::npos) << printed.str();
    std::ifstream listing(log);
    bool moduleLoaded = false;
    for (std::string line; std::getline(listing, line);) {
        moduleLoaded =
            moduleLoaded || line.find("file=" + binary.parent_path().string() + "/letterbreak-window.so") != std::string::npos;
        if (line.find("file=libSDL2_image") != std::string::npos) {
            EXPECT_EQ(line.find("needed by"), std::string::npos) << "loaded with the window module: " << line;
        }
    }
    EXPECT_TRUE(moduleLoaded) << "no loader listing of the window module";
}

// Without a session bus libdbus would fork and run dbus-launch to start one while the window
// opens (milliseconds of the first frame, for a bus that serves the game nothing): a stand-in
// dbus-launch first on the PATH shows whether it ran.
TEST(WindowScreenshotTest, AWindowOpensWithoutStartingASessionBus) {
    if (!HaveXvfbRun()) {
        if (InCi()) FAIL() << "xvfb-run is missing: install the xvfb package to run the window test";
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    }
    const std::filesystem::path binary = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "app" / "letterbreak";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
    const NamedTempDir dir("lb-nobus");
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "runtime");
    const auto marker = dir / "dbus-launch-ran";
    {
        std::ofstream script(dir / "bin" / "dbus-launch");
        script << "#!/bin/sh\ntouch '" << marker.string() << "'\nexit 1\n";
    }
    std::filesystem::permissions(dir / "bin" / "dbus-launch", std::filesystem::perms::owner_all);
    const auto log = dir / "out.txt";
    const std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR='" +
                                (dir / "runtime").string() + "' PATH='" + (dir / "bin").string() +
                                "':\"$PATH\" SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' '" + binary.string() +
                                "' --frames 1 --data-dir '" + (dir / "data").string() + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_EQ(status, 0) << out.str();
    EXPECT_NE(out.str().find("frames in a window"), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(marker)) << "dbus-launch ran while the window opened";
}

}  // namespace
#endif
