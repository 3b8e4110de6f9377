// Bot planning with the built-in leaderboard record, the saved season, and the shadow chase that
// follows a player past the base target.
#include <gtest/gtest.h>

#include <algorithm>

#include "ApplicationScope/Leaderboard/LeaderboardBotPlanning.h"
#include "ApplicationScope/Leaderboard/LeaderboardBotTimelineBuilder.h"
#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "src/LiveEvents/LiveEventsTestSupport.h"

namespace {

using liveevents::LiveEventsTest;
using Builder = LeaderboardBotTimelineBuilder;

// The fixture gives the tests the built-in leaderboard record, the bot service of the running
// scope and the current time, which the tests move through the clock.
class LeaderboardBotServiceTest : public LiveEventsTest {
protected:
    const LeaderboardData& Config() const { return RemoteValues::LeaderboardData; }
    LeaderboardBotService& Bots() { return *_scope->_bots; }
    int64_t Now() const { return TimeManager::GetTimeStatic(); }
};

TEST_F(LeaderboardBotServiceTest, BaseTargetsFollowTheLastSeasonInSinglePrecisionAndStayInTheRange) {
    struct Case {
        int lastScore, lastRank, expected;
    };
    // Without a last season the target is 140. A score of 200 at rank 1 grows by 1.08 to 216, 300
    // at rank 5 by 1.03 to 309, and 200 at rank 40 shrinks by 0.8 to 160. A score of 400 is held
    // at 320.
    for (const Case& c : {Case{0, 0, 140}, Case{200, 1, 216}, Case{400, 0, 320}, Case{300, 5, 309}, Case{200, 40, 160}}) {
        EXPECT_EQ(LeaderboardBotPlanning::CreateBaseTarget(c.lastScore, c.lastRank, Config()), c.expected)
            << c.lastScore << " at rank " << c.lastRank;
    }
    LeaderboardData empty;  // every parameter at 0 takes its fallback
    // With an empty record the fallback limits show: no score gives 80, and even 1000 at rank 1
    // gives no more than 150.
    EXPECT_EQ(LeaderboardBotPlanning::CreateBaseTarget(0, 0, empty), 80);
    EXPECT_EQ(LeaderboardBotPlanning::CreateBaseTarget(1000, 1, empty), 150);
}

TEST_F(LeaderboardBotServiceTest, TimelinesHoldOnlyAllowedIncreasesOnAscendingMinutesOfTheDay) {
    // One generator with a fixed seed serves all the builds below, so results repeat between runs,
    // but adding or reordering a build changes the timelines after it.
    LeaderboardRandom random(3);
    EXPECT_EQ(Builder::Build(8, false, random, Config()).size(), 1u);
    EXPECT_EQ(Builder::Build(8, false, random, Config())[0].Amount, 8);
    const auto ten = Builder::Build(10, false, random, Config());
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(ten[0].Amount, 9);  // the 1 left over is dropped
    for (int planned : {71, 140, 380}) {
        const auto timeline = Builder::Build(planned, true, random, Config());
        ASSERT_FALSE(timeline.empty());
        // These timelines are built with the second argument true, and their first increase falls
        // on minute 0.
        EXPECT_EQ(timeline[0].Minute, 0);
        int sum = 0;
        for (size_t i = 0; i < timeline.size(); ++i) {
            sum += timeline[i].Amount;
            EXPECT_TRUE(LeaderboardBotPlanning::IsAllowedIncreaseAmount(timeline[i].Amount, Config()));
            EXPECT_LE(timeline[i].Minute, 1440);
            if (i > 0) {
                // Increases are at least one minute apart until the day's last minute, where
                // several may meet: after 1439 the next is at 1440, and after 1440 it may be 1440
                // again.
                EXPECT_GE(timeline[i].Minute, std::min(1440, timeline[i - 1].Minute + 1));
            }
        }
        EXPECT_LE(sum, planned);
        // The last argument caps the score, so a timeline adding up to more than 50 reads as 50 at
        // the end of the day.
        EXPECT_EQ(Builder::GetScoreAtMinute(&timeline, 1440, 50), std::min(sum, 50));  // capped
    }
    for (int i = 0; i < 8; ++i) {
        // The index starts at -1 and runs to 6. Index -1 gives the same gap of 3 as index 0, and
        // index 6 the same 15 as index 5.
        EXPECT_EQ(LeaderboardBotPlanning::GetGap(i - 1, Config()), std::vector<int>({3, 3, 5, 8, 8, 12, 15, 15})[static_cast<size_t>(i)]);
    }
    // Fewer bots chase as the score nears 320: five at 200, one at 310 and none at 320.
    EXPECT_EQ(LeaderboardBotPlanning::GetChaseCount(200, Config()), 5);
    EXPECT_EQ(LeaderboardBotPlanning::GetChaseCount(310, Config()), 1);
    EXPECT_EQ(LeaderboardBotPlanning::GetChaseCount(320, Config()), 0);
}

TEST_F(LeaderboardBotServiceTest, ASeasonsBotsComeBackFromTheStoreAndOnlyAFewScoreFromTheFirstMinute) {
    const int64_t key = Now();
    Bots().CreateBots(key, 49, 4, 3, 0, 0);
    // This is a copy, so it still holds the planned bots after the service is reset below.
    const auto planned = Bots().GetBots();
    ASSERT_EQ(planned.size(), 49u);
    EXPECT_EQ(Bots().GetUsedNames().size(), 49u);  // no two bots share a name
    const auto scoring = std::count_if(planned.begin(), planned.end(), [](const auto& bot) { return bot.Score > 0; });
    EXPECT_GE(scoring, 4);
    // The upper bound is the sum of the two counts passed to CreateBots, 4 + 3 = 7, and the lower
    // bound is the first of them.
    EXPECT_LE(scoring, 7);

    // A new process an hour later restores the same bots, moved forward with the time.
    _clock.AdvanceSeconds(3600);
    // Reset drops the bots in memory, so what the next line finds must come from the saved record.
    Bots().Reset();
    ASSERT_TRUE(Bots().LoadBotsIfSaved(key, 49));
    ASSERT_EQ(Bots().GetBots().size(), 49u);
    for (size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(Bots().GetBots()[i].Name, planned[i].Name);
        EXPECT_EQ(Bots().GetBots()[i].Timeline, planned[i].Timeline);
        // An hour may pass without a step in a bot's timeline, so an equal score is allowed but a
        // lower one is not.
        EXPECT_GE(Bots().GetBots()[i].Score, planned[i].Score);
    }
    EXPECT_FALSE(Bots().LoadBotsIfSaved(key + 1, 49));  // the record is another season's
    // An unreadable record has to be reported as not loaded, which lets the caller plan new bots.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_BOTS_KEY, "{not json");
    Bots().Reset();
    EXPECT_FALSE(Bots().LoadBotsIfSaved(key, 49));
}

TEST_F(LeaderboardBotServiceTest, APlayerPastTheBaseTargetIsChasedButNeverCaughtOrPassed) {
    Bots().CreateBots(Now(), 49, 0, 0, 0, 0);
    _clock.AdvanceSeconds(600);
    Bots().OnPlayerScored(100);  // below the base target 140: no roster yet
    EXPECT_FALSE(Bots().IsShadowRosterLocked());

    constexpr int PLAYER_SCORE = 200;
    Bots().OnPlayerScored(PLAYER_SCORE);
    ASSERT_TRUE(Bots().IsShadowRosterLocked());
    const auto roster = std::count_if(Bots().GetBots().begin(), Bots().GetBots().end(),
                                      [](const auto& bot) { return bot.IsShadowRoster; });
    EXPECT_EQ(roster, 6);
    // Thirty hourly steps run past the 1440 minutes of a timeline, so the limits are checked after
    // every hour and beyond the end of the plan.
    for (int hours = 0; hours < 30; ++hours) {
        _clock.AdvanceSeconds(3600);
        Bots().ApplyTimelineProgress();
        for (const auto& bot : Bots().GetBots()) {
            if (bot.IsShadowRoster) {
                EXPECT_LT(bot.Score, PLAYER_SCORE) << bot.Name;
            }
            EXPECT_LE(bot.Score, 380);
        }
    }
    // The nearest chaser closed in beyond anything a planned timeline can reach (base target + 1).
    int best = 0;
    // Bots outside the roster count as 0 here, so an ordinary bot with a high score cannot satisfy
    // the checks below.
    for (const auto& bot : Bots().GetBots()) best = std::max(best, bot.IsShadowRoster ? bot.Score : 0);
    EXPECT_GT(best, 141);
    // The bound is 200 - 3 - 15 = 182, so the best chaser must finish between 182 and 199.
    EXPECT_GE(best, PLAYER_SCORE - 3 - 15);  // within the first gap plus one step
}

}  // namespace
