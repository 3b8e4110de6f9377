/*
 * Keeps the display's size, density, safe area and orientation in one static record that starts
 * out as a tall phone. The setters keep the safe area non-empty and within the screen. Set the
 * size before the safe area, because clipping uses the size of that moment.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int DEFAULT_WIDTH = 1170;
constexpr int DEFAULT_HEIGHT = 2532;
constexpr float DEFAULT_DPI = 460.0f;
// A notched phone: 141 px of status bar and notch on top, 102 px of home bar below.
constexpr Rect DEFAULT_SAFE_AREA{0.0f, 102.0f, 1170.0f, 2532.0f - 102.0f - 141.0f};

struct ScreenData {
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    float dpi = DEFAULT_DPI;
    Rect safeArea = DEFAULT_SAFE_AREA;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

ScreenData& Data() {
    static ScreenData data;
    return data;
}

bool Fits(const Rect& r, int width, int height) {
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.XMax() <= static_cast<float>(width) &&
           r.YMax() <= static_cast<float>(height);
}

}  // namespace

int Screen::Width() { return Data().width; }
int Screen::Height() { return Data().height; }
float Screen::Dpi() { return Data().dpi; }
Rect Screen::SafeArea() { return Data().safeArea; }
ScreenOrientation Screen::Orientation() { return Data().orientation; }

void Screen::SetSize(int width, int height) {
    ScreenData& d = Data();
    // At least one pixel each way, so the full-screen fallback below is never empty.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    // With the default safe area, whose top edge is at 2391, a height of 2000 resets it to the
    // full screen, while 1200 x 2600 leaves it as it was.
    if (!Fits(d.safeArea, d.width, d.height)) {
        d.safeArea = Rect(0.0f, 0.0f, static_cast<float>(d.width), static_cast<float>(d.height));
    }
}

void Screen::SetDpi(float dpi) { Data().dpi = dpi > 0.0f ? dpi : DEFAULT_DPI; }

// A safe area outside the screen is clipped to it; an empty result falls back to the full screen.
void Screen::SetSafeArea(Rect safeArea) {
    ScreenData& d = Data();
    // Edges are clipped rather than the width and height, so the part inside stays where it was:
    // on 1170 x 2532, x -50 with width 600 becomes x 0 with width 550.
    const float x0 = std::clamp(safeArea.XMin(), 0.0f, static_cast<float>(d.width));
    const float y0 = std::clamp(safeArea.YMin(), 0.0f, static_cast<float>(d.height));
    const float x1 = std::clamp(safeArea.XMax(), 0.0f, static_cast<float>(d.width));
    const float y1 = std::clamp(safeArea.YMax(), 0.0f, static_cast<float>(d.height));
    d.safeArea = (x1 > x0 && y1 > y0) ? Rect(x0, y0, x1 - x0, y1 - y0)
                                      : Rect(0.0f, 0.0f, static_cast<float>(d.width), static_cast<float>(d.height));
}

void Screen::SetOrientation(ScreenOrientation orientation) { Data().orientation = orientation; }

void Screen::Reset() { Data() = ScreenData{}; }

}  // namespace engine
