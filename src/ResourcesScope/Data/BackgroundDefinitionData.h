#pragma once
#include <optional>
#include <string_view>

#include "engine/ui/SpriteRegistry.h"

namespace engine::io {
class Bundle;
}

// What a chapter background bundle holds: the full-screen picture and the letter selection
// colour set that goes with it. In the bundle it is a JSON asset whose name ends in
// "BackgroundDefinitionData.json": {"BackgroundSprite": "<sprite name>", "SelectionColorId": 2}.
struct BackgroundDefinitionData {
    static constexpr std::string_view ASSET_NAME_SUFFIX = "BackgroundDefinitionData.json";
    static constexpr std::string_view SPRITE_EXTENSION = ".png";

    engine::ui::Sprite BackgroundSprite;  // empty when the asset names none
    int SelectionColorId = 0;

    // The first definition asset of the bundle, or none when there is none that reads as an
    // object. A missing or non-integer SelectionColorId is 0.
    static std::optional<BackgroundDefinitionData> FindInBundle(const engine::io::Bundle& bundle);
    // The first picture asset of the bundle as a sprite name (its file name without ".png"),
    // or an empty sprite when the bundle holds none.
    static engine::ui::Sprite FindFirstSpriteInBundle(const engine::io::Bundle& bundle);
};
