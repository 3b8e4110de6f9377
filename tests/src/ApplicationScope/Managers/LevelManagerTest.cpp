/*
 * Checks how the level manager loads the current level, prefetches later ones, moves on after a
 * win and stores progress. Tests first write level lists and packaged or downloaded level files,
 * then build the manager over them and run its routines; a local HTTP server plays the content
 * host where one is needed. The last test needs no fixture: it puts altered saves through the
 * static validity checks, with and without level data.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LevelSupplyTestSupport.h"
#include "tests/support/TestHttpServer.h"

namespace {

using levelsupplytest::LevelBody;
using levelsupplytest::LevelBytes;
using levelsupplytest::LevelSupplyFixture;
using levelsupplytest::SmallLevel;

// A save of the small level: its five tiles, nothing collected yet.
LevelProgressSaveData SaveOfSmallLevel(int levelIndex) {
    // The lists run in parallel, one index per cell: index 3 is the letter O at column 1, row 1,
    // used once. Validity depends on their lengths being equal.
    LevelProgressSaveData save;
    save.Level = levelIndex;
    save.CellX = std::vector<int32_t>{0, 1, 2, 1};
    save.CellY = std::vector<int32_t>{0, 0, 0, 1};
    save.Letters = std::vector<char16_t>{u'C', u'A', u'T', u'O'};
    save.UsageCounts = std::vector<int32_t>{1, 2, 2, 1};
    save.Types = std::vector<CellType>(4, CellType::Normal);
    return save;
}

class LevelManagerTest : public LevelSupplyFixture {
protected:
    // Settings, lists and level files that a test needs at the first load are written before this
    // call.
    LevelManager& BuildWithManager() {
        Build();
        return _root->AddLevelManager();
    }
};

TEST_F(LevelManagerTest, LoadsTheCurrentLevelUnderTheListsIdAndPrefetchesAhead) {
    testsupport::TestHttpServer server;
    // The server picks its own address, so the setting is taken from it, and before the manager is
    // built.
    SetSetting("primary_content_host", server.Url("/cdn"));
    server.Route("/cdn/development/android/Levels/english/5.level", {200, LevelBody(5)});
    WriteList("level_list_0", "5,9");
    WritePackagedLevel(9, LevelBytes(1234));  // the file's own id is only informative
    LevelManager& manager = BuildWithManager();
    // Level indices count from 1, so index 2 in the list "5,9" is id 9. Index and id are different
    // numbers throughout.
    _data->SetCurrentLevel(2);

    Run(manager.LoadCurrentLevel());
    ASSERT_TRUE(manager.CurrentLevelData().has_value());
    EXPECT_EQ(manager.CurrentLevelData()->Id, 9);
    EXPECT_EQ(manager.CurrentLevelIndex(), 2);
    EXPECT_EQ(LogCount("[Info][LevelManager]: Loaded level index: 2, level id: 9"), 1);

    // Indices 102..111 loop over the two entries: 9 ships, 5 is fetched once.
    FramesUntil([this] { return _resources->GetLevelDownloadService().IsDownloadedLevel(5); });
    // Further frames give a repeated request for level 5 time to show up before the requests are
    // counted.
    Frames(30);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/cdn/development/android/Levels/english/5.level");

    manager.Reset();
    EXPECT_FALSE(manager.CurrentLevelData().has_value());
}

TEST_F(LevelManagerTest, ALevelThatCannotBeHadLeavesNoLevelData) {
    LevelManager& manager = BuildWithManager();
    // No list or level file was written, so nothing can supply index 1, where the player starts.
    Run(manager.LoadCurrentLevel());
    EXPECT_FALSE(manager.CurrentLevelData().has_value());
    EXPECT_EQ(LogCount("[Error][LevelManager]: Failed to load level for index: 1"), 1);
}

TEST_F(LevelManagerTest, AWinMovesToTheNextLevelAndDropsOnlyADownloadedFile) {
    // Here each index equals its id, which leaves the origin of the file as the difference: 7 is
    // packaged, 8 is downloaded.
    WriteList("level_list_0", "1,2,3,4,5,6,7,8");
    WritePackagedLevel(7, LevelBytes(7));
    WriteDownloadedLevel(8, LevelBytes(8));
    LevelManager& manager = BuildWithManager();

    _data->SetCurrentLevel(7);
    // Stored so that the win has progress to clear; without it the two checks on index 7 below
    // would prove nothing.
    manager.SaveLevelProgress(SaveOfSmallLevel(7));
    Run(manager.LoadCurrentLevel());
    ASSERT_TRUE(manager.CurrentLevelData().has_value());
    // The order is load, complete, advance: completion works on the level that is loaded, and the
    // index moves on only afterwards.
    manager.HandleLevelCompleted();
    manager.AdvanceToNextLevel();
    EXPECT_EQ(_data->GetCurrentLevel(), 8);
    EXPECT_FALSE(_data->HasActiveLevelProgress(7));
    EXPECT_FALSE(manager.LoadLevelProgress(7).has_value());
    // A packaged file belongs to the installed assets, so the win must leave it in place.
    EXPECT_TRUE(engine::io::Files::Exists(AssetsDir() / "Levels/english/7.level"));

    // The index is now 8, so this loads the downloaded copy, which the second win removes.
    Run(manager.LoadCurrentLevel());
    ASSERT_TRUE(manager.CurrentLevelData().has_value());
    manager.HandleLevelCompleted();
    manager.AdvanceToNextLevel();
    EXPECT_EQ(_data->GetCurrentLevel(), 9);
    EXPECT_FALSE(engine::io::Files::Exists(DownloadedPath(8)));
    EXPECT_EQ(LogCount("Deleted downloaded level: 8"), 1);
}

TEST_F(LevelManagerTest, StoredProgressIsHandedOutOnlyWhenItIsSound) {
    LevelManager& manager = BuildWithManager();
    manager.SaveLevelProgress(SaveOfSmallLevel(3));
    ASSERT_TRUE(manager.LoadLevelProgress(3).has_value());
    // The store holds a save for index 3; asking for another index must not return it.
    EXPECT_FALSE(manager.LoadLevelProgress(4).has_value());

    LevelProgressSaveData broken = SaveOfSmallLevel(3);
    // Three usage counts for four cells. Saving accepts this as it is; the check happens on
    // loading, which then returns nothing.
    broken.UsageCounts->pop_back();
    manager.SaveLevelProgress(broken);
    EXPECT_FALSE(manager.LoadLevelProgress(3).has_value());

    manager.ClearLevelProgress();
    EXPECT_FALSE(_data->HasActiveLevelProgress(3));
}

TEST(LevelManagerSaveValidity, ChecksShapeLettersAndWordsAgainstTheLevel) {
    const LevelData level = SmallLevel();
    // The same level with its target word list absent, for the last two checks.
    LevelData noTargets = SmallLevel();
    noTargets.TargetWords.reset();

    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(LevelProgressSaveData&);
        // Expected result when no level is passed: only the index, the presence of the cell lists
        // and their lengths can be judged, so a cell off the board still passes.
        bool structural;  // without level data
        bool withLevel;
    };
    // clang-format off
    const Case cases[] = {
        {"untouched save", [](LevelProgressSaveData&) {}, true, true},
        {"another level index", [](LevelProgressSaveData& s) { s.Level = 4; }, false, false},
        {"no cells", [](LevelProgressSaveData& s) { s.CellX->clear(); }, false, false},
        {"missing cell array", [](LevelProgressSaveData& s) { s.CellX.reset(); }, false, false},
        {"one usage count short", [](LevelProgressSaveData& s) { s.UsageCounts->pop_back(); }, false, false},
        {"types missing", [](LevelProgressSaveData& s) { s.Types.reset(); }, false, false},
        {"letter on a '-' position", [](LevelProgressSaveData& s) { (*s.CellX)[3] = 0; }, true, false},
        {"cell off the board", [](LevelProgressSaveData& s) { (*s.CellY)[0] = 5; }, true, false},
        {"letter changed", [](LevelProgressSaveData& s) { (*s.Letters)[0] = u'K'; }, true, false},
        {"collected target word of the level", [](LevelProgressSaveData& s) { s.CollectedTargetWords = {{"CAT"}}; }, true, true},
        {"empty collected lists", [](LevelProgressSaveData& s) {
             // Lists that are present but empty count the same as the unset ones of the untouched
             // save.
             s.CollectedTargetWords = std::vector<std::string>{};
             s.CollectedExtraWords = std::vector<std::string>{};
         }, true, true},
        {"collected word not in the level", [](LevelProgressSaveData& s) { s.CollectedTargetWords = {{"DOG"}}; }, true, false},
        {"target word collected as extra", [](LevelProgressSaveData& s) { s.CollectedExtraWords = {{"CAT"}}; }, true, false},
        {"case differs", [](LevelProgressSaveData& s) { s.CollectedExtraWords = {{"at"}}; }, true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh save for each case keeps one change from adding to the next.
        LevelProgressSaveData save = SaveOfSmallLevel(3);
        c.change(save);
        EXPECT_EQ(LevelManager::IsSaveDataValid(&save, 3, nullptr), c.structural);
        // With the level given, cells, letters and collected words must match it as well. Words
        // are compared exactly and list by list: "CAT" is valid as a target word but not as an
        // extra one, and "at" in lower case is refused.
        EXPECT_EQ(LevelManager::IsSaveDataValid(&save, 3, &level), c.withLevel);
    }

    // A null save is a valid argument and simply counts as not valid.
    EXPECT_FALSE(LevelManager::IsSaveDataValid(nullptr, 3, &level));
    LevelProgressSaveData collected = SaveOfSmallLevel(3);
    collected.CollectedTargetWords = {{"CAT"}};
    // A collected word has nothing to match when the level has no target words, so the save is
    // refused; the same save without collected words passes below.
    EXPECT_FALSE(LevelManager::IsSaveDataCompatibleWithLevel(collected, noTargets)) << "the level has no target words";
    EXPECT_TRUE(LevelManager::IsSaveDataCompatibleWithLevel(SaveOfSmallLevel(3), noTargets));
}

}  // namespace
