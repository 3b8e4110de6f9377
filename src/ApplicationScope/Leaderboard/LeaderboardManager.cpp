/*
 * Runs a timed race of the player against bots, with the season's state kept in the player config
 * and not in the object. A stored season is running while its end lies ahead, unsettled once that
 * has passed, and replaced by a waiting flag after settling. EnsureCurrentSeason is the hub:
 * start-up, the season timer, a reconnect, the ranked list and new points go through it, and it
 * either restores the bots or settles. Settling ranks the rows, passes the result to the reward
 * service and clears the season; the next scored win then starts another. Bot names are loaded
 * between seasons and dropped once bots exist.
 */
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"

#include <algorithm>
#include <set>

#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"
#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/LeaderboardNameUtility.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {
// Wraps a plain call as a coroutine so that a task can run it. The step is taken by value because
// the coroutine frame must own it; a reference could dangle by the time the body runs.
engine::Routine RunOnce(std::function<void()> step) {
    step();
    co_return;
}
}  // namespace

void LeaderboardManager::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardManager, VorelManager>()
        .Inject(_timeManager)
        .Inject(_profileService)
        .Inject(_leaderboardBotService)
        .Inject(_leaderboardRewardService)
        .Inject(_connectivityManager);
}

// ---- lifecycle ----

void LeaderboardManager::Initialize() {
    VorelManager::Initialize();
    if (_connectivityManager != nullptr) {
        // Read before EnsureCurrentSeason below, which settles an expired season only when this
        // flag is already true.
        _isConnected = _connectivityManager->IsConnected();
        // The handler captures this, so the connection has to be cut in Reset.
        _connectionChanged =
            _connectivityManager->OnConnectionUpdated.Subscribe([this](bool connected) { OnConnectionUpdated(connected); });
    }
    if (!IsUnlocked()) return;
    // Comes before the check below, because it may settle an expired season and so decide which
    // branch is taken.
    EnsureCurrentSeason();
    if (HasActiveSeason()) {
        StartSeasonTimer();
    } else {
        // No season is running, so the names are fetched now for the bots that StartNewSeason will
        // create.
        LoadBotNamesIfNeeded();
    }
}

// Cuts the subscription, the timer and the tasks first, since their callbacks reach back into this
// object, and only then clears the fields. The stored season is left alone, so Initialize can pick
// it up again.
void LeaderboardManager::Reset() {
    _connectionChanged.Disconnect();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(LeaderboardConstants::SEASON_TIMER_ID);
    if (_seasonSettleTask != nullptr) _seasonSettleTask->Stop();
    _seasonSettleTask.reset();
    ReleaseBotNames();
    _lastScoreGain = 0;
    _rankBeforeLastScoreGain = 0;
    _hasRegisteredLevelWin = false;
    _regularLevelInProgress = false;
    _seasonEndedDuringLevel = false;
    VorelManager::Reset();
}

// ---- season predicates ----

int64_t LeaderboardManager::Now() const {
    return _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
}

// Needs both the remote switch and the start level, and is evaluated afresh on each call, so a
// changed remote value can lock the feature while a season is stored.
bool LeaderboardManager::IsUnlocked() const {
    const DataScope* dataScope = GetDataScope();
    return RemoteValues::LeaderboardData.IsActive && dataScope != nullptr &&
           dataScope->GetCurrentLevel() >= RemoteValues::LeaderboardData.StartLevel;
}

bool LeaderboardManager::IsConnected() const { return _isConnected; }

bool LeaderboardManager::IsWaitingForNextSeason() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && dataScope->GetPlayerConfig(Keys::LEADERBOARD_AWAITING_NEXT_SEASON_KEY) == 1;
}

// Despite being const, this can write to the player config. The season key doubles as the start
// time, so a missing end can be rebuilt: with a 24-hour season, key 1,000,000 gives 1,086,400. A
// result of 0 means no season is stored.
int64_t LeaderboardManager::GetStoredSeasonEnd() const {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return 0;
    const int64_t end = dataScope->GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_END_KEY);
    if (end > 0) return end;
    const int64_t key = dataScope->GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY);
    if (key <= 0) return 0;
    // Repairs a season stored without its end.
    const int64_t repaired = key + LeaderboardConstants::TOURNAMENT_DURATION_SECONDS;
    dataScope->UpdatePlayerConfigInt64(Keys::LEADERBOARD_SEASON_END_KEY, repaired);
    return repaired;
}

