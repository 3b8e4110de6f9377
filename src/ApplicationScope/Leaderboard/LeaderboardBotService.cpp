/*
 * Plans, saves, reloads and advances the bots of one season. A bot's timeline is the source of its
 * score: the live score is the sum of the entries up to the elapsed minute, and it is refreshed
 * whenever time or the player moves on. EnsureBots reuses bots in memory, then the saved record,
 * and plans new ones only when neither fits the season. When the player passes the base target,
 * OnPlayerScored cuts the future entries of a fixed roster and appends chase entries in their
 * place. Changes to the plan end in Save, so a restart continues the same race.
 */
#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ApplicationScope/Leaderboard/LeaderboardBotPlanning.h"
#include "ApplicationScope/Leaderboard/LeaderboardBotSaveData.h"
#include "ApplicationScope/Leaderboard/LeaderboardBotTimelineBuilder.h"
#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/LeaderboardNameUtility.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"

namespace {
using Builder = LeaderboardBotTimelineBuilder;

// With the default rounding mode a half goes to the even neighbour: 3.5 gives 4, and 4.5 gives 4
// as well.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Picks `count` distinct entries of the range by a partial shuffle.
void PickPositions(LeaderboardRandom& random, std::vector<int> range, int count, std::vector<int>& picked) {
    // The range is a private copy, and each picked entry is erased from it so it can't be drawn
    // twice. A count larger than the range stops when the range is empty.
    for (int i = 0; i < count && !range.empty(); ++i) {
        const int at = random.Next(0, static_cast<int>(range.size()));
        picked.push_back(range[static_cast<size_t>(at)]);
        range.erase(range.begin() + at);
    }
}

// Bots that wear the leaderboard frame: most of them among the ten best planned finishers.
std::vector<bool> ChooseFrameBots(LeaderboardRandom& random, const std::vector<int>& finalScores) {
    const int n = static_cast<int>(finalScores.size());
    std::vector<bool> isFrameBot(static_cast<size_t>(n), false);
    if (n == 0) return isFrameBot;
    const double ratio =
        LeaderboardConstants::LEADERBOARD_FRAME_BOT_RATIO_MIN +
        (LeaderboardConstants::LEADERBOARD_FRAME_BOT_RATIO_MAX - LeaderboardConstants::LEADERBOARD_FRAME_BOT_RATIO_MIN) *
            random.NextDouble();
    // With 49 bots and a ratio from 0.10 to 0.15, n * ratio runs from 4.9 to about 7.35, which
    // gives 5 to 7 frame bots.
    const int count = std::min(n, RoundHalfEven(n * ratio));
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Sorts bot indexes, not scores, so the picks can be mapped back to bots. Equal scores keep
    // their index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return finalScores[static_cast<size_t>(a)] > finalScores[static_cast<size_t>(b)]; });
    const int top = std::min(LeaderboardConstants::LEADERBOARD_FRAME_TOP_RANK_COUNT, n);
    const float topShare = LeaderboardConstants::LEADERBOARD_FRAME_TOP_RANK_RATIO * static_cast<float>(count);
    // For 49 bots and a count of 7, the share is 4.9, so 5 come from the top ten and 2 from the
    // other 39. The term count + top - n is the number that would not fit outside the top, and it
    // raises inTop when few bots are left there.
    const int inTop = std::min(top, std::max(RoundHalfEven(static_cast<double>(topShare)), count + top - n));
    const int rest = std::min(n - top, count - inTop);
    std::vector<int> picked;
    PickPositions(random, std::vector<int>(order.begin(), order.begin() + top), inTop, picked);
    PickPositions(random, std::vector<int>(order.begin() + top, order.end()), rest, picked);
    for (int index : picked) isFrameBot[static_cast<size_t>(index)] = true;
    return isFrameBot;
}
}  // namespace

void LeaderboardBotService::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardBotService, VorelService>().Inject(_timeManager);
}

