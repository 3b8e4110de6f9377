#pragma once
#include <string>

#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// Small helpers the screens use to build their views in code (rectangles and images; the shared
// widgets have WidgetBuilder), and the named procedural sprites they draw with (an artist can drop "Sprites/<name>.png" in to replace any of them).
class UIBuilder {
public:
    UIBuilder() = delete;

    static constexpr const char* PANEL_SPRITE = "ui_panel_rounded";
    static constexpr const char* BUTTON_SPRITE = "ui_button_rounded";
    static constexpr const char* PILL_SPRITE = "ui_pill";
    static constexpr const char* CIRCLE_SPRITE = "ui_circle";
    static constexpr const char* COIN_SPRITE = "ui_coin";
    static constexpr const char* GEM_SPRITE = "ui_gem";
    static constexpr const char* STAR_SPRITE = "ui_star";  // a gold star: a best result
    static constexpr const char* WHITE_SPRITE = "ui_white";

    // The icons of rich texts' <sprite=N> tags, by N: 0 and 5 the advertisement mark, 1 and 6 the
    // clock of countdowns, 2 share, 3 postcard, 4 gem, 7 write-to-us, 8 the hidden-letter blank.
    static constexpr const char* TEXT_ICON_AD_SPRITE = "text_icon_ad";
    static constexpr const char* TEXT_ICON_CLOCK_SPRITE = "text_icon_clock";
    static constexpr const char* TEXT_ICON_SHARE_SPRITE = "text_icon_share";
    static constexpr const char* TEXT_ICON_POSTCARD_SPRITE = "text_icon_postcard";
    static constexpr const char* TEXT_ICON_MAIL_SPRITE = "text_icon_mail";
    static constexpr const char* TEXT_ICON_BLANK_SPRITE = "text_icon_blank";
    static constexpr const char* TEXT_ICON_SUN_SPRITE = "text_icon_sun";
    static constexpr const char* POINTER_DOWN_SPRITE = "pointer_down";

    // Registers the sprites above once, and makes the icons the texts' sprite asset unless one
    // is installed.
    static void EnsureSprites();

    // A child rectangle anchored at one point (anchor) at position with size.
    static engine::ui::RectTransform& CreateRect(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                                 engine::Vector2 position, engine::Vector2 size);
    // A child rectangle filling its parent.
    static engine::ui::RectTransform& CreateStretched(const std::string& name, engine::GameObject& parent);
    static engine::ui::Image& AddImage(engine::GameObject& object, const std::string& sprite, engine::ui::Color color,
                                       bool raycastTarget = false);
    // A popup root filling its layer with the centred dialog box ("Base") that scales in; returns
    // the box.
    static engine::ui::RectTransform& CreatePopupRoot(const std::string& name, engine::GameObject* parent,
                                                      engine::Vector2 boxSize, engine::GameObject*& root);
    static constexpr engine::ui::Color POPUP_BOX_COLOR = engine::ui::Color::FromBytes(250, 244, 232);
    static constexpr engine::ui::Color POPUP_TEXT_COLOR = engine::ui::Color::FromBytes(40, 52, 86);
    static constexpr engine::ui::Color CLOSE_BUTTON_COLOR = engine::ui::Color::FromBytes(196, 44, 44);
    static constexpr engine::ui::Color PRIMARY_BUTTON_COLOR = engine::ui::Color::FromBytes(46, 125, 50);
    // Count badges; white counts stay readable on it.
    static constexpr engine::ui::Color BADGE_COLOR = engine::ui::Color::FromBytes(200, 40, 48);
    static constexpr engine::ui::Color SECONDARY_BUTTON_COLOR = engine::ui::Color::FromBytes(64, 112, 200);
};
