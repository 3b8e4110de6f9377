/*
 * Runs a weekly event in which items collected in campaign levels fill stages that pay coins. The
 * open window is computed from the clock and the remote values, while the state, window start,
 * stage and item count are stored in the player config. Initialize and SetupForLevel first settle
 * what an ended window left behind, then open the current window, then set its timer. Within a
 * window CollectItem moves the state from Running to RewardPending, and ClaimStageReward pays and
 * moves on to the next stage. Once a window is over, TrySettleExpiredReward pays a reward still
 * waiting and sets the state to None.
 */
#include "ApplicationScope/Services/WeekendEventService.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/Random.h"

namespace {
constexpr int64_t SECONDS_PER_DAY = 86400;
// Indexed by DayOfWeek, where Sunday is 0. The remote StartDayOfWeek is compared with the same
// numbering.
constexpr const char* DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The % operator keeps the sign of the value, so -5 % 7 is -5; adding the divisor and taking the
// remainder again gives 2. The divisor must be above 0.
int PositiveModulo(int64_t value, int64_t divisor) { return static_cast<int>(((value % divisor) + divisor) % divisor); }

std::string FormatDateTime(int64_t seconds) {
    const engine::DateTime d = engine::DateTimeFromUnixSeconds(seconds);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

const char* StateName(WeekendEventState state) {
    switch (state) {
        case WeekendEventState::None: return "None";
        case WeekendEventState::Running: return "Running";
        case WeekendEventState::RewardPending: return "RewardPending";
    }
    return "None";
}
}  // namespace

void WeekendEventService::DeclareMembers(InjectionMembers& members) {
    members.Of<WeekendEventService, VorelService>().Inject(_timeManager);
}

// ---- lifecycle ----

void WeekendEventService::Initialize() {
    VorelService::Initialize();
    // Settling has to come before adjusting: TryAdjustEventWindow overwrites the state, stage and
    // count from which an expired reward is worked out.
    TrySettleExpiredReward();
    TryAdjustEventWindow();
    StartEventTimer();
    LogDiagnostics("Initialize");
}

void WeekendEventService::Reset() {
    VorelService::Reset();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(EVENT_TIMER_ID);
    EndLevelSession();
}

// ---- window ----

WeekendEventService::Window WeekendEventService::GetLatestWindow(int64_t now, int startDayOfWeek, int startHour,
                                                                 int durationHours) {
    const engine::DateTime date = engine::DateTimeFromUnixSeconds(now);
    // Midnight of the current day, found by taking off the time of day.
    const int64_t dayStart = now - (date.hour * 3600 + date.minute * 60 + date.second);
    // Days since the last start weekday, 0 to 6. With a Friday start (5) and today a Sunday (0), 0
    // - 5 becomes 2 days back.
    const int daysBack = PositiveModulo(date.DayOfWeek() - PositiveModulo(startDayOfWeek, DAYS_IN_WEEK), DAYS_IN_WEEK);
    int64_t start = dayStart - daysBack * SECONDS_PER_DAY + static_cast<int64_t>(startHour) * 3600;
    // On the start day before the start hour the window has not opened yet, so the latest one is
    // last week's. For a Friday 18:00 start, Friday 09:00 gives the Friday before. With a start
    // hour within the day, the start is thus never after now.
    if (now < start) start -= SECONDS_IN_WEEK;
    // At most a week long, so a window cannot run into the next one. A duration of 0 makes start
    // and end equal, and the window is never open.
    const int hours = std::clamp(durationHours, 0, HOURS_IN_WEEK);
    return {start, start + static_cast<int64_t>(hours) * 3600};
}

int64_t WeekendEventService::Now() const {
    return _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
}

WeekendEventService::Window WeekendEventService::CurrentWindow() const {
    const auto& data = RemoteValues::WeekendEventData;
    return GetLatestWindow(Now(), data.StartDayOfWeek, data.StartHour, data.DurationHours);
}

// Covers the remote switch and the player's level, not the time; callers that need an open window
// also ask IsEventWindowActive.
bool WeekendEventService::IsEventEnabled() const {
    const DataScope* dataScope = GetDataScope();
    return RemoteValues::WeekendEventData.IsActive && dataScope != nullptr &&
           dataScope->GetCurrentLevel() >= RemoteValues::WeekendEventData.FirstLevel;
}

// Checking the end is enough, because GetLatestWindow gives the window that has already started.
bool WeekendEventService::IsEventWindowActive() const { return Now() < CurrentWindow().end; }

engine::DateTime WeekendEventService::GetCurrentEventStart() const {
    return engine::DateTimeFromUnixSeconds(CurrentWindow().start);
}

engine::DateTime WeekendEventService::GetEventEndTime() const { return engine::DateTimeFromUnixSeconds(CurrentWindow().end); }

int WeekendEventService::GetEventDurationHours() const {
    return std::clamp(RemoteValues::WeekendEventData.DurationHours, 0, HOURS_IN_WEEK);
}

// ---- state ----

bool WeekendEventService::IsActiveInLevel() const { return IsEventEnabled() && _isLevelSessionActive; }

// Does not ask whether the window is still open: a level begun inside the window can go on
// collecting after it closes.
bool WeekendEventService::CanCollectItem() const { return IsActiveInLevel() && CurrentState() != WeekendEventState::None; }

WeekendEventState WeekendEventService::CurrentState() const {
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return WeekendEventState::None;
    const int stored = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_STATE_KEY);
    // The stored numbers 1 and 2 are the two live states. Anything else reads as None, so an
    // unexpected number is never cast to a state.
    return stored == 1 || stored == 2 ? static_cast<WeekendEventState>(stored) : WeekendEventState::None;
}

