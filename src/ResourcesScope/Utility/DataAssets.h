#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// The game's built-in data assets: JSON files under the assets folder named by their resource
// path plus ".json" ("Data/Board/WordLetterColors" -> <assets>/Data/Board/WordLetterColors.json).
// A missing file gives none quietly; a damaged one gives none with a logged error. Any thread.
class DataAssets {
public:
    DataAssets() = delete;

    static constexpr const char* EXTENSION = ".json";

    static std::optional<nlohmann::json> LoadJson(std::string_view resourcePath);

    // A record with `static std::optional<T> FromJson(const nlohmann::json&)`.
    template <class T>
    static std::optional<T> Load(std::string_view resourcePath) {
        auto json = LoadJson(resourcePath);
        if (!json) return std::nullopt;
        return T::FromJson(*json);
    }
};
