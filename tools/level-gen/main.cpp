// level-gen: builds the shipped levels and level lists of one language from word lists.
//
//   level-gen --language english --dictionary words.txt [--dictionary more.txt]
//             --blocked blocked.txt [--common common.txt]... [--exclude names.txt]
//             [--frequency ranked.txt [--target-rank N]]
//             --data data --remote content/remote [--seed 1]
//
// Word files hold one word per line (UTF-8). The dictionary decides what counts as an extra word;
// blocked words are never used. Target words are the common words (all dictionary words when no
// common list is given), within the N most frequent of the ranked list when a target rank is
// given; the ranked list (most frequent first) also orders them and tells how rare a word is.
// The same inputs and seed give the same files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ContentPlan.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "LevelBuilder.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "WordList.h"

namespace fs = std::filesystem;

namespace {

// How many different seeds Make tries for one blueprint before the whole run fails.
constexpr int SEED_RETRIES = 16;
// Levels that are not packaged are written to both build folders with the same bytes.
const char* const REMOTE_BUILDS[] = {"development", "release"};
constexpr const char* REMOTE_PLATFORM = "android";

// The command line as parsed. The word file options are lists and keep the order given, which
// matters for ranked files because ranks run on from one file to the next. A TargetRank of 0 means
// no limit.
struct Options {
    std::string Language;
    std::vector<fs::path> Dictionaries;
    std::vector<fs::path> Common;
    std::vector<fs::path> Excluded;
    std::vector<fs::path> Blocked;
    std::vector<fs::path> Ranked;
    int TargetRank = 0;
    fs::path Data;
    fs::path Remote;
    uint64_t Seed = 1;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: level-gen --language NAME --dictionary FILE... --blocked FILE... [--common FILE...] "
                 "[--exclude FILE...] [--frequency FILE [--target-rank N]] --data DIR --remote DIR [--seed N]\n");
}

// Reads the arguments as pairs of option and value. Repeating a word file option adds a file;
// repeating any other option replaces the earlier value. The checks at the end also turn down an
// empty command line, and a target rank without a ranked list to apply it to.
bool ParseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option needs a value, so an option in last place fails here before the read past
        // it.
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--language") {
            options.Language = value;
        } else if (arg == "--dictionary") {
            options.Dictionaries.emplace_back(value);
        } else if (arg == "--common") {
            options.Common.emplace_back(value);
        } else if (arg == "--exclude") {
            options.Excluded.emplace_back(value);
        } else if (arg == "--blocked") {
            options.Blocked.emplace_back(value);
        } else if (arg == "--frequency") {
            options.Ranked.emplace_back(value);
        } else if (arg == "--target-rank") {
            options.TargetRank = std::atoi(value.c_str());
        } else if (arg == "--data") {
            options.Data = value;
        } else if (arg == "--remote") {
            options.Remote = value;
        } else if (arg == "--seed") {
            options.Seed = std::strtoull(value.c_str(), nullptr, 10);
        } else {
            return false;
        }
    }
    // A language always ships with its block list, so a forgotten one is an error, not a default.
    return !options.Language.empty() && !options.Dictionaries.empty() && !options.Blocked.empty() && !options.Data.empty() &&
           !options.Remote.empty() && (options.TargetRank == 0 || !options.Ranked.empty());
}

// Copies a generated level into the game's own level format, ready for compression.
LevelData ToLevelData(const GenLevel& level) {
    LevelData data;
    data.Id = level.Id;
    data.Width = level.Board.Width();
    data.Height = level.Board.Height();
    // Both word lists are optional fields and are set even when no word follows, so a level
    // without extra words carries an empty list, not a missing one.
    data.TargetWords.emplace();
    for (const GenWord& word : level.TargetWords) {
        data.TargetWords->emplace_back(word.Word, word.Type);
    }
    data.ExtraWords.emplace();
    for (const GenWord& word : level.ExtraWords) {
        data.ExtraWords->emplace_back(word.Word, word.Type);
    }
    data.Letters = level.Board.LetterRows();
    // Obstacles stays unset for a level without curtains.
    if (!level.Curtains.empty()) {
        data.Obstacles.emplace();
        for (const GenCurtain& curtain : level.Curtains) {
            auto obstacle = std::make_unique<CurtainObstacleData>();
            obstacle->Id = curtain.Id;
            obstacle->RequiredWords = curtain.RequiredWords;
            obstacle->Cells.emplace();
            for (const GenCell& cell : curtain.Cells) {
                obstacle->Cells->push_back({cell.X, cell.Y});
            }
            data.Obstacles->push_back(std::move(obstacle));
        }
    }
    return data;
}