bool WeekendEventService::HasPendingReward() const {
    return IsEventEnabled() && CurrentState() == WeekendEventState::RewardPending;
}

bool WeekendEventService::HasActiveEventProgress() const { return IsEventEnabled() && CurrentState() != WeekendEventState::None; }

bool WeekendEventService::ShouldShowIntro() const {
    // The stored value is the start of the window whose intro was shown, so a new window brings
    // the intro back without a flag to clear.
    return IsEventEnabled() && IsEventWindowActive() && IntroShownTime() != CurrentWindow().start;
}

int64_t WeekendEventService::IntroShownTime() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::WEEKEND_EVENT_INTRO_SHOWN_TIME_KEY)
                                : 0;
}

int64_t WeekendEventService::StoredEventStartTime() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::WEEKEND_EVENT_START_TIME_KEY) : 0;
}

// ---- stages ----

int WeekendEventService::CurrentStageIndex() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_STAGE_INDEX_KEY) : 0;
}

int WeekendEventService::StageCount() const {
    const auto& stages = RemoteValues::WeekendEventData.Stages;
    return stages ? static_cast<int>(stages->size()) : 0;
}

WeekendEventStageData WeekendEventService::GetStage(int index) const {
    const int count = StageCount();
    // Without stages nothing can be reached or paid.
    if (count == 0) return WeekendEventStageData{};
    // The stored index can lie past the end when the remote list gets shorter: index 4 with 3
    // stages gives the last stage, 2.
    return (*RemoteValues::WeekendEventData.Stages)[static_cast<size_t>(std::clamp(index, 0, count - 1))];
}

int WeekendEventService::CurrentStageTarget() const { return GetStage(CurrentStageIndex()).TargetItemCount; }
int WeekendEventService::CurrentStageReward() const { return GetStage(CurrentStageIndex()).CoinReward; }
// Stays on the last stage once it is reached, so that stage repeats; without stages it gives 0.
int WeekendEventService::NextStageIndex() const { return std::min(CurrentStageIndex() + 1, std::max(0, StageCount() - 1)); }
int WeekendEventService::NextStageTarget() const { return GetStage(NextStageIndex()).TargetItemCount; }
int WeekendEventService::NextStageReward() const { return GetStage(NextStageIndex()).CoinReward; }

int WeekendEventService::CollectedCount() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY) : 0;
}

// The progress bar figures split one stored count. With 13 items and a target of 10, this gives
// 10, CarriedItemCount gives 3, and the next stage shows those 3, capped at its own target.
int WeekendEventService::DisplayedCollectedCount() const { return std::min(CollectedCount(), CurrentStageTarget()); }
int WeekendEventService::CarriedItemCount() const { return std::max(0, CollectedCount() - CurrentStageTarget()); }
int WeekendEventService::NextStageDisplayedCollectedCount() const { return std::min(CarriedItemCount(), NextStageTarget()); }

