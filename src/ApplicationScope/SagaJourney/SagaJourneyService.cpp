/*
 * Computes which seven-day road is current, keeps the player's own road in player config and books
 * progress on it. RefreshActiveRoad is the main path: it rebuilds the calendar from remote values,
 * restores the stored snapshot or commits the calendar's road, and then sets a timer for the
 * road's end. RegisterStepWin moves the stored step count and leaves a reward and, on the last
 * step, a postcard pending until the Consume methods clear them. Counts, pending ids and the
 * snapshot live in the data scope, while the roads and validity flags are rebuilt in memory, so
 * the calendar must be built before a road can be resolved or committed.
 */
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/JsonText.h"

namespace {

// Used for plain day arithmetic on wall-clock times: a seven-day road spans 7 * 86400 = 604800
// seconds.
constexpr int64_t SECONDS_PER_DAY = 86400;

int64_t Seconds(const engine::DateTime& dateTime) { return engine::UnixSecondsFromDateTime(dateTime); }

// Going through seconds lets the conversion carry over month and year ends: January 28 plus 7 days
// gives February 4 at the same time of day.
engine::DateTime AddDays(const engine::DateTime& dateTime, int64_t days) {
    return engine::DateTimeFromUnixSeconds(Seconds(dateTime) + days * SECONDS_PER_DAY);
}

// Reads exactly count digits without a bounds check, so the caller must know that the text is long
// enough. On a non-digit it returns false and leaves out untouched.
bool ParseDigits(std::string_view text, size_t position, size_t count, int& out) {
    int value = 0;
    for (size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

// The month must be 1 to 12, because it indexes the table directly. By the leap rule February has
// 29 days in 2024 and 2000, but 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

void SagaJourneyService::DeclareMembers(InjectionMembers& members) {
    // The time manager may still be null when methods run: Reset, RestartRoadTimer and Now each
    // test it before use.
    members.Of<SagaJourneyService, VorelService>().Inject(_timeManager);
}

// If the level pool is not ready yet, this leaves the configuration invalid and no road committed;
// a later RefreshActiveRoad has to pick the road up.
void SagaJourneyService::Initialize() { RefreshActiveRoad(); }

// Stored progress stays in player config, so the next refresh can restore the same road from its
// snapshot.
void SagaJourneyService::Reset() {
    if (_timeManager != nullptr) _timeManager->RemoveTimer(ROAD_TIMER_ID);
    _orderedRoads.clear();
    _collectedPostcardIds.clear();
    // Must be dropped together with the id list. If the old text stayed, an unchanged store would
    // count as already parsed and the emptied list would be returned.
    _cachedCollectedPostcardIdsText.reset();
    _calendarRoad.reset();
    _committedRoad.reset();
    _isConfigurationValid = false;
    _isLiveRoadStepCountValid = false;
    _hasConsumedSessionAdvance = false;
}

// ---- State

bool SagaJourneyService::IsUnlocked() const {
    // Without a data scope the level reads as 0, so a positive FirstLevel keeps the feature
    // locked.
    return RemoteValues::SagaJourneyData.IsActive && _isConfigurationValid && _committedRoad.has_value() &&
           CurrentLevel() >= RemoteValues::SagaJourneyData.FirstLevel;
}

bool SagaJourneyService::IsRoadStale() const {
    // The end second already counts as over, which matches the half-open windows in
    // ResolveCalendarRoad: at that second the following road is the current one.
    return _committedRoad.has_value() && Seconds(Now()) >= Seconds(_committedRoad->EndTime);
}

bool SagaJourneyService::IsRoadCompleted() const {
    // The LevelCount test keeps a road without steps from counting as completed through 0 >= 0.
    return _committedRoad.has_value() && _committedRoad->LevelCount > 0 && CompletedStepCount() >= _committedRoad->LevelCount;
}

// Calendar ids run from 1 to RoadCount, so with 5 roads id 4 still has a successor and id 5 has
// none.
bool SagaJourneyService::HasNextRoad() const { return _committedRoad.has_value() && _committedRoad->Id < RoadCount(); }

int SagaJourneyService::TotalStepCount() const { return _committedRoad ? _committedRoad->LevelCount : 0; }

int SagaJourneyService::CompletedStepCount() const {
    return GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY);
}

int SagaJourneyService::CurrentStepIndex() const {
    if (!_committedRoad) return 0;
    // With 10 steps, 4 completed gives index 4, while 10 completed gives min(10, 9) = 9, the last
    // step.
    return std::min(CompletedStepCount(), std::max(0, _committedRoad->LevelCount - 1));
}

int SagaJourneyService::DisplayedStepCount() const {
    return GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY);
}

int SagaJourneyService::PendingRewardStepIndex() const {
    // Stored one higher than the step index, so that a raw 0 can mean nothing pending: 0 reads as
    // -1, which is NO_PENDING_STEP, and step 0 is stored as 1.
    return GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY) - PENDING_STEP_STORAGE_OFFSET;
}

