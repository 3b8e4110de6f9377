#pragma once
#include <array>
#include <cstdint>

// The interface canvases from back to front; the number is the canvas's place in the stack.
enum class UISortingLayer : int32_t {
    Background = 0,
    PanelOverlay = 1,
    Panel = 2,
    UIEffects = 3,
    FullScreenPopup = 4,
    Overlay = 5,
    Popup = 6,
    UpperOverlay = 7,
    Animation = 8,
    Loading = 9,
    BannerBackground = 10,
};

inline constexpr std::array<const char*, 11> UI_SORTING_LAYER_NAMES = {
    "Background", "PanelOverlay", "Panel",     "UIEffects", "FullScreenPopup",  "Overlay",
    "Popup",      "UpperOverlay", "Animation", "Loading",   "BannerBackground",
};

inline const char* ToLayerName(UISortingLayer layer) { return UI_SORTING_LAYER_NAMES[static_cast<size_t>(layer)]; }
