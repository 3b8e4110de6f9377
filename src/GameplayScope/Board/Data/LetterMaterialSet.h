#pragma once
#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/SpriteRegistry.h"

// One tile material: the tile sprite unselected and selected, the text colours, and the link
// pieces between selected neighbours in a row or a column. Sprites are names in the registry.
struct LetterMaterialSet {
    std::string SetName;
    engine::ui::Sprite LetterSprite;
    engine::ui::Sprite LetterSelectionSprite;
    engine::ui::Color LetterTextColor = engine::ui::Color::Black();
    engine::ui::Color LetterSelectionTextColor = engine::ui::Color::White();
    engine::ui::Sprite HorizontalLinkSprite;
    engine::ui::Sprite VerticalLinkSprite;
};