int SagaJourneyService::PendingPostcardId() const {
    return GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY);
}

// ---- Roads

void SagaJourneyService::RefreshActiveRoad() {
    // The order matters. The calendar road is picked from the rebuilt list, the committed road
    // needs the new feature start and may need the calendar road, and the session advance can
    // replace the committed road. The timer comes after all of them so that it gets the final end
    // time.
    BuildCalendar();
    ResolveCalendarRoad();
    ResolveCommittedRoad();
    TryConsumeSessionAdvance();
    RestartRoadTimer();
    LogDiagnostics("RefreshActiveRoad");
}

// Clears the list and both flags first, so every early return below leaves an empty calendar and
// an invalid configuration.
void SagaJourneyService::BuildCalendar() {
    _orderedRoads.clear();
    _isConfigurationValid = false;
    _isLiveRoadStepCountValid = false;
    // Returns without logging, since a pool that is still loading is a normal state. It also
    // proves the resources scope non-null for the code below.
    if (!IsPoolReady()) return;

    const SagaJourneyData& data = RemoteValues::SagaJourneyData;
    if (!data.PostcardIds.has_value() || data.PostcardIds->empty()) {
        TavrixLog::ErrorLog("Saga journey configuration has no postcards.", TAG);
        return;
    }
    const std::optional<engine::DateTime> start = ParseDate(data.FeatureStartDate);
    if (!start) {
        TavrixLog::ErrorLog("Saga journey feature start date is unparsable: " + data.FeatureStartDate, TAG);
        return;
    }
    const ResourcesScope* resources = GetResourcesScope();
    if (!resources->IsSagaJourneyLevelPoolComplete()) {
        TavrixLog::ErrorLog("Saga journey level lists could not be read completely.", TAG);
        return;
    }
    const int poolLength = PoolLength();
    if (poolLength <= 0) {
        TavrixLog::WarningLog("Saga journey has no levels for the selected language, feature is disabled.", TAG);
        return;
    }
    // A bad step count does not stop the build. It only keeps the flag false, which blocks new
    // commits in CanCommitRoad, while a road already under way goes on with the step count from
    // its snapshot.
    if (data.RoadStepCount < 1 || data.RoadStepCount > poolLength) {
        TavrixLog::ErrorLog(
            fmt::format("Saga journey road step count is invalid: {0}, pool length: {1}", data.RoadStepCount, poolLength), TAG);
    } else {
        _isLiveRoadStepCountValid = true;
    }
    const std::vector<int32_t>& postcards = *data.PostcardIds;
    // One road per postcard, back to back: index 0 covers days 0 to 7 after the start and becomes
    // id 1, index 1 covers days 7 to 14 and becomes id 2. Each end equals the next start, so there
    // are no gaps or overlaps.
    for (size_t i = 0; i < postcards.size(); ++i) {
        SagaJourneyRoadData road;
        road.Id = static_cast<int32_t>(i + 1);
        road.StartTime = AddDays(*start, static_cast<int64_t>(ROAD_DURATION_DAYS) * static_cast<int64_t>(i));
        road.EndTime = AddDays(*start, static_cast<int64_t>(ROAD_DURATION_DAYS) * static_cast<int64_t>(i + 1));
        road.PostcardId = postcards[i];
        _orderedRoads.push_back(road);
    }
    _featureStartTime = *start;
    // Set last, once the road list and the feature start time that BuildCommittedRoad relies on
    // are both in place.
    _isConfigurationValid = true;
}

