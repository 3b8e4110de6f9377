#pragma once
#include <string>

#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The house look of a dialog card: cream, with a blue header band holding the title and, where
// the card can be closed, the close button top right. Popups and the settings cards share it.
namespace PopupCardLook {
using engine::ui::Color;
inline constexpr Color CARD_COLOR = Color::FromBytes(250, 244, 232);
inline constexpr Color HEADER_COLOR = Color::FromBytes(52, 92, 170);
inline constexpr Color TEXT_COLOR = Color::FromBytes(40, 52, 86);
inline constexpr Color BUTTON_COLOR = Color::FromBytes(52, 96, 176);
inline constexpr Color GO_COLOR = Color::FromBytes(30, 122, 58);
inline constexpr Color DANGER_COLOR = Color::FromBytes(184, 44, 44);
inline constexpr Color CLOSE_COLOR = Color::FromBytes(196, 52, 52);
inline constexpr float HEADER_HEIGHT = 170.0f;
inline constexpr float TITLE_FONT_SIZE = 72.0f;
inline constexpr float BUTTON_FONT_SIZE = 56.0f;
inline constexpr float BODY_FONT_SIZE = 48.0f;
inline constexpr float SMALL_FONT_SIZE = 36.0f;
// Body text shrinks on its line at most to the small print's share of its size, then wraps.
inline constexpr float BODY_SHRINK = SMALL_FONT_SIZE / BODY_FONT_SIZE;

// The house close button: a red rounded square with a cross, at position from anchor.
inline constexpr float CLOSE_BUTTON_SIZE = 112.0f;
VorelPressEffectButton& AddCloseButton(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                       engine::Vector2 position);

struct Header {
    VorelText* Title = nullptr;
    VorelPressEffectButton* CloseButton = nullptr;  // null without one
};
// The header band across the top of card (width wide), with the close button when asked.
Header AddHeader(engine::GameObject& card, float width, bool withCloseButton = true);

// A popup's root filling its layer, with the card ("Base", the part that scales in) and its header.
struct PopupCard {
    engine::GameObject* Root = nullptr;
    engine::ui::RectTransform* Box = nullptr;
    Header Top;
};
PopupCard BuildPopupCard(const std::string& name, engine::GameObject* parent, engine::Vector2 size, bool withCloseButton = true);
// Wrapped, centred text in a box whose top edge lies top units below the card's top.
VorelText& AddBodyText(engine::GameObject& card, const std::string& name, float top, engine::Vector2 size,
                       float fontSize = BODY_FONT_SIZE);
// A button whose centre lies bottom units above the card's bottom edge, at x from the middle.
VorelPressEffectButton& AddButton(engine::GameObject& card, const std::string& name, float x, float bottom, engine::Vector2 size,
                                  Color color, float fontSize = BUTTON_FONT_SIZE);
// The two looks of a button that can be off: the active one (its own face) and a grey face laid
// over it, under its caption. Show one of them at a time.
struct ButtonLooks {
    engine::GameObject* Active = nullptr;
    engine::GameObject* Inactive = nullptr;
};
inline constexpr Color INACTIVE_BUTTON_COLOR = Color::FromBytes(214, 210, 202);
ButtonLooks AddButtonLooks(VorelPressEffectButton& button);
}  // namespace PopupCardLook