// Creates the parent folders and replaces any existing file.
bool WriteFile(const fs::path& path, const void* bytes, size_t size) {
    std::error_code error;
    // The error code keeps this call from throwing. If the folder could not be made, opening the
    // file fails and the stream reports it below.
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool WriteText(const fs::path& path, const std::string& text) { return WriteFile(path, text.data(), text.size()); }

// Runs blueprints through one shared LevelBuilder and keeps totals for the final report. The
// builder's word use counts carry over from level to level, so the order of Make calls is part of
// what decides the output: moving or adding a call can change the levels after it.
class Generator {
public:
    // Options and words are held by reference, the words inside the builder, so both must outlive
    // the generator.
    Generator(const Options& options, const WordList& words) : _options(options), _builder(words) {}

    // Builds one level and writes it to every folder given. False when no seed gave a level.
    bool Make(const LevelBlueprint& blueprint, uint64_t kind, const std::vector<fs::path>& folders) {
        // The seed depends on the run's seed, the language, the kind and the id. Level 12 of kind
        // 1 mixes in 1000012 and level 12 of kind 2 mixes in 2000012, so kinds stay apart as long
        // as ids are below a million.
        const uint64_t base = GenRandom::Mix(GenRandom::Mix(_options.Seed, GenRandom::Hash(_options.Language)),
                                             kind * 1'000'000 + static_cast<uint64_t>(blueprint.Id));
        for (int retry = 0; retry < SEED_RETRIES; ++retry) {
            // Mixing in the retry number gives each try its own seed that is still the same on
            // every run.
            auto level = _builder.Build(blueprint, GenRandom::Mix(base, static_cast<uint64_t>(retry)));
            if (!level) {
                continue;
            }
            // Compressed once, so each folder gets identical bytes.
            const std::vector<uint8_t> bytes = LevelCompressionUtility::CompressLevelData(ToLevelData(*level));
            for (const fs::path& folder : folders) {
                // The file name is the id alone. Campaign and daily levels share the packaged
                // folder, so their ids must not overlap or the later level replaces the earlier
                // one.
                if (!WriteFile(folder / fmt::format("{0}.level", blueprint.Id), bytes.data(), bytes.size())) {
                    std::fprintf(stderr, "level-gen: cannot write %s\n", folder.c_str());
                    // Another seed would not help against a write error, so this ends the retries
                    // at once.
                    return false;
                }
            }
            // Counted once per level, however many folders it was written to.
            ++_levels;
            _targets += static_cast<int>(level->TargetWords.size());
            _extras += static_cast<int>(level->ExtraWords.size());
            _curtains += static_cast<int>(level->Curtains.size());
            return true;
        }
        // Reached only when every retry came back empty. The uses left by length show whether the
        // word lists are running short for this blueprint.
        std::fprintf(stderr, "level-gen: no level found for id %d (%dx%d); uses left by length %s\n", blueprint.Id,
                     blueprint.Width, blueprint.Height, _builder.FreeWordsByLength(blueprint).c_str());
        return false;
    }

    void Report(const std::string& language) const {
        std::printf("%s: %d levels, %d target words, %d extra words, %d curtains\n", language.c_str(), _levels, _targets, _extras,
                    _curtains);
    }

private:
    const Options& _options;
    LevelBuilder _builder;
    int _levels = 0;
    int _targets = 0;
    int _extras = 0;
    int _curtains = 0;
};

// Consecutive ids joined by commas with none at the end: first 5 and count 3 give "5,6,7". A count
// of 0 gives an empty text.
std::string JoinIds(int first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        text.append(std::to_string(first + i));
    }
    return text;
}

}  // namespace