// ---- item kinds ----

int WeekendEventService::GetConfiguredItemId(int64_t eventStartTime) {
    const auto& ids = RemoteValues::WeekendEventData.ItemIds;
    if (!ids || ids->empty()) return INVALID_ITEM_ID;
    // The week number of the window's start picks the item, so it stays the same for the whole
    // window and moves one place on each week. With three ids, week 100 takes index 1 and week 101
    // index 2.
    const int64_t week = engine::Clock::FloorDiv(eventStartTime, SECONDS_IN_WEEK);
    return (*ids)[static_cast<size_t>(PositiveModulo(week, static_cast<int64_t>(ids->size())))];
}

// hasList tells the caller whether the returned id comes from a list, which the id alone does not
// show.
int WeekendEventService::GetLastListedItemId(bool& hasList) const {
    const ResourcesScope* resources = GetResourcesScope();
    hasList = resources != nullptr && !resources->GetWeekendEventItemList().Items.empty();
    return hasList ? resources->GetLastWeekendEventItemId() : INVALID_ITEM_ID;
}

bool WeekendEventService::IsItemIdKnown(int itemId) const {
    const ResourcesScope* resources = GetResourcesScope();
    WeekendEventItemEntry entry;
    return resources != nullptr && resources->TryGetWeekendEventItemEntry(itemId, entry);
}

// Prefers the configured id if the resources know it, else the last listed one. Takes the window
// start as an argument, so an expired window can still be reported with its own item.
int WeekendEventService::GetItemId(int64_t eventStartTime) const {
    const int configured = GetConfiguredItemId(eventStartTime);
    if (IsItemIdKnown(configured)) return configured;
    bool hasList = false;
    const int last = GetLastListedItemId(hasList);
    // Without an item list there is nothing to fall back to; the configured id stands.
    return hasList ? last : configured;
}

int WeekendEventService::CurrentItemId() const { return GetItemId(CurrentWindow().start); }

// ---- commands ----

bool WeekendEventService::TrySettleExpiredReward() {
    DataScope* dataScope = GetDataScope();
    // Waits while a level session is active, so a window that closes during a level keeps its
    // items and reward until a later call.
    if (dataScope == nullptr || _isLevelSessionActive) return false;
    const WeekendEventState state = CurrentState();
    if (state == WeekendEventState::None) return false;
    // The stored state belongs to a window that is over when no window is open, and also when the
    // open one is a later window: a player who opens the game only at weekends must still be paid.
    if (IsEventWindowActive() && StoredEventStartTime() == CurrentWindow().start) return false;
    // The expired reward and the state that ends its window: one commit.
    DataScope::Booking booking(dataScope);
    bool paid = false;
    if (state == WeekendEventState::RewardPending) {
        // Read from the stored stage index, which stays untouched here until TryAdjustEventWindow
        // resets it for the next window.
        const int reward = CurrentStageReward();
        if (reward > 0) {
            paid = dataScope->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), reward, EXPIRED_REWARD_SOURCE);
        }
    }
    // Items of an unfinished stage lapse with their window; they are not paid.
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY, 0);
    SetState(WeekendEventState::None);
    // Uses the stored start, not the current window, so the event names the item that was being
    // collected.
    SendEvent(EXPIRED_EVENT_NAME, GetItemId(StoredEventStartTime()));
    return paid;
}

bool WeekendEventService::TryAdjustEventWindow() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || !IsEventEnabled() || !IsEventWindowActive()) return false;
    const int64_t start = CurrentWindow().start;
    // The stored progress already belongs to this window. If the start matches but the state is
    // None, the window is begun afresh.
    if (start == StoredEventStartTime() && CurrentState() != WeekendEventState::None) return false;
    // From here the stored progress belongs to the new window: first stage, no items. The start
    // stored is what later calls compare to tell the windows apart.
    dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::WEEKEND_EVENT_START_TIME_KEY, start);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_STAGE_INDEX_KEY, 0);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY, 0);
    SetState(WeekendEventState::Running);
    SendEvent(STARTED_EVENT_NAME, CurrentItemId());
    return true;
}

