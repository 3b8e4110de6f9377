/*
 * Drives ObjectiveService through word judging, restoring, resetting and the end-of-level check.
 * The first two tests feed it plain word lists, so TryCollect, its event and the pending,
 * collected and uncollected lists are judged without a board. The last two connect it to a
 * WordGrid, where the level can also finish because no unbroken tile is left. There the path
 * search has to run before the cells are built, and the usage counts of a word are consumed only
 * after it was collected. The analytics cache is shared by the process, so the test that counts
 * events clears it at both ends.
 */
#include <gtest/gtest.h>

#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "tests/support/BoardFixtures.h"

namespace {

// Keeps the words in the order written, which the list comparisons in the tests rely on.
std::vector<WordEntry> Entries(std::initializer_list<std::pair<const char16_t*, WordType>> words) {
    std::vector<WordEntry> out;
    for (const auto& [w, t] : words) out.push_back({w, t});
    return out;
}

}  // namespace

TEST(ObjectiveService, JudgesWordsAndKeepsThePendingList) {
    ObjectiveService objectives;
    // TA stands in both lists with different types, and CAT and ACT share the greatest length.
    // These two overlaps drive the tie and precedence checks below.
    objectives.SetObjectives(Entries({{u"CAT", WordType::Normal}, {u"ACT", WordType::Hard}, {u"TA", WordType::Rare}}),
                             Entries({{u"AT", WordType::Rare}, {u"TA", WordType::Normal}}));
    std::vector<std::u16string> raised;
    // The listener writes to raised by reference, so raised is declared first and is still alive
    // when the connection goes.
    auto connection = objectives.OnTargetWordCollected.Subscribe([&](const std::u16string& w) {
        // Listeners run inside TryCollect, with the pending list already updated.
        EXPECT_FALSE(std::count(objectives.PendingTargetWords().begin(), objectives.PendingTargetWords().end(), w));
        raised.push_back(w);
    });

    // The steps share one service and must run in this order: a word gives AlreadyFound only
    // because an earlier row collected it.
    struct Step {
        std::u16string word;
        CollectResult result;
        // clang-format off
    } steps[] = {
        {u"DOG", CollectResult::Invalid},
        {u"cat", CollectResult::Invalid},  // exact comparison
        {u"ACT", CollectResult::Collected},
        {u"ACT", CollectResult::AlreadyFound},
        {u"AT", CollectResult::ExtraWordCollected},
        {u"AT", CollectResult::AlreadyFound},
        {u"TA", CollectResult::ExtraWordCollected},  // listed as both: the extra word wins
        {u"TA", CollectResult::AlreadyFound},
    };
    // clang-format on
    for (const auto& s : steps) EXPECT_EQ(objectives.TryCollect(s.word), s.result) << std::string(s.word.begin(), s.word.end());

    // AT and TA were collected too, but as extra words, and those do not raise the target word
    // event.
    EXPECT_EQ(raised, (std::vector<std::u16string>{u"ACT"}));
    EXPECT_EQ(objectives.PendingTargetWords(), (std::vector<std::u16string>{u"CAT"}));
    EXPECT_EQ(objectives.GetCollectedTargetWords(), (std::vector<std::u16string>{u"ACT"}));
    EXPECT_EQ(objectives.GetCollectedExtraWords(), (std::vector<std::u16string>{u"AT", u"TA"}));
    EXPECT_TRUE(objectives.GetUncollectedExtraWords().empty());
    EXPECT_EQ(objectives.GetTargetWordType(u"ACT"), WordType::Hard);
    // A word outside the target list has no type of its own and falls back to Normal.
    EXPECT_EQ(objectives.GetTargetWordType(u"DOG"), WordType::Normal);
    EXPECT_EQ(objectives.GetExtraWordType(u"AT"), WordType::Rare);
    EXPECT_TRUE(objectives.IsLongestTargetWord(u"CAT")) << "ties count as longest";
    EXPECT_FALSE(objectives.IsLongestTargetWord(u"TA"));

    // TA left the pending list as an extra word; CAT is the only one missing.
    EXPECT_FALSE(objectives.AreObjectivesFinished());
    EXPECT_EQ(objectives.TryCollect(u"CAT"), CollectResult::Collected);
    EXPECT_TRUE(objectives.AreObjectivesFinished());
}

