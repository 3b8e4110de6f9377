/*
 * Checks how level lists become level ids. The first tests call static helpers that loop an index,
 * split a list, build file paths and parse bonus durations. The fixture tests then write list
 * files, Build() the resources and look ids up through the manager, where campaign indices start
 * at 1 and daily and saga indices at 0. Daily and saga lists are read asynchronously, so their
 * lookups come after a wait. Unusable indices and entries are expected to give -1.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LevelSupplyTestSupport.h"

namespace {

using levelsupplytest::LevelSupplyFixture;

// Joins consecutive ids with commas: IdList(3, 500) gives "500,501,502", and a count of 0 gives an
// empty string.
std::string IdList(int count, int firstId = 1) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(firstId + i);
    return text;
}

TEST(LevelListLooping, MapsIndicesPastTheEndIntoTheLoopingPart) {
    struct Case {
        int index;
        int length;
        int expected;
    };
    // Up to 100 entries, an index past the end loops over the whole list. In longer lists only
    // entries 101 to the end repeat: with 150 entries that part is 50 long, so index 200 is 101 +
    // 99 % 50 = 150 and index 201 is 101 + 100 % 50 = 101. With length 0 the index comes back
    // unchanged.
    const Case cases[] = {
        {1, 3, 1},       {3, 3, 3},        {4, 3, 1},       {7, 3, 1},        // short lists loop whole
        {81, 80, 1},     {105, 80, 25},    {101, 100, 1},   {200, 100, 100},  // exactly 100 still loops from 1
        {150, 150, 150}, {151, 150, 101},  {200, 150, 150}, {201, 150, 101},
        {102, 101, 101}, {5000, 101, 101},             // a list of 101 repeats its last entry
        {121, 120, 101}, {141, 120, 101},  {9, 0, 9},  // nothing to loop
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelConstants::ResolveLevelListIndex(c.index, c.length), c.expected)
            << "index " << c.index << " of " << c.length;
    }
}

TEST(LevelListSplitting, KeepsEntriesAsWrittenAndDropsEmptyOnes) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"5,9,12", {"5", "9", "12"}},
        {",,3,,7,", {"3", "7"}},
        {"3, 7\n", {"3", " 7\n"}},    // blanks around an id stay for the id parser
        {"1,2,\n", {"1", "2"}},       // a trailing line break is not an entry
        {"1, ,\r\n,2", {"1", "2"}},
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(LevelConstants::SplitLevelList(c.text), c.expected) << c.text;
}

TEST(LevelPaths, FollowTheFolderLayoutAndRefuseNamesThatLeaveIt) {
    const std::string assets = engine::io::Files::AssetsDir().string();
    EXPECT_EQ(LevelConstants::GetLevelListFilePath("english", 3), assets + "/LevelLists/english/level_list_3");
    EXPECT_EQ(LevelConstants::GetBonusLevelListFilePath("turkish", 0), assets + "/LevelLists/turkish/bonus_level_list_0");
    EXPECT_EQ(LevelConstants::GetDailyLevelListFilePath("english"), assets + "/LevelLists/english/daily_puzzle_level_list");
    EXPECT_EQ(LevelConstants::GetSagaJourneyLevelFilePath("english", 2001), assets + "/SagaJourneyLevels/english/2001.level");
    EXPECT_EQ(LevelConstants::GetRemoteLevelRelativePath("english", 250), "Levels/english/250.level");
    EXPECT_EQ(LevelConstants::GetDownloadedLevelPath("english", 7),
              (engine::io::Files::PersistentDir() / "DownloadedLevels/english/7.level").string());

    // A language that is empty, a dot name or contains a separator, backslash included, gives an
    // empty path instead of one outside the level folders.
    for (const char* language : {"..", "../secrets", "english/..", "", ".", "a\\b"}) {
        EXPECT_EQ(LevelConstants::GetEmbeddedLevelPath(language, 1), "") << language;
        EXPECT_EQ(LevelConstants::GetDownloadedLevelPath(language, 1), "") << language;
        EXPECT_EQ(LevelConstants::GetRemoteLevelRelativePath(language, 1), "") << language;
        EXPECT_EQ(LevelConstants::GetLevelListFilePath(language, 0), "") << language;
    }
    // Negative ids stay inside the folder.
    EXPECT_EQ(LevelConstants::GetRemoteLevelRelativePath("english", -3), "Levels/english/-3.level");
}

class BonusListTest : public LevelSupplyFixture {};

TEST_F(BonusListTest, ParsesIndexColonSecondsEntriesAndWarnsOnBadOnes) {
    struct Case {
        std::string text;
        std::map<int, int> expected;
        // In the case with five warnings the entries fail in turn for a second colon, no index, no
        // seconds, an index that is not a number and one too large for int. Bad entries are
        // skipped and the others are kept.
        int warnings;
    };
    // clang-format off
    const Case cases[] = {
        {"12:90\n30:120\r\nbad", {{12, 90}, {30, 120}}, 1},
        {"12:90,12:45", {{12, 45}}, 0},                      // a later entry wins
        {" 5 : 60 ,+7:-3", {{5, 60}, {7, -3}}, 0},           // blanks and signs are allowed
        {"1:2:3,:5,6:,x:1,99999999999:1", {}, 5},
        {"\n\r,\n", {}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Warnings of earlier cases stay in the log, so each case is measured by the difference.
        const int before = LogCount("Invalid bonus level list entry: ");
        EXPECT_EQ(LevelResourcesManager::ParseBonusLevelDurations(c.text), c.expected) << c.text;
        EXPECT_EQ(LogCount("Invalid bonus level list entry: ") - before, c.warnings) << c.text;
    }
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Invalid bonus level list entry: bad"), 1);
    EXPECT_TRUE(LevelResourcesManager::ParseBonusLevelDurations("").empty());
    EXPECT_EQ(LogCount("Bonus level list is empty."), 1);
}

class LevelIndexTest : public LevelSupplyFixture {};

TEST_F(LevelIndexTest, MapsCampaignDailyAndSagaIndicesToIds) {
    WriteList("level_list_0", "5,9,12");
    WriteList("daily_puzzle_level_list", "1001,1002,1003,1004");
    WriteList("saga_journey_level_list_0", "2001,2002");
    Build();
    // These two lists are read in the background; a lookup before the read has finished could find
    // an empty list.
    Run(Levels().WaitForDailyFileReadCompletion());
    Run(Levels().WaitForSagaJourneyFileReadCompletion());

    EXPECT_EQ(Levels().GetLevelIdByIndex(1), 5);
    EXPECT_EQ(Levels().GetLevelIdByIndex(3), 12);
    // With three entries, index 4 loops to entry 1. Indices below 1 are refused and do not wrap
    // backwards.
    EXPECT_EQ(Levels().GetLevelIdByIndex(4), 5);
    EXPECT_EQ(Levels().GetLevelIdByIndex(0), -1);
    EXPECT_EQ(Levels().GetLevelIdByIndex(-2), -1);

    // Counted from 0 and looped over the whole list: 10 % 4 = 2 is the third daily entry, 1003,
    // and 3 % 2 = 1 is the second saga entry, 2002.
    EXPECT_EQ(Levels().GetDailyLevelIdByListIndex(10), 1003);
    EXPECT_EQ(Levels().GetDailyLevelIdByListIndex(-1), -1);
    EXPECT_EQ(Levels().GetSagaJourneyLevelIdByPoolIndex(3), 2002);
    EXPECT_EQ(Levels().GetSagaJourneyLevelIdByPoolIndex(-1), -1);
    EXPECT_TRUE(Levels().IsSagaJourneyLevelPoolReady());
}

TEST_F(LevelIndexTest, ALongListLoopsFromEntry101AndABadEntryGivesNoLevel) {
    // The ids 1 to 99, the bad entry and 500 to 519 put id 500 at entry 101 and 519 at entry 120.
    // The bad entry keeps its place; if it were dropped, every later level would move up by one.
    WriteList("level_list_0", IdList(99) + ",oops," + IdList(20, 500));  // 120 entries, entry 100 is bad
    Build();
    ASSERT_EQ(Levels().GetLevelListLength(), 120);
    EXPECT_EQ(Levels().GetLevelIdByIndex(121), 500);  // entry 101
    // The looping part is 20 entries long, so 141 is 101 + 40 % 20 = entry 101 again.
    EXPECT_EQ(Levels().GetLevelIdByIndex(141), 500);
    EXPECT_EQ(Levels().GetLevelIdByIndex(120), 519);
    EXPECT_EQ(Levels().GetLevelIdByIndex(100), -1);
    EXPECT_EQ(LogCount("Wrong Integer Value : oops"), 1);
}

TEST_F(LevelIndexTest, WithoutListsEveryLookupGivesNoLevel) {
    Build();
    Run(Levels().WaitForDailyFileReadCompletion());
    Frames(5);  // nobody waits for the bonus read
    EXPECT_EQ(Levels().GetLevelListLength(), 0);
    EXPECT_EQ(Levels().GetLevelIdByIndex(1), -1);
    EXPECT_EQ(Levels().GetDailyLevelIdByListIndex(0), -1);
    EXPECT_EQ(Levels().GetSagaJourneyLevelIdByPoolIndex(0), -1);
    EXPECT_FALSE(_resources->DoesNextLevelExist());
    // Each kind of missing list is reported once, with its own severity, however many lookups fail
    // afterwards.
    EXPECT_EQ(LogCount("[Error][LevelResourcesManager]: Level list not found: "), 1);
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Daily level list is empty or missing."), 1);
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Bonus level list not found: "), 1);
    EXPECT_EQ(LogCount("Saga journey level list not found, feature is disabled. Language: english, list id: 0, path: "), 1);
}

}  // namespace
