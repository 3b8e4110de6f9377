#pragma once
#include <optional>
#include <string_view>

#include "engine/ui/SpriteRegistry.h"

namespace engine::io {
class Bundle;
}

// What a saga city bundle holds: the saga tile's artwork, the road panel's background pattern
// and the city's postcard. In the bundle it is a JSON asset whose name ends in
// "SagaJourneyCityDefinitionData.json" naming the three pictures the bundle carries:
// {"MenuArtworkSprite": "<name>", "RoadPatternSprite": "<name>", "PostcardSprite": "<name>"}, and
// optionally "PictureCornerRadius": <pixels>.
struct SagaJourneyCityDefinitionData {
    static constexpr std::string_view ASSET_NAME_SUFFIX = "SagaJourneyCityDefinitionData.json";
    static constexpr std::string_view SPRITE_EXTENSION = ".png";

    engine::ui::Sprite MenuArtworkSprite;
    engine::ui::Sprite RoadPatternSprite;
    engine::ui::Sprite PostcardSprite;
    // The artwork's and the postcard's corners are cut round by this many of their pixels (0: square).
    float PictureCornerRadius = 0.0f;

    bool IsUsable() const { return MenuArtworkSprite && RoadPatternSprite && PostcardSprite; }

    // The first definition asset of the bundle that reads as an object; a sprite the asset does
    // not name as a text stays empty.
    static std::optional<SagaJourneyCityDefinitionData> FindInBundle(const engine::io::Bundle& bundle);
};