void WeekendEventService::SetupForLevel(GameMode mode) {
    // Same order as in Initialize: pay out the old window before the new one replaces its
    // progress.
    TrySettleExpiredReward();
    TryAdjustEventWindow();
    StartEventTimer();
    // Decided once at level start: other modes, or a level begun outside the window, collect
    // nothing.
    _isLevelSessionActive = mode == GameMode::Campaign && IsEventWindowActive();
    LogDiagnostics("SetupForLevel");
}

int WeekendEventService::GetLevelItemCount() const {
    const auto& data = RemoteValues::WeekendEventData;
    const int low = std::max(0, data.MinLevelItemCount);
    // Keeps the range valid for odd remote values: a minimum of 4 with a maximum of 2 gives 4 each
    // time, and negative values count as 0.
    const int high = std::max(low, data.MaxLevelItemCount);
    // The upper bound is exclusive, hence the + 1: a minimum of 3 and a maximum of 5 give 3, 4 or
    // 5.
    return engine::Random::Range(low, high + 1);
}

void WeekendEventService::CollectItem() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || !CanCollectItem()) return;
    const int count = CollectedCount() + 1;
    // Saved with the level, whose next save no longer holds the item: a kill counts it once.
    dataScope->UpdatePlayerConfigWithLevelProgress(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY, count);
    const int target = CurrentStageTarget();
    // Items collected while a reward waits keep counting towards the next stage.
    if (target > 0 && count >= target && CurrentState() != WeekendEventState::RewardPending) {
        SetState(WeekendEventState::RewardPending);
        SendStageEvent(STAGE_COMPLETED_EVENT_NAME, CurrentStageIndex());
    }
}

bool WeekendEventService::ClaimStageReward() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || !HasPendingReward()) return false;
    // The stage's coins and the next stage: one commit.
    DataScope::Booking booking(dataScope);
    // All figures are read before the writes below, since the CurrentStage methods follow the
    // stored index and would answer for the next stage afterwards.
    const int stage = CurrentStageIndex();
    const int reward = CurrentStageReward();
    const int collected = CollectedCount();
    const int target = CurrentStageTarget();
    const int nextStage = std::min(stage + 1, std::max(0, StageCount() - 1));
    const int nextTarget = GetStage(nextStage).TargetItemCount;
    if (reward > 0) dataScope->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), reward, REWARD_SOURCE);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_STAGE_INDEX_KEY, nextStage);
    // Surplus items move on. With 25 collected, a target of 10 and a next target of 12, 15 are
    // carried, so the next stage is complete at once; claiming it leaves 3. Each call pays one
    // stage.
    const int carried = std::max(0, collected - target);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY, carried);
    const bool reachedNext = carried >= nextTarget;
    SetState(reachedNext ? WeekendEventState::RewardPending : WeekendEventState::Running);
    // Sends the saved stage number, because the stored index has already moved on.
    TavrixAnalytics::SendEvent(
        REWARD_CLAIMED_EVENT_NAME,
        {{ITEM_ID_PARAMETER, CurrentItemId()}, {STAGE_INDEX_PARAMETER, stage}, {COIN_REWARD_PARAMETER, reward}});
    // The carried items completed this stage without a call to CollectItem, so its completion is
    // reported here.
    if (reachedNext) SendStageEvent(STAGE_COMPLETED_EVENT_NAME, nextStage);
    return true;
}

void WeekendEventService::MarkIntroShown() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    // The window's start is stored rather than the time of showing, as ShouldShowIntro compares it
    // with the start.
    dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::WEEKEND_EVENT_INTRO_SHOWN_TIME_KEY, CurrentWindow().start);
    dataScope->SaveUnlessLevelMoveWaits();  // a kill right after must not bring the intro back
    SendEvent(STARTED_POPUP_EVENT_NAME, CurrentItemId());
}

void WeekendEventService::SendLevelEndPopupAnalytics() const { SendEvent(LEVEL_END_POPUP_EVENT_NAME, CurrentItemId()); }

void WeekendEventService::EnsureEventTimer() { StartEventTimer(); }

// ---- helpers ----

