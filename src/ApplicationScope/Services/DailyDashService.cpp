/*
 * Runs a daily win challenge whose progress lives in DataScope as a day index, a state, a promised
 * reward and a counter of wins. RefreshForNewDay settles a stored day that has ended, starts today
 * and arms the midnight timer. SetupForLevel refreshes before it opens a level session,
 * RegisterLevelWin moves Running to RewardPending at the target, and ClaimReward pays and moves on
 * to Claimed. While a session is open no day is settled or started, so a win after midnight still
 * counts for the day on which the level began.
 */
#include "ApplicationScope/Services/DailyDashService.h"

#include <algorithm>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerInventoryConstants.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr int64_t SECONDS_PER_DAY = 86400;
// Day index 0. Moving this date shifts the index of each day, so stored days would no longer match
// today and the reward rows would fall on other dates.
constexpr engine::DateTime DAY_INDEX_EPOCH{2020, 1, 1};

const char* StateName(DailyDashState state) {
    switch (state) {
        case DailyDashState::None: return "None";
        case DailyDashState::Running: return "Running";
        case DailyDashState::RewardPending: return "RewardPending";
        case DailyDashState::Claimed: return "Claimed";
    }
    return "None";
}

const char* ItemName(ItemType item) {
    switch (item) {
        case ItemType::None: return "None";
        case ItemType::Coin: return "Coin";
        case ItemType::Life: return "Life";
        case ItemType::EndGameJourneyCurrency: return "EndGameJourneyCurrency";
        case ItemType::Hint: return "Hint";
        case ItemType::Firework: return "Firework";
        case ItemType::DailyDashCurrency: return "DailyDashCurrency";
    }
    return "None";
}

std::string FormatDateTime(int64_t seconds) {
    const engine::DateTime d = engine::DateTimeFromUnixSeconds(seconds);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}
}  // namespace

void DailyDashService::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyDashService, VorelService>().Inject(_timeManager);
}

// ---- lifecycle ----

void DailyDashService::Initialize() {
    VorelService::Initialize();
    RefreshForNewDay();
    // Logged last, so the line shows the state after the refresh.
    LogDiagnostics("Initialize");
}

// Clears only what is held in memory. The stored day, state, promise and wins stay in DataScope
// and are picked up by the next Initialize.
void DailyDashService::Reset() {
    VorelService::Reset();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(EVENT_TIMER_ID);
    _isLevelSessionActive = false;
    _hasRegisteredLevelWin = false;
}

// ---- days and rows ----

int DailyDashService::GetDayIndex(const engine::DateTime& localDateTime) {
    // Dropping the time of day leaves two midnights, so the division has no remainder: 2020-01-02
    // 15:30 gives 86400 / 86400 = 1, and 2019-12-31 gives -1.
    const engine::DateTime date{localDateTime.year, localDateTime.month, localDateTime.day};
    const int64_t seconds = engine::UnixSecondsFromDateTime(date) - engine::UnixSecondsFromDateTime(DAY_INDEX_EPOCH);
    return static_cast<int>(engine::Clock::FloorDiv(seconds, SECONDS_PER_DAY));
}

// The result lies strictly after `now`: 86399 gives 86400, while 86400, itself a midnight, gives
// 172800. Flooring rather than truncating keeps this true before the clock's zero, where -1 gives
// 0.
int64_t DailyDashService::NextMidnight(int64_t now) {
    // The clock counts local wall time as if it were universal, so days start at multiples of 86400.
    return (engine::Clock::FloorDiv(now, SECONDS_PER_DAY) + 1) * SECONDS_PER_DAY;
}

// Rows repeat with the table's length: with 7 rows, day 9 takes row 2. An absent or empty table
// gives nullopt, which also keeps the modulo from dividing by zero. The row is returned as a copy,
// so the caller does not depend on the remote table staying unchanged.
std::optional<DailyDashRewardData> DailyDashService::GetRow(int dayIndex) {
    const auto& rewards = RemoteValues::DailyDashData.Rewards;
    if (!rewards || rewards->empty()) return std::nullopt;
    // Days before the epoch take the first row.
    return (*rewards)[static_cast<size_t>(std::max(0, dayIndex)) % rewards->size()];
}

int DailyDashService::GetWinCount(int dayIndex) {
    const auto row = GetRow(dayIndex);
    return row ? row->WinCount : 0;
}

