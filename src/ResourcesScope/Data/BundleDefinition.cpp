/*
 * Finds a bundle's definition by the end of its asset name, going through the names in the order
 * the bundle lists them.
 */
#include "ResourcesScope/Data/BundleDefinition.h"

#include <string>

#include "engine/io/Bundle.h"
#include "engine/io/JsonText.h"

std::optional<nlohmann::json> FindBundleDefinitionJson(const engine::io::Bundle& bundle, std::string_view assetNameSuffix) {
    for (const std::string& name : bundle.AssetNames()) {
        if (!name.ends_with(assetNameSuffix)) continue;
        const std::optional<std::string> text = bundle.LoadText(name);
        // A match that cannot be loaded, or is not an object, does not end the search.
        if (!text) continue;
        nlohmann::json json = engine::io::ParseJson(*text, false);
        if (json.is_object()) return json;
    }
    return std::nullopt;
}