bool LeaderboardManager::HasActiveSeason() const {
    if (IsWaitingForNextSeason()) return false;
    const int64_t end = GetStoredSeasonEnd();
    // The end is exclusive: in the second where Now() equals it, the season is already over.
    return end > 0 && Now() < end;
}

// True for a season that has run out but still has its key, the state between the end of the race
// and SettleSeason. The key is cleared on settling, so a settled season cannot show up here again.
bool LeaderboardManager::HasUnsettledSeason() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && !IsWaitingForNextSeason() &&
           dataScope->GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY) != 0 && !HasActiveSeason();
}

// ---- level bookkeeping ----

void LeaderboardManager::BeginLevel(bool isDailyPuzzle) {
    _regularLevelInProgress = !isDailyPuzzle;
    // A fresh regular level belongs to whatever season comes next, so its points must not be
    // dropped on account of the previous level. Other levels leave the flag as it is.
    if (!isDailyPuzzle) _seasonEndedDuringLevel = false;
    // Names load ahead so they are ready when the next season starts.
    if (IsUnlocked() && !HasActiveSeason()) LoadBotNamesIfNeeded();
}

// Leaves _seasonEndedDuringLevel standing, so an AddPlayerScore that arrives after this call still
// drops the points.
void LeaderboardManager::EndLevel() { _regularLevelInProgress = false; }

void LeaderboardManager::AddPlayerScore(int amount) {
    DataScope* dataScope = GetDataScope();
    if (amount <= 0 || dataScope == nullptr || !IsUnlocked()) return;
    if (_seasonEndedDuringLevel) {
        // The season this level was played in is gone; its points do not move to the next one.
        _regularLevelInProgress = false;
        // Used up by one win, so the next one counts and may start a season.
        _seasonEndedDuringLevel = false;
        return;
    }
    EnsureCurrentSeason();
    // After EnsureCurrentSeason a season is still unsettled only when there is no connection.
    // Starting a new one then would overwrite the key and score that the settle still needs.
    if (!HasUnsettledSeason()) {
        // Must run before the score is read below, because a new season sets the stored score to
        // 0.
        if (!HasActiveSeason()) StartNewSeason();
        StartSeasonTimer();
        // Taken before the points are written, so that the old rank can be compared with the new
        // one. The value is 0 for the first win of a season.
        _rankBeforeLastScoreGain = GetPlayerRank();
        // With 120 points stored and an amount of 80, 200 is stored and _lastScoreGain becomes 80.
        const int score = GetPlayerScore() + amount;
        dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, score);
        _lastScoreGain = amount;
        _hasRegisteredLevelWin = true;
        // The bot service receives the new total, not the gain.
        if (_leaderboardBotService != nullptr) _leaderboardBotService->OnPlayerScored(score);
    }
    _regularLevelInProgress = false;
}

int LeaderboardManager::GetPlayerScore() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY) : 0;
}

void LeaderboardManager::SetPlayerScore(int score) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    // A negative score is stored as 0, so -5 becomes 0.
    const int clamped = std::max(0, score);
    const bool unlocked = IsUnlocked();
    // Has to precede the write: settling an expired season resets the stored score and would wipe
    // the new value.
    if (unlocked) EnsureCurrentSeason();
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, clamped);
    if (unlocked && _leaderboardBotService != nullptr) _leaderboardBotService->OnPlayerScored(clamped);
}

// ---- season lifecycle ----

int LeaderboardManager::AvatarCount() const { return _profileService != nullptr ? _profileService->GetAvatarCount() : 0; }
int LeaderboardManager::FrameCount() const { return _profileService != nullptr ? _profileService->GetFrameCount() : 0; }

