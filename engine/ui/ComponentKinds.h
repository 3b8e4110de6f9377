#pragma once
#include <cstdint>

namespace engine::ui {

// Kind tags the UI's component classes set on themselves (Component::KindTags), so the draw,
// raycast and layout walks sort components without casts.
namespace kinds {
inline constexpr uint32_t Canvas = 1u << 0;
inline constexpr uint32_t Graphic = 1u << 1;
inline constexpr uint32_t Sprite = 1u << 2;
inline constexpr uint32_t Particles = 1u << 3;
inline constexpr uint32_t Text = 1u << 4;
inline constexpr uint32_t CanvasGroup = 1u << 5;
inline constexpr uint32_t Mask = 1u << 6;
inline constexpr uint32_t LayoutController = 1u << 7;  // layout groups and size fitters
inline constexpr uint32_t LayoutGroup = 1u << 8;       // places its children
inline constexpr uint32_t SizeFitter = 1u << 9;        // sizes its own rectangle
inline constexpr uint32_t LayoutElement = 1u << 10;    // fixed layout values (the LayoutElement class)
inline constexpr uint32_t RectTransform = 1u << 11;
inline constexpr uint32_t CanvasScaler = 1u << 12;
}  // namespace kinds

}  // namespace engine::ui
