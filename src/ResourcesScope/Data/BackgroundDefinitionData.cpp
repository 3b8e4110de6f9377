/*
 * Reads a background's picture and selection colour from a bundle's JSON definition, or picks the
 * first usable picture by file name. The two lookups are separate: FindInBundle does not fall back
 * to the picture search.
 */
#include "ResourcesScope/Data/BackgroundDefinitionData.h"

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "ResourcesScope/Data/BundleDefinition.h"
#include "engine/io/Bundle.h"

std::optional<BackgroundDefinitionData> BackgroundDefinitionData::FindInBundle(const engine::io::Bundle& bundle) {
    const std::optional<nlohmann::json> json = FindBundleDefinitionJson(bundle, ASSET_NAME_SUFFIX);
    if (!json) return std::nullopt;
    BackgroundDefinitionData definition;
    // A missing or mistyped member keeps its default and does not reject the whole definition.
    if (const auto sprite = json->find("BackgroundSprite"); sprite != json->end() && sprite->is_string()) {
        definition.BackgroundSprite = engine::ui::Sprite(sprite->get<std::string>());
    }
    if (const auto id = json->find("SelectionColorId"); id != json->end() && id->is_number_integer()) {
        const int64_t value = id->get<int64_t>();
        // Checked before narrowing: 3000000000, for example, does not fit an int, so the id stays
        // 0.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            definition.SelectionColorId = static_cast<int>(value);
        }
    }
    return definition;
}

engine::ui::Sprite BackgroundDefinitionData::FindFirstSpriteInBundle(const engine::io::Bundle& bundle) {
    for (const std::string& name : bundle.AssetNames()) {
        if (!name.ends_with(SPRITE_EXTENSION) || name.size() == SPRITE_EXTENSION.size()) continue;
        const size_t slash = name.find_last_of('/');
        const size_t start = slash == std::string::npos ? 0 : slash + 1;
        // For "art/sky.png", start is 4 and the length is 11 - 4 - 4 = 3, giving "sky". A name
        // like "art/.png" gives an empty stem and is passed over.
        const std::string stem = name.substr(start, name.size() - SPRITE_EXTENSION.size() - start);
        if (!stem.empty()) return engine::ui::Sprite(stem);
    }
    return {};
}
