#pragma once
#include <cstdint>

namespace engine::ui {

// Kind tags the UI's component classes set on themselves (Component::KindTags), so the draw
// and raycast walks sort components without casts.
namespace kinds {
inline constexpr uint32_t Canvas = 1u << 0;
inline constexpr uint32_t Graphic = 1u << 1;
inline constexpr uint32_t Sprite = 1u << 2;
inline constexpr uint32_t Particles = 1u << 3;
inline constexpr uint32_t Text = 1u << 4;
inline constexpr uint32_t CanvasGroup = 1u << 5;
inline constexpr uint32_t Mask = 1u << 6;
inline constexpr uint32_t LayoutController = 1u << 7;  // layout groups and size fitters
}  // namespace kinds

}  // namespace engine::ui
