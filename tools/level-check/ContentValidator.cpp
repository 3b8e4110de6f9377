/*
 * Checks a content tree and gathers everything wrong with it in one report instead of stopping at
 * the first problem. Check finds the languages under LevelLists and has a TreeChecker test, for
 * each one, that the ids in its campaign, daily, bonus and saga lists are well formed and lead to
 * existing level files. After the lists, every level file in the packaged, saga and remote trees
 * goes through CheckLevelFile, which hands the bytes to LevelValidator. All steps append to the
 * same Report, so problems come out in the order of the checks.
 */
#include "ContentValidator.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <set>

#include <fmt/format.h>

#include "LevelValidator.h"

namespace fs = std::filesystem;

namespace {

// Returns nullopt only when the file cannot be opened, so callers can tell that apart from an
// empty file.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole text must be a number from 0 up to the largest int. from_chars skips no spaces and
// takes no plus sign; the end test refuses "12a", the error test refuses empty or overflowing
// text, and the last test refuses "-5".
std::optional<int> ParseId(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// A level id as a file name writes it: decimal, no sign, no leading zero.
std::optional<int> IdFromFileName(const fs::path& file) {
    const std::string stem = file.stem().string();
    // IsFile builds names from the number, so id 7 is looked up as "7.level" and a file called
    // "07.level" would not be found. "0.level" is valid, hence the length test.
    if (file.extension() != ".level" || stem.empty() || (stem.size() > 1 && stem[0] == '0')) {
        return std::nullopt;
    }
    return ParseId(stem);
}

// Each character in separators splits on its own and empty parts are dropped. With ",\r\n" the
// text "1:30,\r\n5:45\n" gives just "1:30" and "5:45".
std::vector<std::string> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty()) {
            parts.emplace_back(part);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

// Holds the paths and remote roots that the checks of one run share. It writes into the caller's
// report by reference, so the report must outlive it.
class TreeChecker {
public:
    // Finds the <build>/<platform> folders once, up front, because each campaign id that is not
    // packaged is looked up in all of them.
    TreeChecker(fs::path data, std::optional<fs::path> remote, ContentValidator::Report& report)
        : _data(std::move(data)), _remote(std::move(remote)), _report(report) {
        if (_remote && fs::is_directory(*_remote)) {
            for (const auto& build : fs::directory_iterator(*_remote)) {
                if (!build.is_directory()) {
                    continue;
                }
                for (const auto& platform : fs::directory_iterator(build.path())) {
                    if (platform.is_directory()) {
                        _remoteRoots.push_back(platform.path());
                    }
                }
            }
            std::sort(_remoteRoots.begin(), _remoteRoots.end());
            if (_remoteRoots.empty()) {
                Problem(*_remote, "holds no <build>/<platform> folder");
            }
        }
    }

    void CheckLanguage(const std::string& language) {
        ++_report.LanguageCount;
        const fs::path lists = _data / "LevelLists" / language;
        const fs::path packaged = _data / "Levels" / language;
        const fs::path saga = _data / "SagaJourneyLevels" / language;

        // Campaign lists: every id is packaged, or served by every remote build and platform.
        int campaignLength = 0;
        bool hasDefaultList = false;
        for (const fs::path& file : SortedFiles(lists)) {
            const std::string name = file.filename().string();
            if (name.starts_with("level_list_")) {
                hasDefaultList = hasDefaultList || name == "level_list_0";
                const auto ids = ReadIds(file);
                if (name == "level_list_0") {
                    // Only the default list sets the length that bonus indices are measured
                    // against. ReadIds leaves out malformed entries, so they do not count towards
                    // it.
                    campaignLength = static_cast<int>(ids.size());
                }
                for (int id : ids) {
                    if (IsFile(packaged, id)) {
                        continue;
                    }
                    // With no remote roots the loop below does not run, so this is the only report
                    // for such an id.
                    if (_remoteRoots.empty()) {
                        Problem(file, fmt::format("level {0} is not packaged and no remote content was given", id));
                    }
                    // Each root lacking the level gives its own problem: with three roots and the
                    // file in one of them, two problems are added.
                    for (const fs::path& root : _remoteRoots) {
                        if (!IsFile(root / "Levels" / language, id)) {
                            Problem(file, fmt::format("level {0} is neither packaged nor under {1}", id, root.string()));
                        }
                    }
                }
            }
        }
        if (!hasDefaultList) {
            Problem(lists / "level_list_0", "missing: the campaign falls back to this list");
        }

        const fs::path daily = lists / "daily_puzzle_level_list";
        if (fs::exists(daily)) {
            // Daily levels have to be packaged; a remote copy does not satisfy this check.
            for (int id : ReadIds(daily)) {
                if (!IsFile(packaged, id)) {
                    Problem(daily, fmt::format("daily level {0} is not packaged", id));
                }
            }
        } else {
            Problem(daily, "missing");
        }

        // This needs a second pass over the folder: "bonus_level_list_" sorts before
        // "level_list_0", so in the first pass the campaign length would still be 0 and the upper
        // bound would go unchecked.
        for (const fs::path& file : SortedFiles(lists)) {
            if (file.filename().string().starts_with("bonus_level_list_")) {
                CheckBonusList(file, campaignLength);
            }
        }

        // The saga pool is the chain of lists from 0 up to the first missing one.
        int sagaLists = 0;
        // A gap ends the chain: with lists 0, 1 and 3 present, list 3 is not read.
        for (int n = 0;; ++n) {
            const fs::path file = lists / fmt::format("saga_journey_level_list_{0}", n);
            if (!fs::exists(file)) {
                break;
            }
            ++sagaLists;
            for (int id : ReadIds(file)) {
                if (!IsFile(saga, id)) {
                    Problem(file, fmt::format("saga level {0} is not under {1}", id, saga.string()));
                }
            }
        }
        if (sagaLists == 0) {
            Problem(lists / "saga_journey_level_list_0", "missing: the saga journey is off for this language");
        }
    }

    // Walks all subfolders, so one call covers every language, or every build and platform of the
    // remote tree. A missing folder adds no problem here; levels that a list needs from it are
    // reported by CheckLanguage.
    void CheckLevelFiles(const fs::path& folder) {
        if (!fs::is_directory(folder)) {
            return;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".level") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            ++_report.LevelFileCount;
            for (const std::string& problem : ContentValidator::CheckLevelFile(file)) {
                _report.Problems.push_back(problem);
            }
        }
    }

private:
    void Problem(const fs::path& file, const std::string& what) { _report.Problems.push_back(file.string() + ": " + what); }

    static bool IsFile(const fs::path& folder, int id) { return fs::is_regular_file(folder / fmt::format("{0}.level", id)); }

    // Names sort as text, so "level_list_10" comes before "level_list_2". That affects only the
    // order of the problems.
    static std::vector<fs::path> SortedFiles(const fs::path& folder) {
        std::vector<fs::path> files;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Comma-separated ids. The game trims what surrounds an id, but shipped lists carry none.
    std::vector<int> ReadIds(const fs::path& file) {
        // Counted on every call, even for an unreadable file, so each list should be read once per
        // run.
        ++_report.ListFileCount;
        std::vector<int> ids;
        const auto text = ReadText(file);
        if (!text) {
            Problem(file, "cannot be read");
            return ids;
        }
        // Only commas split here, so a line break stays part of its entry and ParseId refuses it:
        // "7\n" is reported as not being a level id.
        for (const std::string& entry : Split(*text, ",")) {
            if (auto id = ParseId(entry)) {
                ids.push_back(*id);
            } else {
                Problem(file, fmt::format("entry \"{0}\" is not a level id", entry));
            }
        }
        // A file with nothing but malformed entries gets this problem in addition to one for each
        // entry.
        if (ids.empty()) {
            Problem(file, "holds no level id");
        }
        return ids;
    }

    // Checks pairs such as "5:30", the level at place 5 of the campaign with 30 seconds. The
    // checks after parsing are independent, so one entry can add several problems.
    void CheckBonusList(const fs::path& file, int campaignLength) {
        ++_report.ListFileCount;
        const auto text = ReadText(file);
        if (!text) {
            Problem(file, "cannot be read");
            return;
        }
        std::set<int> indices;
        for (const std::string& entry : Split(*text, ",\r\n")) {
            const size_t colon = entry.find(':');
            // Without a colon both halves are empty and the entry is refused. The split is at the
            // first colon, so "5:30:1" fails as well, because "30:1" is not a number.
            const auto index = colon == std::string::npos ? std::nullopt : ParseId(std::string_view(entry).substr(0, colon));
            const auto seconds = colon == std::string::npos ? std::nullopt : ParseId(std::string_view(entry).substr(colon + 1));
            if (!index || !seconds) {
                Problem(file, fmt::format("entry \"{0}\" is not <level index>:<seconds>", entry));
                continue;
            }
            // Indices start at 1 and may reach the campaign length: with 200 levels, 200 passes
            // and 201 is reported. A length of 0 means that no default list could be used, so only
            // the lower bound is tested.
            if (*index < 1 || (campaignLength > 0 && *index > campaignLength)) {
                Problem(file, fmt::format("level index {0} is outside the campaign list", *index));
            }
            // ParseId has already refused negative values, so this catches zero.
            if (*seconds <= 0) {
                Problem(file, fmt::format("level index {0} has no time", *index));
            }
            if (!indices.insert(*index).second) {
                Problem(file, fmt::format("level index {0} is listed twice", *index));
            }
        }
    }

    fs::path _data;
    std::optional<fs::path> _remote;
    std::vector<fs::path> _remoteRoots;
    ContentValidator::Report& _report;
};

}  // namespace

std::vector<std::string> ContentValidator::CheckLevelFile(const fs::path& file) {
    std::vector<std::string> problems;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read");
        return problems;
    }
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a vector.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto id = IdFromFileName(file);
    // A bad name does not end the check: the content is still validated, with no id passed on.
    if (!id) {
        problems.push_back(file.string() + ": the name is not a level id followed by .level");
    }
    for (const std::string& problem : LevelValidator::Validate(bytes, id).Problems) {
        problems.push_back(file.string() + ": " + problem);
    }
    return problems;
}

ContentValidator::Report ContentValidator::Check(const fs::path& dataDir, const std::optional<fs::path>& remoteDir) {
    Report report;
    // Built before the LevelLists test, so a remote folder without builds is reported even when
    // the lists are missing.
    TreeChecker checker(dataDir, remoteDir, report);
    const fs::path lists = dataDir / "LevelLists";
    if (!fs::is_directory(lists)) {
        report.Problems.push_back(lists.string() + ": missing");
        // Without lists there are no languages to go through, and the level files are not checked
        // either.
        return report;
    }
    std::vector<std::string> languages;
    for (const auto& entry : fs::directory_iterator(lists)) {
        if (entry.is_directory()) {
            languages.push_back(entry.path().filename().string());
        }
    }
    std::sort(languages.begin(), languages.end());
    for (const std::string& language : languages) {
        checker.CheckLanguage(language);
    }
    // These calls do not depend on the languages found above, so level files of a language without
    // a LevelLists folder are validated too.
    checker.CheckLevelFiles(dataDir / "Levels");
    checker.CheckLevelFiles(dataDir / "SagaJourneyLevels");
    if (remoteDir) {
        checker.CheckLevelFiles(*remoteDir);
    }
    return report;
}
