/*
 * Gathers word statistics for each language that has a folder under LevelLists. Collect lists the
 * language's packaged, saga and remote level files, decodes them and counts how often each target
 * word is used. If a ranked word list was given for the language, the distinct words are then
 * matched against it to get the frequent and rare shares. Describe turns one language's result
 * into a line of text. Folders are sorted before use because directory iteration has no fixed
 * order.
 */
#include "ContentFigures.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/TextUtf.h"

namespace fs = std::filesystem;

namespace {

// Level words are upper case by their language's rules (Turkish dotted İ); ranked lists are not.
std::string_view LocaleOf(const std::string& language) {
    static const std::unordered_map<std::string, std::string_view> locales = {
        {"english", "en"},    {"spanish", "es"}, {"german", "de"},  {"french", "fr"},
        {"portuguese", "pt"}, {"turkish", "tr"}, {"russian", "ru"},
    };
    auto it = locales.find(language);
    // A language that is not in the table is upper-cased by English rules.
    return it == locales.end() ? std::string_view("en") : it->second;
}

// Looks only at the folder itself, not below it. A missing folder gives an empty list, so a
// language without saga levels needs no special case.
std::vector<fs::path> LevelFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".level") {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Remote builds and platforms serve the same campaign; a player meets one of them.
std::vector<fs::path> RemoteLevelFolders(const fs::path& remote, const std::string& language) {
    // Collects the folders of the form <remote>/<build>/<platform>/Levels/<language>; builds or
    // platforms without this language are left out.
    std::vector<fs::path> folders;
    if (!fs::is_directory(remote)) {
        return folders;
    }
    for (const auto& build : fs::directory_iterator(remote)) {
        if (!build.is_directory()) {
            continue;
        }
        for (const auto& platform : fs::directory_iterator(build.path())) {
            if (fs::is_directory(platform.path() / "Levels" / language)) {
                folders.push_back(platform.path() / "Levels" / language);
            }
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// An unreadable file gives nullopt, which Collect reports; a readable file without words gives an
// empty map, against which every word counts as rare.
std::optional<std::unordered_map<std::u16string, int>> ReadRanks(const fs::path& file, std::string_view locale) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::unordered_map<std::u16string, int> ranks;
    std::string line;
    int rank = 0;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        ++rank;
        // Upper-casing can make two lines equal, and emplace then keeps the first, better rank.
        // The later line still uses up a number while blank lines do not: "the", "", "The", "of"
        // gives THE rank 1 and OF rank 3.
        ranks.emplace(engine::text::ToUpper(engine::text::Utf8ToUtf16(line), locale), rank);
    }
    return ranks;
}

}  // namespace

std::vector<ContentFigures::Language> ContentFigures::Collect(const fs::path& dataDir, const std::optional<fs::path>& remoteDir,
                                                              const std::map<std::string, fs::path>& rankedLists,
                                                              std::vector<std::string>& problems) {
    std::vector<Language> all;
    const fs::path lists = dataDir / "LevelLists";
    // Without a LevelLists folder the result is empty and no problem is added here;
    // ContentValidator::Check reports that folder as missing.
    if (!fs::is_directory(lists)) {
        return all;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(lists)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        Language figures;
        figures.Name = name;
        std::vector<fs::path> files = LevelFiles(dataDir / "Levels" / name);
        const std::vector<fs::path> saga = LevelFiles(dataDir / "SagaJourneyLevels" / name);
        files.insert(files.end(), saga.begin(), saga.end());
        if (remoteDir) {
            // File names already taken from a remote folder, shared by all builds and platforms.
            // If two builds both serve 12.level, only the copy whose folder sorts first is read.
            std::set<std::string> served;
            for (const fs::path& folder : RemoteLevelFolders(*remoteDir, name)) {
                for (const fs::path& file : LevelFiles(folder)) {
                    if (served.insert(file.filename().string()).second) {
                        files.push_back(file);
                    }
                }
            }
        }

        std::map<std::u16string, int> uses;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto level = LevelCompressionUtility::ReadLevelFile(bytes);
            if (!level) {
                continue;  // the validator reports unreadable files
            }
            // Counted after decoding, so unreadable files do not add to the number of levels.
            ++figures.Levels;
            if (level->TargetWords) {
                for (const WordEntry& entry : *level->TargetWords) {
                    ++uses[entry.Word];
                    ++figures.TargetWords;
                }
            }
        }
        figures.DistinctTargetWords = static_cast<int>(uses.size());
        for (const auto& [word, count] : uses) {
            // The map runs in word order and the comparison is strict, so the first word wins a
            // tie: with CAT and DOG at 3 uses each, CAT stays. A language without target words
            // keeps an empty name and a count of 0.
            if (count > figures.MostRepeatedCount) {
                figures.MostRepeatedCount = count;
                figures.MostRepeated = engine::text::Utf16ToUtf8(word);
            }
        }

        if (auto listed = rankedLists.find(name); listed != rankedLists.end()) {
            const auto ranks = ReadRanks(listed->second, LocaleOf(name));
            if (!ranks) {
                problems.push_back(listed->second.string() + ": cannot be read");
            } else if (!uses.empty()) {
                // Each distinct word weighs the same here, however often the levels use it. The
                // check for an empty map above also keeps the divisions below from dividing by
                // zero.
                int frequent = 0;
                int rare = 0;
                for (const auto& [word, count] : uses) {
                    auto it = ranks->find(word);
                    // Ranks between the two limits count in neither share, so the shares need not
                    // add up to 100. Four words with ranks 100, 5000 and 20000 and one unlisted
                    // give 2 frequent and 1 rare, or 50% and 25%.
                    frequent += it != ranks->end() && it->second <= FREQUENT_RANK ? 1 : 0;
                    rare += it == ranks->end() || it->second > RARE_RANK ? 1 : 0;
                }
                figures.FrequentShare = 100.0 * frequent / static_cast<double>(uses.size());
                figures.RareShare = 100.0 * rare / static_cast<double>(uses.size());
            }
        }
        all.push_back(std::move(figures));
    }
    return all;
}

std::string ContentFigures::Describe(const Language& figures) {
    std::string text = fmt::format("{0}: {1} levels, {2} target words, {3} distinct, most repeated {4} ({5} times)", figures.Name,
                                   figures.Levels, figures.TargetWords, figures.DistinctTargetWords,
                                   figures.MostRepeated.empty() ? "-" : figures.MostRepeated, figures.MostRepeatedCount);
    // Collect sets both shares or neither, so this part is left out when there was no readable
    // ranked list or no target word.
    if (figures.FrequentShare && figures.RareShare) {
        text += fmt::format("; {0:.1f}% among the {1} most frequent words, {2:.1f}% beyond {3} or not listed",
                            *figures.FrequentShare, FREQUENT_RANK, *figures.RareShare, RARE_RANK);
    }
    return text;
}
