/*
 * Works out the numbers that steer simulated leaderboard players: a base target from the last
 * result, a planned score drawn from that target, the size of single increases, the number and
 * spacing of chasing bots, and minutes picked from a weighted timeline. Limits and steps that are
 * zero or negative in the configuration give way to built-in constants, as do empty lists. The
 * random draws advance a generator passed in by the caller, so the order of calls affects the
 * results.
 */
#include "ApplicationScope/Leaderboard/LeaderboardBotPlanning.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"

namespace {
const std::vector<LeaderboardBotIncreaseInfo> DEFAULT_INCREASE_INFO{{9, 40}, {12, 40}, {15, 20}};
const std::vector<LeaderboardTimelineWeightInfo> DEFAULT_TIMELINE_WEIGHTS{
    {0, 30, 10.0f}, {30, 60, 5.0f}, {60, 120, 1.0f}, {120, 240, 1.0f}, {240, 1320, 2.0f}, {1320, 1440, 1.0f}};

// Round half to even of a double.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Weighted draw over the candidates' rates; 0 without candidates.
template <class Fits>
int DrawWeighted(LeaderboardRandom& random, const std::vector<LeaderboardBotIncreaseInfo>& list, Fits fits) {
    // Only fitting entries add to the total, so the share of an excluded entry is spread over the
    // rest in proportion to their rates.
    int total = 0;
    for (const auto& info : list) {
        if (fits(info)) total += info.Rate;
    }
    // Returning here also means no random number is used up when nothing fits.
    if (total <= 0) return 0;
    const int r = random.Next(0, total);
    int running = 0;
    for (const auto& info : list) {
        if (!fits(info)) continue;
        running += info.Rate;
        // With fitting rates 40, 40 and 20, r from 0 to 39 picks the first entry, 40 to 79 the
        // second and 80 to 99 the third.
        if (running > r) return info.Value;
    }
    return 0;
}
}  // namespace

int LeaderboardBotPlanning::CreateBaseTarget(int lastScore, int lastRank, const LeaderboardData& config) {
    const int low = config.BaseTargetMin > 0 ? config.BaseTargetMin : LeaderboardConstants::DEFAULT_BASE_TARGET_MIN;
    int high = GetBaseTargetMax(config);
    // std::clamp needs low <= high, so a minimum set above the maximum wins and becomes the only
    // possible target.
    if (high < low) high = low;
    const float multiplier = 1.0f + GetDiffRate(lastRank);
    // A rate of 0.1 and a last score of 200 give 220 before the limits apply.
    const float product = multiplier * static_cast<float>(lastScore);
    return std::clamp(RoundHalfEven(static_cast<double>(product)), low, high);
}

int LeaderboardBotPlanning::CreatePlannedScore(int baseTarget, LeaderboardRandom& random, const LeaderboardData& config) {
    const float power = config.RandPower > 0.0f ? config.RandPower : LeaderboardConstants::DEFAULT_RAND_POWER;
    const float u = static_cast<float>(random.NextDouble());
    // The power bends the draw: for u between 0 and 1, a power above 1 favours low scores. With u
    // 0.5, power 2 and a base target of 400, q is 0.25 and the score is 100 + 1 = 101, before the
    // floor and cap.
    const float q = static_cast<float>(std::pow(static_cast<double>(u), static_cast<double>(power)));
    const float product = static_cast<float>(baseTarget) * q;
    const int score = RoundHalfEven(static_cast<double>(product)) + 1;
    // The floor wins over a hard cap configured below it: a bot always plans at least one level's tiles.
    if (score < LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT) return LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT;
    return std::min(score, GetHardCap(config));
}

int LeaderboardBotPlanning::GetHardCap(const LeaderboardData& config) {
    return config.HardCap > 0 ? config.HardCap : LeaderboardConstants::DEFAULT_HARD_CAP;
}

int LeaderboardBotPlanning::GetBaseTargetMax(const LeaderboardData& config) {
    return config.BaseTargetMax > 0 ? config.BaseTargetMax : LeaderboardConstants::DEFAULT_BASE_TARGET_MAX;
}

