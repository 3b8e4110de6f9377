#pragma once
#include <cstdint>

#include "engine/scene/Rect.h"

namespace engine {

enum class ScreenOrientation : uint8_t { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

// The display the game draws on, in pixels. Defaults match a tall phone (1170 x 2532, 460 dpi,
// notch and home bar outside the safe area); backends and tests set their own.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static Rect SafeArea();  // pixels, origin bottom-left
    static ScreenOrientation Orientation();

    static void SetSize(int width, int height);  // keeps a safe area that still fits, else the full screen
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect safeArea);
    static void SetOrientation(ScreenOrientation orientation);
    static void Reset();
};

}  // namespace engine
