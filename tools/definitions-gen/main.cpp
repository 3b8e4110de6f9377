// Builds the English dictionary shards the in-game dictionary reads: one JSON file per first
// letter ("a".."z", "_" for anything else) under the output folder, holding the WordNet senses
// of every target and extra word of the given level folders.
// Usage: definitions-gen --wordnet DIR --out DIR --levels DIR [--levels DIR ...]
//        [--max-senses N] [--per-pos N]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "WordNetReader.h"
#include "engine/io/Files.h"
#include "engine/io/TextUtf.h"

namespace {
// Returns the exit code so that main can return the call itself; 2 means a bad command line, 1 a
// run that failed.
int Usage() {
    std::cerr
        << "usage: definitions-gen --wordnet DIR --out DIR --levels DIR [--levels DIR ...] [--max-senses N] [--per-pos N]\n";
    return 2;
}

// Adds to the caller's set, so a word used in many levels or folders is looked up once, and the
// sorted set gives the output a stable order.
void CollectWords(const std::filesystem::path& folder, std::set<std::u16string>& words) {
    // With an error code passed in, a folder that cannot be opened yields an empty range instead
    // of an exception, and simply adds no words.
    std::error_code error;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!file.is_regular_file() || file.path().extension() != ".level") continue;
        const auto bytes = engine::io::Files::ReadAllBytes(file.path());
        if (!bytes) continue;
        const auto level = LevelCompressionUtility::ReadLevelFile(*bytes);
        if (level == nullptr) {
            std::cerr << "skipped unreadable level " << file.path() << "\n";
            continue;
        }
        // Both lists are optional, so the loop goes over pointers to them: the first star follows
        // the pointer, the second opens the optional.
        for (const auto* list : {&level->TargetWords, &level->ExtraWords}) {
            if (!list->has_value()) continue;
            for (const auto& entry : **list) {
                if (!entry.Word.empty()) words.insert(entry.Word);
            }
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path wordnet;
    std::filesystem::path out;
    std::vector<std::filesystem::path> levels;
    int maxSenses = 3;
    int perPos = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an option standing last without one ends in the usage
        // text.
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--wordnet") {
            wordnet = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--levels") {
            levels.emplace_back(value);
        } else if (arg == "--max-senses") {
            // Zero and negative limits are raised to 1.
            maxSenses = std::max(1, std::stoi(value));
        } else if (arg == "--per-pos") {
            perPos = std::max(1, std::stoi(value));
        } else {
            return Usage();
        }
    }
    if (wordnet.empty() || out.empty() || levels.empty()) return Usage();

    WordNetReader reader;
    if (!reader.Open(wordnet)) {
        std::cerr << "definitions-gen: no WordNet database in " << wordnet << "\n";
        return 1;
    }
    std::set<std::u16string> words;
    for (const auto& folder : levels) CollectWords(folder, words);

    // Every shard is written, an empty one too, so the game never misses a file.
    std::map<std::string, nlohmann::ordered_json> shards;
    // An explicit object makes a letter without words come out as {"entries": {}}; a default JSON
    // value would be written as null.
    for (char key = 'a'; key <= 'z'; ++key) shards[std::string(1, key)] = nlohmann::ordered_json::object();
    shards["_"] = nlohmann::ordered_json::object();
    int defined = 0;
    for (const std::u16string& word : words) {
        // The lookup uses lower case, as WordNet's index does, while the entry written below keeps
        // the spelling of the level file.
        const std::string lower = engine::text::ToLower(engine::text::Utf16ToUtf8(word), "en");
        const auto senses = reader.GetSenses(lower, maxSenses, perPos);
        if (senses.empty()) continue;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& sense : senses) list.push_back({{"pos", sense.pos}, {"def", sense.definition}});
        // Each entry has the form {"senses": [{"pos": "noun", "def": "..."}]}. The shard comes
        // from WordDefinitionService rather than from a rule repeated here, and ordered_json keeps
        // the entries in the order of the sorted word set.
        shards[WordDefinitionService::GetShardKey(word)][engine::text::Utf16ToUtf8(word)] = {{"senses", list}};
        ++defined;
    }
    std::filesystem::create_directories(out);
    for (const auto& [key, entries] : shards) {
        const nlohmann::ordered_json file = {{"entries", entries}};
        // The first failed write ends the run with code 1; shards written before it stay on disk.
        if (!engine::io::Files::WriteAllText(out / (key + ".json"), file.dump(1) + "\n")) {
            std::cerr << "definitions-gen: could not write " << (out / (key + ".json")) << "\n";
            return 1;
        }
    }
    std::printf("definitions-gen: %d of %zu words defined\n", defined, words.size());
    return 0;
}
