#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::io {
class Bundle;
}

// A content bundle names what it carries in a small JSON asset of its own (a chapter
// background's, a saga city's). The first asset whose name ends in `assetNameSuffix` and reads
// as a JSON object; none when the bundle holds no such asset.
std::optional<nlohmann::json> FindBundleDefinitionJson(const engine::io::Bundle& bundle, std::string_view assetNameSuffix);