ItemType DailyDashService::GetRewardItemType(int dayIndex) {
    const auto row = GetRow(dayIndex);
    // The table holds the item as a plain number. One outside the accepted range becomes None,
    // which both paying methods refuse.
    if (!row || row->ItemType < 0 || row->ItemType > static_cast<int>(ItemType::DailyDashCurrency)) return ItemType::None;
    return static_cast<ItemType>(row->ItemType);
}

int DailyDashService::GetRewardValue(int dayIndex) {
    const auto row = GetRow(dayIndex);
    return row ? row->Value : 0;
}

engine::DateTime DailyDashService::LocalNow() const {
    // Without an injected time manager the static clock answers, so the day queries still work.
    return _timeManager != nullptr ? _timeManager->GetLocalDateTime() : TimeManager::GetLocalDateTimeStatic();
}

// ---- queries ----

bool DailyDashService::IsEventEnabled() const {
    // Evaluated afresh on each call from the remote switch and the player's level. When it turns
    // false the stored progress is not erased, only hidden from the queries built on this one.
    const DataScope* dataScope = GetDataScope();
    return RemoteValues::DailyDashData.IsActive && dataScope != nullptr &&
           dataScope->GetCurrentLevel() >= RemoteValues::DailyDashData.FirstLevel;
}

// The session flag is set for campaign levels only, so other modes are inactive here even while
// the event is enabled.
bool DailyDashService::IsActiveInLevel() const { return IsEventEnabled() && _isLevelSessionActive; }

DailyDashState DailyDashService::CurrentState() const {
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return DailyDashState::None;
    const int stored = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_STATE_KEY);
    // An unset or unknown number reads as None, so the cast cannot yield a value outside the enum.
    // A state added to the enum needs this upper bound raised, or it would read back as None.
    return stored >= 1 && stored <= 3 ? static_cast<DailyDashState>(stored) : DailyDashState::None;
}

bool DailyDashService::HasPendingReward() const { return IsEventEnabled() && CurrentState() == DailyDashState::RewardPending; }

bool DailyDashService::HasActiveEventProgress() const {
    const DailyDashState state = CurrentState();
    return IsEventEnabled() && (state == DailyDashState::Running || state == DailyDashState::RewardPending);
}

bool DailyDashService::ShouldShowIntro() const {
    const int today = TodayDayIndex();
    // MarkIntroShown stores today's index, which turns the last comparison false until the next
    // day. The stored day must be today too, so progress still waiting to be settled from an
    // earlier day does not bring up the intro.
    return HasActiveEventProgress() && StoredDayIndex() == today && IntroShownDayIndex() != today;
}

int DailyDashService::StoredDayIndex() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_DATE_KEY) : 0;
}

int DailyDashService::TodayDayIndex() const { return GetDayIndex(LocalNow()); }

int DailyDashService::IntroShownDayIndex() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_INTRO_SHOWN_DATE_KEY) : 0;
}

// Measured by the stored day, not today, so a level that runs past midnight keeps its own day's
// target. Unlike the reward, the target is not kept at the day's start: a changed table changes it
// at once.
int DailyDashService::CurrentTarget() const { return GetWinCount(StoredDayIndex()); }

int DailyDashService::WinCount() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetInventoryItemAmount(PlayerInventoryConstants::DAILY_DASH_CURRENCY_KEY) : 0;
}

// The wins can exceed the target when the table's target drops during the day: 5 wins against a
// new target of 3 show as 3.
int DailyDashService::DisplayedWinCount() const { return std::min(WinCount(), CurrentTarget()); }
// The reward kept when the stored day started; a table changed since then does not change it.
// Progress stored before promises were kept reads the table as before.
ItemType DailyDashService::CurrentRewardItemType() const {
    const DataScope* dataScope = GetDataScope();
    // The value key alone tells whether a promise exists, here and in CurrentRewardValue. Both
    // must use the same test, or a promised item could be paid with the table's amount.
    if (dataScope == nullptr || dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_VALUE_KEY) <= 0) {
        return GetRewardItemType(StoredDayIndex());
    }
    const int item = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_ITEM_KEY);
    if (item < 0 || item > static_cast<int>(ItemType::DailyDashCurrency)) return ItemType::None;
    return static_cast<ItemType>(item);
}

int DailyDashService::CurrentRewardValue() const {
    const DataScope* dataScope = GetDataScope();
    const int promised =
        dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_VALUE_KEY) : 0;
    // A stored 0 means no promise: TryAdjustEventDay writes 0 for a row whose value is zero or
    // negative, and such a day reads the table again here.
    return promised > 0 ? promised : GetRewardValue(StoredDayIndex());
}