// Leaves no calendar road before the feature start and after the last road's end. The windows do
// not overlap, so the first match is the only one.
void SagaJourneyService::ResolveCalendarRoad() {
    _calendarRoad.reset();
    if (!_isConfigurationValid) return;
    const int64_t now = Seconds(Now());
    for (const SagaJourneyRoadData& road : _orderedRoads) {
        if (Seconds(road.StartTime) <= now && now < Seconds(road.EndTime)) {
            _calendarRoad = road;
            return;
        }
    }
}

// A stored snapshot wins over the calendar, even when its road is already over; moving on from it
// is left to TryAdvanceCommittedRoad. With an invalid configuration the road is dropped only in
// memory and the snapshot stays stored for a later refresh.
void SagaJourneyService::ResolveCommittedRoad() {
    _committedRoad.reset();
    if (!_isConfigurationValid) return;
    if (auto snapshot = LoadRoadSnapshot()) {
        _committedRoad = BuildCommittedRoad(*snapshot);
        return;
    }
    if (_calendarRoad) CommitRoad(*_calendarRoad);
}

// Steps, rewards, postcard and pool start come from the snapshot, so remote edits to them do not
// reach a running road. Needs a valid configuration, because the dates are counted from the
// feature start time.
SagaJourneyRoadData SagaJourneyService::BuildCommittedRoad(const SagaJourneyRoadSnapshotSaveData& snapshot) const {
    SagaJourneyRoadData road;
    road.Id = snapshot.RoadId;
    // The window follows the current start date, so a remote move of the start moves the road.
    road.StartTime = AddDays(_featureStartTime, static_cast<int64_t>(ROAD_DURATION_DAYS) * (snapshot.RoadId - 1));
    // Road id 3 starts 7 * 2 = 14 days after the feature start and ends on day 21.
    road.EndTime = AddDays(road.StartTime, ROAD_DURATION_DAYS);
    road.PostcardId = snapshot.PostcardId;
    road.LevelCount = snapshot.StepCount;
    road.LevelPoolStartIndex = snapshot.LevelPoolStartIndex;
    road.StepRewards = snapshot.StepRewards;
    return road;
}

// Unlike IsUnlocked this does not ask for a committed road, since it decides whether one may be
// created. It also needs remote data to have arrived and a live step count that fits the pool.
bool SagaJourneyService::CanCommitRoad() const {
    const SagaJourneyData& data = RemoteValues::SagaJourneyData;
    return RemoteValues::HasSagaJourneyData && _isConfigurationValid && _isLiveRoadStepCountValid && data.IsActive &&
           CurrentLevel() >= data.FirstLevel;
}

// Turns a calendar road into the player's road by freezing the current remote values in a
// snapshot. Returns false and changes nothing when a commit is not allowed.
bool SagaJourneyService::CommitRoad(const SagaJourneyRoadData& calendarRoad) {
    if (!CanCommitRoad()) return false;
    const int poolLength = PoolLength();
    const int storedCursor = std::max(0, GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_NEXT_LEVEL_START_KEY));
    // The modulo brings the stored cursor back into range when the pool has become shorter since
    // it was saved: 120 in a pool of 100 becomes 20.
    const int cursor = poolLength > 0 ? storedCursor % poolLength : 0;

    SagaJourneyRoadSnapshotSaveData snapshot;
    snapshot.RoadId = calendarRoad.Id;
    snapshot.PostcardId = calendarRoad.PostcardId;
    snapshot.StepCount = RemoteValues::SagaJourneyData.RoadStepCount;
    snapshot.LevelPoolStartIndex = cursor;
    snapshot.StepRewards = RemoteValues::SagaJourneyData.RoadRewards;

    // The new road's empty progress and its snapshot: one commit.
    DataScope::Booking booking(GetDataScope());
    // Has to come before SaveRoadSnapshot, because it blanks the stored snapshot along with the
    // progress.
    ResetRoadProgress();
    SaveRoadSnapshot(snapshot);
    // Lets the next road begin where this one's levels end, wrapping around the pool: with 100
    // levels, cursor 95 and 10 steps, the next start is 105 % 100 = 5.
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_NEXT_LEVEL_START_KEY,
           poolLength > 0 ? (cursor + snapshot.StepCount) % poolLength : 0);
    _committedRoad = BuildCommittedRoad(snapshot);

    // The event carries the count from before the increment, so the first road ever started
    // reports journey_index 0.
    const int started = GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY);
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY, started + 1);
    TavrixAnalytics::SendEvent("saga_journey_road_started", {{"road_id", snapshot.RoadId}, {"journey_index", started}});
    return true;
}

