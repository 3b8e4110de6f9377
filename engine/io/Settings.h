#pragma once
#include <string>
#include <string_view>

namespace engine::io {

// Build and deployment configuration (content hosts, service addresses, tokens): the string
// values of data/settings.json in the assets folder, each overridable by the environment
// variable LETTERBREAK_<KEY in upper case> (tests and local servers use that). The file is read
// once, on first use; a missing or bad file is logged and every key takes its default. An empty
// text in the file counts as unset; a set environment variable wins even when empty.
// Secrets are never logged. Thread-safe.
class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.json";

    static std::string Get(std::string_view key, std::string_view defaultValue = "");
    // A positive number of seconds; unset, unreadable or not above 0 gives the fallback.
    static double GetSeconds(std::string_view key, double fallback);
    static std::string EnvironmentName(std::string_view key);  // "LETTERBREAK_" + upper(key)
    static void Reload();                                      // forget the cached file (tests, after changing the assets folder)
};

}  // namespace engine::io
