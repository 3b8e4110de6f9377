#pragma once
#include "engine/ui/Color.h"

// The road's drawn art, shared by its cell parts: the node discs per state, the road pieces and
// the badge icons. Each is a named sprite, so real art can replace it.
namespace SagaRoadArt {
inline constexpr const char* LOCKED_NODE_SPRITE = "saga_road_node_locked";
inline constexpr const char* CURRENT_NODE_SPRITE = "saga_road_node_current";
inline constexpr const char* COMPLETED_NODE_SPRITE = "saga_road_node_completed";
inline constexpr const char* ROAD_PIECE_SPRITE = "saga_road_piece";
inline constexpr const char* COIN_ICON_SPRITE = "saga_road_reward_coin";
inline constexpr const char* HINT_ICON_SPRITE = "saga_road_reward_hint";
inline constexpr const char* ROCKET_ICON_SPRITE = "saga_road_reward_rocket";
inline constexpr const char* COLLECTED_SPRITE = "saga_road_reward_collected";

// The node numbers keep 4.5:1 on their disc in every state.
inline constexpr engine::ui::Color LOCKED_TEXT_COLOR = engine::ui::Color::FromBytes(56, 60, 78);
inline constexpr engine::ui::Color CURRENT_TEXT_COLOR = engine::ui::Color::FromBytes(64, 36, 6);
inline constexpr engine::ui::Color COMPLETED_TEXT_COLOR = engine::ui::Color::White();

void EnsureSprites();  // registers the sprites above once
}  // namespace SagaRoadArt