// Brings the stored season up to date but never starts one. While waiting, or with no season key,
// it does nothing; a running season gets its bots ensured; an expired one is settled if online.
// Calling it repeatedly is fine, since a settle leaves the waiting flag set and the next call
// returns at once.
void LeaderboardManager::EnsureCurrentSeason() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || IsWaitingForNextSeason()) return;
    const int64_t key = dataScope->GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY);
    if (HasActiveSeason()) {
        if (_leaderboardBotService != nullptr) {
            _leaderboardBotService->EnsureBots(key, LeaderboardConstants::BOT_COUNT, AvatarCount(), FrameCount(),
                                               dataScope->GetPlayerConfig(Keys::LEADERBOARD_LAST_SCORE_KEY),
                                               dataScope->GetPlayerConfig(Keys::LEADERBOARD_LAST_RANK_KEY));
        }
        return;
    }
    // An expired season is settled only while online.
    if (key == 0 || !IsConnected()) return;
    SettleSeason();
}

// Relies on EnsureCurrentSeason having checked the data scope for null. Key and score are read at
// the top because BeginAwaitingNextSeason sets both to 0 at the end.
void LeaderboardManager::SettleSeason() {
    DataScope* dataScope = GetDataScope();
    // The last season's result, its reward and the wait for the next one: one commit.
    DataScope::Booking booking(dataScope);
    const int64_t key = dataScope->GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY);
    const int score = GetPlayerScore();
    // Rank 0 stands for no placement and is kept when the player finishes without points.
    int rank = 0;
    std::vector<LeaderboardEntry> entries;
    if (_leaderboardBotService != nullptr && _leaderboardBotService->LoadBotsForSettle(key, LeaderboardConstants::BOT_COUNT)) {
        // The final bot scores must be in place before BuildEntries, which sorts by them.
        _leaderboardBotService->ApplySeasonEndScores();
        entries = BuildEntries();
        // Unlike GetLeaderboardList, this also removes the player's own row when it has no points,
        // so rank then stays 0.
        std::erase_if(entries, [](const LeaderboardEntry& e) { return e.Score <= LeaderboardConstants::ZERO_SCORE; });
        for (size_t i = 0; i < entries.size(); ++i) {
            // Bots at 500 and 300 with the player at 300 give the order 500, player, 300, so the
            // player finishes at rank 2.
            entries[i].Rank = static_cast<int>(i) + 1;
            if (entries[i].IsPlayer) rank = entries[i].Rank;
        }
    } else if (score > LeaderboardConstants::ZERO_SCORE) {
        // Without this season's bots the last rank stands; a season without points never earns one.
        rank = dataScope->GetPlayerConfig(Keys::LEADERBOARD_LAST_RANK_KEY);
    }
    // Sent before the reward service acts, so the event carries the frame and win count as they
    // stood at the end of the race.
    SendRaceResult(rank, score);
    if (_leaderboardRewardService != nullptr) {
        // The bound keeps the iterator range valid. When the bots could not be loaded, entries is
        // empty and so is the podium.
        const size_t podiumSize = std::min<size_t>(entries.size(), LeaderboardConstants::TOP_THREE_COUNT);
        _leaderboardRewardService->SettleSeason(rank, score,
                                                std::vector<LeaderboardEntry>(entries.begin(), entries.begin() + podiumSize));
    }
    // Comes after everything that needs the season, and takes the score as an argument because the
    // stored one is reset inside.
    BeginAwaitingNextSeason(score);
    // Listeners already see the waiting state, and they run while the booking above is still open.
    OnSeasonSettled.Invoke();
}

