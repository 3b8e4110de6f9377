/*
 * Judges one compressed level file in stages, each relying on what the stage before it proved. The
 * bytes must unpack to valid UTF-8 JSON; the raw JSON is then checked for its shape, and the
 * game's own reader turns the same bytes into a LevelData whose words, board and obstacles are
 * checked in turn. Problems from these checks pile up in one list, so an author sees them
 * together. Only while that list is still empty is the level tested for being winnable, first by
 * reasoning about its curtains and then by simulated play, which reseeds the shared random source.
 */
#include "LevelValidator.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CurtainTracker.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "GameplayScope/Services/CollectResult.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/core/Random.h"
#include "engine/io/Gzip.h"
#include "engine/io/TextUtf.h"

namespace {

using Json = nlohmann::json;

// Each seed is played in both picking orders, so three seeds make six play-throughs per level.
constexpr uint32_t PLAY_SEEDS[] = {1, 2, 3};

std::string U8(const std::u16string& text) { return engine::text::Utf16ToUtf8(text); }

std::string CellText(Vorel2Int cell) { return fmt::format("({0}, {1})", cell.X, cell.Y); }

bool IsInt(const Json& value) { return value.is_number_integer(); }

// The shape the game writes: every member it knows, of the kind it writes, and nothing else.
void CheckMembers(const Json& root, std::vector<std::string>& problems) {
    static const std::set<std::string> known = {"id", "width", "height", "target_words", "extra_words", "letters", "obstacles"};
    for (const auto& [key, value] : root.items()) {
        if (!known.contains(key)) {
            problems.push_back(fmt::format("unknown member \"{0}\"", key));
        }
    }
    for (const char* key : {"id", "width", "height"}) {
        // The contains test must come first: indexing a const JSON object with a key it lacks is
        // undefined behaviour.
        if (!root.contains(key) || !IsInt(root[key])) {
            problems.push_back(fmt::format("\"{0}\" must be an integer", key));
        }
    }
    if (!root.contains("letters") || !root["letters"].is_string()) {
        problems.push_back("\"letters\" must be a string");
    }
    for (const char* key : {"target_words", "extra_words"}) {
        if (!root.contains(key) || !root[key].is_array()) {
            problems.push_back(fmt::format("\"{0}\" must be an array", key));
            continue;
        }
        for (const Json& entry : root[key]) {
            // A size of two together with both named members leaves no room for an additional
            // member.
            const bool shaped = entry.is_object() && entry.size() == 2 && entry.contains("word") && entry["word"].is_string() &&
                                entry.contains("type") && IsInt(entry["type"]);
            // The range test waits for the shape test, because reading the type as a number is
            // only valid once it is known to be an integer.
            if (!shaped) {
                problems.push_back(
                    fmt::format("\"{0}\" holds an entry other than {{\"word\", \"type\"}}: {1}", key, entry.dump()));
            } else if (entry["type"].get<int64_t>() < 0 || entry["type"].get<int64_t>() > 2) {
                problems.push_back(fmt::format("\"{0}\" entry {1} has a type outside 0..2", key, entry.dump()));
            }
        }
    }
    // A missing member and an explicit null both mean a level without obstacles.
    if (root.contains("obstacles") && !root["obstacles"].is_null()) {
        if (!root["obstacles"].is_array()) {
            problems.push_back("\"obstacles\" must be an array or null");
            return;
        }
        for (const Json& entry : root["obstacles"]) {
            bool shaped = entry.is_object() && entry.contains("id") && IsInt(entry["id"]) && entry.contains("type") &&
                          entry.contains("cells") && entry["cells"].is_array() && entry.contains("required_words") &&
                          IsInt(entry["required_words"]);
            if (shaped) {
                // An empty cell array passes here and is reported by CheckObstacles once the level
                // is decoded.
                for (const Json& cell : entry["cells"]) {
                    shaped = shaped && cell.is_object() && cell.size() == 2 && cell.contains("x") && IsInt(cell["x"]) &&
                             cell.contains("y") && IsInt(cell["y"]);
                }
            }
            if (!shaped) {
                problems.push_back(fmt::format(
                    "obstacle {0} is not {{\"id\", \"type\", \"cells\": [{{\"x\", \"y\"}}], \"required_words\"}}", entry.dump()));
            }
        }
    }
}

// Cuts at every comma and keeps empty pieces: "AB,CD" gives two rows, "AB," gives "AB" and an
// empty row, and an empty text gives one empty row. A stray comma therefore shows up as a wrong
// row count in CheckBoardAndPaths.
std::vector<std::u16string> SplitRows(const std::u16string& letters) {
    std::vector<std::u16string> rows;
    size_t start = 0;
    while (true) {
        const size_t end = letters.find(u',', start);
        rows.push_back(letters.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) {
            return rows;
        }
        start = end + 1;
    }
}

void CheckWords(const LevelData& level, std::vector<std::string>& problems) {
    // A missing list is treated as an empty one. The conditional yields a temporary, which the
    // reference keeps alive until the function ends.
    const auto& targets = level.TargetWords ? *level.TargetWords : std::vector<WordEntry>{};
    const auto& extras = level.ExtraWords ? *level.ExtraWords : std::vector<WordEntry>{};
    if (targets.empty()) {
        problems.push_back("the level has no target words");
    }
    std::set<std::u16string> targetSet;
    for (const WordEntry& entry : targets) {
        if (entry.Word.size() < 2) {
            problems.push_back(
                fmt::format("target word \"{0}\" is shorter than two letters and can never be selected", U8(entry.Word)));
        }
        // Words are compared exactly as stored, without case folding. A word listed three times is
        // reported twice, once for each repeat.
        if (!targetSet.insert(entry.Word).second) {
            problems.push_back(fmt::format("target word \"{0}\" is listed twice", U8(entry.Word)));
        }
    }
    std::set<std::u16string> extraSet;
    for (const WordEntry& entry : extras) {
        if (entry.Word.size() < 2) {
            problems.push_back(fmt::format("extra word \"{0}\" is shorter than two letters", U8(entry.Word)));
        }
        if (!extraSet.insert(entry.Word).second) {
            problems.push_back(fmt::format("extra word \"{0}\" is listed twice", U8(entry.Word)));
        }
        if (targetSet.contains(entry.Word)) {
            // It would always be judged as an extra word, so it could never be collected as a target.
            problems.push_back(fmt::format("\"{0}\" is both a target and an extra word", U8(entry.Word)));
        }
    }
}

// Runs from cheap checks to the path search. A size that is not positive or a board without
// letters ends it early, while wrong row counts, row lengths and characters are only noted, so one
// run can report them along with spelling problems.
void CheckBoardAndPaths(const LevelData& level, std::vector<std::string>& problems) {
    if (level.Width <= 0 || level.Height <= 0) {
        problems.push_back(fmt::format("board size {0} x {1} is not positive", level.Width, level.Height));
        return;
    }
    const std::vector<std::u16string> rows = SplitRows(level.Letters);
    if (static_cast<int>(rows.size()) != level.Height) {
        problems.push_back(fmt::format("\"letters\" holds {0} rows, height is {1}", rows.size(), level.Height));
    }
    for (size_t y = 0; y < rows.size(); ++y) {
        if (static_cast<int>(rows[y].size()) != level.Width) {
            problems.push_back(fmt::format("row {0} holds {1} characters, width is {2}", y, rows[y].size(), level.Width));
        }
        for (char16_t c : rows[y]) {
            const std::u16string letter(1, c);
            // The hyphen marks a hole in the board and is allowed. The space needs its own test
            // because upper-casing leaves it unchanged, so the comparison alone would let it
            // through.
            if (c != u'-' && (c == u' ' || engine::text::ToUpper(letter, "") != letter)) {
                problems.push_back(fmt::format("row {0} holds \"{1}\", which is not an upper-case letter", y, U8(letter)));
            }
        }
    }
    // This works even if the rows did not match the stated size, since BoardCells stops at
    // whichever ends first, the row or the width.
    const std::vector<Vorel2Int> cells = LevelValidator::BoardCells(level);
    if (cells.empty()) {
        problems.push_back("the board has no letter cells");
        return;
    }

    WordPathService targetPaths;
    const WordPathSearchResult& result = targetPaths.FindWordPaths(level);
    if (level.TargetWords) {
        size_t levelPaths = 0;
        bool levelBoundHit = false;
        for (const WordEntry& entry : *level.TargetWords) {
            const size_t paths = result.GetPaths(entry.Word).size();
            levelPaths += paths;
            // Finding no path proves the word impossible only if the search ran to its end; a
            // search that was cut short is explained by the tests below.
            if (paths == 0 && !targetPaths.WasSearchTruncated(entry.Word)) {
                problems.push_back(fmt::format("target word \"{0}\" cannot be spelled on the board", U8(entry.Word)));
            }
            if (!targetPaths.WasSearchTruncated(entry.Word)) continue;
            // Past a level limit the game keeps only the first paths, so the checker refuses it.
            if (paths >= static_cast<size_t>(LevelDataExtensions::MAX_PATHS_PER_WORD)) {
                problems.push_back(fmt::format("target word \"{0}\" has more than {1} paths, the most a word may have",
                                               U8(entry.Word), LevelDataExtensions::MAX_PATHS_PER_WORD));
            } else if (levelPaths >= static_cast<size_t>(LevelDataExtensions::MAX_PATHS_PER_LEVEL)) {
                // The running total includes this word and those before it. The level limit can
                // cut off several words, so it is remembered here and reported once after the
                // loop. The test for the word's own limit comes first, so a word that reached that
                // limit is blamed itself.
                levelBoundHit = true;
            } else {
                problems.push_back(fmt::format("target word \"{0}\" has more paths than the search follows", U8(entry.Word)));
            }
        }
        if (levelBoundHit) {
            problems.push_back(fmt::format("the target words have more than {0} paths together, the most a level may have",
                                           LevelDataExtensions::MAX_PATHS_PER_LEVEL));
        }
    }
    for (const Vorel2Int& cell : cells) {
        // The counts are those left by the search above, before any word is collected, so zero
        // here means that no target word uses the cell at the start.
        if (targetPaths.GetUsageCount(cell) <= 0) {
            problems.push_back(fmt::format("cell {0} lies on no target word's path and starts broken", CellText(cell)));
        }
    }

    // Extra words must be spellable too; the same search with them as the words tells.
    if (level.ExtraWords && !level.ExtraWords->empty()) {
        // The search spells a level's target words, so the extra words take that place on a copy
        // of the same board. A separate service keeps this search away from the target words'
        // usage counts.
        LevelData extrasOnly;
        extrasOnly.Id = level.Id;
        extrasOnly.Width = level.Width;
        extrasOnly.Height = level.Height;
        extrasOnly.Letters = level.Letters;
        extrasOnly.TargetWords = level.ExtraWords;
        WordPathService extraPaths;
        const WordPathSearchResult& extraResult = extraPaths.FindWordPaths(extrasOnly);
        for (const WordEntry& entry : *level.ExtraWords) {
            if (extraResult.GetPaths(entry.Word).empty()) {
                problems.push_back(fmt::format("extra word \"{0}\" cannot be spelled on the board", U8(entry.Word)));
            }
        }
    }
}

// Checks each obstacle alone and against the others. An entry that is null, not a curtain or
// without cells is reported and skipped, so the cell checks below it can rely on a filled cell
// list.
void CheckObstacles(const LevelData& level, std::vector<std::string>& problems) {
    if (!level.Obstacles) {
        return;
    }
    const std::vector<Vorel2Int> boardCells = LevelValidator::BoardCells(level);
    const std::set<Vorel2Int> board(boardCells.begin(), boardCells.end());
    std::set<int> ids;
    std::map<Vorel2Int, int> coveredBy;
    for (const auto& obstacle : *level.Obstacles) {
        if (!obstacle) {
            problems.push_back("\"obstacles\" holds a null entry");
            continue;
        }
        // The id is recorded before the kind is tested, so ids must be unique across all non-null
        // obstacles, not just curtains.
        if (!ids.insert(obstacle->Id).second) {
            problems.push_back(fmt::format("obstacle id {0} is not unique in the level", obstacle->Id));
        }
        const auto* curtain = dynamic_cast<const CurtainObstacleData*>(obstacle.get());
        if (curtain == nullptr) {
            problems.push_back(fmt::format("obstacle {0} is not a curtain", obstacle->Id));
            continue;
        }
        if (!curtain->Cells || curtain->Cells->empty()) {
            problems.push_back(fmt::format("obstacle {0} does not contain any cells", curtain->Id));
            continue;
        }
        if (curtain->RequiredWords <= 0) {
            problems.push_back(fmt::format("curtain {0} required_words must be greater than zero", curtain->Id));
        }
        for (const auto& cellData : *curtain->Cells) {
            const Vorel2Int cell = cellData.ToIndex();
            if (!board.contains(cell)) {
                problems.push_back(fmt::format("curtain {0} covers {1}, which holds no letter", curtain->Id, CellText(cell)));
            }
            // emplace leaves an existing entry untouched, so the first curtain on a cell stays its
            // owner. If curtains 4, 7 and 9 share a cell, the messages name 4 and 7, then 4 and 9.
            // A curtain that lists a cell twice is reported against itself.
            if (auto [it, inserted] = coveredBy.emplace(cell, curtain->Id); !inserted) {
                problems.push_back(fmt::format("curtains {0} and {1} both cover {2}", it->second, curtain->Id, CellText(cell)));
            }
        }
    }
}

}  // namespace