// The injected time manager is left alone here. The language names must be set again before the
// next CreateBots call if the new bots are to use them.
void LeaderboardBotService::Reset() {
    VorelService::Reset();
    _bots.clear();
    _languageBotNames.clear();
    _seasonKey = 0;
    _seasonStartUnix = 0;
    _baseTarget = 0;
    _shadowRosterLocked = false;
}

int LeaderboardBotService::GetElapsedMinutes() const {
    // No season has been set yet, so nothing of a timeline beyond minute 0 counts.
    if (_seasonStartUnix <= 0) return 0;
    const int64_t now = _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
    // Whole minutes only: 119 seconds after the start is still minute 1.
    const int64_t minutes = (now - _seasonStartUnix) / 60;
    // A clock before the season start gives 0 and one past its end gives 1440. Clamping in 64 bits
    // first keeps the cast to int in range.
    return static_cast<int>(std::clamp<int64_t>(minutes, 0, LeaderboardConstants::TIMELINE_MINUTES));
}

std::set<std::string> LeaderboardBotService::GetUsedNames() const {
    std::set<std::string> names;
    for (const auto& bot : _bots) names.insert(bot.Name);
    return names;
}

// ---- season ----

void LeaderboardBotService::CreateBots(int64_t seasonKey, int botCount, int avatarCount, int frameCount, int lastScore,
                                       int lastRank) {
    const LeaderboardData& config = RemoteValues::LeaderboardData;
    _bots.clear();
    _seasonKey = seasonKey;
    // The season key doubles as the start time, so a plan made late in the season still counts
    // from its real start.
    _seasonStartUnix = seasonKey;
    _shadowRosterLocked = false;
    // Must come before the planned scores, which are drawn from this target. OnPlayerScored later
    // compares the player with the same value.
    _baseTarget = LeaderboardBotPlanning::CreateBaseTarget(lastScore, lastRank, config);
    LeaderboardRandom random;
    const int n = std::max(0, botCount);
    const std::vector<std::string> names = LeaderboardNameUtility::CreateBotNames(random, n, _languageBotNames);

    const int zeroMin = config.ZeroMinuteBotMin > 0 ? config.ZeroMinuteBotMin : LeaderboardConstants::ZERO_MINUTE_BOT_MIN;
    int zeroMax = config.ZeroMinuteBotMax > 0 ? config.ZeroMinuteBotMax : LeaderboardConstants::ZERO_MINUTE_BOT_MAX;
    // Keeps the range from being inverted when the remote minimum is above the maximum.
    zeroMax = std::max(zeroMax, zeroMin);
    // The upper bound of Next is exclusive, hence the + 1. With the fallbacks 4 and 7 and 49 bots,
    // this is Next(4, 8), so 4 to 7 bots. With 3 bots both bounds are cut to 3 and all of them
    // start at zero.
    const int zeroCount = random.Next(std::min(n, zeroMin), std::min(n, zeroMax) + 1);
    std::vector<bool> startsAtZero(static_cast<size_t>(n), false);
    for (int picked = 0; picked < zeroCount;) {
        const int index = random.Next(0, n);
        // An index already taken is drawn again without counting. The loop can end because
        // zeroCount is never above n.
        if (startsAtZero[static_cast<size_t>(index)]) continue;
        startsAtZero[static_cast<size_t>(index)] = true;
        ++picked;
    }

    const int hardCap = LeaderboardBotPlanning::GetHardCap(config);
    // These three lists run parallel by bot index. The frame choice needs the final scores of the
    // whole field, so the bots themselves are put together in a second loop.
    std::vector<int> plannedScores;
    std::vector<Builder::Timeline> timelines;
    std::vector<int> finalScores;
    for (int i = 0; i < n; ++i) {
        plannedScores.push_back(LeaderboardBotPlanning::CreatePlannedScore(_baseTarget, random, config));
        timelines.push_back(Builder::Build(plannedScores.back(), startsAtZero[static_cast<size_t>(i)], random, config));
        // Ranks by what the timeline really adds up to by minute 1440, capped, which can differ
        // from the planned score.
        finalScores.push_back(Builder::GetScoreAtMinute(&timelines.back(), LeaderboardConstants::TIMELINE_MINUTES, hardCap));
    }
    const std::vector<bool> isFrameBot = ChooseFrameBots(random, finalScores);

    for (int i = 0; i < n; ++i) {
        LeaderboardBotData bot;
        // Guards against a name list shorter than the bot count; the remaining bots get an empty
        // name.
        bot.Name = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string{};
        bot.AvatarId = avatarCount > 0 ? random.Next(0, avatarCount) : 0;
        const bool frameBot = isFrameBot[static_cast<size_t>(i)];
        bot.FrameId = frameBot ? LeaderboardConstants::LEADERBOARD_FRAME_ID : (frameCount > 0 ? random.Next(0, frameCount) : 0);
        bot.LeaderboardWinCount = frameBot ? random.Next(LeaderboardConstants::LEADERBOARD_FRAME_BOT_WIN_COUNT_MIN,
                                                         LeaderboardConstants::LEADERBOARD_FRAME_BOT_WIN_COUNT_MAX + 1)
                                           : 0;
        bot.IsShadowRoster = false;
        bot.PlannedScore = plannedScores[static_cast<size_t>(i)];
        bot.Timeline = std::move(timelines[static_cast<size_t>(i)]);
        // A bot with an increase at minute 0 gets 0 here, the others get -1, the mark for no
        // increase yet.
        bot.LastIncreaseMinute = Builder::GetLastAppliedIncreaseMinute(&*bot.Timeline, 0);
        _bots.push_back(std::move(bot));
    }
    // The season may already be running, so the scores are brought up to the current minute before
    // they are saved.
    RefreshLiveScores();
    Save();
}

