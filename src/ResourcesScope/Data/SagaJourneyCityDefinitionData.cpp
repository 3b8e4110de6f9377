/*
 * Finds a city's definition among a bundle's assets by name suffix and reads it from JSON. The
 * first candidate that loads and parses to an object is returned, even when fields are missing, so
 * IsUsable has to be asked before its sprites are relied on.
 */
#include "ResourcesScope/Data/SagaJourneyCityDefinitionData.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Bundle.h"
#include "engine/io/JsonText.h"

namespace {

engine::ui::Sprite ReadSprite(const nlohmann::json& json, const char* key) {
    // A number or null under the key also gives an empty sprite; without the type test get would
    // throw on it.
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? engine::ui::Sprite(it->get<std::string>()) : engine::ui::Sprite{};
}

}  // namespace

std::optional<SagaJourneyCityDefinitionData> SagaJourneyCityDefinitionData::FindInBundle(const engine::io::Bundle& bundle) {
    for (const std::string& name : bundle.AssetNames()) {
        if (!name.ends_with(ASSET_NAME_SUFFIX)) continue;
        const std::optional<std::string> text = bundle.LoadText(name);
        if (!text) continue;
        const nlohmann::json json = engine::io::ParseJson(*text, false);
        if (!json.is_object()) continue;
        SagaJourneyCityDefinitionData definition;
        definition.MenuArtworkSprite = ReadSprite(json, "MenuArtworkSprite");
        definition.RoadPatternSprite = ReadSprite(json, "RoadPatternSprite");
        definition.PostcardSprite = ReadSprite(json, "PostcardSprite");
        // A negative radius is raised to 0, so -4 means square corners.
        if (const auto radius = json.find("PictureCornerRadius"); radius != json.end() && radius->is_number())
            definition.PictureCornerRadius = std::max(0.0f, radius->get<float>());
        return definition;
    }
    return std::nullopt;
}
