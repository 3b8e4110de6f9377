// Points of campaign wins in the tournament: what is ignored, how the first win starts a season,
// what a win remembers for the main menu, and what happens to a win around a settled season.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "tests/support/LiveEventsTestSupport.h"

namespace {

using liveevents::LiveEventsTest;
namespace Keys = PlayerConfigKeyConstants;

class LeaderboardManagerTest : public LiveEventsTest {
protected:
    void SetUp() override {
        LiveEventsTest::SetUp();
        Data().SetCurrentLevel(25);  // past the default start level 20
        Leaderboard().Initialize();
        GoOnline(true);
    }
    LeaderboardManager& Leaderboard() { return *_scope->_leaderboard; }
    int64_t Now() const { return TimeManager::GetTimeStatic(); }
    void GoOnline(bool online) { _scope->_connectivity->OnConnectionUpdated.Invoke(online); }
    void WinCampaignLevel(int points) {
        Leaderboard().BeginLevel(false);
        Leaderboard().AddPlayerScore(points);
        Leaderboard().EndLevel();
    }
    int64_t SeasonKey() { return Data().GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY); }
};

struct IgnoredCase {
    const char* name;
    int amount;
    int currentLevel;
};

class LeaderboardIgnoredScoreTest : public LeaderboardManagerTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(LeaderboardIgnoredScoreTest, NothingIsAddedAndNoSeasonStarts) {
    Data().SetCurrentLevel(GetParam().currentLevel);
    WinCampaignLevel(GetParam().amount);
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 0);
    EXPECT_EQ(SeasonKey(), 0);
    EXPECT_EQ(Leaderboard().LastScoreGain(), 0);
    EXPECT_FALSE(Leaderboard().HasRegisteredLevelWin());
    EXPECT_TRUE(_scope->_bots->GetBots().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardIgnoredScoreTest,
                         ::testing::Values(IgnoredCase{"Zero", 0, 25}, IgnoredCase{"Negative", -12, 25},
                                           IgnoredCase{"Locked", 30, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardManagerTest, TheFirstWinStartsASeasonThatCountsItAndEndsADayLater) {
    const int64_t winTime = Now();
    Leaderboard().BeginLevel(false);
    EXPECT_TRUE(Leaderboard().IsRegularLevelInProgress());
    Leaderboard().AddPlayerScore(30);
    EXPECT_FALSE(Leaderboard().IsRegularLevelInProgress());
    EXPECT_EQ(SeasonKey(), winTime);
    EXPECT_EQ(Data().GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_END_KEY), winTime + 86400);
    EXPECT_TRUE(Leaderboard().HasActiveSeason());
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 30);
    EXPECT_EQ(Leaderboard().LastScoreGain(), 30);
    EXPECT_EQ(Leaderboard().RankBeforeLastScoreGain(), 0);  // no points before the win
    EXPECT_TRUE(Leaderboard().HasRegisteredLevelWin());
    ASSERT_EQ(_scope->_bots->GetBots().size(), 49u);
    // About 40 % of the bots take names from the language's list; random tags have no lower case.
    const auto listed = std::count_if(_scope->_bots->GetBots().begin(), _scope->_bots->GetBots().end(), [](const auto& bot) {
        return std::any_of(bot.Name.begin(), bot.Name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    });
    EXPECT_EQ(listed, 20);
    EXPECT_TRUE(_scope->_bots->BotNames().empty());  // released once the bots carry them
    EXPECT_FALSE(Data().GetPlayerConfigString(Keys::LEADERBOARD_BOTS_KEY).empty());
    EXPECT_TRUE(_scope->_time->DoesTimerExist(LeaderboardConstants::SEASON_TIMER_ID));

    // The next win adds to the same season and remembers its own gain and the rank before it.
    _clock.AdvanceSeconds(3600);
    const int rankBefore = Leaderboard().GetPlayerRank();
    EXPECT_GT(rankBefore, 0);
    WinCampaignLevel(42);
    EXPECT_EQ(SeasonKey(), winTime);
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 72);
    EXPECT_EQ(Leaderboard().LastScoreGain(), 42);
    EXPECT_EQ(Leaderboard().RankBeforeLastScoreGain(), rankBefore);
    Leaderboard().ClearRegisteredLevelWin();
    EXPECT_FALSE(Leaderboard().HasRegisteredLevelWin());
}

