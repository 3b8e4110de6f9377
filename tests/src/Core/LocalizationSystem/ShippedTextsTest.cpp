/*
 * Checks the packed localization bundle against the keys the game needs. The keys come from three
 * places: string literals found by scanning the sources, the celebration data file, and the names
 * of the supported languages. Each language's text file is then read from the bundle into a table,
 * and each key must have a text there that is not empty. Finally a few texts are compared with
 * English to catch files that were copied but not translated.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "LetterbreakPaths.h"
#include "ResourcesScope/AssetBundlePaths.h"
#include "engine/io/Bundle.h"
#include "tests/support/ShippedAssets.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every complete "id_..." literal of the game code; formats with "{0}" are built at run time.
std::set<std::string> KeysUsedInCode() {
    std::set<std::string> keys;
    // The raw string needs its own delimiter because the pattern contains a parenthesis followed
    // by a quote, which would end a plain one. The capture leaves out the quotes.
    const std::regex literal(R"re("(id_[A-Za-z0-9_]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LETTERBREAK_SOURCE_DIR) / "src")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string text = ReadFile(entry.path());
        // The iterator points into the text, so the text has to be a named variable that outlives
        // the loop.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) keys.insert((*it)[1]);
    }
    // The celebration texts name their keys in data, with or without the prefix.
    const auto celebrations =
        nlohmann::json::parse(ReadFile(fs::path(LETTERBREAK_SOURCE_DIR) / "data/celebration_text_data.json"));
    for (const auto& entry : celebrations) {
        std::string id = entry.value("LocalizationId", std::string());
        if (id.empty()) continue;
        // Tests for the prefix at position 0 only. An id of "generic_1" becomes "id_generic_1",
        // while one that already starts with "id_" is kept as it is.
        keys.insert(id.rfind("id_", 0) == 0 ? id : "id_" + id);
    }
    for (SystemLanguage language : LocalizationSystem::SupportedLanguages()) {
        // These keys are put together from the language name, for example "id_english", so the
        // literal scan cannot find them.
        keys.insert("id_" + LocalizationSystem::ToLanguageName(language));
    }
    return keys;
}

// Splits at the first '=' and lets a later duplicate win. Nothing is trimmed, so a key with blanks
// beside its '=' would not be found by the lookup.
std::map<std::string, std::string> Table(const std::string& content) {
    std::map<std::string, std::string> table;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        const size_t separator = line.find('=');
        if (separator == std::string::npos || separator == 0) continue;
        table[line.substr(0, separator)] = line.substr(separator + 1);
    }
    return table;
}

TEST(ShippedTextsTest, EveryKeyTheCodeUsesHasATextInEveryLanguage) {
    const std::string assetsDir = testsupport::ShippedAssetsDir();
    ASSERT_FALSE(assetsDir.empty());
    const char* assets = assetsDir.c_str();
    auto opened = engine::io::Bundle::OpenFile(fs::path(assets) / AssetBundlePaths::ASSET_RESOURCES_FOLDER /
                                               AssetBundlePaths::LOCALIZATIONS);
    ASSERT_TRUE(opened) << "the build packs data/Localization into the assets folder: " << opened.error;

    const std::set<std::string> keys = KeysUsedInCode();
    // Guards against a scan that finds nothing, since an empty key set would let the loop below
    // pass without checking a text.
    ASSERT_TRUE(keys.count("id_day_short")) << "the scan finds the time units";
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (SystemLanguage language : LocalizationSystem::SupportedLanguages()) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        const auto content = opened.bundle->LoadText(name + ".txt");
        ASSERT_TRUE(content.has_value()) << name;
        tables[name] = Table(*content);
        for (const std::string& key : keys) {
            auto it = tables[name].find(key);
            EXPECT_TRUE(it != tables[name].end() && !it->second.empty()) << name << " lacks " << key;
        }
    }
    // Translations, not copies of the English file.
    for (const auto& [name, table] : tables) {
        // English is the yardstick and would equal itself. For the others at() throws when a key
        // is absent, which also fails the test.
        if (name == "english") continue;
        for (const char* key : {"id_loading", "id_loading_text", "id_celebration_generic_1"}) {
            EXPECT_NE(table.at(key), tables["english"].at(key)) << name << " " << key;
        }
    }
}

}  // namespace
