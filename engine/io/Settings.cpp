/*
 * Resolves a configuration value by asking the environment first, then a JSON object parsed from
 * the assets folder, then the caller's default. The parsed object sits in one process-wide state
 * behind a mutex, filled by the first lookup that gets past the environment and dropped by Reload.
 * GetSeconds is a numeric reading on top of Get.
 */
#include "engine/io/Settings.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

namespace engine::io {
namespace {

struct SettingsState {
    std::mutex mutex;
    std::optional<nlohmann::json> file;  // none until first read
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

nlohmann::json ReadFile() {
    auto path = Files::AssetsDir() / Settings::FILE_NAME;
    if (!Files::IsFile(path)) {
        EngineWarning(fmt::format("Settings file {0} not found; using defaults", path.string()));
        // The empty object is cached like a real one, so a failed read is not tried again until
        // Reload.
        return nlohmann::json::object();
    }
    auto text = Files::ReadAllText(path);
    if (!text) return nlohmann::json::object();
    nlohmann::json parsed = engine::io::ParseJson(*text, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        EngineError(fmt::format("Settings file {0} is not a JSON object; using defaults", path.string()));
        return nlohmann::json::object();
    }
    return parsed;
}

}  // namespace

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "LETTERBREAK_";
    for (char c : key) {
        // Only a to z change; "api.host" gives "LETTERBREAK_API.HOST".
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        name += c;
    }
    return name;
}

std::string Settings::Get(std::string_view key, std::string_view defaultValue) {
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;

    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    // Reading under the lock makes threads that arrive together share one parse.
    if (!s.file) s.file = ReadFile();
    auto it = s.file->find(std::string(key));
    if (it == s.file->end() || it->is_null()) return std::string(defaultValue);
    if (it->is_string()) {
        std::string value = it->get<std::string>();
        return value.empty() ? std::string(defaultValue) : value;
    }
    // Numbers and booleans come back as their JSON text, so 2.5 gives "2.5", which GetSeconds can
    // parse.
    if (it->is_number() || it->is_boolean()) return it->dump();
    EngineWarning(fmt::format("Setting {0} is not a text; using its default", key));
    return std::string(defaultValue);
}

double Settings::GetSeconds(std::string_view key, double fallback) {
    const std::string text = Get(key);
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be consumed: "30s" stops at the "s" and gives the fallback. The negated
    // comparison also turns away NaN.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(seconds > 0.0)) return fallback;
    return seconds;
}

void Settings::Reload() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.reset();
}

}  // namespace engine::io
