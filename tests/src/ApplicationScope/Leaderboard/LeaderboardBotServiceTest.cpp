// Bot planning with the built-in leaderboard record, the saved season, and the shadow chase that
// follows a player past the base target.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Leaderboard/LeaderboardBotPlanning.h"
#include "ApplicationScope/Leaderboard/LeaderboardBotTimelineBuilder.h"
#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "tests/support/LiveEventsTestSupport.h"

namespace {

using liveevents::LiveEventsTest;
using Builder = LeaderboardBotTimelineBuilder;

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
    // 150 and 250 at rank 2 land on a half only in single precision (154.5 and 257.5), where the
    // half goes to the even neighbour; in double precision they would give 154 and 257.
    // 200 at each edge of the rank bands: 1 (x1.08), 2-10 (x1.03), 11-30 (x0.9), the rest (x0.8).
    for (const Case& c : {Case{0, 0, 140}, Case{200, 1, 216}, Case{400, 0, 320}, Case{300, 5, 309}, Case{200, 40, 160},
                          Case{150, 2, 154}, Case{250, 2, 258}, Case{200, 0, 160}, Case{200, 2, 206}, Case{200, 10, 206},
                          Case{200, 11, 180}, Case{200, 30, 180}, Case{200, 31, 160}}) {
        EXPECT_EQ(LeaderboardBotPlanning::CreateBaseTarget(c.lastScore, c.lastRank, Config()), c.expected)
            << c.lastScore << " at rank " << c.lastRank;
    }
    LeaderboardData empty;  // every parameter at 0 takes its fallback
    EXPECT_EQ(LeaderboardBotPlanning::CreateBaseTarget(0, 0, empty), 80);
    EXPECT_EQ(LeaderboardBotPlanning::CreateBaseTarget(1000, 1, empty), 150);
}

TEST_F(LeaderboardBotServiceTest, PlannedScoresAreRaisedToEightBeforeAnyHardCapAndNeverPassIt) {
    LeaderboardData config = Config();
    struct Case {
        int baseTarget;
        int hardCap;
        std::set<int> seen;  // every value planned, over many draws; empty: a range [8, high]
        int high;
    };
    // A raw score below 8 is raised to 8 even past a cap configured below 8; one above the cap is
    // lowered to it.
    for (const Case& c : {Case{10, 5, {5, 8}, 0}, Case{3, 1, {8}, 0}, Case{10, 7, {7, 8}, 0}, Case{0, 380, {8}, 0},
                          Case{140, 380, {}, 141}, Case{400, 200, {}, 200}, Case{140, 0, {}, 141}}) {
        config.HardCap = c.hardCap;
        LeaderboardRandom random(5);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(LeaderboardBotPlanning::CreatePlannedScore(c.baseTarget, random, config));
        if (!c.seen.empty()) {
            EXPECT_EQ(seen, c.seen) << c.baseTarget << " capped at " << c.hardCap;
        } else {
            EXPECT_GE(*seen.begin(), 8) << c.baseTarget << " capped at " << c.hardCap;
            EXPECT_LE(*seen.rbegin(), c.high) << c.baseTarget << " capped at " << c.hardCap;
        }
    }
    config.HardCap = 200;  // the cap is reached, not only respected
    LeaderboardRandom capped(5);
    int highest = 0;
    for (int i = 0; i < 100; ++i) highest = std::max(highest, LeaderboardBotPlanning::CreatePlannedScore(400, capped, config));
    EXPECT_EQ(highest, 200);

    // The power shapes the spread: 0.5 keeps most bots near the base target, the fallback 1.6 (for
    // a power of 0) near the low end. Medians of u^p x 140 + 1: about 100 and about 47.
    for (const auto& [power, low, high] : {std::tuple{0.5f, 90, 110}, std::tuple{0.0f, 37, 57}}) {
        config = Config();
        config.RandPower = power;
        LeaderboardRandom random(9);
        std::vector<int> planned;
        for (int i = 0; i < 401; ++i) planned.push_back(LeaderboardBotPlanning::CreatePlannedScore(140, random, config));
        std::nth_element(planned.begin(), planned.begin() + 200, planned.end());
        EXPECT_GE(planned[200], low) << "power " << power;
        EXPECT_LE(planned[200], high) << "power " << power;
    }
}