// ---- commands ----

bool DailyDashService::RefreshForNewDay() {
    // An expired day's reward is paid with the state that ends that day, in one commit.
    DataScope::Booking booking(GetDataScope());
    // Settling has to come first, because TryAdjustEventDay overwrites the stored day and the
    // promised reward and clears the wins that the settlement still needs.
    const bool paid = TrySettleExpiredReward();
    TryAdjustEventDay();
    StartEventTimer();
    return paid;
}

// Ends a stored day that differs from today, which includes one lying ahead after the clock was
// set back. Wins are cleared and the state becomes None, but only RewardPending pays.
// IsEventEnabled is not asked, so a reward already earned is still paid once the event has been
// switched off.
bool DailyDashService::TrySettleExpiredReward() {
    DataScope* dataScope = GetDataScope();
    // A level begun before midnight still counts for its day: settling waits for it to end.
    if (dataScope == nullptr || _isLevelSessionActive || StoredDayIndex() == TodayDayIndex()) return false;
    const DailyDashState state = CurrentState();
    if (state == DailyDashState::None) return false;
    bool paid = false;
    if (state == DailyDashState::RewardPending) {
        const int day = StoredDayIndex();
        const ItemType item = CurrentRewardItemType();
        const int value = CurrentRewardValue();
        // A reward that cannot be paid is logged and the day still ends below. Returning here
        // instead would keep the state pending and repeat the warning on each refresh.
        if (item == ItemType::None || value <= 0) {
            TavrixLog::WarningLog(fmt::format("Invalid expired daily dash reward for day index: {0}", day), DIAGNOSTICS_LOG_TAG);
        } else {
            paid = dataScope->UpdateInventoryItemAmount(static_cast<int>(item), value, EXPIRED_REWARD_SOURCE);
        }
    }
    ResetWinCount();
    SetState(DailyDashState::None);
    return paid;
}

void DailyDashService::TryAdjustEventDay() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || !IsEventEnabled() || _isLevelSessionActive) return;
    const int today = TodayDayIndex();
    // A day without a row, or with no wins required, is not started, since RegisterLevelWin could
    // never complete it.
    if (GetWinCount(today) <= 0) return;
    // Makes repeated refreshes on one day harmless: Running, RewardPending and Claimed are left
    // alone, so a claimed day does not start over. Only None lets the stored day be started again.
    if (StoredDayIndex() == today && CurrentState() != DailyDashState::None) return;
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_DATE_KEY, today);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_ITEM_KEY,
                                  static_cast<int>(GetRewardItemType(today)));
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_VALUE_KEY, std::max(0, GetRewardValue(today)));
    ResetWinCount();
    SetState(DailyDashState::Running);
}

void DailyDashService::SetupForLevel(GameMode mode) {
    // Must run before the flag is set, since an open session blocks both settling and starting a
    // day. For the same reason EndLevelSession has to be called for the previous level first, or
    // its flag holds this refresh back.
    RefreshForNewDay();
    _isLevelSessionActive = mode == GameMode::Campaign;
    _hasRegisteredLevelWin = false;
    LogDiagnostics("SetupForLevel");
}

void DailyDashService::RegisterLevelWin() {
    DataScope* dataScope = GetDataScope();
    // Only Running accepts wins, so further wins on a day that is already pending or claimed
    // change nothing. Each accepted call adds one win, so the caller must make one call per won
    // level.
    if (dataScope == nullptr || !IsActiveInLevel() || CurrentState() != DailyDashState::Running) return;
    DataScope::Booking booking(dataScope);
    const int target = CurrentTarget();
    if (target <= 0) return;
    // With a target of 3 and 2 wins, the count becomes 3 and the state moves on below. If the
    // target has dropped to or below the count, no win is added, but the state still moves on.
    if (WinCount() < target) {
        dataScope->UpdateInventoryItemAmount(PlayerInventoryConstants::DAILY_DASH_CURRENCY_KEY, WIN_COUNT_INCREMENT,
                                             PROGRESS_SOURCE);
        _hasRegisteredLevelWin = true;
    }
    // WinCount is read again because the update above may just have changed it.
    if (WinCount() >= target) SetState(DailyDashState::RewardPending);
}

