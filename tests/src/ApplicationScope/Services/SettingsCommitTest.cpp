// Plain settings a player would miss after a kill (a screen already seen, a tutorial step done, a
// choice made) are on disk when the action returns; and one saved while a level's move waits for
// its progress save reaches the disk with that save, never before it.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Data/ItemType.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/LiveEventsTestSupport.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;

class SettingsCommitTest : public liveevents::LiveEventsTest {
public:
    void SetUp() override {
        LiveEventsTest::SetUp();
        // On a file, as in the game: the points of a kill are copies of it.
        ASSERT_TRUE(engine::io::Prefs::Open(Dir() / "live" / "prefs.db"));
        Data().InitializeManagers();
        Data().SetCurrentLevel(30);
        RemoteValues::DailyDashData.FirstLevel = 25;
        RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};
        RemoteValues::WeekendEventData.FirstLevel = 1;
        RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{3, 20}, {2, 30}};
        _extraWords.Bind(&Data(), &_objectives);
        _scope->_leaderboard->Initialize();
    }
    void TearDown() override {
        engine::io::Prefs::Close();
        LiveEventsTest::TearDown();
    }

    using LiveEventsTest::Data;
    liveevents::LiveEventsScope& Live() { return *_scope; }
    void StartTheDashToday() {
        Live()._dash->SetupForLevel(GameMode::Campaign);
        Live()._dash->RegisterLevelWin();
        Live()._dash->EndLevelSession();
    }
    void OpenTheWeekendWindow() {
        Live()._weekend->SetupForLevel(GameMode::Campaign);
        Live()._weekend->EndLevelSession();
    }

    ObjectiveService _objectives;
    ExtraWordService _extraWords;
};

struct PlainSetting {
    const char* name;
    std::function<void(SettingsCommitTest&)> setUp;
    std::function<void(SettingsCommitTest&)> act;
    std::vector<int> keys;                                   // "c_" keys the action writes
    std::function<bool(SettingsCommitTest&)> keptAfterKill;  // read from the reopened store
};

void PrintTo(const PlainSetting& setting, std::ostream* out) { *out << setting.name; }

class PlainSettingKillTest : public SettingsCommitTest, public ::testing::WithParamInterface<PlainSetting> {};

TEST_P(PlainSettingKillTest, IsOnDiskWhenTheActionReturns) {
    const PlainSetting& setting = GetParam();
    setting.setUp(*this);
    ASSERT_FALSE(setting.keptAfterKill(*this)) << "the set-up did the action already";
    std::vector<std::string> keys;
    for (int key : setting.keys) keys.push_back(DataScope::ConfigKey(key));
    // The store is left open on the state a kill right after the action leaves.
    testsupport::ExpectAllOrNothing(
        Dir() / "points", [&] { setting.act(*this); }, keys);
    EXPECT_TRUE(setting.keptAfterKill(*this)) << "the next start has forgotten it";
}