// Also advances the stored count of completed races, so it must run exactly once per finished
// season. The first race is sent with rank_id 1. The caller must have a data scope.
void LeaderboardManager::SendRaceResult(int rank, int score) {
    DataScope* dataScope = GetDataScope();
    const int completed = dataScope->GetPlayerConfig(Keys::LEADERBOARD_COMPLETED_COUNT_KEY) + 1;
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_COMPLETED_COUNT_KEY, completed);
    const int frameId = _profileService != nullptr ? _profileService->GetSelectedFrameId() : 0;
    // The level is the win count only while the leaderboard frame is the selected one; with
    // another frame it is 0, however many wins the player has.
    const int frameLevel = frameId == LeaderboardConstants::LEADERBOARD_FRAME_ID && _profileService != nullptr
                               ? _profileService->GetLeaderboardWinCount()
                               : 0;
    TavrixAnalytics::SendEvent(LeaderboardConstants::RACE_RESULT_EVENT_NAME, {{"rank_id", completed},
                                                                              {"rank", rank},
                                                                              {"collect_total", score},
                                                                              {"frame_id", frameId},
                                                                              {"frame_level", frameLevel},
                                                                              {"nick", GetPlayerName()}});
}

void LeaderboardManager::BeginAwaitingNextSeason(int lastScore) {
    DataScope* dataScope = GetDataScope();
    // Remembers that a regular level was under way, so AddPlayerScore can discard the points of
    // that level.
    _seasonEndedDuringLevel = _regularLevelInProgress;
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_AWAITING_NEXT_SEASON_KEY, 1);
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_LAST_SCORE_KEY, lastScore);
    // Key and end must be cleared together: with the key left in place, GetStoredSeasonEnd would
    // rebuild the end from it.
    dataScope->UpdatePlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY, 0);
    dataScope->UpdatePlayerConfigInt64(Keys::LEADERBOARD_SEASON_END_KEY, 0);
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, 0);
    // The season may be ended ahead of its time by DebugFinishSeasonAtRank, and its timer must not
    // fire afterwards.
    if (_timeManager != nullptr) _timeManager->RemoveTimer(LeaderboardConstants::SEASON_TIMER_ID);
}

// Called only when no season is running or unsettled, as it overwrites the stored key, end and
// score without looking at them.
void LeaderboardManager::StartNewSeason() {
    DataScope* dataScope = GetDataScope();
    // The start time is also the season's identity: the bot service is given it when creating,
    // ensuring and loading bots.
    const int64_t key = Now();
    const int lastScore = dataScope->GetPlayerConfig(Keys::LEADERBOARD_LAST_SCORE_KEY);
    const int lastRank = dataScope->GetPlayerConfig(Keys::LEADERBOARD_LAST_RANK_KEY);
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_AWAITING_NEXT_SEASON_KEY, 0);
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_LAST_SCORE_KEY, lastScore);
    // Key and end are written as a pair from the same reading of the clock, so the season has
    // exactly its full length.
    dataScope->UpdatePlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY, key);
    dataScope->UpdatePlayerConfigInt64(Keys::LEADERBOARD_SEASON_END_KEY, key + LeaderboardConstants::TOURNAMENT_DURATION_SECONDS);
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, 0);
    if (_leaderboardBotService != nullptr) {
        // Must come before ReleaseBotNames, which empties the bot service's list of language
        // names.
        _leaderboardBotService->CreateBots(key, LeaderboardConstants::BOT_COUNT, AvatarCount(), FrameCount(), lastScore,
                                           lastRank);
    }
    ReleaseBotNames();  // the bots carry their names now
}

// ---- ranked list ----

std::vector<LeaderboardEntry> LeaderboardManager::BuildEntries() const {
    // Rows leave here sorted but with Rank 0. The callers number them after removing or moving
    // rows, so that the ranks have no gaps.
    std::vector<LeaderboardEntry> entries;
    entries.reserve(LeaderboardConstants::ENTRY_COUNT);
    LeaderboardEntry player;
    player.Name = GetPlayerName();
    player.Score = GetPlayerScore();
    player.AvatarId = _profileService != nullptr ? _profileService->GetSelectedAvatarId() : 0;
    player.FrameId = _profileService != nullptr ? _profileService->GetSelectedFrameId() : 0;
    player.LeaderboardWinCount = _profileService != nullptr ? _profileService->GetLeaderboardWinCount() : 0;
    player.IsPlayer = true;
    entries.push_back(std::move(player));
    if (_leaderboardBotService != nullptr) {
        for (const auto& bot : _leaderboardBotService->GetBots()) {
            // Filled by position, so this list must follow the field order of LeaderboardEntry;
            // swapping two int fields there would still compile and mix up the values.
            entries.push_back({0, bot.Name, bot.Score, bot.AvatarId, bot.FrameId, bot.LeaderboardWinCount, false});
        }
    }
    // Stable, with the player first: on equal scores the player ranks above the bots.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.Score > b.Score; });
    return entries;
}

