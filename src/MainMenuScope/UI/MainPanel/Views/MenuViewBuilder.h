#pragma once
#include <string>

#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class ParticleSystem;
}

// Building blocks the menu tiles share: a raised press-effect button, a caption box that shrinks
// long words before it wraps at spaces, a red count badge.
class MenuViewBuilder {
public:
    MenuViewBuilder() = delete;

    static constexpr engine::ui::Color TILE_COLOR = engine::ui::Color::FromBytes(28, 48, 92, 235);
    // Deep enough that its white caption keeps 4.5:1.
    static constexpr engine::ui::Color GO_COLOR = engine::ui::Color::FromBytes(40, 130, 60);
    static constexpr engine::ui::Color GOLD_COLOR = engine::ui::Color::FromBytes(255, 190, 50);
    static constexpr engine::ui::Color INFO_COLOR = engine::ui::Color::FromBytes(64, 112, 200);
    static constexpr engine::ui::Color BADGE_COLOR = UIBuilder::BADGE_COLOR;
    static constexpr engine::ui::Color DARK_CAPTION_COLOR = engine::ui::Color::FromBytes(64, 40, 8);

    // The caption colour a button face of this colour takes: white where it reads, else dark.
    static engine::ui::Color CaptionColorOn(engine::ui::Color face);

    // Root under parent at the centre anchor; the object carries the button and its face.
    static VorelPressEffectButton& CreatePressButton(const std::string& name, engine::GameObject& parent,
                                                     engine::Vector2 position, engine::Vector2 size, engine::ui::Color color,
                                                     float fontSize);
    // A label box inside parent; fontSize is the largest size, long texts shrink to 60% first.
    static VorelText& AddCaption(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                 engine::Vector2 size, float fontSize, engine::ui::Color color = engine::ui::Color::White());
    // A badge at the top-right corner of parent; returns its object (the count label is "Text").
    static engine::GameObject& AddBadge(engine::GameObject& parent, VorelText** countText);
    // A short gold burst on parent, stopped until played.
    static engine::ui::ParticleSystem& AddBurst(engine::GameObject& parent, int count);
};