void WeekendEventService::StartEventTimer() {
    if (_timeManager == nullptr || !IsEventEnabled() || !IsEventWindowActive()) return;
    // Removed first, so repeated calls leave one timer, set to the end the remote values give now.
    _timeManager->RemoveTimer(EVENT_TIMER_ID);
    _timeManager->AddTimer(TimerData{EVENT_TIMER_ID, engine::DateTimeFromUnixSeconds(CurrentWindow().end), {}});
}

void WeekendEventService::SetState(WeekendEventState state) {
    // Written as the number that CurrentState reads back, so the enum values must keep their
    // meaning between runs.
    if (DataScope* dataScope = GetDataScope()) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_STATE_KEY, static_cast<int>(state));
    }
}

void WeekendEventService::SendEvent(const char* eventName, int itemId) const {
    TavrixAnalytics::SendEvent(eventName, {{ITEM_ID_PARAMETER, itemId}});
}

void WeekendEventService::SendStageEvent(const char* eventName, int stageIndex) const {
    TavrixAnalytics::SendEvent(eventName, {{ITEM_ID_PARAMETER, CurrentItemId()}, {STAGE_INDEX_PARAMETER, stageIndex}});
}

void WeekendEventService::LogDiagnostics(const char* context) const {
    const auto& data = RemoteValues::WeekendEventData;
    const DataScope* dataScope = GetDataScope();
    // Taken once, so the printed time, weekday and open flag agree with each other.
    const int64_t now = Now();
    const Window window = CurrentWindow();
    // A missing id list prints as null, an empty one as nothing between the brackets.
    std::string ids = "null";
    if (data.ItemIds) ids = fmt::format("{}", fmt::join(*data.ItemIds, ","));
    const int configured = GetConfiguredItemId(window.start);
    const int current = CurrentItemId();
    const int nowDay = engine::DateTimeFromUnixSeconds(now).DayOfWeek();
    const int startDay = engine::DateTimeFromUnixSeconds(window.start).DayOfWeek();
    std::string line = fmt::format("[{}] ", context);
    line += fmt::format("IsActive:{} CurrentLevel:{} FirstLevel:{} IsEventEnabled:{} | ", TavrixLog::BoolText(data.IsActive),
                        dataScope != nullptr ? dataScope->GetCurrentLevel() : 0, data.FirstLevel,
                        TavrixLog::BoolText(IsEventEnabled()));
    line += fmt::format("StartDayOfWeek:{} StartHour:{} DurationHours:{} ItemIds:[{}] ConfiguredItemId:{} CurrentItemId:{} | ",
                        data.StartDayOfWeek, data.StartHour, data.DurationHours, ids, configured, current);
    line += fmt::format("DebugDays:{} LocalNow:{} ({}={}) EventStart:{} ({}) EventEnd:{} IsEventWindowActive:{} | ",
                        TimeManager::AddDebugDaysToCurrentDate, FormatDateTime(now), DAY_NAMES[nowDay], nowDay,
                        FormatDateTime(window.start), DAY_NAMES[startDay], FormatDateTime(window.end),
                        TavrixLog::BoolText(now < window.end));
    line += fmt::format(
        "StoredStartTime:{} CurrentStartTime:{} State:{} IntroShownTime:{} ShouldShowIntro:{} StageIndex:{} "
        "CollectedCount:{} | ",
        StoredEventStartTime(), window.start, StateName(CurrentState()), IntroShownTime(), TavrixLog::BoolText(ShouldShowIntro()),
        CurrentStageIndex(), CollectedCount());
    line += fmt::format("IsLevelSessionActive:{} IsActiveInLevel:{} IsCollectingActive:{}",
                        TavrixLog::BoolText(_isLevelSessionActive), TavrixLog::BoolText(IsActiveInLevel()),
                        TavrixLog::BoolText(IsCollectingActive()));
    TavrixLog::Log(line, DIAGNOSTICS_LOG_TAG);
    // The two differ when the configured id is unknown to the resources and GetItemId fell back to
    // the last listed item.
    if (configured != current) {
        TavrixLog::WarningLog(fmt::format("Unknown weekend event item id:{0}, using fallback item id:{1}", configured, current),
                              DIAGNOSTICS_LOG_TAG);
    }
}