// More than a getter: it can settle an expired season and raise OnSeasonSettled, it re-arms the
// timer and it moves the bots along. The result is empty when locked or when no season is running.
std::vector<LeaderboardEntry> LeaderboardManager::GetLeaderboardList() {
    if (IsUnlocked() && !IsWaitingForNextSeason()) EnsureCurrentSeason();
    // Asked again because the call above may just have settled the season.
    if (!IsUnlocked() || !HasActiveSeason()) return {};
    StartSeasonTimer();
    if (_leaderboardBotService != nullptr) _leaderboardBotService->ApplyTimelineProgress();
    std::vector<LeaderboardEntry> entries = BuildEntries();
    // Bots without points are hidden, but the player's row stays even at 0, so a running season
    // always lists the player.
    std::erase_if(entries, [](const LeaderboardEntry& e) { return !e.IsPlayer && e.Score <= LeaderboardConstants::ZERO_SCORE; });
    for (size_t i = 0; i < entries.size(); ++i) entries[i].Rank = static_cast<int>(i) + 1;
    return entries;
}

int LeaderboardManager::GetPlayerRank() {
    // At 0 points the list would still give the player's row a number, so the case is answered
    // here before it is built.
    if (GetPlayerScore() <= 0) return 0;
    for (const auto& entry : GetLeaderboardList()) {
        if (entry.IsPlayer) return entry.Rank;
    }
    return 0;
}

// ---- timer and connectivity ----

void LeaderboardManager::StartSeasonTimer() {
    if (_timeManager == nullptr) return;
    // Removing first keeps a single timer under this id, however often the list is requested.
    _timeManager->RemoveTimer(LeaderboardConstants::SEASON_TIMER_ID);
    const int64_t end = GetStoredSeasonEnd();
    // Without a stored end the timer falls back to one full season from now.
    const int64_t endTime = end > 0 ? end : Now() + LeaderboardConstants::TOURNAMENT_DURATION_SECONDS;
    _timeManager->AddTimer(
        TimerData{LeaderboardConstants::SEASON_TIMER_ID, engine::DateTimeFromUnixSeconds(endTime), [this] { OnSeasonEnded(); }});
}

void LeaderboardManager::OnSeasonEnded() {
    // An earlier settle task is stopped before it is replaced, so two never run side by side.
    if (_seasonSettleTask != nullptr) _seasonSettleTask->Stop();
    // Runs as a task, outside the time manager's walk over its timers.
    _seasonSettleTask = GetNewTask([this] {
        return RunOnce([this] {
            // Offline this changes nothing, and the season waits for OnConnectionUpdated.
            EnsureCurrentSeason();
            // Covers a timer that fires while the clock still lies before the stored end: the
            // season goes on and needs its timer back.
            if (HasActiveSeason()) StartSeasonTimer();
        });
    });
    if (_seasonSettleTask != nullptr) _seasonSettleTask->Start();
}

void LeaderboardManager::OnConnectionUpdated(bool isConnected) {
    // Stored first, because EnsureCurrentSeason reads it through IsConnected.
    _isConnected = isConnected;
    if (isConnected && IsUnlocked() && HasUnsettledSeason()) EnsureCurrentSeason();
}

// ---- bot names ----