void LeaderboardBotService::EnsureBots(int64_t seasonKey, int botCount, int avatarCount, int frameCount, int lastScore,
                                       int lastRank) {
    // The counts for avatars and frames and the last score and rank matter only when new bots are
    // planned; bots that are kept or loaded ignore them.
    if (LoadBotsIfSaved(seasonKey, botCount)) return;
    // The key is the season's start, so re-planned timelines still count from the real start.
    CreateBots(seasonKey, botCount, avatarCount, frameCount, lastScore, lastRank);
}

bool LeaderboardBotService::LoadBotsIfSaved(int64_t seasonKey, int botCount) {
    // Bots in memory win over the saved record, so a repeated call in the same season only
    // refreshes scores and does not read or parse the save.
    if (AreBotsUsable(seasonKey, botCount)) {
        RefreshLiveScores();
        return true;
    }
    return TryLoadBots(seasonKey, botCount);
}

bool LeaderboardBotService::LoadBotsForSettle(int64_t seasonKey, int botCount) {
    // Passing false skips only the check of the amounts. The season key, the bot count and the
    // other timeline checks still apply.
    if (AreBotsUsable(seasonKey, botCount, false)) {
        RefreshLiveScores();
        return true;
    }
    return TryLoadBots(seasonKey, botCount, false);
}

bool LeaderboardBotService::AreBotsUsable(int64_t seasonKey, int botCount, bool checkAmounts) const {
    return _seasonKey == seasonKey && static_cast<int>(_bots.size()) == botCount && AreTimelinesValid(_bots, checkAmounts);
}

bool LeaderboardBotService::TryLoadBots(int64_t seasonKey, int botCount, bool checkAmounts) {
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return false;
    const std::string text = dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::LEADERBOARD_BOTS_KEY);
    if (text.empty()) return false;
    auto record = JsonRecordUtility::TryParse<LeaderboardBotSaveData>(text);
    // Every check runs before a member is changed, so a rejected record leaves the current season
    // as it was. Bots is tested before it is dereferenced, and a start of 0 or less is refused
    // because GetElapsedMinutes would then stay at 0.
    if (!record || record->SeasonKey != seasonKey || !record->Bots || static_cast<int>(record->Bots->size()) != botCount ||
        record->SeasonStartUnix <= 0 || !AreTimelinesValid(*record->Bots, checkAmounts)) {
        return false;
    }
    _seasonKey = record->SeasonKey;
    _seasonStartUnix = record->SeasonStartUnix;
    _baseTarget = record->BaseTarget;
    _shadowRosterLocked = record->ShadowRosterLocked;
    _bots = std::move(*record->Bots);
    // Raises the saved scores to the current minute, covering the time since the last save.
    RefreshLiveScores();
    return true;
}