// Loads the word lists, clears the language's output folders, builds campaign, daily and saga
// levels in that order, then writes the level lists. Returns 2 for a bad command line or unknown
// language, and 1 when a file cannot be read or written or a level cannot be built. The first
// failure ends the run.
int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        Usage();
        return 2;
    }
    const auto language = Language::Find(options.Language);
    if (!language) {
        std::fprintf(stderr, "level-gen: unknown language %s\n", options.Language.c_str());
        return 2;
    }

    WordList words(*language);
    // Names and blocked words first: the dictionary leaves them out as it is read.
    using Loader = int (WordList::*)(const fs::path&);
    // clang-format off
    const std::pair<const std::vector<fs::path>*, Loader> loads[] = {
        {&options.Excluded, &WordList::LoadExcluded}, {&options.Blocked, &WordList::LoadBlocked},
        {&options.Dictionaries, &WordList::LoadDictionary}, {&options.Common, &WordList::LoadCommon},
        {&options.Ranked, &WordList::LoadRanks},
    };
    // clang-format on
    for (const auto& [files, load] : loads) {
        // Kinds load in table order, files within a kind in command line order. The dictionaries
        // must come before the common lists, because LoadCommon keeps only words the dictionary
        // already holds.
        for (const fs::path& file : *files) {
            // Only a negative result is an error; a readable file that adds no words returns 0 and
            // is accepted.
            if ((words.*load)(file) < 0) {
                std::fprintf(stderr, "level-gen: cannot read %s\n", file.c_str());
                return 1;
            }
        }
    }
    // Must come before Finish, which uses the target rank to decide which words go into the common
    // lists.
    words.SetTargetRank(options.TargetRank);
    words.Finish();
    std::printf("%s: %zu dictionary words, %zu common words\n", language->Name.c_str(), words.DictionarySize(),
                words.CommonSize());

    // Folder names use the name stored with the language found, not the text typed on the command
    // line.
    const std::string& name = language->Name;
    const fs::path packaged = options.Data / "Levels" / name;
    const fs::path saga = options.Data / "SagaJourneyLevels" / name;
    const fs::path lists = options.Data / "LevelLists" / name;
    std::vector<fs::path> remote;
    for (const char* build : REMOTE_BUILDS) {
        remote.push_back(options.Remote / build / REMOTE_PLATFORM / "Levels" / name);
    }
    // Start from empty folders so a shorter plan leaves no stale level behind.
    std::error_code error;
    // Only this language's folders are removed, and only after the word files have loaded, so a
    // wrong file name leaves the existing levels in place. A folder that does not exist yet is no
    // error for remove_all.
    for (const fs::path& folder : {packaged, saga, lists}) {
        fs::remove_all(folder, error);
    }
    for (const fs::path& folder : remote) {
        fs::remove_all(folder, error);
    }

    // Created after Finish, since the builder draws its words from the finished candidate lists.
    Generator generator(options, words);
    const int campaignCount = ContentPlan::PACKAGED_CAMPAIGN_LEVELS + ContentPlan::REMOTE_CAMPAIGN_LEVELS;
    for (int index = 1; index <= campaignCount; ++index) {
        // Campaign indexes start at 1, so the first PACKAGED_CAMPAIGN_LEVELS levels ship in the
        // package and the rest go to the remote folders.
        const bool isPackaged = index <= ContentPlan::PACKAGED_CAMPAIGN_LEVELS;
        // The second argument is the kind mixed into the seed: 1 for campaign, 2 for daily, 3 for
        // saga. Changing one gives that whole group other levels.
        if (!generator.Make(ContentPlan::Campaign(index), 1, isPackaged ? std::vector<fs::path>{packaged} : remote)) {
            return 1;
        }
    }
    for (int day = 0; day < ContentPlan::DAILY_LEVELS; ++day) {
        // Days count from 0, unlike campaign indexes. Daily levels go to the packaged folder only.
        if (!generator.Make(ContentPlan::Daily(day), 2, {packaged})) {
            return 1;
        }
    }
    // Saga steps run on across the roads; the lists written below cut them into one stretch per
    // road.
    const int sagaCount = ContentPlan::SAGA_ROADS * ContentPlan::SAGA_LEVELS_PER_LIST;
    for (int step = 0; step < sagaCount; ++step) {
        if (!generator.Make(ContentPlan::Saga(step), 3, {saga})) {
            return 1;
        }
    }

    // Level lists: campaign list 0 holds every campaign id in play order.
    bool written = WriteText(lists / "level_list_0", JoinIds(1, campaignCount));
    // Each write is tried only if the ones before it worked, so one flag covers the whole set of
    // lists.
    written =
        written && WriteText(lists / "daily_puzzle_level_list", JoinIds(ContentPlan::DAILY_FIRST_ID, ContentPlan::DAILY_LEVELS));
    std::string bonus;
    for (const auto& [index, seconds] : ContentPlan::BonusLevels()) {
        // One line per bonus level, index before seconds: index 10 with 60 seconds becomes
        // "10:60".
        bonus += fmt::format("{0}:{1}\n", index, seconds);
    }
    written = written && WriteText(lists / "bonus_level_list_0", bonus);
    for (int road = 0; road < ContentPlan::SAGA_ROADS; ++road) {
        // Each road gets the next block of ids. With 3 levels per list, road 0 would hold offsets
        // 0 to 2 from SAGA_FIRST_ID and road 1 offsets 3 to 5.
        written = written && WriteText(lists / fmt::format("saga_journey_level_list_{0}", road),
                                       JoinIds(ContentPlan::SAGA_FIRST_ID + road * ContentPlan::SAGA_LEVELS_PER_LIST,
                                               ContentPlan::SAGA_LEVELS_PER_LIST));
    }
    if (!written) {
        std::fprintf(stderr, "level-gen: cannot write the level lists under %s\n", lists.c_str());
        return 1;
    }
    // Printed only when every level and list was written, so the totals describe a complete run.
    generator.Report(name);
    return 0;
}
