#pragma once
#include "engine/ui/Color.h"

// The colours and sizes the settings and language panels share: a cream card with a blue header
// band, dark text, and buttons dark enough that white captions keep 4.5:1.
namespace SettingsPanelLook {
using engine::ui::Color;
inline constexpr Color CARD_COLOR = Color::FromBytes(250, 244, 232);
inline constexpr Color HEADER_COLOR = Color::FromBytes(52, 92, 170);
inline constexpr Color TEXT_COLOR = Color::FromBytes(40, 52, 86);
inline constexpr Color LINK_COLOR = Color::FromBytes(36, 84, 160);
inline constexpr Color BUTTON_COLOR = Color::FromBytes(52, 96, 176);
inline constexpr Color GO_COLOR = Color::FromBytes(30, 122, 58);
inline constexpr Color CLOSE_COLOR = Color::FromBytes(196, 52, 52);
inline constexpr Color SWITCH_ON_COLOR = Color::FromBytes(40, 150, 70);
inline constexpr Color SWITCH_OFF_COLOR = Color::FromBytes(150, 150, 162);
inline constexpr Color SUPPORT_BOX_COLOR = Color::FromBytes(226, 230, 240);
inline constexpr float HEADER_HEIGHT = 170.0f;
inline constexpr float TITLE_FONT_SIZE = 72.0f;
inline constexpr float BUTTON_FONT_SIZE = 56.0f;
inline constexpr float SMALL_FONT_SIZE = 38.0f;
}  // namespace SettingsPanelLook

class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}

namespace SettingsPanelLook {
// A centred card of that size under root: the header band with its title and the close button
// top right; returns the card. The card takes its own taps, so only the overlay around it is the
// overlay's.
struct Card {
    engine::GameObject* Body = nullptr;
    VorelText* Title = nullptr;
    VorelPressEffectButton* CloseButton = nullptr;
};
Card BuildCard(engine::GameObject& root, float width, float height);
}  // namespace SettingsPanelLook