TEST(ObjectiveService, RestoresCollectedWordsAndResetDropsListeners) {
    ObjectiveService objectives;
    // Both lists are optional. Without target words nothing is pending, so the objectives count as
    // finished from the start and no word can be shorter than the longest one.
    objectives.SetObjectives(std::optional<std::vector<WordEntry>>{}, std::nullopt);
    EXPECT_TRUE(objectives.AreObjectivesFinished()) << "no target words";
    EXPECT_TRUE(objectives.IsLongestTargetWord(u"A"));

    objectives.SetObjectives(Entries({{u"AB", WordType::Normal}, {u"BC", WordType::Normal}}), {});
    // BC leaves the pending list as if it had been played. XX is in neither list, yet a restored
    // word is taken as collected without being checked against the level.
    objectives.RestoreCollectedWords({u"BC"}, {u"XX"});
    EXPECT_EQ(objectives.PendingTargetWords(), (std::vector<std::u16string>{u"AB"}));
    EXPECT_TRUE(objectives.IsCollected(u"XX"));
    EXPECT_EQ(objectives.TryCollect(u"BC"), CollectResult::AlreadyFound);

    int calls = 0;
    // This subscription is never ended by the test itself, so a count of 0 after AB is collected
    // shows that Reset removed it.
    objectives.OnTargetWordCollected.SubscribeForever([&](const std::u16string&) { ++calls; });
    objectives.Reset();
    EXPECT_TRUE(objectives.PendingTargetWords().empty());
    objectives.SetObjectives(Entries({{u"AB", WordType::Normal}}), {});
    EXPECT_EQ(objectives.TryCollect(u"AB"), CollectResult::Collected);
    EXPECT_EQ(calls, 0);
}

// The whole rule engine on one board: decode-free level, paths, grid model, objectives.
TEST(ObjectiveService, AMoveThatBreaksEveryTileFinishesTheLevelOnceTheCountsAreApplied) {
    TavrixAnalytics::ResetForTests();
    // XY cannot be spelled: once AB is collected nothing keeps any tile alive.
    const LevelData level = MakeLevel({u"ABC", u"D-E"}, {u"AB", u"XY"});
    WordPathService paths;
    // The paths come first because BuildCells takes them as input.
    paths.FindWordPaths(level);
    WordGrid grid;
    grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(level, paths);
    ObjectiveService objectives;
    objectives.SetObjectives(level.TargetWords, level.ExtraWords);
    // The service is given the address of the grid, so the grid is declared before it and outlives
    // it.
    objectives.SetWordGrid(&grid);

    ASSERT_EQ(objectives.TryCollect(u"AB"), CollectResult::Collected);
    // XY is still pending, so the word list alone cannot finish the level, and the tiles have not
    // been told about AB yet.
    EXPECT_FALSE(objectives.AreObjectivesFinished()) << "asked before the counts are consumed";
    // The pending list handed over holds only XY by now, since TryCollect already took AB out of
    // it. No tile has a word left to serve, so all five break.
    grid.ApplyUsageCounts(paths.ConsumeTargetWordUsage(u"AB", objectives.PendingTargetWords()), paths);
    EXPECT_TRUE(objectives.AreAllGridLettersBroken());
    EXPECT_TRUE(objectives.AreObjectivesFinished());
    // Asked twice on purpose: the first true answer sends the event and the second must not send
    // another.
    EXPECT_TRUE(objectives.AreObjectivesFinished());
    EXPECT_EQ(TavrixAnalytics::CachedEventCount(), 1u) << "all_letters_broken once per level";

    // Setting the objectives makes the event available again. The grid is still broken, so the
    // level counts as finished at once, even with AB and XY pending again.
    objectives.SetObjectives(level.TargetWords, level.ExtraWords);
    EXPECT_TRUE(objectives.AreObjectivesFinished());
    EXPECT_EQ(TavrixAnalytics::CachedEventCount(), 2u) << "a new level may send it again";
    TavrixAnalytics::ResetForTests();
}

TEST(ObjectiveService, AllLettersBrokenNeedsAGridWithTiles) {
    ObjectiveService objectives;
    EXPECT_FALSE(objectives.AreAllGridLettersBroken()) << "no grid";
    // Every cell is a gap. A check that only looked for an unbroken tile would find none and call
    // the level finished, so an empty grid has to answer false.
    const LevelData empty = MakeLevel({u"--", u"--"}, {});
    WordPathService paths;
    paths.FindWordPaths(empty);
    WordGrid grid;
    grid.Initialize(empty, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(empty, paths);
    objectives.SetWordGrid(&grid);
    EXPECT_FALSE(objectives.AreAllGridLettersBroken()) << "a grid without tiles";
}