void LeaderboardManager::LoadBotNamesIfNeeded() {
    const std::string language = LocalizationSystem::GetSelectedLanguageString();
    // An unset language differs from any string, so the first call always loads. After that,
    // repeated calls for the same language return here.
    if (_botNamesLanguage == language) return;
    // Noted when the load starts, not when it finishes, so calls made meanwhile do not start a
    // second one.
    _botNamesLanguage = language;
    // Names of the previous language go at once, and its load is stopped below, so they cannot end
    // up in a season created after the switch.
    if (_leaderboardBotService != nullptr) _leaderboardBotService->SetLanguageBotNames({});
    if (_botNamesLoadTask != nullptr) _botNamesLoadTask->Stop();
    const std::string path = (engine::io::Files::AssetsDir() / LeaderboardConstants::BOT_NAMES_FOLDER_NAME /
                              (language + LeaderboardConstants::BOT_NAMES_FILE_EXTENSION))
                                 .string();
    // Copied to a local so that the callback captures only the service pointer and plain strings,
    // not this manager.
    LeaderboardBotService* bots = _leaderboardBotService;
    _botNamesLoadTask = GetNewTask([path, language, bots] {
        return VorelFileService::ReadText(path, [language, bots](std::string text) {
            if (text.empty()) {
                TavrixLog::WarningLog("Bot names file is empty for " + language + ".", LOG_TAG);
                return;
            }
            if (bots != nullptr) bots->SetLanguageBotNames(LeaderboardNameUtility::ParseBotNames(text));
        });
    });
    if (_botNamesLoadTask != nullptr) _botNamesLoadTask->Start();
}

void LeaderboardManager::ReleaseBotNames() {
    // The load is stopped before the list is emptied, so it cannot fill it again. Forgetting the
    // language lets the next LoadBotNamesIfNeeded read the file anew.
    if (_botNamesLoadTask != nullptr) _botNamesLoadTask->Stop();
    _botNamesLoadTask.reset();
    _botNamesLanguage.reset();
    if (_leaderboardBotService != nullptr) _leaderboardBotService->SetLanguageBotNames({});
}

// ---- player name and tutorial ----

std::string LeaderboardManager::GetPlayerName() const {
    const DataScope* dataScope = GetDataScope();
    const std::string name =
        dataScope != nullptr ? dataScope->GetPlayerConfigString(Keys::LEADERBOARD_PLAYER_NAME_KEY) : std::string{};
    return name.empty() ? std::string(LeaderboardConstants::PLAYER_NAME) : name;
}

LeaderboardTutorialStep LeaderboardManager::GetTutorialStep() const {
    const DataScope* dataScope = GetDataScope();
    const int stored = dataScope != nullptr ? dataScope->GetPlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY) : 0;
    // A stored value outside 0 to 3, such as 7, restarts at Intro. The bound mirrors the enum and
    // must grow with it.
    return stored >= 0 && stored <= 3 ? static_cast<LeaderboardTutorialStep>(stored) : LeaderboardTutorialStep::Intro;
}

// Accepts any step, including an earlier one; the guards against moving backwards sit in the Mark
// methods.
void LeaderboardManager::SetTutorialStep(LeaderboardTutorialStep step) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(step));
    dataScope->SaveUnlessLevelMoveWaits();  // a step done is never shown again
}

void LeaderboardManager::SetPlayerName(std::string_view name) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    std::string sanitized = LeaderboardNameUtility::SanitizeName(name);
    // Input such as "!!!" has no permitted character left, so a generated name is stored instead
    // of an empty one.
    if (sanitized.empty()) sanitized = CreateSuggestedPlayerName();
    dataScope->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_NAME_KEY, sanitized);
    dataScope->SaveUnlessLevelMoveWaits();
}

std::string LeaderboardManager::CreateSuggestedPlayerName() {
    LeaderboardRandom random;
    if (!IsUnlocked()) return LeaderboardNameUtility::CreateName(random);
    // Gives a running season its bots before their names are asked for.
    EnsureCurrentSeason();
    // A local set, so the name that CreateUniqueName inserts does not reach the bot service.
    std::set<std::string> used =
        _leaderboardBotService != nullptr ? _leaderboardBotService->GetUsedNames() : std::set<std::string>{};
    return LeaderboardNameUtility::CreateUniqueName(random, used);
}

bool LeaderboardManager::ShouldShowIntro() const { return IsUnlocked() && GetTutorialStep() == LeaderboardTutorialStep::Intro; }
// Not the opposite of ShouldShowIntro: while locked, both are false.
bool LeaderboardManager::HasCompletedIntro() const { return IsUnlocked() && GetTutorialStep() != LeaderboardTutorialStep::Intro; }