// The exact plans of two seeds: u (the draw over 2^32) to the power, times the base target in
// single precision, rounded half to even, plus one; raised to 8 when below it.
TEST_F(LeaderboardBotServiceTest, APlannedScoreIsTheSeededDrawToThePowerTimesTheBaseTargetRoundedPlusOne) {
    LeaderboardData config = Config();
    config.HardCap = 380;
    struct Case {
        uint32_t seed;
        float power;
        std::vector<int> planned;
    };
    // Seed 7 at the fallback power 1.6: 2.28 is raised to 8, 22.497 gives 23.
    for (const Case& c : {Case{5, 0.5f, {67, 34, 132, 129, 65, 85}}, Case{7, 0.0f, {8, 14, 95, 23, 38, 136}}}) {
        config.RandPower = c.power;
        LeaderboardRandom random(c.seed);
        std::vector<int> planned;
        for (size_t i = 0; i < c.planned.size(); ++i)
            planned.push_back(LeaderboardBotPlanning::CreatePlannedScore(140, random, config));
        EXPECT_EQ(planned, c.planned) << "seed " << c.seed;
    }
}

TEST_F(LeaderboardBotServiceTest, WeightedMinutesWalkTheWeightsAndFallPastThemTo1440) {
    struct Case {
        double position;
        int minute;
    };
    // Built-in weights, mass 2910: the first 300 units fill minutes 0-30 at weight 10, the next 150
    // minutes 30-60 at weight 5, then 60 at weight 1, 120 at 1, 2160 at 2, 120 at 1.
    for (const Case& c : {Case{0.0, 0}, Case{299.5 / 2910, 29}, Case{305.0 / 2910, 31}, Case{455.0 / 2910, 65},
                          Case{635.0 / 2910, 242}, Case{2795.0 / 2910, 1325}, Case{2909.5 / 2910, 1439}, Case{1.0, 1440}}) {
        EXPECT_EQ(LeaderboardBotPlanning::GetWeightedMinute(c.position, Config()), c.minute) << c.position;
    }
    // Entries that cannot count are skipped; a list without mass falls back to the built-in one.
    LeaderboardData config;
    config.TimelineWeights = std::vector<LeaderboardTimelineWeightInfo>{{0, 100, 0.0f}, {50, 40, 3.0f}, {100, 200, 2.0f}};
    EXPECT_EQ(LeaderboardBotPlanning::GetWeightedMinute(0.0, config), 100);
    EXPECT_EQ(LeaderboardBotPlanning::GetWeightedMinute(0.5, config), 150);
    config.TimelineWeights = std::vector<LeaderboardTimelineWeightInfo>{{0, 100, 0.0f}};
    EXPECT_EQ(LeaderboardBotPlanning::GetWeightedMinute(305.0 / 2910, config), 31);
}

TEST_F(LeaderboardBotServiceTest, FiveToSevenBotsWearTheFrameMostlyAmongTheTenBestFinishers) {
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        LeaderboardRandom::SetFixedSeedForTests(seed);
        Bots().CreateBots(Now(), 49, 4, 3, 0, 0);
        std::vector<std::pair<int, bool>> finals;  // final score, wears the frame
        for (const auto& bot : Bots().GetBots()) {
            const bool frame = bot.FrameId == 100;
            EXPECT_EQ(bot.LeaderboardWinCount >= 1 && bot.LeaderboardWinCount <= 3, frame) << bot.Name;
            if (!frame) {
                EXPECT_LT(bot.FrameId, 3) << bot.Name;
            }
            finals.emplace_back(Builder::GetScoreAtMinute(&*bot.Timeline, 1440, 380), frame);
        }
        const int count = static_cast<int>(std::count_if(finals.begin(), finals.end(), [](const auto& f) { return f.second; }));
        ASSERT_GE(count, 5) << "seed " << seed;
        ASSERT_LE(count, 7) << "seed " << seed;
        counts.insert(count);
        // 0.7 x count rounded half to even: 5 -> 4 (3.5), 6 -> 4, 7 -> 5 among the ten best.
        const int inTop = count == 7 ? 5 : 4;
        std::sort(finals.begin(), finals.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const int tenth = finals[9].first, eleventh = finals[10].first;
        int surelyTop = 0, tied = 0;
        for (const auto& [score, frame] : finals) {
            if (!frame) continue;
            if (score > tenth || (score == tenth && tenth > eleventh)) ++surelyTop;
            if (score == tenth && tenth == eleventh) ++tied;
        }
        // Equal finals at the tenth place leave the split open by as many as are tied there.
        EXPECT_LE(surelyTop, inTop) << "seed " << seed;
        EXPECT_GE(surelyTop + tied, inTop) << "seed " << seed;
    }
    EXPECT_EQ(counts, (std::set<int>{5, 6, 7}));
}