TEST_F(LeaderboardManagerTest, AWinInTheLevelDuringWhichTheSeasonWasSettledOnlyClearsTheMarks) {
    WinCampaignLevel(30);
    Leaderboard().BeginLevel(false);
    _clock.AdvanceSeconds(86400 + 60);
    int settled = 0;
    auto connection = Leaderboard().OnSeasonSettled.Subscribe([&] { ++settled; });
    GoOnline(false);
    GoOnline(true);  // coming online settles the expired season while the level is in play
    ASSERT_EQ(settled, 1);
    EXPECT_TRUE(Leaderboard().IsWaitingForNextSeason());
    EXPECT_TRUE(Leaderboard().HasSeasonEndedDuringLevel());
    EXPECT_EQ(Config(Keys::LEADERBOARD_LAST_SCORE_KEY), 30);
    ASSERT_EQ(AnalyticsNames().back(), "tile_race_result");
    EXPECT_EQ(Param(_analytics.Received().back(), "collect_total"), "30");

    Leaderboard().AddPlayerScore(20);
    EXPECT_FALSE(Leaderboard().HasSeasonEndedDuringLevel());
    EXPECT_FALSE(Leaderboard().IsRegularLevelInProgress());
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 0);
    EXPECT_EQ(SeasonKey(), 0);
    EXPECT_TRUE(Leaderboard().IsWaitingForNextSeason());
    Leaderboard().EndLevel();

    // The next campaign level starts clean, and its win starts the next season.
    WinCampaignLevel(20);
    EXPECT_FALSE(Leaderboard().IsWaitingForNextSeason());
    EXPECT_EQ(SeasonKey(), Now());
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 20);
}

TEST_F(LeaderboardManagerTest, WhileAnExpiredSeasonWaitsOfflineWinsAddNothing) {
    WinCampaignLevel(30);
    const int64_t key = SeasonKey();
    GoOnline(false);
    _clock.AdvanceSeconds(86400);
    WinCampaignLevel(25);
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 30);
    EXPECT_EQ(Leaderboard().LastScoreGain(), 30);
    EXPECT_EQ(SeasonKey(), key);
    EXPECT_TRUE(Leaderboard().HasUnsettledSeason());

    GoOnline(true);  // settled with the points it had
    EXPECT_TRUE(Leaderboard().IsWaitingForNextSeason());
    EXPECT_EQ(Config(Keys::LEADERBOARD_LAST_SCORE_KEY), 30);
    EXPECT_FALSE(Leaderboard().HasSeasonEndedDuringLevel());  // no level was in play
}

TEST_F(LeaderboardManagerTest, AWinnerIsSettledFirstWithThePodiumRewardAndTheFrame) {
    WinCampaignLevel(200);  // far past any planned bot; the chasers stay behind
    _clock.AdvanceSeconds(86400);
    EXPECT_TRUE(Leaderboard().GetLeaderboardList().empty());  // settled on the way: waiting now
    ASSERT_TRUE(Leaderboard().IsWaitingForNextSeason());
    const nlohmann::json race = _analytics.Received().back();
    ASSERT_EQ(race["name"], "tile_race_result");
    EXPECT_EQ(Param(race, "rank_id"), "1");
    EXPECT_EQ(Param(race, "rank"), "1");
    EXPECT_EQ(Param(race, "frame_id"), "0");  // read before the reward selects the new frame
    EXPECT_EQ(Param(race, "nick"), "Player");
    EXPECT_EQ(Config(Keys::LEADERBOARD_LAST_RANK_KEY), 1);
    EXPECT_TRUE(Leaderboard().HasPendingLeaderboardFrameReward());
    EXPECT_EQ(_scope->_profile->GetSelectedFrameId(), 100);
    EXPECT_EQ(_scope->_profile->GetLeaderboardWinCount(), 1);
    ASSERT_EQ(Leaderboard().GetFinishedPodium().size(), 3u);
    EXPECT_TRUE(Leaderboard().GetFinishedPodium()[0].IsPlayer);

    const int coins = Data().GetInventoryItemAmount(1);
    ASSERT_TRUE(Leaderboard().ClaimReward());
    EXPECT_EQ(Data().GetInventoryItemAmount(1), coins + 100);
    EXPECT_EQ(CurrencySources(), (std::vector<std::string>(3, "leaderboard_reward")));
    EXPECT_FALSE(Leaderboard().HasPendingReward());
}

