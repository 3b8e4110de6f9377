/*
 * Turns a planned score into timed increases and reads scores back from them. Build first splits
 * the score into amounts, because their number decides how many minutes have to be placed, and
 * then pairs the two lists by index. The readers scan the whole timeline and do not rely on its
 * order. For a chase, the caller trims the future entries first and then has new ones appended
 * after the last applied minute.
 */
#include "ApplicationScope/Leaderboard/LeaderboardBotTimelineBuilder.h"

#include <algorithm>

#include "ApplicationScope/Leaderboard/LeaderboardBotPlanning.h"
#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"

LeaderboardBotTimelineBuilder::Timeline LeaderboardBotTimelineBuilder::Build(int plannedScore, bool startsAtZero,
                                                                             LeaderboardRandom& random,
                                                                             const LeaderboardData& config) {
    Timeline timeline;
    if (plannedScore <= 0) return timeline;
    const std::vector<int> amounts = CreateIncreaseAmounts(plannedScore, random, config);
    const std::vector<int> minutes = PlaceMinutes(static_cast<int>(amounts.size()), startsAtZero, random, config);
    // Pairs by index and stops at the shorter list, so an amount without a minute is left out.
    for (size_t i = 0; i < amounts.size() && i < minutes.size(); ++i) timeline.push_back({minutes[i], amounts[i]});
    return timeline;
}

std::vector<int> LeaderboardBotTimelineBuilder::CreateIncreaseAmounts(int plannedScore, LeaderboardRandom& random,
                                                                      const LeaderboardData& config) {
    std::vector<int> amounts;
    int remaining = plannedScore;
    while (remaining > 0) {
        const int amount = LeaderboardBotPlanning::SampleIncreaseAmount(random, config, remaining);
        // Ends the loop when no further amount can be drawn. The sum may then stay below the
        // planned score: after 9 and 9 for a score of 20, a draw of 0 leaves 18.
        if (amount <= 0) break;
        amounts.push_back(amount);
        remaining -= amount;
    }
    return amounts;
}

std::vector<int> LeaderboardBotTimelineBuilder::PlaceMinutes(int eventCount, bool startsAtZero, LeaderboardRandom& random,
                                                             const LeaderboardData& config) {
    std::vector<int> minutes;
    const int gap = LeaderboardBotPlanning::GetMinIncreaseGapMinutes(config);
    if (eventCount <= 0) return minutes;
    int n = eventCount;
    // The entry at minute 0 uses up one of the events, so only the rest are spread over the day.
    if (startsAtZero) {
        minutes.push_back(0);
        if (n == 1) return minutes;
        --n;
    }
    for (int i = 0; i < n; ++i) {
        // One draw per equal slice of [0, 1) spreads the increases over the whole day.
        const double position = (random.NextDouble() + i) / n;
        // The lower bound keeps minute 0 for bots that start at zero, which the service counts and
        // limits when it checks a plan.
        int minute = std::max(LeaderboardBotPlanning::GetWeightedMinute(position, config), gap);
        // With a gap of 3 and a previous entry at 100, a drawn minute of 101 moves to 103. The
        // list therefore never goes backwards.
        if (!minutes.empty() && minute < minutes.back() + gap) minute = minutes.back() + gap;
        // Minutes pushed beyond the end are held at 1440, so several late entries can share that
        // minute and still count in the final score.
        minutes.push_back(std::min(minute, LeaderboardConstants::TIMELINE_MINUTES));
    }
    return minutes;
}

int LeaderboardBotTimelineBuilder::GetScoreAtMinute(const Timeline* timeline, int elapsedMinutes, int hardCap) {
    if (timeline == nullptr) return 0;
    int sum = 0;
    for (const auto& entry : *timeline) {
        // An entry at exactly the elapsed minute counts. For 10 at minute 0, 15 at 30 and 20 at
        // 60, minute 30 gives 25.
        if (entry.Minute <= elapsedMinutes) sum += entry.Amount;
    }
    return std::min(sum, hardCap);
}

int LeaderboardBotTimelineBuilder::GetLastAppliedIncreaseMinute(const Timeline* timeline, int elapsedMinutes) {
    int last = LeaderboardConstants::NO_INCREASE_MINUTE;
    if (timeline == nullptr) return last;
    for (const auto& entry : *timeline) {
        if (entry.Minute <= elapsedMinutes) last = std::max(last, entry.Minute);
    }
    return last;
}

void LeaderboardBotTimelineBuilder::RemoveFutureEntries(Timeline& timeline, int elapsedMinutes) {
    // Keeps the entry of the current minute, since GetScoreAtMinute already counts it.
    std::erase_if(timeline, [elapsedMinutes](const LeaderboardBotScoreEntry& entry) { return entry.Minute > elapsedMinutes; });
}

void LeaderboardBotTimelineBuilder::AppendShadowChaseIncreases(Timeline* timeline, int currentScore, int playerScore,
                                                               int minScoreGap, int elapsedMinutes, int lastIncreaseMinute,
                                                               const LeaderboardData& config) {
    // A bot level with the player or ahead gets no chase entries.
    if (timeline == nullptr || currentScore >= playerScore || minScoreGap <= 0) return;
    const int minuteStep = LeaderboardBotPlanning::GetMinIncreaseGapMinutes(config);
    const int hardCap = LeaderboardBotPlanning::GetHardCap(config);
    LeaderboardRandom random;
    int score = currentScore;
    int minute = GetNextIncreaseMinute(lastIncreaseMinute, elapsedMinutes, minuteStep);
    while (playerScore - score > minScoreGap && minute <= LeaderboardConstants::TIMELINE_MINUTES) {
        // The step may neither close the gap nor pass the hard cap. For a player at 200, a gap of
        // 8, a bot at 170 and a cap of 380, it is the smaller of 22 and 210; after a step of 10 it
        // is 12.
        const int maxStep = std::min(playerScore - score - minScoreGap, hardCap - score);
        const int amount = LeaderboardBotPlanning::SampleChaseIncreaseAmount(random, config, maxStep);
        if (amount <= 0) break;
        timeline->push_back({minute, amount});
        score += amount;
        minute += minuteStep;
    }
}

int LeaderboardBotTimelineBuilder::GetNextIncreaseMinute(int lastIncreaseMinute, int elapsedMinutes, int minTimeGap) {
    // With a last increase at 100 and a gap of 3, minute 101 gives 103, while minute 110 gives
    // 110. A negative last minute means no increase yet, so the bot may score at once.
    if (lastIncreaseMinute < 0 || lastIncreaseMinute + minTimeGap < elapsedMinutes) return elapsedMinutes;
    return lastIncreaseMinute + minTimeGap;
}