// Failures that leave nothing to examine return at once; other problems are collected and checking
// goes on. Level stays null on the early returns but is filled once the reader succeeds, even if
// problems were found, so callers must look at Problems to judge the file. Without an expectedId
// the id comparison is skipped.
LevelValidator::Result LevelValidator::Validate(std::span<const uint8_t> bytes, std::optional<int> expectedId) {
    Result result;
    auto& problems = result.Problems;
    if (bytes.empty()) {
        problems.push_back("the file is empty");
        return result;
    }
    if (!engine::io::Gzip::HasGzipMagic(bytes)) {
        problems.push_back("the file is not a gzip stream");
        return result;
    }
    std::string error;
    // The size limit is the game's own constant, so the unpacked text is held to the same bound
    // here.
    const auto text = engine::io::Gzip::DecompressText(bytes, LevelCompressionUtility::MAX_JSON_BYTES, &error);
    if (!text) {
        problems.push_back("the gzip stream is damaged: " + error);
        return result;
    }
    if (!engine::text::IsValidUtf8(*text)) {
        problems.push_back("the text is not valid UTF-8");
        return result;
    }
    // This does not end the check, because the JSON parser skips a leading byte-order mark.
    if (text->starts_with("\xEF\xBB\xBF")) {
        problems.push_back("the text starts with a byte-order mark");
    }
    // Passing false turns parse exceptions off; a syntax error comes back as a discarded value
    // instead, which the next test catches.
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        problems.push_back("the text is not JSON");
        return result;
    }
    if (!root.is_object()) {
        problems.push_back("the JSON text is not an object");
        return result;
    }
    CheckMembers(root, problems);

    std::string readError;
    // The reader starts again from the compressed bytes, so what is checked from here on is the
    // level as the game decodes it. The raw JSON above is needed for things such as unknown
    // members.
    result.Level = LevelCompressionUtility::ReadLevelFile(bytes, &readError);
    if (!result.Level) {
        problems.push_back(readError.empty() ? "the game cannot read the level" : readError);
        return result;
    }
    const LevelData& level = *result.Level;
    if (expectedId && level.Id != *expectedId) {
        problems.push_back(fmt::format("\"id\" is {0}, the file is level {1}", level.Id, *expectedId));
    }
    CheckWords(level, problems);
    CheckBoardAndPaths(level, problems);
    CheckObstacles(level, problems);
    // Any problem so far stops here, even a wrong id or an unknown member. The simulations below
    // would otherwise report consequences of faults already listed.
    if (!problems.empty()) {
        return result;  // finishing is only worth asking of an otherwise sound level
    }
    if (auto why = CheckCurtainsCanOpen(level)) {
        problems.push_back(*why);
    }
    for (uint32_t seed : PLAY_SEEDS) {
        for (bool lastWordFirst : {false, true}) {
            if (auto why = PlayThrough(level, seed, lastWordFirst)) {
                problems.push_back(*why);
            }
        }
    }
    return result;
}