// Leaves the level pool cursor, the started road count and the collected postcards alone, as they
// span roads. A pending reward can be dropped here because RegisterStepWin has already put the
// item in the inventory; only its display is lost.
void SagaJourneyService::ResetRoadProgress() {
    if (DataScope* dataScope = GetDataScope()) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
        dataScope->ClearSagaJourneyLevelProgress();
    }
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 0);
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 0);
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, 0);
    // A pending postcard was earned on a finished road: it waits for its collect whatever road
    // comes next, so it is kept here.
}

void SagaJourneyService::TryConsumeSessionAdvance() {
    // Spent only by a refresh in which a road could be committed: an early refresh before the
    // level pool is ready must not use it up.
    if (_hasConsumedSessionAdvance || !CanCommitRoad()) return;
    // Spent even when the road is not stale yet. A road that ends later in the session is
    // therefore not moved by further refreshes, only by a direct call to TryAdvanceCommittedRoad.
    // Reset makes the advance available again.
    _hasConsumedSessionAdvance = true;
    TryAdvanceCommittedRoad();
}

void SagaJourneyService::TryAdvanceCommittedRoad() {
    // Also guarantees a committed road for the id comparison below.
    if (!IsRoadStale()) return;
    ResolveCalendarRoad();
    if (_calendarRoad) {
        // Committing the same road again would wipe its progress and move the level cursor a
        // second time.
        if (_calendarRoad->Id == _committedRoad->Id) return;
        // When the commit is refused, the stale road and its progress stay as they are.
        if (!CommitRoad(*_calendarRoad)) return;
    } else {
        // Before the start or past the last road there is nothing to move to, so the player is
        // left without a road and with empty progress.
        _committedRoad.reset();
        ResetRoadProgress();
    }
    RestartRoadTimer();
    LogDiagnostics("TryAdvanceCommittedRoad");
}

bool SagaJourneyService::IsGraceExempt(const engine::DateTime& activityStartTime) const {
    // For a road ending at 12:00, an activity begun at 11:59 is exempt once that time has passed,
    // while one begun at 12:00 is not. Before the end nothing is exempt, because the road is not
    // stale.
    return IsRoadStale() && Seconds(activityStartTime) < Seconds(_committedRoad->EndTime);
}

// Resetting the progress also blanks the snapshot, so the next RefreshActiveRoad commits the
// calendar's current road if the conditions allow it.
void SagaJourneyService::ClearCommittedRoad() {
    _committedRoad.reset();
    ResetRoadProgress();
}

engine::DateTime SagaJourneyService::GetRoadEndTime() const { return _committedRoad ? _committedRoad->EndTime : Now(); }

void SagaJourneyService::RestartRoadTimer() {
    if (_timeManager == nullptr) return;
    // Removing first keeps at most one timer under this id and also clears the old one when the
    // road is no longer playable.
    _timeManager->RemoveTimer(ROAD_TIMER_ID);
    if (IsRoadPlayable()) _timeManager->AddTimer(TimerData{ROAD_TIMER_ID, GetRoadEndTime(), {}});
}

// ---- Steps

