/*
 * Declares the planning calls shared by the bot service and the timeline builder. The service
 * draws one base target for a season, then one planned score per bot from it, and the builder
 * breaks that score into amounts and minutes. Once the player passes the base target, the chase
 * calls decide how many bots follow and how closely. The caller passes in the random source, so
 * one planning run draws from a single sequence.
 */
#pragma once
#include <vector>

#include "Core/RemoteConfigSystem/Data/LeaderboardData.h"

class LeaderboardRandom;

// Stateless rules that plan a season's bot scores from the remote leaderboard record, with a
// fallback for every parameter that is 0 or less (or a list that is missing or empty).
class LeaderboardBotPlanning {
public:
    static int CreateBaseTarget(int lastScore, int lastRank, const LeaderboardData& config);
    static int CreatePlannedScore(int baseTarget, LeaderboardRandom& random, const LeaderboardData& config);

    static int GetHardCap(const LeaderboardData& config);
    static int GetBaseTargetMax(const LeaderboardData& config);
    static int GetShadowBotScoreStep(const LeaderboardData& config);
    static int GetMinIncreaseGapMinutes(const LeaderboardData& config);
    static int GetTimelineMinutes(const LeaderboardData& config);  // always 1440
    static std::vector<LeaderboardBotIncreaseInfo> GetBotIncreaseInfo(const LeaderboardData& config);
    static std::vector<LeaderboardTimelineWeightInfo> GetTimelineWeights(const LeaderboardData& config);

    static int SampleIncreaseAmount(LeaderboardRandom& random, const LeaderboardData& config, int remaining);
    // Checked for each entry of a kept or saved timeline, so a changed remote table can make an
    // older plan unusable.
    static bool IsAllowedIncreaseAmount(int amount, const LeaderboardData& config);
    static int SampleChaseIncreaseAmount(LeaderboardRandom& random, const LeaderboardData& config, int maxStep);
    static int GetChaseCount(int playerScore, const LeaderboardData& config);  // 0..6
    // chaseIndex is the place in the roster sorted by distance to the player, 0 being the nearest
    // bot.
    static int GetGap(int chaseIndex, const LeaderboardData& config);
    static int GetWeightedMinute(double unitPosition, const LeaderboardData& config);

    static double GetTimelineWeightMass(const std::vector<LeaderboardTimelineWeightInfo>& weights);
    static double GetTimelineWeightMass(const LeaderboardTimelineWeightInfo& weight);
    static bool IsValidTimelineWeight(const LeaderboardTimelineWeightInfo& weight);
    static float GetDiffRate(int lastRank);
    static bool CanApplyIncrease(int value, int rate, int remaining);
    static bool CanApplyChaseIncrease(int value, int rate, int maxStep);
    static int ExactMinimumTileCount(int remaining);
};
