/*
 * Moves configuration values through separate stages: Fetch takes staged values or reads a file
 * into _fetched, and Activate turns those into the map that GetValue reads. Start must come before
 * Fetch. Each activation replaces the whole map, so keys absent from the new values disappear.
 */
#include "services/RemoteConfig/LocalRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

namespace services {

std::optional<RemoteConfigValue> LocalRemoteConfig::GetValue(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    // The result shares ownership of the text, so it stays valid after a later activation replaces
    // the map.
    return RemoteConfigValue(it->second);
}

LocalRemoteConfig::SharedValues LocalRemoteConfig::Shared(std::map<std::string, std::string, std::less<>> values) {
    SharedValues shared;
    for (auto& [key, value] : values) shared.emplace(key, std::make_shared<const std::string>(std::move(value)));
    return shared;
}

// {"a":"x","b":5,"c":[1,2]} gives the texts x, 5 and [1,2]. An empty object is a valid result with
// no values, unlike none.
std::optional<std::map<std::string, std::string, std::less<>>> LocalRemoteConfig::ParseValues(std::string_view jsonText) {
    nlohmann::json json = engine::io::ParseJson(jsonText, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_null()) {
            // A null still gets an entry, so GetValue finds the key.
            values[key] = "";
        } else {
            values[key] = value.dump();
        }
    }
    return values;
}

void LocalRemoteConfig::SetSearchFolders(std::filesystem::path first, std::filesystem::path second) {
    _folders = std::make_pair(std::move(first), std::move(second));
}

bool LocalRemoteConfig::Fetch() {
    // Checked before the staged values are taken, so a failed fetch leaves them for the next one.
    if (!_started || _fetchFails) return false;
    if (_staged) {
        _fetched = std::move(*_staged);
        // Staged values serve one fetch; the next goes back to the files.
        _staged.reset();
        return true;
    }
    auto first = _folders ? _folders->first : engine::io::Files::PersistentDir();
    auto second = _folders ? _folders->second : engine::io::Files::AssetsDir();
    for (const auto& folder : {first, second}) {
        auto path = folder / FILE_NAME;
        // Only a missing file lets the second folder be tried. One that exists but can't be read
        // or parsed fails the fetch, and _fetched keeps what it held.
        if (!engine::io::Files::IsFile(path)) continue;
        auto text = engine::io::Files::ReadAllText(path);
        if (!text) return false;
        auto values = ParseValues(*text);
        if (!values) {
            engine::EngineError("Remote configuration file is not a JSON object: " + path.string());
            return false;
        }
        _fetched = std::move(*values);
        return true;
    }
    return false;
}

bool LocalRemoteConfig::Activate() {
    if (!_fetched || _activateFails) return false;
    _values = Shared(std::move(*_fetched));
    // A moved-from optional still counts as filled; without the reset a second Activate would
    // succeed and install leftovers.
    _fetched.reset();
    return true;
}

}  // namespace services