void SagaJourneyService::RegisterStepWin(int extraWordCount, int durationSeconds) {
    if (!_committedRoad) {
        // Without a road there is no step to book; counting one would report road 0 as completed.
        TavrixLog::WarningLog("Saga journey step win ignored: no road is committed.", TAG);
        return;
    }
    // The step, its reward and the reward waiting to be shown: one commit.
    DataScope::Booking booking(GetDataScope());
    // The completed count before the win is also the 0-based index of the step just won. On a road
    // of 10, a count of 9 means step 9 was won, completed becomes 10 and the road-end branch below
    // runs.
    const int step = CompletedStepCount();
    const int total = _committedRoad->LevelCount;
    const int completed = std::min(step + 1, total);
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, completed);

    AnalyticsParameters levelCompleted = StepParameters(step);
    AddRewardParameters(levelCompleted, step);
    levelCompleted.emplace_back("extra_word_count", extraWordCount);
    TavrixAnalytics::SendEvent("saga_journey_level_completed", std::move(levelCompleted));
    AnalyticsParameters duration = StepParameters(step);
    duration.emplace_back("duration", durationSeconds);
    TavrixAnalytics::SendEvent("saga_journey_level_duration", std::move(duration));

    const std::optional<SagaJourneyStepRewardData> reward = GetStepReward(step);
    // Steps without a reward row, or with a value of 0 or less, leave any earlier pending reward
    // step in place.
    if (reward && reward->Value > 0) {
        if (DataScope* dataScope = GetDataScope())
            dataScope->UpdateInventoryItemAmount(reward->ItemType, reward->Value, REWARD_SOURCE);
        // Only marks the reward as waiting to be shown; the item was granted just above. There is
        // one slot, so a newer rewarded step replaces an older one.
        SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, step + PENDING_STEP_STORAGE_OFFSET);
    }
    if (completed >= total) {
        // An earlier road's postcard still waiting is collected now rather than overwritten.
        if (HasPendingPostcard() && PendingPostcardId() != _committedRoad->PostcardId) ConsumePendingPostcard();
        // A road whose postcard id is 0 has no postcard, and storing 0 would be the same as
        // nothing pending.
        if (_committedRoad->PostcardId != NO_PENDING_POSTCARD) {
            SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, _committedRoad->PostcardId);
        }
        TavrixAnalytics::SendEvent("saga_journey_road_completed", {{"road_id", _committedRoad->Id}});
    }
}

// Grants nothing: it clears the marker and reports the claim, as the item was added when the step
// was won. A second call finds no pending step and sends no event.
void SagaJourneyService::ConsumePendingReward() {
    const int step = PendingRewardStepIndex();
    if (step == NO_PENDING_STEP) return;
    // Committed at once, as the shown steps are: the reward was shown and is not waiting any more.
    DataScope::Booking booking(GetDataScope());
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, 0);
    AnalyticsParameters parameters = StepParameters(step);
    AddRewardParameters(parameters, step);
    TavrixAnalytics::SendEvent("saga_journey_reward_claimed", std::move(parameters));
}

void SagaJourneyService::ConsumePendingPostcard() {
    const int postcardId = PendingPostcardId();
    if (postcardId == NO_PENDING_POSTCARD) return;
    // The cleared pending id and the album entry are one commit, made now: a kill at any point
    // leaves the postcard either still pending or collected, never lost and never twice.
    DataScope::Booking booking(GetDataScope());
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, NO_PENDING_POSTCARD);
    // Called for its side effect: it brings the in-memory list in line with the stored text, so
    // that the append below starts from the full album.
    GetCollectedPostcardIds();
    // An id already in the album is not added again, but its pending marker is still cleared and
    // the event still sent.
    if (std::find(_collectedPostcardIds.begin(), _collectedPostcardIds.end(), postcardId) == _collectedPostcardIds.end()) {
        _collectedPostcardIds.push_back(postcardId);
        std::string text;
        for (size_t i = 0; i < _collectedPostcardIds.size(); ++i) {
            if (i > 0) text += POSTCARD_ID_SEPARATOR;
            text += std::to_string(_collectedPostcardIds[i]);
        }
        if (DataScope* dataScope = GetDataScope()) {
            dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, text);
        }
        // Remembers the text just written, so the next GetCollectedPostcardIds call sees no change
        // and skips parsing.
        _cachedCollectedPostcardIdsText = text;
    }
    TavrixAnalytics::SendEvent("saga_journey_postcard_collected",
                               {{"road_id", ActiveRoadId()},
                                {"postcard_id", postcardId},
                                {"collected_postcard_count", static_cast<int>(_collectedPostcardIds.size())}});
}

