#pragma once
#include <vector>

#include "ApplicationScope/Leaderboard/LeaderboardBotScoreEntry.h"
#include "Core/RemoteConfigSystem/Data/LeaderboardData.h"

class LeaderboardRandom;

// Builds and reads bot timelines: increases placed over the 1440 minutes of a season.
class LeaderboardBotTimelineBuilder {
public:
    using Timeline = std::vector<LeaderboardBotScoreEntry>;

    static Timeline Build(int plannedScore, bool startsAtZero, LeaderboardRandom& random, const LeaderboardData& config);
    static std::vector<int> CreateIncreaseAmounts(int plannedScore, LeaderboardRandom& random, const LeaderboardData& config);
    static std::vector<int> PlaceMinutes(int eventCount, bool startsAtZero, LeaderboardRandom& random,
                                         const LeaderboardData& config);
    // Sum of the amounts up to elapsedMinutes, capped; 0 for a missing timeline.
    static int GetScoreAtMinute(const Timeline* timeline, int elapsedMinutes, int hardCap);
    static int GetLastAppliedIncreaseMinute(const Timeline* timeline, int elapsedMinutes);  // -1 when none
    static void RemoveFutureEntries(Timeline& timeline, int elapsedMinutes);
    static void AppendShadowChaseIncreases(Timeline* timeline, int currentScore, int playerScore, int minScoreGap,
                                           int elapsedMinutes, int lastIncreaseMinute, const LeaderboardData& config);
    static int GetNextIncreaseMinute(int lastIncreaseMinute, int elapsedMinutes, int minTimeGap);
};
