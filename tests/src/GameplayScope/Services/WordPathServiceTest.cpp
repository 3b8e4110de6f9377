/*
 * Checks the word path search and the rules by which a collected word breaks tiles, first on small
 * boards with written-out answers, then against a plain reference service on random, shipped and
 * very heavy boards. FindWordPaths comes first and fills the paths and the count of each cell;
 * curtains or restored counts may follow, then ConsumeTargetWordUsage is called word by word with
 * the words still left. Both services draw from one shared random source, so it is seeded again
 * before each takes its turn. Cells are {x, y}, with y the index of the letter row. The last tests
 * run the search on a worker.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "GameplayScope/Services/WordPathService.h"
#include "LetterbreakPaths.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReferenceWordPathService.h"

namespace {

using V = Vorel2Int;
using Paths = WordPathList;

// Needs a search to have run, because a service that was reset has no current result. The
// reference points into that result and is not to be kept across another search.
const Paths& PathsOf(const WordPathService& service, const std::u16string& word) {
    return service.CurrentResult()->GetPaths(word);
}

// The paths as plain vectors, as the reference keeps them.
std::vector<std::vector<V>> Plain(const Paths& paths) {
    // Copied cell by cell, because a WordPath is not a vector and would not compare with the
    // reference's lists directly.
    std::vector<std::vector<V>> out;
    for (const WordPath& path : paths) out.emplace_back(path.begin(), path.end());
    return out;
}

}  // namespace

TEST(WordPathService, FindsEveryPathInDiscoveryOrderAndCountsWordsPerCell) {
    struct Case {
        const char* name;
        LevelData level;
        std::u16string word;
        // The order matters. Starting cells are taken row by row from y = 0, and sideways steps
        // come before steps up or down: on AB/BA the A at (0,0) goes to (1,0) before (0,1).
        Paths paths;
        // A count is the number of listed words with a path through the cell, not the number of
        // paths. On AB/BA the cell (0,0) lies on two paths of AB and still has 1.
        std::map<V, int> counts;  // cells not listed have no count
        // clang-format off
    } cases[] = {
        {"the 2 x 2 AB/BA board", MakeLevel({u"AB", u"BA"}, {u"AB"}), u"AB",
         {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 1}, {0, 1}}, {{1, 1}, {1, 0}}},
         {{{0, 0}, 1}, {{1, 0}, 1}, {{0, 1}, 1}, {{1, 1}, 1}}},
        {"a palindrome runs both ways", MakeLevel({u"ABA"}, {u"ABA"}), u"ABA",
         {{{0, 0}, {1, 0}, {2, 0}}, {{2, 0}, {1, 0}, {0, 0}}}, {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 1}}},
        {"a one-letter word has a path per matching cell", MakeLevel({u"AXA"}, {u"A"}), u"A", {{{0, 0}}, {{2, 0}}},
         {{{0, 0}, 1}, {{2, 0}, 1}}},
        {"'-' positions and short or missing rows hold no letter", MakeLevel({u"A-B", u"C"}, {u"AB", u"AC"}), u"AC",
         {{{0, 0}, {0, 1}}}, {{{0, 0}, 1}, {{0, 1}, 1}}},
        {"two words sharing a cell give it 2", MakeLevel({u"CAT"}, {u"CA", u"AT"}), u"CA", {{{0, 0}, {1, 0}}},
         {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 1}}},
        {"a word listed twice counts twice", MakeLevel({u"AB"}, {u"AB", u"AB"}), u"AB", {{{0, 0}, {1, 0}}},
         {{{0, 0}, 2}, {{1, 0}, 2}}},
        {"a word with no path adds nothing", MakeLevel({u"AB"}, {u"AB", u"XY"}), u"XY", {}, {{{0, 0}, 1}, {{1, 0}, 1}}},
        {"a word cannot reuse a cell", MakeLevel({u"AB"}, {u"ABA"}), u"ABA", {}, {}},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordPathService service;
        const WordPathSearchResult& result = service.FindWordPaths(c.level);
        EXPECT_EQ(PathsOf(service, c.word), c.paths);
        // Put into an ordered map so that the whole content can be compared; a cell with a count
        // that the case does not list fails the test as well.
        std::map<V, int> counts(result.UsageCounts().begin(), result.UsageCounts().end());
        EXPECT_EQ(counts, c.counts);
        // The service's own query has to agree with the counts in the result.
        for (const auto& [cell, count] : c.counts) EXPECT_EQ(service.GetUsageCount(cell), count);
    }
}

TEST(WordPathService, MissingLetterRowsAreLoggedAndGiveNoPaths) {
    LogCapture log;
    // The last argument is the level's id, which the expected log line names.
    LevelData level = MakeLevel({}, {u"AB"}, {}, 7);
    level.Letters.clear();
    WordPathService service;
    service.FindWordPaths(level);
    EXPECT_TRUE(log.Contains("[Error][WordPathService]: Level 7 has no letter grid data."));
    EXPECT_TRUE(PathsOf(service, u"AB").empty());
    // Collecting after a search that found nothing must be harmless and touch no cell.
    EXPECT_TRUE(service.ConsumeTargetWordUsage(u"AB", {}).empty());
}

// Each case: set the board up, optionally break cells or close curtains, collect one word.
TEST(WordPathService, ConsumingAWordLowersItsPathsAndBreaksWhatNoRemainingWordNeeds) {
    struct Case {
        const char* name;
        LevelData level;
        // Lets a case start from a half-played board. With (0,1) already at 0 on ABC/ABC, the
        // upper row can no longer spell ABC, so collecting CB breaks (1,1) and (2,1) as well.
        std::map<V, int> restored;  // replaces the counts before the collect when not empty
        // Cells under a closed curtain. Where a word has alternatives, a path that avoids these
        // cells is preferred when choosing what to keep.
        std::unordered_set<V> blocked;
        std::u16string collected;
        std::vector<std::u16string> remaining;
        // On ABA with a C at (2,1), collecting BA lowers the two As from 2 and 3 to 1 and 2. AC
        // needs the A at (2,0), so AB can do without the one at (0,0), which breaks. Counts are
        // not held at 0: a tile already broken goes on to -1.
        std::map<V, int> expected;
        // Holds the cells on the collected word's paths, those that break included; the case of a
        // word that is no target word expects none.
        std::set<V> affected;
        // clang-format off
    } cases[] = {
        {"a shared cell keeps the other word's count", MakeLevel({u"CAT"}, {u"CA", u"AT"}), {}, {}, u"CA", {u"AT"},
         {{{0, 0}, 0}, {{1, 0}, 1}, {{2, 0}, 1}}, {{0, 0}, {1, 0}}},
        {"a letter another remaining word needs is kept", MakeLevel({u"ABA", u"--C"}, {u"BA", u"AB", u"AC"}), {}, {}, u"BA",
         {u"AB", u"AC"}, {{{0, 0}, 0}, {{1, 0}, 1}, {{2, 0}, 2}, {{2, 1}, 1}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"a live cell off every active path breaks",
         MakeLevel({u"ABC", u"ABC"}, {u"ABC", u"CB"}),
         {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 2}, {{0, 1}, 0}, {{1, 1}, 2}, {{2, 1}, 2}}, {}, u"CB", {u"ABC"},
         {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 1}, {{0, 1}, 0}, {{1, 1}, 0}, {{2, 1}, 0}}, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {"the last word only lowers", MakeLevel({u"ABAC"}, {u"AB"}), {}, {}, u"AB", {},
         {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"a tile broken earlier goes to -1", MakeLevel({u"AB", u"C-"}, {u"AB", u"AC"}),
         {{{0, 0}, 2}, {{1, 0}, 0}, {{0, 1}, 1}}, {}, u"AB", {u"AC"},
         {{{0, 0}, 1}, {{1, 0}, -1}, {{0, 1}, 1}}, {{0, 0}, {1, 0}}},
        {"the alternative outside the curtain survives", MakeLevel({u"ABA"}, {u"BA", u"AB"}), {}, {{0, 0}}, u"BA", {u"AB"},
         {{{0, 0}, 0}, {{1, 0}, 1}, {{2, 0}, 1}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"a word that is not a target word changes nothing", MakeLevel({u"AB"}, {u"AB"}), {}, {}, u"BA", {u"AB"},
         {{{0, 0}, 1}, {{1, 0}, 1}}, {}},
        {"a remaining word without any path breaks every tile", MakeLevel({u"ABC"}, {u"AB", u"XY"}), {}, {}, u"AB", {u"XY"},
         {{{0, 0}, 0}, {{1, 0}, 0}}, {{0, 0}, {1, 0}}},
    };
    // clang-format on
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            engine::Random::InitState(seed);
            WordPathService service;
            service.FindWordPaths(c.level);
            // Comes after the search, which would otherwise fill the counts again, and before the
            // collect that works on them.
            if (!c.restored.empty()) service.RestoreUsageCounts({c.restored.begin(), c.restored.end()});
            service.SetBlockedCells(c.blocked);
            const auto affected = service.ConsumeTargetWordUsage(c.collected, c.remaining);
            // A cell that is lowered and then broken, or lies on several paths, must still be
            // reported once. The sets below would hide a duplicate, so the sizes are compared
            // first.
            EXPECT_EQ(affected.size(), AsSet(affected).size()) << "each cell once";
            EXPECT_EQ(AsSet(affected), c.affected);
            for (const auto& [cell, count] : c.expected) EXPECT_EQ(service.GetUsageCount(cell), count) << cell.ToString();
            // The result object handed out by the search has to show the lowered counts too, not
            // those from the time of the search.
            for (const auto& [cell, count] : service.CurrentResult()->UsageCounts()) {
                EXPECT_EQ(count, service.GetUsageCount(cell)) << "result follows the service";
            }
        }
    }
}

TEST(WordPathService, EquivalentAlternativesKeepOneChosenByTheSharedRandom) {
    // After BA, the word AB can start at either A: one must go, which one is drawn.
    const LevelData level = MakeLevel({u"ABA"}, {u"BA", u"AB"});
    std::map<V, int> survivors;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        WordPathService service;
        service.FindWordPaths(level);
        service.ConsumeTargetWordUsage(u"BA", {u"AB"});
        const int left = service.GetUsageCount({0, 0});
        const int right = service.GetUsageCount({2, 0});
        // Both As start at 2, for BA and AB. The collect lowers each to 1 and then breaks one, so
        // the sum must be 1: a sum of 2 means nothing broke, and 0 means AB can no longer be
        // spelled.
        ASSERT_EQ(left + right, 1) << "exactly one A survives, seed " << seed;
        // Keyed by the A that is left, so two keys after 40 seeds mean that each side has survived
        // at least once.
        ++survivors[left == 1 ? V(0, 0) : V(2, 0)];
    }
    EXPECT_EQ(survivors.size(), 2u) << "both outcomes occur";

    // Pinned: the first draw of the shuffle decides. Range(0, 2) == 0 keeps the order, so the
    // first A tried, (0,0), breaks.
    engine::Random::InitState(11);
    const bool keepsOrder = engine::Random::Range(0, 2) == 0;
    // The line before has used up the first draw, so the source is seeded again for the service to
    // meet the same one.
    engine::Random::InitState(11);
    WordPathService service;
    service.FindWordPaths(level);
    service.ConsumeTargetWordUsage(u"BA", {u"AB"});
    EXPECT_EQ(service.GetUsageCount({0, 0}), keepsOrder ? 0 : 1);
    EXPECT_EQ(service.GetUsageCount({2, 0}), keepsOrder ? 1 : 0);
}

TEST(WordPathService, AWordSpelledOnlyThroughCurtainsNeedsOnlyAnActivePath) {
    const LevelData level = MakeLevel({u"ABA"}, {u"BA", u"AB"});
    // Holds the counts seen on the left A, 0 or 1, so a size of 2 means it broke under some seeds
    // and stayed under others.
    std::set<int> brokenLeft;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        WordPathService service;
        service.FindWordPaths(level);
        // Both As are covered, so each path of AB is blocked and no alternative is better than the
        // other. The curtain must not stop the rules from breaking one of them.
        service.SetBlockedCells({{0, 0}, {2, 0}});
        service.ConsumeTargetWordUsage(u"BA", {u"AB"});
        ASSERT_EQ(service.GetUsageCount({0, 0}) + service.GetUsageCount({2, 0}), 1);
        brokenLeft.insert(service.GetUsageCount({0, 0}));
    }
    EXPECT_EQ(brokenLeft.size(), 2u) << "with every path blocked the choice stays random";
}

TEST(WordPathService, AnswersPathQuestions) {
    // Rows bottom first. "AB" reads right to left on rows 0 and 2, upwards from (3,0) and left
    // to right on row 4.
    const LevelData level = MakeLevel({u"BA-A", u"---B", u"BA--", u"----", u"AB--"}, {u"AB", u"XY"});
    WordPathService service;
    service.FindWordPaths(level);
    const WordPath* path = nullptr;

    ASSERT_TRUE(service.TryGetFirstPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 0}, {0, 0}}));
    // XY is listed but has no path, the empty word spells nothing and ZZ is not in the level; all
    // three have to answer no instead of failing.
    EXPECT_FALSE(service.TryGetFirstPath(u"XY", path));
    EXPECT_FALSE(service.TryGetFirstPath(u"", path));
    EXPECT_FALSE(service.TryGetFirstPath(u"ZZ", path));

    // (3,1) is the B of the upward path, while (2,2) holds no letter.
    EXPECT_TRUE(service.DoesAnyPathContainCell(u"AB", {3, 1}));
    EXPECT_FALSE(service.DoesAnyPathContainCell(u"AB", {2, 2}));
    EXPECT_FALSE(service.DoesAnyPathContainCell(u"ZZ", {0, 0}));

    std::unordered_set<V> cells;
    service.AppendUniquePathCells(u"AB", &cells);
    // AB has four paths of two cells and no two of them share a cell, which makes eight.
    EXPECT_EQ(cells.size(), 8u);
    // A null set is allowed and has to be ignored; reaching the next line is the whole check.
    service.AppendUniquePathCells(u"AB", nullptr);

    // Height 5: the middle row 2 is asked first, although row 0 has the first such path.
    ASSERT_TRUE(service.TryGetRightToLeftHorizontalPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 2}, {0, 2}}));
    // This variant goes by discovery order instead and therefore gives the path on row 0.
    ASSERT_TRUE(service.TryGetFirstRightToLeftHorizontalPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 0}, {0, 0}}));
    EXPECT_TRUE(service.HasRightToLeftHorizontalPathOnRow(u"AB", 0));
    EXPECT_FALSE(service.HasRightToLeftHorizontalPathOnRow(u"AB", 4)) << "row 4 reads left to right";
    EXPECT_TRUE(service.HasHorizontalPath(u"AB"));

    // Tutorial path: horizontal and free, else free, else horizontal, else the first.
    ASSERT_TRUE(service.TryGetTutorialPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 0}, {0, 0}}));
    // This blocks the first path. The expected answer is the next one in discovery order, the
    // upward path from (3,0).
    service.SetBlockedCells({{0, 0}});
    ASSERT_TRUE(service.TryGetTutorialPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{3, 0}, {3, 1}})) << "first unblocked";
    // One cell on each of the four paths is covered, so none is free and the choice falls back to
    // a blocked horizontal path.
    service.SetBlockedCells({{0, 0}, {3, 1}, {0, 2}, {1, 4}});
    ASSERT_TRUE(service.TryGetTutorialPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 0}, {0, 0}})) << "horizontal though blocked";
    EXPECT_TRUE(service.IsPathBlocked(path));
    EXPECT_FALSE(service.TryGetFirstUnblockedPath(u"AB", path));
    // A missing path counts as blocked, so a caller can pass on the result of a failed lookup.
    EXPECT_TRUE(service.IsPathBlocked(nullptr));
}

// The backward-word tutorial forces the word it finds here: a path through a closed curtain or
// a broken tile would leave a word nobody can collect.
TEST(WordPathService, RightToLeftPathsAreOnlyTheOnesAPlayerCanSwipe) {
    const LevelData level = MakeLevel({u"BA-A", u"---B", u"BA--", u"----", u"AB--"}, {u"AB"});
    WordPathService service;
    service.FindWordPaths(level);
    const WordPath* path = nullptr;

    service.SetBlockedCells({{0, 2}});
    ASSERT_TRUE(service.TryGetRightToLeftHorizontalPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 0}, {0, 0}})) << "the middle row is under a curtain";
    EXPECT_FALSE(service.HasRightToLeftHorizontalPathOnRow(u"AB", 2));

    // An empty set opens all curtains again; what was blocked before is replaced, not added to.
    service.SetBlockedCells({});
    WordPathService::CountMap counts;
    // Seven of the eight letter cells get a count of 1 and (1,2) is set to 0, so the path on row 2
    // is now ruled out by a broken tile instead of a curtain.
    for (V cell : {V{0, 0}, V{1, 0}, V{3, 0}, V{3, 1}, V{0, 2}, V{0, 4}, V{1, 4}}) counts[cell] = 1;
    counts[V{1, 2}] = 0;  // broken
    service.RestoreUsageCounts(counts);
    ASSERT_TRUE(service.TryGetRightToLeftHorizontalPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{1, 0}, {0, 0}}));

    // Row 0 is now under a curtain, row 2 has the broken tile, and row 4 reads the other way, so
    // nothing is left.
    service.SetBlockedCells({{0, 0}});
    EXPECT_FALSE(service.HasRightToLeftHorizontalPath(u"AB"));
    EXPECT_FALSE(service.TryGetFirstRightToLeftHorizontalPath(u"AB", path));
}

TEST(WordPathService, TutorialPathFallsBackToTheFirstPathWhenNoneIsHorizontal) {
    WordPathService service;
    service.FindWordPaths(MakeLevel({u"A", u"B"}, {u"AB"}));
    // The only path is vertical and now blocked as well, so each preference fails and the first
    // path is the last resort.
    service.SetBlockedCells({{0, 1}});
    const WordPath* path = nullptr;
    EXPECT_FALSE(service.HasHorizontalPath(u"AB"));
    ASSERT_TRUE(service.TryGetTutorialPath(u"AB", path));
    EXPECT_EQ(*path, (WordPath{{0, 0}, {0, 1}}));
}

TEST(WordPathService, RepeatedLetterBoardsFinishWithinTheSearchBounds) {
    LogCapture log;
    // On a board of one letter each walk that visits no cell twice spells the word, so the number
    // of paths explodes with its length.
    std::vector<std::u16string> rows(10, std::u16string(10, u'A'));
    // The last word needs a B, which the board does not have. Its 30 leading As could be walked in
    // vast numbers of ways before the missing letter was noticed.
    const std::vector<std::u16string> words = {std::u16string(12, u'A'), std::u16string(20, u'A'), std::u16string(5, u'A'),
                                               std::u16string(30, u'A') + u"B"};
    WordPathService service;
    service.FindWordPaths(MakeLevel(rows, words));
    // The limit must be met exactly: the search stops at it, neither earlier nor a little later.
    EXPECT_EQ(PathsOf(service, words[0]).size(), static_cast<size_t>(WordPathService::MAX_PATHS_PER_WORD));
    EXPECT_TRUE(service.WasSearchTruncated(words[0]));
    EXPECT_TRUE(log.Contains("[Warning][WordPathService]: Word AAAAAAAAAAAA has too many paths"));
    EXPECT_TRUE(PathsOf(service, words[3]).empty()) << "no B: pruned at once, not searched";
    // A word without paths is not marked as cut short, so the mark tells the two reasons for a
    // short list apart.
    EXPECT_FALSE(service.WasSearchTruncated(words[3]));

    // The list has to hold the words still left after each collect, which is why its front is
    // erased before every further call.
    std::vector<std::u16string> remaining(words.begin() + 1, words.end());
    service.ConsumeTargetWordUsage(words[0], remaining);
    remaining.erase(remaining.begin());
    service.ConsumeTargetWordUsage(words[1], remaining);
    // The word without a path leaves nothing needed once the others are gone.
    remaining.erase(remaining.begin());
    service.ConsumeTargetWordUsage(words[2], remaining);
    for (int y = 0; y < 10; ++y) {
        // Compared with 0 as an upper bound, since a tile that broke early may have gone below it.
        for (int x = 0; x < 10; ++x) EXPECT_LE(service.GetUsageCount({x, y}), 0);
    }
}

TEST(WordPathService, AHostileLevelStopsAtTheLevelBudget) {
    LogCapture log;
    std::vector<std::u16string> rows(10, std::u16string(10, u'A'));
    std::vector<std::u16string> words;
    // Gives 41 words, of 4 to 44 letters, which together ask for far more paths than one level may
    // hold.
    for (int length = 4; length <= 44; ++length) words.push_back(std::u16string(static_cast<size_t>(length), u'A'));
    WordPathService service;
    const WordPathSearchResult& result = service.FindWordPaths(MakeLevel(rows, words));
    size_t total = 0;
    for (const auto& [word, paths] : result.PathsByWord()) total += paths->size();
    // The sum over all words must be exactly the level's limit, so the budget is shared by the
    // words and not given to each.
    EXPECT_EQ(total, WordPathService::MAX_PATHS_PER_LEVEL);
    // The budget is gone before the last word is searched. It gets no path at all but is marked as
    // cut short, unlike a word that cannot be spelled.
    EXPECT_TRUE(service.WasSearchTruncated(words.back()));
    EXPECT_TRUE(PathsOf(service, words.back()).empty());
}

// The service against the plain rules on random boards: same paths, same counts, same breaks,
// same draws, collect after collect, with and without curtains.
TEST(WordPathService, MatchesThePlainRulesOnRandomBoards) {
    // This generator only makes the boards and seeds. The services draw from engine::Random, so
    // making a board does not disturb their draws.
    std::mt19937 rng(20261226);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int width = 3 + static_cast<int>(rng() % 4);
        const int height = 3 + static_cast<int>(rng() % 4);
        // Two letters in the odd rounds give words many alternative paths; four letters in the
        // even ones give them few.
        const std::u16string alphabet = round % 2 ? u"AB" : u"ABCD";
        std::vector<std::u16string> rows(height);
        for (auto& row : rows) {
            // About one cell in nine becomes a hole.
            for (int x = 0; x < width; ++x) row.push_back(rng() % 9 == 0 ? u'-' : alphabet[rng() % alphabet.size()]);
        }
        // Words drawn as random walks so most of them can be spelled.
        std::vector<std::u16string> words;
        for (int w = 0; w < 6; ++w) {
            int x = static_cast<int>(rng() % width), y = static_cast<int>(rng() % height);
            std::u16string word;
            std::set<std::pair<int, int>> used;
            const int length = 2 + static_cast<int>(rng() % 4);
            for (int i = 0; i < length; ++i) {
                // The walk ends at a hole or at a cell it has already used, so a word may come out
                // shorter than the drawn length; those under two letters are dropped below.
                if (rows[y][x] == u'-' || !used.insert({x, y}).second) break;
                word.push_back(rows[y][x]);
                const int d = static_cast<int>(rng() % 4);
                // A step over the edge is held back by the clamp and stays on the same cell, which
                // the next pass finds used and so ends the word.
                x = std::clamp(x + (d == 0) - (d == 1), 0, width - 1);
                y = std::clamp(y + (d == 2) - (d == 3), 0, height - 1);
            }
            if (word.size() >= 2) words.push_back(word);
        }
        // Neither alphabet has a Z, so this word is listed without a path.
        if (rng() % 5 == 0) words.push_back(u"ZZ");
        if (rng() % 4 == 0 && !words.empty()) words.push_back(words.front());  // listed twice
        const LevelData level = MakeLevel(rows, words);
        std::unordered_set<V> blocked;
        if (round % 3 == 0) {
            for (int i = 0; i < 3; ++i) blocked.insert({static_cast<int>(rng() % width), static_cast<int>(rng() % height)});
        }

        WordPathService service;
        ReferenceWordPathService reference;
        service.FindWordPaths(level);
        reference.FindWordPaths(level);
        // Compared before any curtain is set, because the search itself does not depend on
        // curtains.
        for (const auto& [word, paths] : reference.Paths()) ASSERT_EQ(Plain(PathsOf(service, word)), paths);
        service.SetBlockedCells(blocked);
        reference.SetBlockedCells(blocked);

        if (round % 5 == 2) {
            // A restored save: some cells already broken, one count missing.
            std::unordered_map<V, int> restored(reference.Counts().begin(), reference.Counts().end());
            for (auto& [cell, count] : restored) {
                if (rng() % 4 == 0) count = 0;
            }
            if (!restored.empty()) restored.erase(restored.begin());
            service.RestoreUsageCounts(restored);
            reference.RestoreUsageCounts(restored);
        }

        std::vector<std::u16string> pending = words;
        std::shuffle(pending.begin(), pending.end(), rng);
        while (!pending.empty()) {
            const std::u16string word = pending.front();
            // Removes all copies, so a word listed twice is collected once and is not among the
            // remaining words afterwards.
            std::erase(pending, word);
            const uint32_t seed = static_cast<uint32_t>(rng());
            engine::Random::InitState(seed);
            const auto affected = service.ConsumeTargetWordUsage(word, pending);
            // One more draw after the collect shows how far the source has moved. If the two sides
            // differ here, one of them drew more often, even when the tiles came out the same.
            const uint32_t drawAfter = engine::Random::NextUInt();
            engine::Random::InitState(seed);
            const auto expected = reference.ConsumeTargetWordUsage(word, pending);
            EXPECT_EQ(engine::Random::NextUInt(), drawAfter) << "same number of draws";
            ASSERT_EQ(AsSet(affected), AsSet(expected));
            for (const auto& [cell, count] : reference.Counts()) ASSERT_EQ(service.GetUsageCount(cell), count) << cell.ToString();
            // Needs a round that has curtains as well, such as round 9: they are closed for the
            // first collect and open for the rest.
            if (round % 4 == 1 && !blocked.empty()) {
                // Curtains open while the level goes on.
                blocked.clear();
                service.SetBlockedCells(blocked);
                reference.SetBlockedCells(blocked);
            }
        }
    }
}

namespace {

// Random letters from the alphabet and distinct words drawn as random walks, so each can be spelled.
LevelData HostileLevel(int side, const std::u16string& alphabet, size_t wordCount, int minLength, int lengthSpread,
                       uint32_t seed) {
    // A generator of its own, seeded by the caller, so the same arguments give the same board
    // whichever test asks for it.
    std::mt19937 rng(seed);
    std::vector<std::u16string> rows(static_cast<size_t>(side));
    for (auto& row : rows) {
        for (int x = 0; x < side; ++x) row.push_back(alphabet[rng() % alphabet.size()]);
    }
    std::vector<std::u16string> words;
    std::set<std::u16string> seen;
    // The attempts are bounded because a board may not offer enough distinct words: one letter
    // with lengths 5 to 7 has just three. The level then lists fewer words than asked for.
    for (int attempt = 0; words.size() < wordCount && attempt < 100000; ++attempt) {
        int x = static_cast<int>(rng() % side), y = static_cast<int>(rng() % side);
        // Lengths run from minLength to minLength + lengthSpread - 1, so 6 and 3 give words of 6
        // to 8 letters.
        const int length = minLength + static_cast<int>(rng() % lengthSpread);
        std::set<std::pair<int, int>> used{{x, y}};
        std::u16string word(1, rows[y][x]);
        while (static_cast<int>(word.size()) < length) {
            std::vector<std::pair<int, int>> next;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // Only neighbours on the board that are not yet used are kept, so the finished
                // word always has a path that uses no cell twice.
                if (nx >= 0 && ny >= 0 && nx < side && ny < side && !used.count({nx, ny})) next.push_back({nx, ny});
            }
            // The walk has shut itself in. The short word is thrown away below, where only
            // full-length words are accepted.
            if (next.empty()) break;
            std::tie(x, y) = next[rng() % next.size()];
            used.insert({x, y});
            word.push_back(rows[y][x]);
        }
        // The length is tested first, so a word cut short is not entered as seen.
        if (static_cast<int>(word.size()) == length && seen.insert(word).second) words.push_back(word);
    }
    return MakeLevel(rows, words);
}

// True when every remaining word that has paths still has one with every tile unbroken.
bool EveryRemainingWordHasALivePath(const WordPathService& service, const std::vector<std::u16string>& remaining) {
    for (const auto& left : remaining) {
        // A word that had no paths to begin with cannot lose one, so an empty list passes.
        // Curtains are not looked at.
        const auto& paths = PathsOf(service, left);
        const bool live = std::any_of(paths.begin(), paths.end(), [&](const WordPath& path) {
            return std::all_of(path.begin(), path.end(), [&](V cell) { return service.GetUsageCount(cell) > 0; });
        });
        if (!live && !paths.empty()) return false;
    }
    return true;
}

// What the whole rules leave after a collect on a board without curtains: every standing cell
// lies on a live path of a remaining word, and each standing alternative (one of several cells
// at a letter of a remaining word's live paths) is one some remaining word cannot do without.
// Breaking more only ever makes breaking harder, so a cell tried and kept stays needed. Gives
// the first cell that breaks this, or nothing.
std::optional<V> FindCellTheRulesShouldHaveBroken(const WordPathService& service, const std::vector<std::u16string>& remaining) {
    // A tile stands while its count is above 0; both 0 and negative counts mean that it is broken.
    auto live = [&](V cell) { return service.GetUsageCount(cell) > 0; };
    std::set<V> onLivePath, needed;
    std::vector<std::vector<const WordPath*>> livePaths;
    for (const auto& word : remaining) {
        // The list is added before the word can be skipped, so livePaths keeps the order of
        // 'remaining' and the same index serves both below.
        auto& mine = livePaths.emplace_back();
        for (const WordPath& path : PathsOf(service, word)) {
            if (std::all_of(path.begin(), path.end(), live)) mine.push_back(&path);
        }
        if (mine.empty()) continue;
        // Starts with the cells of the first live path and is cut down by each further one. What
        // is left lies on all of them, so the word cannot do without it. For AB on ABA that is
        // only the B at (1,0).
        std::set<V> common(mine.front()->begin(), mine.front()->end());
        for (const WordPath* path : mine) {
            std::set<V> kept;
            for (V cell : *path) {
                if (common.count(cell)) kept.insert(cell);
            }
            common = std::move(kept);
        }
        needed.insert(common.begin(), common.end());
        for (const WordPath* path : mine) onLivePath.insert(path->begin(), path->end());
    }
    // First rule: a tile still standing must lie on a live path of some remaining word.
    for (const auto& [cell, count] : service.CurrentResult()->UsageCounts()) {
        if (count > 0 && !onLivePath.count(cell)) return cell;
    }
    for (size_t w = 0; w < remaining.size(); ++w) {
        for (size_t i = 0; i < remaining[w].size(); ++i) {
            std::set<V> alternatives;
            // A path has one cell for each letter of its word, so the i-th cells of all live paths
            // are the places where that letter can be taken.
            for (const WordPath* path : livePaths[w]) alternatives.insert((*path)[i]);
            if (alternatives.size() < 2) continue;
            for (V cell : alternatives) {
                // With both As of ABA standing and AB left, the set holds (0,0) and (2,0), and
                // neither is needed, so one of them is reported: one should have been broken.
                if (!needed.count(cell)) return cell;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Boards where thousands of paths run through every cell, up to the level limits: every collect
// runs the whole rules, so no remaining word ever loses its last live path, the heavy first
// collects leave no cell standing that the rules break, and the level ends with every tile
// broken.
TEST(WordPathService, HostileBoardsUpToTheLevelLimitsStaySolvableAndEndWithEveryTileBroken) {
    LevelData oneLetter = MakeLevel(std::vector<std::u16string>(LevelDataExtensions::MAX_BOARD_SIDE,
                                                                std::u16string(LevelDataExtensions::MAX_BOARD_SIDE, u'A')),
                                    {});
    // From the longest word down to a single letter. Words are collected in list order, so the
    // ones with the heaviest path lists come first.
    for (int length = LevelDataExtensions::MAX_TARGET_WORD_LENGTH; length >= 1; --length) {
        oneLetter.TargetWords->push_back({std::u16string(static_cast<size_t>(length), u'A'), WordType::Normal});
    }
    // In the third case the spread is the longest length less 11, so the lengths run from 12 to 12
    // + (longest - 11) - 1, which is the longest itself.
    const struct Case {
        const char* name;
        LevelData level;
    } cases[] = {
        {"two letters, 128 words of 6-8 letters on 10 x 10", HostileLevel(10, u"AB", 128, 6, 3, 7)},
        {"two letters, as many words of 8 letters as a level may list on the largest board",
         HostileLevel(LevelDataExtensions::MAX_BOARD_SIDE, u"AB", LevelDataExtensions::MAX_TARGET_WORDS, 8, 1, 11)},
        {"two letters, as many words of 12 letters up to the longest as a level may list on the largest board",
         HostileLevel(LevelDataExtensions::MAX_BOARD_SIDE, u"AB", LevelDataExtensions::MAX_TARGET_WORDS, 12,
                      LevelDataExtensions::MAX_TARGET_WORD_LENGTH - 11, 13)},
        {"one letter, a word of every length up to the longest on the largest board", oneLetter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Seeded once per case; the draws then run on from collect to collect.
        engine::Random::InitState(5);
        WordPathService service;
        service.FindWordPaths(c.level);
        std::vector<std::u16string> remaining;
        for (const auto& e : *c.level.TargetWords) remaining.push_back(e.Word);
        while (!remaining.empty()) {
            const std::u16string word = remaining.front();
            remaining.erase(remaining.begin());
            service.ConsumeTargetWordUsage(word, remaining);
            // Checked after each collect, so a failure names the step at which a word was lost and
            // not only the end of the level.
            ASSERT_TRUE(EveryRemainingWordHasALivePath(service, remaining)) << "a remaining word lost every path";
            // True after the first two collects only: of 128 words, 127 and 126 left pass, 125
            // does not. The check walks all live paths of the remaining words and is costly on
            // these boards.
            if (remaining.size() + 3 > c.level.TargetWords->size()) {
                const std::optional<V> standing = FindCellTheRulesShouldHaveBroken(service, remaining);
                ASSERT_FALSE(standing.has_value()) << standing->ToString() << " with " << remaining.size() << " words left";
            }
        }
        // With no word left, each counted tile has been lowered at least as often as it was
        // counted.
        for (const auto& [cell, count] : service.CurrentResult()->UsageCounts()) EXPECT_LE(count, 0) << cell.ToString();
    }
}

// Words with hundreds of paths each, so a word's paths span many bit-set words and a cell's paths
// lie in several runs of them: collect after collect the service breaks exactly what the plain
// rules break from the same counts and draws, with curtains closed, opened and a save restored.
TEST(WordPathService, MatchesThePlainRulesWhenWordsHaveHundredsOfPaths) {
    std::mt19937 rng(424242);
    // Keeps the longest path list seen in any round, to show at the end that the boards were as
    // heavy as this test needs.
    size_t mostPaths = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The sides alternate between 6 and 7, with up to seven words of 5 to 8 letters.
        const LevelData level = HostileLevel(6 + round % 2, u"AB", 7, 5, 4, static_cast<uint32_t>(rng()));
        WordPathService service;
        ReferenceWordPathService reference;
        service.FindWordPaths(level);
        reference.FindWordPaths(level);
        for (const auto& [word, paths] : reference.Paths()) mostPaths = std::max(mostPaths, paths.size());
        std::unordered_set<V> blocked;
        // The three cells lie on the board at either size.
        if (round % 3 == 0) blocked = {{0, 0}, {1, 1}, {2, 3}};
        service.SetBlockedCells(blocked);
        reference.SetBlockedCells(blocked);
        // Rounds 3, 7 and 11 begin from a save with about one cell in six broken; round 3 has
        // curtains as well.
        if (round % 4 == 3) {
            std::unordered_map<V, int> restored(reference.Counts().begin(), reference.Counts().end());
            for (auto& [cell, count] : restored) {
                if (rng() % 6 == 0) count = 0;
            }
            service.RestoreUsageCounts(restored);
            reference.RestoreUsageCounts(restored);
        }
        std::vector<std::u16string> pending;
        for (const auto& e : *level.TargetWords) pending.push_back(e.Word);
        while (!pending.empty()) {
            const std::u16string word = pending.front();
            pending.erase(pending.begin());
            const uint32_t seed = static_cast<uint32_t>(rng());
            engine::Random::InitState(seed);
            const auto affected = service.ConsumeTargetWordUsage(word, pending);
            const uint32_t drawAfter = engine::Random::NextUInt();
            // The same seed again, so the reference meets the draws the service met.
            engine::Random::InitState(seed);
            const auto expected = reference.ConsumeTargetWordUsage(word, pending);
            ASSERT_EQ(engine::Random::NextUInt(), drawAfter) << "same number of draws";
            ASSERT_EQ(AsSet(affected), AsSet(expected));
            for (const auto& [cell, count] : reference.Counts()) ASSERT_EQ(service.GetUsageCount(cell), count) << cell.ToString();
            // With three words left one curtain opens while the other two stay closed, so what the
            // service has worked out about free paths has to change in the middle of the level.
            if (round % 3 == 0 && pending.size() == 3) {
                blocked.erase(V{1, 1});
                service.SetBlockedCells(blocked);
                reference.SetBlockedCells(blocked);
            }
        }
    }
    EXPECT_GT(mostPaths, 200u) << "the boards should give words hundreds of paths";
}

// The live paths the service keeps between collects stay right when the remaining list is not
// the shrinking pending list (a word leaves it and comes back), curtains close as well as open,
// and a restore raises counts again: collect after collect it matches the plain rules.
TEST(WordPathService, KeepsMatchingThePlainRulesWhenRemainingWordsAndCurtainsChangeFreely) {
    std::mt19937 rng(99);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int side = 3 + round % 4;
        // Boards of side 3 to 6 with words of 2 to 4 letters; they are small, so that tiles break
        // and alternatives run out within a few steps.
        const LevelData level = HostileLevel(side, round % 2 ? u"AB" : u"ABC", 6, 2, 3, static_cast<uint32_t>(rng()));
        std::vector<std::u16string> words;
        for (const auto& e : *level.TargetWords) words.push_back(e.Word);
        WordPathService service;
        ReferenceWordPathService reference;
        service.FindWordPaths(level);
        reference.FindWordPaths(level);
        for (int step = 0; step < 8; ++step) {
            std::unordered_set<V> blocked;
            // The limit is drawn again on each pass. It is at most 3, so no more than three cells
            // are closed, and sometimes none.
            for (int i = 0; i < static_cast<int>(rng() % 4); ++i) {
                blocked.insert({static_cast<int>(rng() % side), static_cast<int>(rng() % side)});
            }
            service.SetBlockedCells(blocked);
            reference.SetBlockedCells(blocked);
            // Gives each counted cell 1 to 3 again, those broken in the first four steps included,
            // so paths that were dead come back to life.
            if (step == 4) {
                std::unordered_map<V, int> restored(reference.Counts().begin(), reference.Counts().end());
                for (auto& [cell, count] : restored) count = 1 + static_cast<int>(rng() % 3);
                service.RestoreUsageCounts(restored);
                reference.RestoreUsageCounts(restored);
            }
            // Drawn from all words, so the same one can be collected again, which drives its
            // counts further down.
            const std::u16string word = words[rng() % words.size()];
            std::vector<std::u16string> remaining;
            for (const auto& w : words) {
                // Each other word stays with a chance of two in three, drawn anew at each step, so
                // a word missing now may be back in the next one.
                if (w != word && rng() % 3 != 0) remaining.push_back(w);
            }
            const uint32_t seed = static_cast<uint32_t>(rng());
            engine::Random::InitState(seed);
            const auto affected = service.ConsumeTargetWordUsage(word, remaining);
            const uint32_t drawAfter = engine::Random::NextUInt();
            engine::Random::InitState(seed);
            const auto expected = reference.ConsumeTargetWordUsage(word, remaining);
            ASSERT_EQ(engine::Random::NextUInt(), drawAfter) << "same number of draws, step " << step;
            ASSERT_EQ(AsSet(affected), AsSet(expected)) << "step " << step;
            for (const auto& [cell, count] : reference.Counts()) {
                ASSERT_EQ(service.GetUsageCount(cell), count) << cell.ToString() << " step " << step;
            }
        }
    }
}

// Every shipped level played through in level order breaks exactly what the plain rules break
// from the same draws, collect after collect.
TEST(WordPathService, EveryShippedLevelPlaysThroughAsThePlainRulesDo) {
    LogCapture log;
    int levels = 0;
    for (const char* folder : {"Levels", "SagaJourneyLevels"}) {
        const auto root = std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "data" / folder;
        // The iterator throws when the folder does not exist, so a wrong path fails the test
        // instead of passing with nothing read.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".level") continue;
            const auto bytes = engine::io::Files::ReadAllBytes(entry.path());
            ASSERT_TRUE(bytes.has_value()) << entry.path();
            const auto level = LevelCompressionUtility::ReadLevelFile(*bytes);
            ASSERT_NE(level, nullptr) << entry.path();
            ++levels;
            WordPathService service;
            ReferenceWordPathService reference;
            service.FindWordPaths(*level);
            reference.FindWordPaths(*level);
            std::vector<std::u16string> remaining;
            // A level without a word list is played as one with no words, and the loop below is
            // passed over.
            for (const auto& e : level->TargetWords.value_or(std::vector<WordEntry>{})) remaining.push_back(e.Word);
            while (!remaining.empty()) {
                const std::u16string word = remaining.front();
                remaining.erase(remaining.begin());
                // The seed follows from the level and the number of words left, so collects of one
                // level differ in their draws and both services still get the same ones.
                engine::Random::InitState(static_cast<uint32_t>(level->Id) + static_cast<uint32_t>(remaining.size()));
                const auto affected = service.ConsumeTargetWordUsage(word, remaining);
                engine::Random::InitState(static_cast<uint32_t>(level->Id) + static_cast<uint32_t>(remaining.size()));
                ASSERT_EQ(AsSet(affected), AsSet(reference.ConsumeTargetWordUsage(word, remaining))) << entry.path();
            }
            // Counts are compared once at the end of the level; the cells that changed were
            // compared after each collect.
            for (const auto& [cell, count] : reference.Counts()) {
                ASSERT_EQ(service.GetUsageCount(cell), count) << entry.path() << " " << cell.ToString();
            }
        }
    }
    // Makes sure that the folders were really read; with no files found, the loops above would
    // pass without checking anything.
    EXPECT_GT(levels, 1000);
}

// The search keeps a level's paths in its own arena and prunes dead ends: what it finds must be
// exactly the plain search's paths in discovery order, cut at the path limits, and the same
// counts, on every shipped level and on hostile boards that reach the limits.
TEST(WordPathService, FindsThePlainSearchsPathsOnShippedAndHostileBoards) {
    LogCapture log;
    // An ASSERT can only be used in a function that returns nothing, so the number of paths goes
    // out through the last parameter. A failure inside leaves only the lambda, and the next level
    // is still tried.
    auto expectSame = [](const LevelData& level, const std::string& name, size_t& paths) {
        WordPathService service;
        ReferenceWordPathService reference;
        // The reference has to be given the limits before it searches. Without them it would list
        // all paths, and the cut-off lists of the service would not match.
        reference.LimitPaths(WordPathService::MAX_PATHS_PER_WORD, WordPathService::MAX_PATHS_PER_LEVEL);
        service.FindWordPaths(level);
        reference.FindWordPaths(level);
        paths = 0;
        for (const auto& [word, wordPaths] : reference.Paths()) {
            ASSERT_EQ(Plain(PathsOf(service, word)), wordPaths) << name;
            paths += wordPaths.size();
        }
        // The loop goes through the reference's words only, so the sizes are compared too: a word
        // known to the service alone would slip by otherwise. The same holds for the counts two
        // lines down.
        EXPECT_EQ(service.CurrentResult()->PathsByWord().size(), reference.Paths().size()) << name;
        for (const auto& [cell, count] : reference.Counts()) ASSERT_EQ(service.GetUsageCount(cell), count) << name;
        EXPECT_EQ(service.CurrentResult()->UsageCounts().size(), reference.Counts().size()) << name;
    };

    int levels = 0;
    // The whole data folder is read here, along with the remote content, which is why more levels
    // are expected than in the test before.
    for (const auto& root : {std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "data",
                             std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".level") continue;
            const auto bytes = engine::io::Files::ReadAllBytes(entry.path());
            ASSERT_TRUE(bytes.has_value()) << entry.path();
            const auto level = LevelCompressionUtility::ReadLevelFile(*bytes);
            ASSERT_NE(level, nullptr) << entry.path();
            ++levels;
            size_t paths = 0;
            expectSame(*level, entry.path().string(), paths);
        }
    }
    EXPECT_GT(levels, 4000);

    const struct Hostile {
        const char* name;
        LevelData level;
        // Says whether at least one word of the board has to run into the limit per word, so that
        // the cut is really tested there.
        bool reachesWordLimit;
    } hostile[] = {
        {"two letters, 64 words of 10-11 letters on 14 x 14", HostileLevel(14, u"AB", 64, 10, 2, 505), true},
        {"two letters, 64 words of 4-5 letters on the largest board",
         HostileLevel(LevelDataExtensions::MAX_BOARD_SIDE, u"AB", 64, 4, 2, 606), false},
        {"one letter, 6 x 6, words of 5-7 letters", HostileLevel(6, u"A", 3, 5, 3, 7), true},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.name);
        size_t paths = 0;
        expectSame(h.level, h.name, paths);
        // A board with few paths would prove little, so a minimum is asked of each.
        EXPECT_GT(paths, 1000u);
        if (h.reachesWordLimit) {
            bool reached = false;
            // The board is searched once more because the lambda keeps its services to itself.
            WordPathService service;
            service.FindWordPaths(h.level);
            for (const auto& [word, list] : service.CurrentResult()->PathsByWord()) {
                reached = reached || list->size() == static_cast<size_t>(WordPathService::MAX_PATHS_PER_WORD);
            }
            EXPECT_TRUE(reached) << "the board should reach the per-word path limit";
        }
    }
}

// A search run on its worker hands over the very outcome of one run in place: the paths and
// counts, the truncation marks and log lines (written once, on the main thread), the collect
// state behind them (the same breaks from the same draws), and an empty board's error.
TEST(WordPathService, ASearchBegunOnAWorkerEndsAsTheSameLevelAsOneRunInPlace) {
    LevelData noLetters = MakeLevel({}, {u"AB"}, {}, 7);
    // Without letter rows the search logs an error, and that line has to come out of both ways as
    // well.
    noLetters.Letters.clear();
    const struct Case {
        const char* name;
        LevelData level;
    } cases[] = {
        {"a small board", MakeLevel({u"CAT", u"ARE", u"TEN"}, {u"CAT", u"ATE", u"TEN", u"ARE"})},
        {"two letters, 64 words of 10-11 letters on 14 x 14", HostileLevel(14, u"AB", 64, 10, 2, 505)},
        {"two letters, 64 words of 6-8 letters on the largest board",
         HostileLevel(LevelDataExtensions::MAX_BOARD_SIDE, u"AB", 64, 6, 3, 606)},
        {"no letter rows", noLetters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> inPlaceLog, workerLog;
        WordPathService inPlace, onWorker;
        {
            // Each way gets a capture in a block of its own, so the two sets of lines do not mix.
            LogCapture log;
            inPlace.FindWordPaths(c.level);
            inPlaceLog = log.Lines();
        }
        {
            LogCapture log;
            onWorker.BeginSearch(c.level);
            EXPECT_TRUE(log.Lines().empty()) << "nothing is logged from the worker";
            // Called with the level that was begun, this takes the worker's outcome over, writes
            // the held-back log lines, and leaves no search pending.
            onWorker.FindWordPaths(c.level);
            EXPECT_FALSE(onWorker.IsSearchPending());
            workerLog = log.Lines();
        }
        // Compares the text, number and order of the lines, so one written twice is noticed.
        EXPECT_EQ(workerLog, inPlaceLog);
        ASSERT_EQ(onWorker.CurrentResult()->PathsByWord().size(), inPlace.CurrentResult()->PathsByWord().size());
        for (const auto& [word, paths] : inPlace.CurrentResult()->PathsByWord()) {
            ASSERT_EQ(PathsOf(onWorker, word), *paths);
            // The truncation mark is kept apart from the paths, so equal lists alone would not
            // show that it was handed over.
            EXPECT_EQ(onWorker.WasSearchTruncated(word), inPlace.WasSearchTruncated(word));
        }
        EXPECT_EQ(onWorker.CurrentResult()->UsageCounts(), inPlace.CurrentResult()->UsageCounts());

        std::vector<std::u16string> remaining;
        if (c.level.TargetWords) {
            for (const auto& entry : *c.level.TargetWords) remaining.push_back(entry.Word);
        }
        while (!remaining.empty()) {
            const std::u16string word = remaining.front();
            remaining.erase(remaining.begin());
            // The source is seeded before each side. Both then get the same draws, and a different
            // break can only come from a different state behind the paths.
            engine::Random::InitState(31);
            std::vector<V> a = inPlace.ConsumeTargetWordUsage(word, remaining);
            engine::Random::InitState(31);
            std::vector<V> b = onWorker.ConsumeTargetWordUsage(word, remaining);
            // The order of the reported cells is not part of the promise, so both lists are sorted
            // first.
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            ASSERT_EQ(b, a);
            ASSERT_EQ(onWorker.CurrentResult()->UsageCounts(), inPlace.CurrentResult()->UsageCounts());
        }
    }
}

// A begun search that the level does not take is dropped, never handed to another level: a
// different level searches in place, a reset or a new search drops it, and a service destroyed
// while its worker runs stops it.
TEST(WordPathService, ABegunSearchIsDroppedByAnotherLevelAResetOrTheServiceEnding) {
    // Heavy enough that its worker is probably still busy when the next call comes.
    const LevelData huge = HostileLevel(LevelDataExtensions::MAX_BOARD_SIDE, u"AB", 64, 6, 3, 606);
    const LevelData small = MakeLevel({u"CAT"}, {u"CAT", u"AT"});
    {
        WordPathService service;
        service.BeginSearch(huge);
        // The level differs from the one begun, so it is searched in place. Finding exactly two
        // words, and 2 on the A that CAT and AT share, shows that nothing of the large board got
        // in.
        service.FindWordPaths(small);
        EXPECT_FALSE(service.IsSearchPending());
        EXPECT_EQ(service.CurrentResult()->PathsByWord().size(), 2u);
        EXPECT_EQ(service.GetUsageCount({1, 0}), 2);
    }
    {
        WordPathService service;
        service.BeginSearch(huge);
        // Drops the search while it may be running, and leaves the service without a result.
        service.Reset();
        EXPECT_FALSE(service.IsSearchPending());
        EXPECT_EQ(service.CurrentResult(), nullptr);
        // The service has to be usable again after a reset: it begins one search, replaces it by
        // another and takes the second.
        service.BeginSearch(huge);
        service.BeginSearch(small);  // the first one is dropped
        service.FindWordPaths(small);
        // The T at (2,0) belongs to CAT and AT, so 2 is the count of the small board.
        EXPECT_EQ(service.GetUsageCount({2, 0}), 2);
    }
    {
        WordPathService service;
        // Nothing is asserted here; the block passes if the destructor returns without hanging or
        // crashing.
        service.BeginSearch(huge);
    }  // ends while its worker may still run
}