void SagaJourneyService::MarkStepsDisplayed() {
    const int completed = CompletedStepCount();
    // Skips the commit when nothing new was won, so repeated calls cost only two reads.
    if (DisplayedStepCount() == completed) return;
    // Committed at once: a process lost after the road has played a won step must not play it,
    // and its reward badge, again on the next start.
    DataScope::Booking booking(GetDataScope());
    SetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, completed);
}

// Searches by the row's StepIndex rather than its position, so the rewards may be sparse and in
// any order. If two rows share an index, the first one counts.
std::optional<SagaJourneyStepRewardData> SagaJourneyService::GetStepReward(int stepIndex) const {
    if (stepIndex < 0 || !_committedRoad || !_committedRoad->StepRewards) return std::nullopt;
    for (const SagaJourneyStepRewardData& row : *_committedRoad->StepRewards) {
        if (row.StepIndex == stepIndex) return row;
    }
    return std::nullopt;
}

int SagaJourneyService::GetLevelPoolIndex(int stepIndex) const {
    const int poolLength = PoolLength();
    if (!_committedRoad || poolLength <= 0 || stepIndex < 0) return -1;
    // The slice wraps around the end of the pool: start 95 and step 7 in a pool of 100 give 102 %
    // 100 = 2. The sum is 64-bit so that it cannot overflow, and a negative remainder is shifted
    // back into range.
    const int64_t index = (static_cast<int64_t>(_committedRoad->LevelPoolStartIndex) + stepIndex) % poolLength;
    return static_cast<int>(index < 0 ? index + poolLength : index);
}

int SagaJourneyService::GetCurrentStepLevelId() const {
    const int poolIndex = GetLevelPoolIndex(CurrentStepIndex());
    if (poolIndex < 0) return -1;
    // A non-negative index implies a pool length above 0, which PoolLength reports only with a
    // resources scope present, so the pointer needs no further test.
    return GetResourcesScope()->GetSagaJourneyLevelIdByPoolIndex(poolIndex);
}

// ---- Postcards

int SagaJourneyService::GetRoadPostcardId(int roadIndex) const {
    // Only the calendar list is consulted, so this also gives 0 while the configuration is invalid
    // and the list is empty.
    if (roadIndex < 0 || roadIndex >= RoadCount()) return 0;
    return _orderedRoads[static_cast<size_t>(roadIndex)].PostcardId;
}

int SagaJourneyService::GetNextRoadPostcardId() const {
    // The next road's 0-based index is the committed road's 1-based id.
    return _committedRoad ? GetRoadPostcardId(_committedRoad->Id) : 0;
}

bool SagaJourneyService::IsPostcardCollected(int postcardId) {
    // Id 0 stands for no postcard and is rejected even if the stored list contains a 0.
    if (postcardId == 0) return false;
    const std::vector<int>& ids = GetCollectedPostcardIds();
    return std::find(ids.begin(), ids.end(), postcardId) != ids.end();
}

// The returned reference points at the member list, whose contents change on the next re-parse,
// postcard collect or Reset.
const std::vector<int>& SagaJourneyService::GetCollectedPostcardIds() {
    const DataScope* dataScope = GetDataScope();
    const std::string text =
        dataScope != nullptr ? dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY)
                             : "";
    // The cache starts without a value, which differs from any text, so the first call parses even
    // when the store is empty.
    if (_cachedCollectedPostcardIdsText == text) return _collectedPostcardIds;
    _collectedPostcardIds.clear();
    _cachedCollectedPostcardIdsText = text;
    size_t begin = 0;
    // Uses <= so that an empty last part is still visited and the loop then ends. For "3,5" the
    // parts start at 0 and 2, and begin = 4 stops it.
    while (begin <= text.size()) {
        size_t end = text.find(POSTCARD_ID_SEPARATOR, begin);
        if (end == std::string::npos) end = text.size();
        const std::string_view part(text.data() + begin, end - begin);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Keeps a part only if it is entirely a number that fits an int: "3,x,,7" gives 3 and 7.
        // Blanks around a number also cause that part to be skipped.
        if (!part.empty() && ec == std::errc() && ptr == part.data() + part.size()) _collectedPostcardIds.push_back(value);
        begin = end + 1;
    }
    return _collectedPostcardIds;
}