// Grows a set of surely collectable words and a set of open curtains until neither changes. Say A
// and B lie free, C lies under curtain 1, which needs 2 words, and D under curtain 2, which needs
// 3. The first pass opens curtain 1 with A and B and then counts C; the second finds 3 words,
// opens curtain 2 and counts D; the third changes nothing. Had curtain 1 needed 3, it would stay
// closed and be reported.
std::optional<std::string> LevelValidator::CheckCurtainsCanOpen(const LevelData& level) {
    const CurtainTracker tracker(level);
    const auto& curtains = tracker.Curtains();
    if (curtains.empty() || !level.TargetWords) {
        return std::nullopt;
    }
    WordPathService service;
    const WordPathSearchResult& result = service.FindWordPaths(level);
    auto touches = [](const WordPath& path, const CurtainTracker::Curtain& curtain) {
        return std::any_of(path.begin(), path.end(), [&](const Vorel2Int& cell) {
            return std::find(curtain.Cells.begin(), curtain.Cells.end(), cell) != curtain.Cells.end();
        });
    };
    std::vector<std::u16string> words;
    for (const WordEntry& entry : *level.TargetWords) {
        // A repeated word must count once, or it would add two to the number of collectable words.
        if (std::find(words.begin(), words.end(), entry.Word) == words.end()) {
            words.push_back(entry.Word);
        }
    }
    std::vector<bool> open(curtains.size(), false);
    std::vector<bool> counted(words.size(), false);
    for (size_t w = 0; w < words.size(); ++w) {
        const WordPathList& paths = result.GetPaths(words[w]);
        // At the start one path clear of every curtain is enough to count a word. The loop below
        // uses a different test for the rest: every curtain touched by any of the word's paths
        // must be open.
        counted[w] = std::any_of(paths.begin(), paths.end(), [&](const WordPath& path) {
            return std::none_of(curtains.begin(), curtains.end(), [&](const auto& c) { return touches(path, c); });
        });
    }
    bool changed = true;
    // Flags only turn from false to true and each repeated pass needs at least one such turn, so
    // the loop must end.
    while (changed) {
        changed = false;
        // Taken once per pass; words counted further down raise it only in the next pass, which
        // their change flag brings about.
        const int collectable = static_cast<int>(std::count(counted.begin(), counted.end(), true));
        for (size_t c = 0; c < curtains.size(); ++c) {
            if (!open[c] && curtains[c].RequiredWords <= collectable) {
                open[c] = true;
                changed = true;
            }
        }
        for (size_t w = 0; w < words.size(); ++w) {
            const WordPathList& paths = result.GetPaths(words[w]);
            // A word without paths is passed over, because the test below would find no path
            // touching a closed curtain and wrongly count it.
            if (counted[w] || paths.empty()) {
                continue;
            }
            bool clear = true;
            for (size_t c = 0; c < curtains.size() && clear; ++c) {
                clear = open[c] || std::none_of(paths.begin(), paths.end(),
                                                [&](const WordPath& path) { return touches(path, curtains[c]); });
            }
            if (clear) {
                counted[w] = true;
                changed = true;
            }
        }
    }
    for (size_t c = 0; c < curtains.size(); ++c) {
        if (!open[c]) {
            return fmt::format("curtain {0} needs {1} words, but fewer can surely be collected while it is closed",
                               curtains[c].Id, curtains[c].RequiredWords);
        }
    }
    return std::nullopt;
}