// A season is settled on what was raced: bots planned under increase values that the remote table
// has dropped since still rank the player, in memory or reloaded by a new process.
TEST_F(LeaderboardManagerTest, AWinnerStaysFirstWhenTheIncreaseTableChangedBeforeTheSettle) {
    for (const bool newProcess : {false, true}) {
        SCOPED_TRACE(newProcess ? "reloaded" : "in memory");
        WinCampaignLevel(400);  // past every bot: planned scores stay near the base target, the cap is 380
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_LAST_RANK_KEY, 0);  // no earlier rank to fall back on
        RemoteValues::LeaderboardData.BotIncreaseInfo = std::vector<LeaderboardBotIncreaseInfo>{{10, 100}};
        if (newProcess) _scope->_bots->Reset();
        _clock.AdvanceSeconds(86400);
        EXPECT_TRUE(Leaderboard().GetLeaderboardList().empty());
        ASSERT_TRUE(Leaderboard().IsWaitingForNextSeason());
        EXPECT_EQ(Param(_analytics.Received().back(), "rank"), "1");
        EXPECT_EQ(Config(Keys::LEADERBOARD_LAST_RANK_KEY), 1);
        EXPECT_EQ(Leaderboard().GetPendingRewardRank(), 1);
        ASSERT_EQ(Leaderboard().GetFinishedPodium().size(), 3u);
        EXPECT_TRUE(Leaderboard().GetFinishedPodium()[0].IsPlayer);
        ASSERT_TRUE(Leaderboard().ClaimReward());
        RemoteValues::LeaderboardData.BotIncreaseInfo.reset();
    }
}

// The debug reward preview and season finish: the player put at a rank by the smallest score that
// holds it, a podium built without storing anything, and a finish that settles the chosen place.
TEST_F(LeaderboardManagerTest, TheDebugPodiumAndFinishPutThePlayerAtTheChosenRank) {
    const std::vector<LeaderboardEntry> others = {
        {0, "a", 90, 0, 0, 0, false}, {0, "b", 60, 0, 0, 0, false}, {0, "c", 60, 0, 0, 0, false}, {0, "d", 10, 0, 0, 0, false}};
    const struct { int rank, score; } scores[] = {{1, 91}, {2, 61}, {3, 60}, {4, 11}, {5, 1}, {9, 1}};
    for (const auto& c : scores) EXPECT_EQ(LeaderboardManager::DebugScoreForRank(others, c.rank), c.score) << "rank " << c.rank;
    EXPECT_EQ(LeaderboardManager::DebugScoreForRank({}, 1), 1);

    WinCampaignLevel(30);
    _clock.AdvanceSeconds(6 * 3600);
    for (int rank = 1; rank <= 3; ++rank) {
        const std::vector<LeaderboardEntry> podium = Leaderboard().CreateDebugRewardPodium(rank);
        ASSERT_EQ(podium.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(podium[static_cast<size_t>(i)].Rank, i + 1);
            EXPECT_EQ(podium[static_cast<size_t>(i)].IsPlayer, i + 1 == rank) << "podium for rank " << rank;
        }
    }
    EXPECT_EQ(Leaderboard().GetPlayerScore(), 30) << "the preview stored a score";
    EXPECT_FALSE(Leaderboard().HasPendingReward());

    EXPECT_FALSE(Leaderboard().DebugFinishSeasonAtRank(4)) << "only a podium place can be finished at";
    int settled = 0;
    auto connection = Leaderboard().OnSeasonSettled.Subscribe([&] { ++settled; });
    ASSERT_TRUE(Leaderboard().DebugFinishSeasonAtRank(2));
    EXPECT_EQ(settled, 0);
    EXPECT_TRUE(Leaderboard().IsWaitingForNextSeason());
    EXPECT_EQ(Leaderboard().GetPendingRewardRank(), 2);
    ASSERT_EQ(Leaderboard().GetFinishedPodium().size(), 3u);
    EXPECT_TRUE(Leaderboard().GetFinishedPodium()[1].IsPlayer);
    EXPECT_EQ(Param(_analytics.Received().back(), "rank"), "2");
    EXPECT_FALSE(Leaderboard().DebugFinishSeasonAtRank(1)) << "no season runs any more";
}

// Without the season's bots the last rank stands, but only for a player who scored.
TEST_F(LeaderboardManagerTest, ASeasonWithoutItsBotsPaysNothingToAPlayerWithoutPoints) {
    WinCampaignLevel(300);
    _clock.AdvanceSeconds(86400);
    Leaderboard().GetLeaderboardList();  // first place, settled
    ASSERT_TRUE(Leaderboard().ClaimReward());
    WinCampaignLevel(10);  // starts the next season
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, 0);
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_BOTS_KEY, "");
    _scope->_bots->Reset();
    _clock.AdvanceSeconds(86400);
    Leaderboard().GetLeaderboardList();
    ASSERT_TRUE(Leaderboard().IsWaitingForNextSeason());
    EXPECT_EQ(Param(_analytics.Received().back(), "rank"), "0");
    EXPECT_FALSE(Leaderboard().HasPendingReward());
}