const PlainSetting SETTINGS[] = {
    {"DailyDashIntroSeen",
     [](SettingsCommitTest& t) { t.StartTheDashToday(); },
     [](SettingsCommitTest& t) { t.Live()._dash->MarkIntroShown(); },
     {Keys::DAILY_DASH_INTRO_SHOWN_DATE_KEY},
     [](SettingsCommitTest& t) { return !t.Live()._dash->ShouldShowIntro(); }},
    {"WeekendIntroSeen",
     [](SettingsCommitTest& t) { t.OpenTheWeekendWindow(); },
     [](SettingsCommitTest& t) { t.Live()._weekend->MarkIntroShown(); },
     {Keys::WEEKEND_EVENT_INTRO_SHOWN_TIME_KEY},
     [](SettingsCommitTest& t) { return !t.Live()._weekend->ShouldShowIntro(); }},
    {"LeaderboardIntroDone",
     [](SettingsCommitTest&) {},
     [](SettingsCommitTest& t) { t.Live()._leaderboard->MarkIntroCompleted(); },
     {Keys::LEADERBOARD_TUTORIAL_STEP_KEY},
     [](SettingsCommitTest& t) { return t.Live()._leaderboard->HasCompletedIntro(); }},
    {"LeaderboardTutorialFinished",
     [](SettingsCommitTest& t) { t.Live()._leaderboard->MarkIntroCompleted(); },
     [](SettingsCommitTest& t) { t.Live()._leaderboard->MarkTutorialCompleted(); },
     {Keys::LEADERBOARD_TUTORIAL_STEP_KEY},
     [](SettingsCommitTest& t) { return !t.Live()._leaderboard->HasPendingTutorial(); }},
    {"PlayerName",
     [](SettingsCommitTest&) {},
     [](SettingsCommitTest& t) { t.Live()._leaderboard->SetPlayerName("Ada"); },
     {Keys::LEADERBOARD_PLAYER_NAME_KEY},
     [](SettingsCommitTest& t) { return t.Live()._leaderboard->GetPlayerName() == "Ada"; }},
    {"ProfileFrame",
     [](SettingsCommitTest& t) { t.Live()._profile->UnlockLeaderboardFrame(); },
     [](SettingsCommitTest& t) { t.Live()._profile->SetSelectedFrameId(ProfileService::LEADERBOARD_FRAME_ID); },
     {Keys::SELECTED_FRAME_ID_KEY},
     [](SettingsCommitTest& t) { return t.Live()._profile->GetSelectedFrameId() == ProfileService::LEADERBOARD_FRAME_ID; }},
    // Without pictures every avatar id reads as the first; a stored other one shows the write.
    {"ProfileAvatar",
     [](SettingsCommitTest& t) { t.Data().UpdatePlayerConfig(Keys::SELECTED_AVATAR_ID_KEY, 5); },
     [](SettingsCommitTest& t) { t.Live()._profile->SetSelectedAvatarId(0); },
     {Keys::SELECTED_AVATAR_ID_KEY},
     [](SettingsCommitTest& t) { return t.Data().GetPlayerConfig(Keys::SELECTED_AVATAR_ID_KEY) == 0; }},
};

INSTANTIATE_TEST_SUITE_P(Settings, PlainSettingKillTest, ::testing::ValuesIn(SETTINGS),
                         [](const auto& info) { return std::string(info.param.name); });

// A level's move waiting for its save: what it pays or counts, and the setting saved meanwhile.
struct LevelMove {
    const char* name;
    std::function<void(SettingsCommitTest&)> make;
    std::string key;
};

void PrintTo(const LevelMove& move, std::ostream* out) { *out << move.name; }

class LevelMoveKillTest : public SettingsCommitTest, public ::testing::WithParamInterface<LevelMove> {};

TEST_P(LevelMoveKillTest, ASettingSavedMeanwhileReachesTheDiskWithTheLevelsSaveNotBefore) {
    const LevelMove& move = GetParam();
    StartTheDashToday();
    Live()._weekend->SetupForLevel(GameMode::Campaign);  // a campaign level in play
    LevelProgressSaveData record;
    record.Level = 30;
    record.CellX = std::vector<int>{0};
    testsupport::ExpectAllOrNothing(
        Dir() / "points",
        [&] {
            move.make(*this);
            Live()._dash->MarkIntroShown();  // a screen seen while the move's letters fly
            Data().SaveLevelProgress(record);
        },
        {move.key, DataScope::ConfigKey(Keys::DAILY_DASH_INTRO_SHOWN_DATE_KEY), DataScope::LEVEL_SAVE_KEY});
}

const LevelMove MOVES[] = {
    {"CoinLetters",
     [](SettingsCommitTest& t) {
         t.Data().UpdateInventoryItemAmountWithLevelProgress(static_cast<int>(ItemType::Coin), 5, "coin_letter");
     },
     DataScope::InventoryKey(static_cast<int>(ItemType::Coin))},
    {"ExtraWordMeter", [](SettingsCommitTest& t) { ASSERT_TRUE(t._extraWords.RegisterExtraWordCollected()); },
     DataScope::ConfigKey(Keys::COLLECTED_EXTRA_WORD_COUNT_KEY)},
    {"WeekendItem", [](SettingsCommitTest& t) { t.Live()._weekend->CollectItem(); },
     DataScope::ConfigKey(Keys::WEEKEND_EVENT_COLLECTED_COUNT_KEY)},
};

INSTANTIATE_TEST_SUITE_P(Moves, LevelMoveKillTest, ::testing::ValuesIn(MOVES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
