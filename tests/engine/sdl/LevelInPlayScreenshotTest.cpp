#ifdef LETTERBREAK_HAS_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "SdlTestSupport.h"
#include "engine/platform/sdl/SdlPng.h"

namespace {

constexpr uint32_t TILE_COLOUR = 0xFAF4E6FF;     // a tile's face
constexpr uint32_t LETTER_COLOUR = 0x3C3028FF;   // its letter and count
constexpr uint32_t SLOT_COLOUR = 0xC8C8D7FF;     // an empty slot of a target word

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct RegionCount {
    int matching = 0;
    int total = 0;
};

RegionCount CountNear(const engine::platform::sdl::RgbaImage& image, uint32_t colour, int tolerance, float top, float bottom) {
    RegionCount count;
    for (int y = static_cast<int>(image.height * top); y < static_cast<int>(image.height * bottom); ++y) {
        for (int x = static_cast<int>(image.width * 0.05f); x < static_cast<int>(image.width * 0.95f); ++x) {
            count.matching += Near(image.At(x, y), colour, tolerance);
            ++count.total;
        }
    }
    return count;
}

// The real start-up on a fresh data folder with an English US locale goes straight into
// campaign level 1; by frame 90 its board and word slots are drawn.
TEST(LevelInPlayScreenshotTest, FirstLevelBoardIsDrawnUnderXvfb) {
    if (!HaveXvfbRun()) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") FAIL() << "xvfb-run is missing: install the xvfb package";
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    }
    const std::filesystem::path binary = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "app" / "letterbreak";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
    const auto dir = std::filesystem::temp_directory_path() / ("lb-level-shot-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto png = dir / "level.png";
    const auto log = dir / "out.txt";
    const std::string command =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 SDL_AUDIODRIVER=dummy "
        "xvfb-run -a -s '-screen 0 1280x1024x24' '" +
        binary.string() + "' --frames 90 --screenshot '" + png.string() + "' --data-dir '" + (dir / "data").string() +
        "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    ASSERT_EQ(status, 0) << out.str();

    auto image = engine::platform::sdl::SdlPng::Load(png);
    ASSERT_TRUE(image.has_value()) << "no screenshot at " << png << "\n" << out.str();
    ASSERT_GT(image->width, 0);
    ASSERT_GT(image->height, 0);

    std::set<uint32_t> colours;
    for (int y = 0; y < image->height; y += 2) {
        for (int x = 0; x < image->width; x += 2) colours.insert(image->At(x, y) & 0xF0F0F000);
    }
    EXPECT_GT(colours.size(), 3u) << "the frame is blank";

    // The board sits in the lower half, the target words' slots above it.
    const RegionCount tiles = CountNear(*image, TILE_COLOUR, 12, 0.50f, 0.90f);
    const RegionCount letters = CountNear(*image, LETTER_COLOUR, 24, 0.50f, 0.90f);
    const RegionCount slots = CountNear(*image, SLOT_COLOUR, 12, 0.25f, 0.50f);
    EXPECT_GT(tiles.matching, tiles.total / 8) << "board tiles missing\n" << out.str();
    EXPECT_GT(letters.matching, letters.total / 200) << "tile letters missing";
    EXPECT_GT(slots.matching, slots.total / 50) << "target word slots missing";
    std::filesystem::remove_all(dir);
}

}  // namespace
#endif