// A season is a day on the clock face, as the other day keys are: started the evening before the
// clocks go forward it ends at the same clock time 23 real hours later, before they go back 25
// hours later, and its keys hold past the 32-bit seconds rollover. Bot scores never drop while the
// clock repeats an hour.
struct SeasonClockCase {
    const char* name;
    int64_t offsetBefore, changeAtUtc, offsetAfter;
    engine::DateTime start;
    int64_t realSeconds;  // from the first win to the season's end
};

class LeaderboardSeasonClockTest : public LeaderboardManagerTest, public ::testing::WithParamInterface<SeasonClockCase> {};

TEST_P(LeaderboardSeasonClockTest, ASeasonLastsOneClockDay) {
    const SeasonClockCase& c = GetParam();
    _clock.SetUtcOffsetSeconds(c.offsetBefore);
    _clock.SetOffsetChange(c.changeAtUtc, c.offsetAfter);
    SetLocal(c.start);
    WinCampaignLevel(30);
    const int64_t key = SeasonKey();
    ASSERT_EQ(key, engine::UnixSecondsFromDateTime(c.start));
    EXPECT_EQ(Leaderboard().GetStoredSeasonEnd(), key + 86400);

    // Through the night a quarter of an hour at a time: the bots only ever climb.
    std::vector<int> shown(_scope->_bots->GetBots().size(), 0);
    for (int64_t elapsed = 900; elapsed < c.realSeconds - 60; elapsed += 900) {
        _clock.AdvanceSeconds(900);
        _scope->_bots->ApplyTimelineProgress();
        const auto& bots = _scope->_bots->GetBots();
        ASSERT_EQ(bots.size(), shown.size());
        for (size_t i = 0; i < bots.size(); ++i) {
            ASSERT_GE(bots[i].Score, shown[i]) << "bot " << i << " after " << elapsed << " s";
            shown[i] = bots[i].Score;
        }
    }
    SetLocal(c.start);
    _clock.AdvanceSeconds(static_cast<double>(c.realSeconds - 60));
    EXPECT_TRUE(Leaderboard().HasActiveSeason());
    _clock.AdvanceSeconds(120);
    EXPECT_FALSE(Leaderboard().HasActiveSeason());
    EXPECT_TRUE(Leaderboard().GetLeaderboardList().empty());  // settled on the way: waiting now
    ASSERT_TRUE(Leaderboard().IsWaitingForNextSeason());
    EXPECT_EQ(Config(Keys::LEADERBOARD_LAST_SCORE_KEY), 30);
    if (Leaderboard().HasPendingReward()) {
        ASSERT_TRUE(Leaderboard().ClaimReward());
    }
    WinCampaignLevel(10);  // the next season starts at the clock time of its first win
    EXPECT_EQ(SeasonKey(), Now());
    EXPECT_EQ(Leaderboard().GetStoredSeasonEnd(), Now() + 86400);
}

INSTANTIATE_TEST_SUITE_P(Clocks, LeaderboardSeasonClockTest,
                         ::testing::Values(SeasonClockCase{"ClocksForward",
                                                           3600,
                                                           engine::UnixSecondsFromDateTime({2027, 3, 28, 1, 0, 0}),
                                                           7200,
                                                           {2027, 3, 27, 22, 0, 0},
                                                           23 * 3600},
                                           SeasonClockCase{"ClocksBack",
                                                           7200,
                                                           engine::UnixSecondsFromDateTime({2027, 10, 31, 1, 0, 0}),
                                                           3600,
                                                           {2027, 10, 30, 22, 0, 0},
                                                           25 * 3600},
                                           SeasonClockCase{"Past2038", 0, 0, 0, {2038, 1, 18, 22, 0, 0}, 24 * 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardManagerTest, NonCampaignLevelsDoNotMarkARegularLevel) {
    Leaderboard().BeginLevel(true);
    EXPECT_FALSE(Leaderboard().IsRegularLevelInProgress());
    Leaderboard().BeginLevel(false);
    EXPECT_TRUE(Leaderboard().IsRegularLevelInProgress());
    Leaderboard().EndLevel();
    EXPECT_FALSE(Leaderboard().IsRegularLevelInProgress());
}

}  // namespace