// ---- Analytics

AnalyticsParameters SagaJourneyService::StepParameters(int stepIndex) const {
    // Describes the road committed at the time of the call, so callers must build the parameters
    // before that road is replaced. Without a road both ids are 0.
    return {{"road_id", ActiveRoadId()}, {"postcard_id", ActivePostcardId()}, {"step_index", stepIndex}};
}

void SagaJourneyService::AddRewardParameters(AnalyticsParameters& parameters, int stepIndex) const {
    const std::optional<SagaJourneyStepRewardData> reward = GetStepReward(stepIndex);
    // A step without a reward row sends its event without the item fields instead of with zeros.
    if (!reward) return;
    parameters.emplace_back("item_type", reward->ItemType);
    parameters.emplace_back("item_value", reward->Value);
}

void SagaJourneyService::SendLevelStartedAnalytics() const {
    TavrixAnalytics::SendEvent("saga_journey_level_started", StepParameters(CurrentStepIndex()));
}

void SagaJourneyService::SendButtonClickedAnalytics() const {
    TavrixAnalytics::SendEvent("saga_journey_button_clicked", {{"road_id", ActiveRoadId()}});
}

// Not const because counting the collected postcards may re-parse the stored list.
void SagaJourneyService::LogDiagnostics(std::string_view context) {
    const SagaJourneyData& data = RemoteValues::SagaJourneyData;
    std::string line = fmt::format("[{0}] ", context);
    line += fmt::format("IsActive:{0} ", TavrixLog::BoolText(data.IsActive));
    line += fmt::format("IsConfigurationValid:{0} ", TavrixLog::BoolText(_isConfigurationValid));
    line += fmt::format("RoadCount:{0} ", RoadCount());
    line += fmt::format("CurrentLevel:{0} ", CurrentLevel());
    line += fmt::format("FirstLevel:{0} ", data.FirstLevel);
    line += fmt::format("IsUnlocked:{0} | ", TavrixLog::BoolText(IsUnlocked()));
    line += fmt::format("DebugDays:{0} ", TimeManager::AddDebugDaysToCurrentDate);
    line += fmt::format("LocalNow:{0} ", FormatDate(Now()));
    line += fmt::format("DisplayedRoad:{0} ", ActiveRoadId());
    line += fmt::format("IsPlayable:{0} ", TavrixLog::BoolText(IsRoadPlayable()));
    line += "RoadEnd:" + (_committedRoad ? FormatDate(_committedRoad->EndTime) : std::string("-"));
    line += " | ";
    line += fmt::format("PoolLength:{0} ", PoolLength());
    line += fmt::format("LevelListId:{0} ", data.LevelListId);
    // Shows -1 without a road, since 0 is a valid start index.
    line += fmt::format("RoadLevelStartIndex:{0} ", _committedRoad ? _committedRoad->LevelPoolStartIndex : -1);
    line += fmt::format("LevelPoolCursor:{0} ", GetInt(PlayerConfigKeyConstants::SAGA_JOURNEY_NEXT_LEVEL_START_KEY));
    line += fmt::format("HasRemoteData:{0} | ", TavrixLog::BoolText(RemoteValues::HasSagaJourneyData));
    line += fmt::format("CompletedStepCount:{0}/{1} ", CompletedStepCount(), TotalStepCount());
    line += fmt::format("PendingRewardStep:{0} ", PendingRewardStepIndex());
    line += fmt::format("PendingPostcard:{0} ", PendingPostcardId());
    line += fmt::format("CollectedPostcards:{0}", GetCollectedPostcardIds().size());
    TavrixLog::Log(line, DIAGNOSTICS_LOG_TAG);
}