bool LeaderboardManager::ShouldStartIconTutorial() const {
    // The Icon step splits on points: with some this tutorial starts, with none
    // ShouldShowJoinPopup answers true instead.
    return IsUnlocked() && GetTutorialStep() == LeaderboardTutorialStep::Icon && GetPlayerScore() > 0;
}

bool LeaderboardManager::ShouldStartInfoTutorial() const {
    return IsUnlocked() && GetTutorialStep() == LeaderboardTutorialStep::Info;
}

bool LeaderboardManager::ShouldShowJoinPopup() const {
    if (!IsUnlocked()) return false;
    const LeaderboardTutorialStep step = GetTutorialStep();
    return IsWaitingForNextSeason() || step == LeaderboardTutorialStep::Intro ||
           (step == LeaderboardTutorialStep::Icon && GetPlayerScore() <= 0);
}

bool LeaderboardManager::HasPendingTutorial() const {
    return IsUnlocked() && GetTutorialStep() != LeaderboardTutorialStep::Completed;
}

void LeaderboardManager::MarkIntroCompleted() {
    // Moves on only from Intro, so a late or repeated call cannot throw a player at Info back to
    // Icon.
    if (GetTutorialStep() == LeaderboardTutorialStep::Intro) SetTutorialStep(LeaderboardTutorialStep::Icon);
}

void LeaderboardManager::MarkIconTutorialCompleted() {
    if (GetTutorialStep() == LeaderboardTutorialStep::Icon) SetTutorialStep(LeaderboardTutorialStep::Info);
}

// Unconditional, so it also skips the steps not yet reached.
void LeaderboardManager::MarkTutorialCompleted() { SetTutorialStep(LeaderboardTutorialStep::Completed); }

// ---- reward facade ----

RewardData LeaderboardManager::GetRewardForRank(int rank) const {
    return _leaderboardRewardService != nullptr ? _leaderboardRewardService->GetRewardForRank(rank) : RewardData{};
}

bool LeaderboardManager::HasPendingReward() const {
    return _leaderboardRewardService != nullptr && _leaderboardRewardService->HasPendingReward();
}

int LeaderboardManager::GetPendingRewardRank() const {
    return _leaderboardRewardService != nullptr ? _leaderboardRewardService->PendingRewardRank() : 0;
}

bool LeaderboardManager::HasPendingLeaderboardFrameReward() const {
    return _leaderboardRewardService != nullptr && _leaderboardRewardService->HasPendingLeaderboardFrameReward();
}

bool LeaderboardManager::ClaimReward() {
    return _leaderboardRewardService != nullptr && _leaderboardRewardService->ClaimReward();
}

std::vector<LeaderboardEntry> LeaderboardManager::GetFinishedPodium() const {
    return _leaderboardRewardService != nullptr ? _leaderboardRewardService->GetFinishedPodium()
                                                : std::vector<LeaderboardEntry>{};
}

// Beats the row now holding that place by one point without passing the row ahead. Against 500,
// 400, 300, rank 2 gives 401 and rank 1 gives 501. A rank below 1 counts as 1, and a place past
// the last row starts from 1 point.
int LeaderboardManager::DebugScoreForRank(const std::vector<LeaderboardEntry>& others, int rank) {
    const auto at = static_cast<size_t>(std::max(rank, 1) - 1);
    int score = at < others.size() ? others[at].Score + 1 : 1;
    // Matters on ties: against 400 and 400, rank 2 would give 401 and overtake the first row, so
    // it is held at 400.
    if (at >= 1 && at - 1 < others.size()) score = std::min(score, others[at - 1].Score);
    return std::max(score, 1);
}