int LeaderboardBotPlanning::GetShadowBotScoreStep(const LeaderboardData& config) {
    return config.ShadowBotScoreStep > 0 ? config.ShadowBotScoreStep : LeaderboardConstants::SHADOW_BOT_SCORE_STEP;
}

int LeaderboardBotPlanning::GetMinIncreaseGapMinutes(const LeaderboardData& config) {
    return config.MinIncreaseGapMinutes > 0 ? config.MinIncreaseGapMinutes : LeaderboardConstants::MIN_INCREASE_GAP_MINUTES;
}

int LeaderboardBotPlanning::GetTimelineMinutes(const LeaderboardData&) { return LeaderboardConstants::TIMELINE_MINUTES; }

std::vector<LeaderboardBotIncreaseInfo> LeaderboardBotPlanning::GetBotIncreaseInfo(const LeaderboardData& config) {
    if (config.BotIncreaseInfo && !config.BotIncreaseInfo->empty()) return *config.BotIncreaseInfo;
    return DEFAULT_INCREASE_INFO;
}

std::vector<LeaderboardTimelineWeightInfo> LeaderboardBotPlanning::GetTimelineWeights(const LeaderboardData& config) {
    // Testing the mass instead of the size also replaces a list whose entries are all invalid, so
    // GetWeightedMinute has a positive total to work with.
    if (config.TimelineWeights && GetTimelineWeightMass(*config.TimelineWeights) > 0.0) return *config.TimelineWeights;
    return DEFAULT_TIMELINE_WEIGHTS;
}

int LeaderboardBotPlanning::SampleIncreaseAmount(LeaderboardRandom& random, const LeaderboardData& config, int remaining) {
    if (remaining < LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT) return 0;
    // Values above the remaining score are left out of the draw, so an increase cannot overshoot
    // the plan.
    const int drawn = DrawWeighted(random, GetBotIncreaseInfo(config), [remaining](const LeaderboardBotIncreaseInfo& info) {
        return CanApplyIncrease(info.Value, info.Rate, remaining);
    });
    // When no listed value could be drawn, a remainder of exactly the minimum is still paid out;
    // any other remainder gives 0.
    return drawn > 0 ? drawn : ExactMinimumTileCount(remaining);
}

bool LeaderboardBotPlanning::IsAllowedIncreaseAmount(int amount, const LeaderboardData& config) {
    // The minimum is accepted even when unlisted, because SampleIncreaseAmount can fall back to
    // it.
    if (amount == LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT) return true;
    const auto list = GetBotIncreaseInfo(config);
    // Rates are not looked at here, so a listed value with rate 0, which is never drawn, still
    // counts as allowed.
    return std::any_of(list.begin(), list.end(), [amount](const LeaderboardBotIncreaseInfo& info) {
        return info.Value >= LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT && info.Value == amount;
    });
}

int LeaderboardBotPlanning::SampleChaseIncreaseAmount(LeaderboardRandom& random, const LeaderboardData& config, int maxStep) {
    if (maxStep <= 0) return 0;
    // Unlike SampleIncreaseAmount, this admits values below the minimum tile count and has no
    // fallback, so the result is 0 when every value exceeds maxStep.
    return DrawWeighted(random, GetBotIncreaseInfo(config), [maxStep](const LeaderboardBotIncreaseInfo& info) {
        return CanApplyChaseIncrease(info.Value, info.Rate, maxStep);
    });
}

int LeaderboardBotPlanning::GetChaseCount(int playerScore, const LeaderboardData& config) {
    const float lead = static_cast<float>(GetBaseTargetMax(config)) - static_cast<float>(playerScore);
    const float steps = lead / static_cast<float>(GetShadowBotScoreStep(config));
    // A maximum of 1000, a player score of 850 and a step of 100 give 1.5 steps, rounded up to 2
    // bots. A player at or past the maximum gets 0, and the roster size limits the other end.
    return std::clamp(static_cast<int>(std::ceil(steps)), 0, LeaderboardConstants::SHADOW_ROSTER_SIZE);
}

