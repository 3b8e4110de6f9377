#ifdef LETTERBREAK_HAS_SDL
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

struct Rgb {
    int r, g, b;
};

Rgb Channels(uint32_t rgba) {
    return {static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF), static_cast<int>((rgba >> 8) & 0xFF)};
}

// The forced word's tiles stand raised above the tutorial's dimming in warm light colours:
// cream, the warm selection colour while the tutorial hand swipes over them, or any blend of
// the two while their colour eases between swipes.
bool IsRaisedTile(uint32_t rgba) {
    const Rgb c = Channels(rgba);
    return c.r > 200 && c.g > 140 && c.r - c.b > 10;
}
// The other tiles and the word slots stay visible, dimmed: mid greys brighter than the backdrop,
// tinted by the dark-blue dimming.
bool IsDimmedPlate(uint32_t rgba) {
    const Rgb c = Channels(rgba);
    return c.r > 40 && c.r < 110 && std::abs(c.r - c.g) < 12 && c.b >= c.g && c.b - c.g < 45;
}
// The tutorial popup's light card.
bool IsPopupCard(uint32_t rgba) {
    const Rgb c = Channels(rgba);
    return c.r > 235 && c.g > 230 && c.b > 210;
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct RegionCount {
    int matching = 0;
    int total = 0;
};

template <class Predicate>
RegionCount Count(const engine::platform::sdl::RgbaImage& image, Predicate matches, float top, float bottom) {
    RegionCount count;
    for (int y = static_cast<int>(image.height * top); y < static_cast<int>(image.height * bottom); ++y) {
        for (int x = static_cast<int>(image.width * 0.05f); x < static_cast<int>(image.width * 0.95f); ++x) {
            count.matching += matches(image.At(x, y));
            ++count.total;
        }
    }
    return count;
}

// The real start-up on a fresh data folder with an English US locale goes straight into
// campaign level 1 and its first tutorial: by frame 150 the board is drawn, the word to swipe
// raised above the dimming, the rest of the board and the word slots dimmed behind it, and
// the tutorial's card above the rows, in the band it keeps clear of the rows, the preview and
// the board.
TEST(LevelInPlayScreenshotTest, FirstLevelBoardIsDrawnUnderXvfb) {
    if (!HaveXvfbRun()) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") FAIL() << "xvfb-run is missing: install the xvfb package";
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    }
    const std::filesystem::path binary = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "app" / "letterbreak";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built";
    const NamedTempDir dir("lb-level-shot");
    const auto png = dir / "level.png";
    const auto log = dir / "out.txt";
    const std::string command =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 SDL_AUDIODRIVER=dummy "
        "xvfb-run -a -s '-screen 0 1280x1024x24' '" +
        binary.string() + "' --frames 150 --screenshot '" + png.string() + "' --data-dir '" + (dir / "data").string() + "' >'" +
        log.string() + "' 2>&1";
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

    const RegionCount raised = Count(*image, IsRaisedTile, 0.55f, 0.90f);
    const RegionCount dimmed = Count(*image, IsDimmedPlate, 0.30f, 0.90f);
    const RegionCount card = Count(*image, IsPopupCard, 0.10f, 0.45f);
    EXPECT_GT(raised.matching, raised.total / 20) << "the raised word's tiles are missing\n" << out.str();
    EXPECT_GT(dimmed.matching, dimmed.total / 25) << "the dimmed board and slots are missing";
    EXPECT_GT(card.matching, card.total / 20) << "the tutorial card is missing";
}

}  // namespace
#endif