// ---- Snapshot storage

void SagaJourneyService::SaveRoadSnapshot(const SagaJourneyRoadSnapshotSaveData& snapshot) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY,
                                  JsonRecordUtility::Serialize(snapshot));
}

// Clearing a snapshot that cannot be used lets ResolveCommittedRoad treat the player as having no
// road and commit a new one, instead of failing on the same text at each refresh.
std::optional<SagaJourneyRoadSnapshotSaveData> SagaJourneyService::LoadRoadSnapshot() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return std::nullopt;
    const std::string text = dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY);
    if (text.empty()) return std::nullopt;
    SagaJourneyRoadSnapshotSaveData snapshot;
    // Covers both the parsing and the field conversion, as either may throw on malformed text.
    try {
        const RecordJson json = engine::io::ParseJson<RecordJson>(text);
        if (json.is_null()) {
            dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
            return std::nullopt;
        }
        from_json(json, snapshot);
    } catch (const std::exception& e) {
        TavrixLog::ErrorLog(fmt::format("Saga journey road snapshot could not be read: {0}", e.what()), TAG);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
        return std::nullopt;
    }
    // Text that parses can still describe no playable road: without an id there is no window, and
    // without steps it could never be completed.
    if (snapshot.RoadId == NO_ROAD_ID || snapshot.StepCount < 1) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
        return std::nullopt;
    }
    return snapshot;
}

// ---- Dates

std::optional<engine::DateTime> SagaJourneyService::ParseDate(std::string_view text) {
    // Exactly "yyyy-MM-dd HH:mm:ss": fixed widths, no blanks, no signs.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    engine::DateTime result;
    if (!ParseDigits(text, 0, 4, result.year) || !ParseDigits(text, 5, 2, result.month) || !ParseDigits(text, 8, 2, result.day) ||
        !ParseDigits(text, 11, 2, result.hour) || !ParseDigits(text, 14, 2, result.minute) ||
        !ParseDigits(text, 17, 2, result.second)) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth uses it as an index. Digits cannot produce negative
    // values, so the time fields need only upper limits. "2023-02-29 00:00:00" fails here because
    // that February has 28 days.
    if (result.year < 1 || result.month < 1 || result.month > 12 || result.day < 1 ||
        result.day > DaysInMonth(result.year, result.month) || result.hour > 23 || result.minute > 59 || result.second > 59) {
        return std::nullopt;
    }
    return result;
}

// Zero-padded to the same layout that ParseDate accepts, so a formatted valid date with a
// four-digit year can be parsed back.
std::string SagaJourneyService::FormatDate(const engine::DateTime& d) {
    return fmt::format("{0:04}-{1:02}-{2:02} {3:02}:{4:02}:{5:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

// ---- Helpers

engine::DateTime SagaJourneyService::Now() const {
    // Both branches give local time, which is what the road windows are expressed in.
    return _timeManager != nullptr ? _timeManager->GetLocalDateTime() : TimeManager::GetLocalDateTimeStatic();
}

int SagaJourneyService::PoolLength() const {
    // A missing scope counts as an empty pool, which callers already treat as having no levels.
    const ResourcesScope* resources = GetResourcesScope();
    return resources != nullptr ? resources->GetSagaJourneyLevelPoolLength() : 0;
}

bool SagaJourneyService::IsPoolReady() const {
    const ResourcesScope* resources = GetResourcesScope();
    return resources != nullptr && resources->IsSagaJourneyLevelPoolReady();
}

int SagaJourneyService::CurrentLevel() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetCurrentLevel() : 0;
}

int SagaJourneyService::GetInt(int key) const {
    const DataScope* dataScope = GetDataScope();
    // Without a data scope each counter reads as 0, which means no progress and nothing pending.
    return dataScope != nullptr ? dataScope->GetPlayerConfig(key) : 0;
}

void SagaJourneyService::SetInt(int key, int value) {
    // Without a data scope the write is dropped silently.
    if (DataScope* dataScope = GetDataScope()) dataScope->UpdatePlayerConfig(key, value);
}