int LeaderboardBotPlanning::GetGap(int chaseIndex, const LeaderboardData& config) {
    std::vector<int> gaps;
    if (config.Gaps && !config.Gaps->empty()) {
        gaps = *config.Gaps;
    } else {
        gaps.assign(LeaderboardConstants::DEFAULT_SHADOW_GAPS.begin(), LeaderboardConstants::DEFAULT_SHADOW_GAPS.end());
    }
    // Indexes outside the list use its nearest end.
    if (chaseIndex < 0) return gaps.front();
    if (chaseIndex >= static_cast<int>(gaps.size())) return gaps.back();
    // An index inside the list yields at least 1, so a configured 0 or negative gap cannot put two
    // neighbours level.
    return std::max(1, gaps[static_cast<size_t>(chaseIndex)]);
}

int LeaderboardBotPlanning::GetWeightedMinute(double unitPosition, const LeaderboardData& config) {
    const auto weights = GetTimelineWeights(config);
    // The position is scaled to the total mass, and the loop finds the band where the running mass
    // passes it. With the default weights the total is 2910, so 0.5 gives 1455; the first four
    // bands hold 630, and (1455 - 630) / 2 = 412 whole minutes into the band starting at 240 gives
    // minute 652.
    const double target = GetTimelineWeightMass(weights) * unitPosition;
    double running = 0.0;
    for (const auto& weight : weights) {
        if (!IsValidTimelineWeight(weight)) continue;
        const double mass = GetTimelineWeightMass(weight);
        if (running + mass > target) {
            return weight.StartMinute + static_cast<int>((target - running) / static_cast<double>(weight.Weight));
        }
        running += mass;
    }
    // Reached when the position is 1 or more, since no band then passes the target.
    return LeaderboardConstants::TIMELINE_MINUTES;
}

double LeaderboardBotPlanning::GetTimelineWeightMass(const std::vector<LeaderboardTimelineWeightInfo>& weights) {
    double mass = 0.0;
    for (const auto& weight : weights) mass += GetTimelineWeightMass(weight);
    return mass;
}

double LeaderboardBotPlanning::GetTimelineWeightMass(const LeaderboardTimelineWeightInfo& weight) {
    if (!IsValidTimelineWeight(weight)) return 0.0;
    // Mass is length times weight: minutes 0 to 30 at weight 10 count 300, as much as 150 minutes
    // at weight 2.
    return static_cast<double>(weight.EndMinute - weight.StartMinute) * static_cast<double>(weight.Weight);
}

bool LeaderboardBotPlanning::IsValidTimelineWeight(const LeaderboardTimelineWeightInfo& weight) {
    return weight.StartMinute < weight.EndMinute && weight.Weight > 0.0f;
}

float LeaderboardBotPlanning::GetDiffRate(int lastRank) {
    if (lastRank == 1) return LeaderboardConstants::DIFF_RATE_RANK_ONE;
    if (lastRank >= 2 && lastRank <= 10) return LeaderboardConstants::DIFF_RATE_RANK_TWO_TO_TEN;
    if (lastRank >= 11 && lastRank <= 30) return LeaderboardConstants::DIFF_RATE_RANK_ELEVEN_TO_THIRTY;
    // Ranks of 0 or below land here too, together with those past 30.
    return LeaderboardConstants::DIFF_RATE_RANK_THIRTY_ONE_PLUS;
}

bool LeaderboardBotPlanning::CanApplyIncrease(int value, int rate, int remaining) {
    // For whole numbers the middle test means at least the minimum tile count.
    return remaining >= value && value > LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT - 1 && rate > 0;
}

bool LeaderboardBotPlanning::CanApplyChaseIncrease(int value, int rate, int maxStep) {
    return maxStep >= value && value > 0 && rate > 0;
}

int LeaderboardBotPlanning::ExactMinimumTileCount(int remaining) {
    // A larger remainder gives 0 as well, not the minimum.
    return remaining == LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT ? LeaderboardConstants::MINIMUM_LEVEL_TILE_COUNT : 0;
}