bool LeaderboardBotService::AreTimelinesValid(const std::vector<LeaderboardBotData>& bots, bool checkAmounts) const {
    const LeaderboardData& config = RemoteValues::LeaderboardData;
    int zeroMinuteBots = 0;
    for (const auto& bot : bots) {
        // A missing timeline makes the whole set unusable, while an empty one passes.
        if (!bot.Timeline) return false;
        bool startsAtZero = false;
        for (const auto& entry : *bot.Timeline) {
            if (checkAmounts && !LeaderboardBotPlanning::IsAllowedIncreaseAmount(entry.Amount, config)) return false;
            // A bot counts once however many entries it has at minute 0, since the limit below is
            // on bots and not on entries.
            startsAtZero = startsAtZero || (entry.Minute == 0 && entry.Amount > 0);
        }
        zeroMinuteBots += startsAtZero ? 1 : 0;
    }
    return zeroMinuteBots <= LeaderboardConstants::ZERO_MINUTE_BOT_MAX;
}

void LeaderboardBotService::ApplyTimelineProgress() {
    std::vector<int> before;
    // RefreshLiveScores changes the bots in place and keeps their order, so the old scores can be
    // compared by index.
    for (const auto& bot : _bots) before.push_back(bot.Score);
    RefreshLiveScores();
    for (size_t i = 0; i < _bots.size(); ++i) {
        if (_bots[i].Score > before[i]) {
            // One risen score is enough, because Save writes all bots at once.
            Save();
            return;
        }
    }
}

void LeaderboardBotService::ApplySeasonEndScores() {
    const int hardCap = LeaderboardBotPlanning::GetHardCap(RemoteValues::LeaderboardData);
    for (auto& bot : _bots) {
        const Builder::Timeline* timeline = bot.Timeline ? &*bot.Timeline : nullptr;
        // Reads the timeline at minute 1440 whatever the clock says, and replaces the live score
        // instead of taking the higher of the two.
        bot.Score = Builder::GetScoreAtMinute(timeline, LeaderboardConstants::TIMELINE_MINUTES, hardCap);
        bot.LastIncreaseMinute = Builder::GetLastAppliedIncreaseMinute(timeline, LeaderboardConstants::TIMELINE_MINUTES);
    }
    Save();
}

