/*
 * Runs the level manager against list and level files written by each test, and checks which list
 * is active, which folder a level comes from and what a failed load leaves behind. Files are
 * written first, then Build() creates the resources, and reads are waited for or given frames
 * before the checks. Loads answer through a callback with a level or null. Packaged files come
 * before downloaded ones, saga levels use only their own packaged folder, and test levels only the
 * downloaded one.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "tests/support/LevelSupplyTestSupport.h"

namespace {

using levelsupplytest::LevelBytes;
using levelsupplytest::LevelSupplyFixture;

class LevelResourcesManagerTest : public LevelSupplyFixture {};

TEST_F(LevelResourcesManagerTest, RemoteListIdsReplaceTheCampaignAndBonusListsAndFallBackToList0) {
    WriteList("level_list_0", "1,2");
    WriteList("level_list_4", "40,41");
    WriteList("bonus_level_list_0", "3:60");
    WriteList("bonus_level_list_2", "8:30");
    Build();
    // The bonus list is read in the background without a wait call here, so a few frames are run
    // for it.
    Frames(5);
    EXPECT_EQ(Levels().GetLevelIdByIndex(1), 1);
    EXPECT_TRUE(_resources->IsBonusLevel(3));

    // 0 means "no remote list": nothing is re-read.
    WriteList("level_list_0", "7");
    _resources->LoadRemoteConfigLevelList(0);
    _resources->LoadRemoteConfigBonusLevelList(0);
    Frames(5);
    EXPECT_EQ(Levels().GetLevelIdByIndex(1), 1);

    _resources->LoadRemoteConfigLevelList(4);
    _resources->LoadRemoteConfigBonusLevelList(2);
    Run(Levels().WaitForFileReadCompletion());
    Frames(5);
    EXPECT_EQ(Levels().GetLevelIdByIndex(2), 41);
    EXPECT_EQ(Levels().GetActiveLevelListId(), 4);
    EXPECT_TRUE(_resources->IsBonusLevel(8));
    EXPECT_FALSE(_resources->IsBonusLevel(3));
    // Entry "8:30" gives level 8 a duration of 30 seconds. A level that is not in the bonus list
    // gives 0.
    EXPECT_EQ(_resources->GetBonusLevelDurationSeconds(8), 30);
    EXPECT_EQ(_resources->GetBonusLevelDurationSeconds(9), 0);

    // Neither list 5 nor list 6 exists, so both fall back to list 0. Level 3 is a bonus level
    // again, and index 1 gives the rewritten 7.
    _resources->LoadRemoteConfigLevelList(5);
    _resources->LoadRemoteConfigBonusLevelList(6);
    Run(Levels().WaitForFileReadCompletion());
    Frames(5);
    EXPECT_EQ(Levels().GetLevelIdByIndex(1), 7) << "list 0 of the same language";
    EXPECT_EQ(Levels().GetActiveLevelListId(), 5) << "the id stays set although its file is missing";
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Level list 5 not found for english. Falling back to 0."), 1);
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Bonus level list 6 not found for english. Falling back to 0."), 1);
    EXPECT_TRUE(_resources->IsBonusLevel(3));
}

TEST_F(LevelResourcesManagerTest, ReadsTheSagaChainUpToTheFirstMissingList) {
    WriteList("saga_journey_level_list_2", "2001,2002");
    WriteList("saga_journey_level_list_3", "2003");
    WriteList("saga_journey_level_list_5", "2005");
    Build();
    Run(Levels().WaitForSagaJourneyFileReadCompletion());
    // By default the saga read starts at list 0, which is not written here, so the pool stays
    // empty although later lists exist.
    EXPECT_EQ(Levels().GetSagaJourneyLevelPoolLength(), 0);

    // Reads list 2, then 3, and stops because 4 is missing. List 5 is not reached, so the pool is
    // 2001, 2002, 2003 and index 2 gives 2003.
    _resources->LoadRemoteConfigSagaJourneyLevelLists(2);
    Run(_resources->WaitForSagaJourneyLevelListReadCompletion());
    EXPECT_TRUE(_resources->IsSagaJourneyLevelPoolReady());
    EXPECT_TRUE(_resources->IsSagaJourneyLevelPoolComplete());
    EXPECT_EQ(_resources->GetSagaJourneyLevelPoolLength(), 3);
    EXPECT_EQ(_resources->GetSagaJourneyLevelIdByPoolIndex(2), 2003);

    // An invalid id empties the pool instead of leaving the previous one in use.
    _resources->LoadRemoteConfigSagaJourneyLevelLists(-1);
    Run(_resources->WaitForSagaJourneyLevelListReadCompletion());
    EXPECT_EQ(_resources->GetSagaJourneyLevelPoolLength(), 0);
    EXPECT_FALSE(_resources->IsSagaJourneyLevelPoolComplete());
    EXPECT_EQ(LogCount("[Error][LevelResourcesManager]: Saga journey level list id is invalid: -1"), 1);
}

TEST_F(LevelResourcesManagerTest, ALanguageChangeReloadsEveryListKeepingTheRemoteIds) {
    WriteList("level_list_4", "40");
    // Only list 4 exists in French. The value 400 after the reload therefore proves that the
    // remote id was kept and not reset to list 0.
    WriteList("level_list_4", "400", "french");
    WriteList("daily_puzzle_level_list", "1001");
    WriteList("daily_puzzle_level_list", "1101", "french");
    Build();
    _resources->LoadRemoteConfigLevelList(4);
    Run(Levels().WaitForFileReadCompletion());
    EXPECT_EQ(Levels().GetLevelIdByIndex(1), 40);

    LocalizationSystem::SetSelectedLanguage(SystemLanguage::French);
    // Waiting for this one call has to be enough for the daily list as well; no separate wait
    // follows.
    Run(_resources->ReloadLevelLists());
    EXPECT_EQ(Levels().GetLevelIdByIndex(1), 400);
    EXPECT_EQ(Levels().GetDailyLevelIdByListIndex(0), 1101);
}

TEST_F(LevelResourcesManagerTest, APackagedFileWinsOverADownloadedOne) {
    WriteList("level_list_0", "9,10");
    WriteList("daily_puzzle_level_list", "10");
    WritePackagedLevel(9, LevelBytes(9));
    // The downloaded file for 9 holds a level with id 99, so the id of the loaded level tells
    // which of the two files was read.
    WriteDownloadedLevel(9, LevelBytes(99));
    WriteDownloadedLevel(10, LevelBytes(10));
    Build();
    Run(Levels().WaitForDailyFileReadCompletion());

    auto level = Load([this](auto callback) { return Levels().LoadLevelData(1, callback); });
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, 9);
    EXPECT_FALSE(_resources->WasLastLevelLoadedFromDownloaded());
    EXPECT_EQ(_resources->GetLastLoadedLevelId(), 9);

    // The daily list has one entry, so index 3 loops to 3 % 1 = 0, level 10. That level exists
    // only as a download.
    level = Load([this](auto callback) { return _resources->LoadDailyLevelDataByListIndex(3, callback); });
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Letters, u"CAT,-O-");
    EXPECT_TRUE(_resources->WasLastLevelLoadedFromDownloaded());
    EXPECT_EQ(_resources->GetLastLoadedLevelId(), 10);
}

TEST_F(LevelResourcesManagerTest, SagaLevelsComeOnlyFromTheirPackagedFolder) {
    WriteList("saga_journey_level_list_0", "2001,2002");
    WritePackagedLevel(2001, LevelBytes(2001), "SagaJourneyLevels");
    // Level 2002 is placed in both folders used by ordinary levels. The load must still fail,
    // because a saga level is not looked for there.
    WriteDownloadedLevel(2002, LevelBytes(2002));
    WritePackagedLevel(2002, LevelBytes(2002));  // under "Levels", not the saga folder
    Build();
    Run(Levels().WaitForSagaJourneyFileReadCompletion());

    auto level = Load([this](auto callback) { return _resources->LoadSagaJourneyLevelDataByPoolIndex(0, callback); });
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, 2001);
    EXPECT_EQ(_resources->GetLastLoadedLevelId(), 0) << "saga reads leave the last-read fields alone";

    level = Load([this](auto callback) { return _resources->LoadSagaJourneyLevelDataByPoolIndex(1, callback); });
    EXPECT_EQ(level, nullptr);
    EXPECT_EQ(LogCount("[Error][LevelResourcesManager]: Saga journey level file not found: "), 1);
}

TEST_F(LevelResourcesManagerTest, AMissingLevelGivesNullOnceWithTheReason) {
    WriteList("level_list_0", "9,abc");
    Build();

    // No content host configured: both addresses are empty.
    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(1, callback); }), nullptr);
    EXPECT_EQ(LogCount("[Error][LevelResourcesManager]: Level file not found: 9"), 1);

    // An entry that is not an id is never read.
    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(2, callback); }), nullptr);
    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(0, callback); }), nullptr);
    // The id was recorded by the first load although its file was missing. The two refused indices
    // after it leave the field untouched.
    EXPECT_EQ(_resources->GetLastLoadedLevelId(), 9);

    // Without a download service a missing file ends in a different error, so the log tells a
    // failed download from one that could not be tried.
    Levels().SetLevelDownloadService(nullptr);
    EXPECT_EQ(Load([this](auto callback) { return Levels().ReadLevelFile(9, callback); }), nullptr);
    EXPECT_EQ(LogCount("Level file not found and download service unavailable: 9"), 1);

    // A null callback is allowed.
    Run(Levels().LoadLevelData(1, nullptr));
}

TEST_F(LevelResourcesManagerTest, ADamagedDownloadedFileIsDeletedSoItCanBeFetchedAgain) {
    WriteList("level_list_0", "9");
    const std::vector<uint8_t> garbage{0x1f, 0x8b, 0x08, 0x00, 0x01, 0x02};
    WriteDownloadedLevel(9, garbage);
    Build();

    // No content host is set, so after the damaged file is deleted the repeated fetch cannot
    // succeed and the load answers null.
    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(1, callback); }), nullptr);
    EXPECT_EQ(LogCount("[Error][LevelResourcesManager]: Failed to decompress level data: "), 1);
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Deleted damaged downloaded level: 9"), 1);
    EXPECT_FALSE(engine::io::Files::Exists(DownloadedPath(9)));

    // A packaged file that does not decode is the game's own and stays.
    WritePackagedLevel(9, garbage);
    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(1, callback); }), nullptr);
    EXPECT_TRUE(engine::io::Files::Exists(AssetsDir() / "Levels/english/9.level"));
}

TEST_F(LevelResourcesManagerTest, AStoredLevelThatCannotBeWonIsDeletedAndReported) {
    WriteList("level_list_0", "9");
    LevelData stuck = levelsupplytest::SmallLevel(9);
    stuck.TargetWords->clear();  // kept by an older build: it loaded, and no word could ever end it
    // Properly compressed, so the file decompresses and parses. Only the check for target words
    // can reject it.
    WriteDownloadedLevel(9, LevelCompressionUtility::CompressLevelData(stuck));
    Build();
    // The log cache is static and outlives a single test. It is cleared here so that the count
    // below belongs to this load, and again at the end for the tests that follow.
    TavrixCrashlytics::ResetForTests();

    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(1, callback); }), nullptr);
    EXPECT_EQ(LogCount("[Error][LevelResourcesManager]: Failed to decompress level data: The level has no target words."), 1);
    EXPECT_FALSE(engine::io::Files::Exists(DownloadedPath(9)));
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u);
    TavrixCrashlytics::ResetForTests();
}

TEST_F(LevelResourcesManagerTest, TestLevelsAreReadFromTheDownloadedFolderOnly) {
    WritePackagedLevel(77, LevelBytes(77));
    WriteDownloadedLevel(78, LevelBytes(78));
    Build();
    // This load is not handed to Run(), so frames are run until its callback has answered. The
    // counter also catches a second answer within those frames.
    const auto loadTest = [this](int id) {
        auto answered = std::make_shared<int>(0);
        std::unique_ptr<LevelData> result;
        _resources->LoadTestLevelDataById(id, [answered, &result](std::unique_ptr<LevelData> level) {
            ++*answered;
            result = std::move(level);
        });
        FramesUntil([answered] { return *answered > 0; });
        EXPECT_EQ(*answered, 1);
        return result;
    };
    ASSERT_NE(loadTest(78), nullptr);
    // Level 77 exists only as a packaged file, which a test load must not fall back to. It answers
    // null and logs that there were no bytes.
    EXPECT_EQ(loadTest(77), nullptr);
    EXPECT_EQ(LogCount("Level file bytes are empty."), 1);
}

}  // namespace