TEST_F(LeaderboardBotServiceTest, TimelinesHoldOnlyAllowedIncreasesOnAscendingMinutesOfTheDay) {
    LeaderboardRandom random(3);
    EXPECT_EQ(Builder::Build(8, false, random, Config()).size(), 1u);
    EXPECT_EQ(Builder::Build(8, false, random, Config())[0].Amount, 8);
    const auto ten = Builder::Build(10, false, random, Config());
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(ten[0].Amount, 9);  // the 1 left over is dropped
    for (int planned : {71, 140, 380}) {
        const auto timeline = Builder::Build(planned, true, random, Config());
        ASSERT_FALSE(timeline.empty());
        EXPECT_EQ(timeline[0].Minute, 0);
        int sum = 0;
        for (size_t i = 0; i < timeline.size(); ++i) {
            sum += timeline[i].Amount;
            EXPECT_TRUE(LeaderboardBotPlanning::IsAllowedIncreaseAmount(timeline[i].Amount, Config()));
            EXPECT_LE(timeline[i].Minute, 1440);
            if (i > 0) {
                EXPECT_GE(timeline[i].Minute, std::min(1440, timeline[i - 1].Minute + 1));
            }
        }
        EXPECT_LE(sum, planned);
        EXPECT_EQ(Builder::GetScoreAtMinute(&timeline, 1440, 50), std::min(sum, 50));  // capped
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(LeaderboardBotPlanning::GetGap(i - 1, Config()),
                  std::vector<int>({3, 3, 5, 8, 8, 12, 15, 15})[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(LeaderboardBotPlanning::GetChaseCount(200, Config()), 5);
    EXPECT_EQ(LeaderboardBotPlanning::GetChaseCount(310, Config()), 1);
    EXPECT_EQ(LeaderboardBotPlanning::GetChaseCount(320, Config()), 0);
}

TEST_F(LeaderboardBotServiceTest, ASeasonsBotsComeBackFromTheStoreAndOnlyAFewScoreFromTheFirstMinute) {
    const int64_t key = Now();
    Bots().CreateBots(key, 49, 4, 3, 0, 0);
    const auto planned = Bots().GetBots();
    ASSERT_EQ(planned.size(), 49u);
    EXPECT_EQ(Bots().GetUsedNames().size(), 49u);  // no two bots share a name
    const auto scoring = std::count_if(planned.begin(), planned.end(), [](const auto& bot) { return bot.Score > 0; });
    EXPECT_GE(scoring, 4);
    EXPECT_LE(scoring, 7);

    // A new process an hour later restores the same bots, moved forward with the time.
    _clock.AdvanceSeconds(3600);
    Bots().Reset();
    ASSERT_TRUE(Bots().LoadBotsIfSaved(key, 49));
    ASSERT_EQ(Bots().GetBots().size(), 49u);
    for (size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(Bots().GetBots()[i].Name, planned[i].Name);
        EXPECT_EQ(Bots().GetBots()[i].Timeline, planned[i].Timeline);
        EXPECT_GE(Bots().GetBots()[i].Score, planned[i].Score);
    }
    EXPECT_FALSE(Bots().LoadBotsIfSaved(key + 1, 49));  // the record is another season's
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
    const auto roster =
        std::count_if(Bots().GetBots().begin(), Bots().GetBots().end(), [](const auto& bot) { return bot.IsShadowRoster; });
    EXPECT_EQ(roster, 6);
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
    for (const auto& bot : Bots().GetBots()) best = std::max(best, bot.IsShadowRoster ? bot.Score : 0);
    EXPECT_GT(best, 141);
    EXPECT_GE(best, PLAYER_SCORE - 3 - 15);  // within the first gap plus one step
}

}  // namespace