std::optional<std::string> LevelValidator::PlayThrough(const LevelData& level, uint32_t seed, bool lastWordFirst) {
    // Seeding comes before the search and all play, so a run with the same seed and order can be
    // repeated. It resets the shared source for whatever draws from it next.
    engine::Random::InitState(seed);
    WordPathService service;
    const WordPathSearchResult& result = service.FindWordPaths(level);
    CurtainTracker curtains(level);
    // Curtains closed at the start must be known to the service before the first word is consumed.
    service.SetBlockedCells(curtains.BlockedCells());
    const std::vector<Vorel2Int> cells = LevelValidator::BoardCells(level);

    ObjectiveService objectives;
    objectives.SetObjectives(level.TargetWords, level.ExtraWords);
    // Collecting a target word raises the curtain counters and passes the new blocked cells on, so
    // the service already knows of a curtain opened by this word when the word's tiles are
    // consumed.
    auto counting = objectives.OnTargetWordCollected.Subscribe([&](const std::u16string&) {
        curtains.RegisterTargetWordCollected();
        service.SetBlockedCells(curtains.BlockedCells());
    });
    size_t collected = 0;
    while (!objectives.PendingTargetWords().empty()) {
        const bool allBroken =
            std::all_of(cells.begin(), cells.end(), [&](const Vorel2Int& cell) { return service.GetUsageCount(cell) <= 0; });
        // A board with every tile broken counts as won, even if target words are still pending.
        if (allBroken) {
            return std::nullopt;
        }
        // Fetched anew for each pick, since the word collected in the previous round may have
        // opened a curtain.
        const std::unordered_set<Vorel2Int> blocked = curtains.BlockedCells();
        // A word can be played if at least one of its paths has every cell both unbroken and
        // uncovered; a single broken or covered cell rules that path out.
        auto playable = [&](const std::u16string& word) {
            const WordPathList& paths = result.GetPaths(word);
            return std::any_of(paths.begin(), paths.end(), [&](const WordPath& path) {
                return std::all_of(path.begin(), path.end(), [&](const Vorel2Int& cell) {
                    return service.GetUsageCount(cell) > 0 && !blocked.contains(cell);
                });
            });
        };
        const std::vector<std::u16string>& pending = objectives.PendingTargetWords();
        std::optional<std::u16string> pick;
        for (size_t k = 0; k < pending.size() && !pick; ++k) {
            // With three pending words the index runs 0, 1, 2, or 2, 1, 0 when the last word goes
            // first.
            const std::u16string& word = pending[lastWordFirst ? pending.size() - 1 - k : k];
            if (playable(word)) {
                // The word is copied because collecting it changes the pending list that the
                // reference points into.
                pick = word;
            }
        }
        if (!pick) {
            std::string stuck;
            for (const std::u16string& word : pending) {
                stuck += (stuck.empty() ? "" : ", ") + U8(word);
            }
            return fmt::format("playing with seed {0}{1}, no pending word can be spelled after {2} words: {3}", seed,
                               lastWordFirst ? " (last word first)" : "", collected, stuck);
        }
        // A pending word is expected to be accepted; any other verdict ends the play, as the loop
        // relies on the pending list getting shorter.
        if (objectives.TryCollect(*pick) != CollectResult::Collected) {
            return fmt::format("\"{0}\" is not judged a target word", U8(*pick));
        }
        ++collected;
        // The pending words are read again after collecting, so the service receives those still
        // to be found.
        service.ConsumeTargetWordUsage(*pick, objectives.PendingTargetWords());
    }
    return std::nullopt;
}

// Columns and rows count from zero. With width 3 and height 2, "AB-,-CD" gives (0, 0), (1, 0), (1,
// 1) and (2, 1).
std::vector<Vorel2Int> LevelValidator::BoardCells(const LevelData& level) {
    std::vector<Vorel2Int> cells;
    size_t start = 0;
    const std::u16string& letters = level.Letters;
    // Without a further comma, start ends up one past the text's length and stops the loop, even
    // if height promises more rows. After a trailing comma it equals the length, which reads as an
    // empty row.
    for (int y = 0; y < level.Height && start <= letters.size(); ++y) {
        size_t end = letters.find(u',', start);
        if (end == std::u16string::npos) {
            end = letters.size();
        }
        // Characters beyond the width are ignored, and a row that is too short simply yields fewer
        // cells.
        for (int x = 0; x < level.Width && start + static_cast<size_t>(x) < end; ++x) {
            if (letters[start + static_cast<size_t>(x)] != u'-') {
                cells.emplace_back(x, y);
            }
        }
        start = end + 1;
    }
    return cells;
}