std::vector<LeaderboardEntry> LeaderboardManager::BuildEntriesWithPlayerAtRank(int rank) const {
    std::vector<LeaderboardEntry> entries = BuildEntries();
    const auto playerAt = std::find_if(entries.begin(), entries.end(), [](const LeaderboardEntry& e) { return e.IsPlayer; });
    if (playerAt == entries.end()) return entries;
    LeaderboardEntry player = *playerAt;
    // The player has to be out of the list first, since DebugScoreForRank expects only the others.
    entries.erase(playerAt);
    player.Score = DebugScoreForRank(entries, rank);
    // Placed by position and not by sorting again, because on a tie with the row ahead a sort
    // would put the player above it. A rank past the end becomes the last place: rank 3 with one
    // bot gives position 1.
    const auto position = std::min(static_cast<size_t>(std::max(rank, 1) - 1), entries.size());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(player));
    for (size_t i = 0; i < entries.size(); ++i) entries[i].Rank = static_cast<int>(i) + 1;
    return entries;
}

std::vector<LeaderboardEntry> LeaderboardManager::CreateDebugRewardPodium(int rank) {
    DataScope* dataScope = GetDataScope();
    if (_leaderboardBotService != nullptr && dataScope != nullptr) {
        const int64_t key = dataScope->GetPlayerConfigInt64(Keys::LEADERBOARD_SEASON_KEY);
        // The saved bots are loaded only when none are in memory and a season is stored; otherwise
        // the preview uses the ones at hand.
        if (_leaderboardBotService->GetBots().empty() && key != 0)
            _leaderboardBotService->LoadBotsIfSaved(key, LeaderboardConstants::BOT_COUNT);
        if (HasActiveSeason()) _leaderboardBotService->ApplyTimelineProgress();
    }
    std::vector<LeaderboardEntry> entries = BuildEntriesWithPlayerAtRank(rank);
    // The minimum means resize can only shorten the list, never add blank rows.
    entries.resize(std::min<size_t>(entries.size(), LeaderboardConstants::TOP_THREE_COUNT));
    return entries;
}

bool LeaderboardManager::DebugFinishSeasonAtRank(int rank) {
    DataScope* dataScope = GetDataScope();
    if (rank < 1 || rank > 3 || dataScope == nullptr || !HasActiveSeason()) return false;
    // A settle task already queued must not finish the same season a second time.
    if (_seasonSettleTask != nullptr) _seasonSettleTask->Stop();
    // The result, its reward and the wait for the next season: one commit, as a real settle.
    DataScope::Booking booking(dataScope);
    if (_leaderboardBotService != nullptr) _leaderboardBotService->ApplySeasonEndScores();
    std::vector<LeaderboardEntry> entries = BuildEntriesWithPlayerAtRank(rank);
    int score = 0;
    // The player's score was made up while the rows were built, so it is read back from them
    // rather than from the config.
    for (const LeaderboardEntry& entry : entries) {
        if (entry.IsPlayer) score = entry.Score;
    }
    SendRaceResult(rank, score);
    if (_leaderboardRewardService != nullptr) {
        const size_t podiumSize = std::min<size_t>(entries.size(), LeaderboardConstants::TOP_THREE_COUNT);
        _leaderboardRewardService->SettleSeason(rank, score,
                                                std::vector<LeaderboardEntry>(entries.begin(), entries.begin() + podiumSize));
    }
    BeginAwaitingNextSeason(score);
    return true;
}

bool LeaderboardManager::DebugIncludesLeaderboardFrame(int rank) const {
    return rank == 1 && _profileService != nullptr && !_profileService->IsLeaderboardFrameUnlocked();
}

void LeaderboardManager::DebugGrantRankReward(int rank, bool includesLeaderboardFrame) {
    if (_leaderboardRewardService == nullptr) return;
    DataScope::Booking booking(GetDataScope());
    _leaderboardRewardService->GrantReward(_leaderboardRewardService->GetRewardForRank(rank));
    // Checked again although the caller passes the flag, since the frame may have been unlocked in
    // the meantime; a repeated grant then adds no further win.
    if (includesLeaderboardFrame && _profileService != nullptr && !_profileService->IsLeaderboardFrameUnlocked()) {
        _profileService->AddLeaderboardWin();
        _profileService->UnlockAndSelectLeaderboardFrame();
    }
}