void LeaderboardBotService::OnPlayerScored(int playerScore) {
    const LeaderboardData& config = RemoteValues::LeaderboardData;
    // A player at or below the base target does not set off a chase, and the planned timelines
    // stay as they are.
    if (playerScore <= _baseTarget) {
        RefreshLiveScores();
        return;
    }
    const int elapsed = GetElapsedMinutes();
    RefreshLiveScores();
    // The roster is chosen once per season. Later calls keep the same bots even if others overtake
    // them.
    if (!_shadowRosterLocked) LockShadowRoster();
    const int chaseCount = LeaderboardBotPlanning::GetChaseCount(playerScore, config);
    // The pointers stay valid because _bots is not resized in this method. Sorting them leaves the
    // order of _bots untouched.
    std::vector<LeaderboardBotData*> roster;
    for (auto& bot : _bots) {
        if (bot.IsShadowRoster) roster.push_back(&bot);
    }
    std::stable_sort(roster.begin(), roster.end(), [playerScore](const LeaderboardBotData* a, const LeaderboardBotData* b) {
        const int da = std::abs(a->Score - playerScore);
        const int db = std::abs(b->Score - playerScore);
        // Nearest to the player first, and the higher score on equal distance: for a player at
        // 200, a bot at 205 comes before one at 195.
        return da != db ? da < db : a->Score > b->Score;
    });
    const int hardCap = LeaderboardBotPlanning::GetHardCap(config);
    for (size_t i = 0; i < roster.size(); ++i) {
        LeaderboardBotData& bot = *roster[i];
        if (!bot.Timeline) bot.Timeline.emplace();
        const int current = Builder::GetScoreAtMinute(&*bot.Timeline, elapsed, hardCap);
        // Done for the whole roster, so members beyond chaseCount get no further increases from
        // their old plan. It also drops chase entries left from an earlier call, which would
        // otherwise add up with the new ones.
        Builder::RemoveFutureEntries(*bot.Timeline, elapsed);
        if (static_cast<int>(i) < chaseCount) {
            const int gap = LeaderboardBotPlanning::GetGap(static_cast<int>(i), config);
            // Read after the trim and handed on, so the first chase entry keeps its time gap to
            // the last increase already applied.
            bot.LastIncreaseMinute = Builder::GetLastAppliedIncreaseMinute(&*bot.Timeline, elapsed);
            Builder::AppendShadowChaseIncreases(&*bot.Timeline, current, playerScore, gap, elapsed, bot.LastIncreaseMinute,
                                                config);
        }
    }
    // A chase entry may be placed at the current minute, so it has to show in the live scores
    // before the save.
    RefreshLiveScores();
    Save();
}

// ---- helpers ----

void LeaderboardBotService::RefreshLiveScores() {
    // A bot without a timeline adds up to 0 and so keeps its score. A bot showing 60 whose
    // timeline gives 55 stays at 60.
    const int elapsed = GetElapsedMinutes();
    const int hardCap = LeaderboardBotPlanning::GetHardCap(RemoteValues::LeaderboardData);
    for (auto& bot : _bots) {
        const Builder::Timeline* timeline = bot.Timeline ? &*bot.Timeline : nullptr;
        // Never lower: a trimmed timeline or a clock set back keeps the score shown.
        bot.Score = std::max(bot.Score, Builder::GetScoreAtMinute(timeline, elapsed, hardCap));
        bot.LastIncreaseMinute = std::max(bot.LastIncreaseMinute, Builder::GetLastAppliedIncreaseMinute(timeline, elapsed));
    }
}

void LeaderboardBotService::LockShadowRoster() {
    // The roster must be picked by scores of the current minute, not by those of the last refresh.
    RefreshLiveScores();
    std::vector<LeaderboardBotData*> sorted;
    for (auto& bot : _bots) sorted.push_back(&bot);
    std::stable_sort(sorted.begin(), sorted.end(), [](const LeaderboardBotData* a, const LeaderboardBotData* b) {
        // Equal scores are ordered by name, so the last places of the roster do not depend on the
        // order of the bots.
        return a->Score != b->Score ? a->Score > b->Score : a->Name < b->Name;
    });
    for (auto& bot : _bots) bot.IsShadowRoster = false;
    // With fewer than six bots, all of them join the roster.
    const size_t size = std::min<size_t>(LeaderboardConstants::SHADOW_ROSTER_SIZE, sorted.size());
    for (size_t i = 0; i < size; ++i) sorted[i]->IsShadowRoster = true;
    // Not saved here; OnPlayerScored saves once the chase entries are in place.
    _shadowRosterLocked = true;
}

void LeaderboardBotService::Save() {
    DataScope* dataScope = GetDataScope();
    // Without a data scope the season goes on in memory only.
    if (dataScope == nullptr) return;
    LeaderboardBotSaveData record;
    record.SeasonKey = _seasonKey;
    record.SeasonStartUnix = _seasonStartUnix;
    record.BaseTarget = _baseTarget;
    record.ShadowRosterLocked = _shadowRosterLocked;
    record.Bots = _bots;
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_BOTS_KEY, JsonRecordUtility::Serialize(record));
    // Comes after the update, so the stored preferences can include the new record.
    dataScope->GetPlayerPrefsManager().Save();
}