bool DailyDashService::ClaimReward() {
    DataScope* dataScope = GetDataScope();
    // HasPendingReward includes the event switch, so nothing can be claimed while the event is
    // off; the reward then waits for the settlement after the day ends.
    if (dataScope == nullptr || !HasPendingReward()) return false;
    // Paid and claimed in one commit, so a kill can neither pay twice nor lose the reward.
    DataScope::Booking booking(dataScope);
    const int day = StoredDayIndex();
    const ItemType item = CurrentRewardItemType();
    const int value = CurrentRewardValue();
    if (item == ItemType::None || value <= 0) {
        TavrixLog::WarningLog(fmt::format("Invalid daily dash reward for day index: {0}", day), DIAGNOSTICS_LOG_TAG);
        // The state stays RewardPending; TrySettleExpiredReward closes the day once it is over.
        return false;
    }
    dataScope->UpdateInventoryItemAmount(static_cast<int>(item), value, REWARD_SOURCE);
    SetState(DailyDashState::Claimed);
    return true;
}

void DailyDashService::MarkIntroShown() {
    if (DataScope* dataScope = GetDataScope()) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_INTRO_SHOWN_DATE_KEY, TodayDayIndex());
        dataScope->SaveUnlessLevelMoveWaits();  // a kill right after must not bring the intro back
    }
}

void DailyDashService::EnsureEventTimer() { StartEventTimer(); }

// ---- helpers ----

void DailyDashService::StartEventTimer() {
    if (_timeManager == nullptr || !IsEventEnabled()) return;
    // Removing first leaves one timer under this id, however often a refresh arms it.
    _timeManager->RemoveTimer(EVENT_TIMER_ID);
    const int64_t now = engine::UnixSecondsFromDateTime(LocalNow());
    _timeManager->AddTimer(TimerData{EVENT_TIMER_ID, engine::DateTimeFromUnixSeconds(NextMidnight(now)), {}});
}

void DailyDashService::ResetWinCount() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    const int wins = WinCount();
    // The inventory is changed by differences, not set: 5 wins are cleared by booking -5. A count
    // already at zero books nothing.
    if (wins > EMPTY_WIN_COUNT) {
        dataScope->UpdateInventoryItemAmount(PlayerInventoryConstants::DAILY_DASH_CURRENCY_KEY, -wins, RESET_SOURCE);
    }
}

void DailyDashService::SetState(DailyDashState state) {
    if (DataScope* dataScope = GetDataScope()) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_STATE_KEY, static_cast<int>(state));
    }
}

// Puts the inputs of the event's decisions beside their results in one log line, so a wrong state
// can be traced from a single entry. It only reads, so it can be called at any point.
void DailyDashService::LogDiagnostics(const char* context) const {
    const auto& data = RemoteValues::DailyDashData;
    const DataScope* dataScope = GetDataScope();
    const int64_t now = engine::UnixSecondsFromDateTime(LocalNow());
    const size_t rows = data.Rewards ? data.Rewards->size() : 0;
    std::string line = fmt::format("[{}] ", context);
    line += fmt::format("IsActive:{} CurrentLevel:{} FirstLevel:{} IsEventEnabled:{} | ", TavrixLog::BoolText(data.IsActive),
                        dataScope != nullptr ? dataScope->GetCurrentLevel() : 0, data.FirstLevel,
                        TavrixLog::BoolText(IsEventEnabled()));
    line += fmt::format("WinCountTarget:{} RewardCount:{} RewardType:{} RewardValue:{} | ", CurrentTarget(), rows,
                        ItemName(CurrentRewardItemType()), CurrentRewardValue());
    line += fmt::format("DebugDays:{} LocalNow:{} NextMidnight:{} | ", TimeManager::AddDebugDaysToCurrentDate,
                        FormatDateTime(now), FormatDateTime(NextMidnight(now)));
    line += fmt::format("StoredDayIndex:{} TodayDayIndex:{} State:{} WinCount:{} IntroShownDayIndex:{} ShouldShowIntro:{} | ",
                        StoredDayIndex(), TodayDayIndex(), StateName(CurrentState()), WinCount(), IntroShownDayIndex(),
                        TavrixLog::BoolText(ShouldShowIntro()));
    line +=
        fmt::format("IsLevelSessionActive:{} IsActiveInLevel:{} HasPendingReward:{}", TavrixLog::BoolText(_isLevelSessionActive),
                    TavrixLog::BoolText(IsActiveInLevel()), TavrixLog::BoolText(HasPendingReward()));
    TavrixLog::Log(line, DIAGNOSTICS_LOG_TAG);
}
