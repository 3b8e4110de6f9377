/*
 * Keeps the stock of lives and the time of the next one in the data scope, and turns elapsed time
 * into lives. Initialize repairs the stored schedule, grants what fell due while away, starts the
 * timers and then listens for their end. When the regeneration timer ends, HandleTimesUp repairs,
 * catches up, waits longer or grants one life. Changes to the stock go through
 * IncreaseCurrentLife, which clamps them and restarts the timers from the stored schedule, so a
 * new schedule must be stored before it is called.
 */
#include "ApplicationScope/Managers/LifeManager.h"

#include <algorithm>
#include <string>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Clock.h"

namespace {
constexpr int LIFE_ITEM = static_cast<int>(ItemType::Life);
}

void LifeManager::DeclareMembers(InjectionMembers& members) { members.Of<LifeManager, VorelManager>().Inject(_timeManager); }

// ---- clock -------------------------------------------------------------------------------------

int64_t LifeManager::UtcOffsetNow() const { return _timeManager->GetTime() - _timeManager->GetUtcTime(); }

// Removes the offset that was in force when the time was stored. A local time of 10000 stored with
// an offset of 3600 is 6400 on the universal clock, whatever the offset is today.
int64_t LifeManager::NextLifeRegenUtcTime() const {
    const DataScope* dataScope = GetDataScope();
    const int64_t next = GetNextLifeRegenTime();
    // Stored before the offset was kept with it: read with today's offset.
    const std::string key = "c_" + std::to_string(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_UTC_OFFSET_KEY);
    // Presence is tested by key because 0 is a valid offset and cannot stand for "not stored".
    const bool hasOffset = dataScope != nullptr && dataScope->GetPlayerPrefsManager().HasKey(key);
    const int64_t offset =
        hasOffset ? dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_UTC_OFFSET_KEY) : UtcOffsetNow();
    return next - offset;
}

void LifeManager::RepairScheduleAfterClockSetBack(int64_t now) {
    const int64_t next = GetNextLifeRegenTime();
    // With one life per 1800 seconds the next cannot be further off than that. Exactly 1800
    // seconds ahead is accepted, 1801 is repaired. An unset schedule or a full stock has nothing
    // to repair.
    if (next == 0 || IsLifeFull() || NextLifeRegenUtcTime() <= _timeManager->GetUtcTime() + LIFE_REGEN_SECONDS) return;
    TavrixLog::WarningLog("The next life was due further away than one regeneration; the clock was set back.", TAG);
    SetNextLifeRegenTime(now + LIFE_REGEN_SECONDS);
    // The running timer still has the old end; both callers go on to start a new one from the
    // repaired time.
    _timeManager->RemoveTimer(LIFE_MANAGER_REGEN_TIME_DATA_KEY);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void LifeManager::Initialize() {
    VorelManager::Initialize();
    if (GetDataScope() == nullptr || _timeManager == nullptr) return;
    const int64_t now = _timeManager->GetTime();
    // The order matters: the missing offset is stored first because the repair reads it, and the
    // repair precedes the catch-up so that lives are counted from a corrected time.
    if (GetNextLifeRegenTime() != 0) {
        // A time stored without its offset was stored on today's.
        const std::string key = "c_" + std::to_string(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_UTC_OFFSET_KEY);
        if (!GetDataScope()->GetPlayerPrefsManager().HasKey(key))
            GetDataScope()->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_UTC_OFFSET_KEY, UtcOffsetNow());
        RepairScheduleAfterClockSetBack(now);
        if (ShouldHandleIdle()) HandleIdleRegen();
    } else if (CurrentLife() != MAX_LIFE_COUNT) {
        TavrixLog::WarningLog("Next life regen time key is not set", TAG);
        // Lives are missing but no time was stored, so there is nothing to count from: the first
        // one is due a full period from now.
        SetNextLifeRegenTime(now + LIFE_REGEN_SECONDS);
    }
    StartUnlimitedTimer();
    StartRegenTimer();
    // Subscribed after the null check above, so HandleTimesUp can use _timeManager without testing
    // it.
    _timeUpConnection = _timeManager->OnTimeIsUpAction.Subscribe([this](const TimerData& timer) { HandleTimesUp(timer); });
}

void LifeManager::Reset() {
    VorelManager::Reset();
    // The subscription captures this manager, so it is cut before the timers are touched.
    _timeUpConnection.Disconnect();
    if (_timeManager != nullptr) _timeManager->RemoveTimer(LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY);
}

// ---- queries -----------------------------------------------------------------------------------

int LifeManager::CurrentLife() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetInventoryItemAmount(LIFE_ITEM) : 0;
}

int64_t LifeManager::GetNextLifeRegenTime() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY) : 0;
}

bool LifeManager::IsUnlimitedLifeActive() const {
    const DataScope* dataScope = GetDataScope();
    // The stored "unlimited amount" is an end time in local seconds, not a duration. On the end
    // second itself the period is already over.
    return dataScope != nullptr && _timeManager != nullptr &&
           _timeManager->GetTime() < dataScope->GetInventoryItemUnlimitedAmount(LIFE_ITEM);
}

bool LifeManager::CanSpendLife() const { return CurrentLife() > 0 || IsUnlimitedLifeActive(); }

bool LifeManager::IsLifeFull() const { return CurrentLife() >= MAX_LIFE_COUNT; }

// ---- regeneration ------------------------------------------------------------------------------

bool LifeManager::ShouldHandleIdle() const {
    const int64_t next = GetNextLifeRegenTime();
    // Strictly before: a life due on this very second is not a catch-up and is granted by the last
    // branch of HandleTimesUp.
    return CurrentLife() < MAX_LIFE_COUNT && next != 0 && NextLifeRegenUtcTime() < _timeManager->GetUtcTime();
}

void LifeManager::HandleIdleRegen() {
    // The life due at the stored time and one more per whole period since, on the universal
    // clock; the schedule keeps its phase.
    const int64_t due = NextLifeRegenUtcTime();
    // Due at 10000 and now 15500: 5500 / 1800 is 3, plus the one due at 10000 makes 4 lives. The
    // next is due at 10000 + 4 * 1800 = 17200, still in the future.
    const int64_t count = (_timeManager->GetUtcTime() - due) / LIFE_REGEN_SECONDS + 1;
    DataScope::Booking booking(GetDataScope());
    // Stored before the lives are added, because IncreaseCurrentLife starts the timer from this
    // value.
    SetNextLifeRegenTime(due + count * LIFE_REGEN_SECONDS + UtcOffsetNow());
    // Capped while still 64 bits wide, so a very long absence cannot overflow the int.
    IncreaseCurrentLife(PROGRESS_SOURCE, static_cast<int>(std::min<int64_t>(count, MAX_LIFE_COUNT)));
}

void LifeManager::IncreaseCurrentLife(std::string_view source, int amount) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || _timeManager == nullptr) return;
    // Spending costs nothing during an unlimited period; gains are still booked.
    if (amount < 0 && IsUnlimitedLifeActive()) return;
    const int before = CurrentLife();
    // With 2 lives the amount is held between -2 and 3, so the stock stays within 0 to 5.
    amount = std::clamp(amount, -before, MAX_LIFE_COUNT - before);
    // The lives and the schedule that grants them: one commit.
    DataScope::Booking booking(dataScope);
    // A full stock needs no timer. Going from 5 to 4 starts a new period; from 4 to 3 the running
    // one is kept, so spending again does not push the next life back.
    if (before + amount >= MAX_LIFE_COUNT) {
        _timeManager->RemoveTimer(LIFE_MANAGER_REGEN_TIME_DATA_KEY);
    } else if (before == MAX_LIFE_COUNT) {
        SetNextLifeRegenTime(_timeManager->GetTime() + LIFE_REGEN_SECONDS);
    }
    // The stock changes before the timers start, because StartRegenTimer does nothing when lives
    // are full.
    dataScope->UpdateInventoryItemAmount(LIFE_ITEM, amount, source);
    StartUnlimitedTimer();
    StartRegenTimer();
}

void LifeManager::RefillLives() { IncreaseCurrentLife(REFILL_LIVES_SOURCE, MAX_LIFE_COUNT - CurrentLife()); }

void LifeManager::StartLifeTimer() {
    StartUnlimitedTimer();
    StartRegenTimer();
}

// Time and offset are written together: the time can be converted later only with the offset it
// was stored under.
void LifeManager::SetNextLifeRegenTime(int64_t regenTime) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    DataScope::Booking booking(dataScope);
    dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY, regenTime);
    if (_timeManager != nullptr)
        dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_UTC_OFFSET_KEY, UtcOffsetNow());
}

void LifeManager::StartRegenTimer() {
    if (_timeManager == nullptr || IsLifeFull()) return;
    // The real seconds left, counted from the local clock as it stands now.
    const int64_t now = _timeManager->GetTime();
    const int64_t left = GetNextLifeRegenTime() != 0 ? NextLifeRegenUtcTime() - _timeManager->GetUtcTime() : 0;
    // With 600 seconds left the timer ends at now + 600. An unset or already passed time gives a
    // full period.
    const int64_t end = left > 0 ? now + left : now + LIFE_REGEN_SECONDS;
    _timeManager->AddTimer(TimerData{LIFE_MANAGER_REGEN_TIME_DATA_KEY, engine::DateTimeFromUnixSeconds(end), {}});
}

void LifeManager::StartUnlimitedTimer() {
    if (_timeManager == nullptr || !IsUnlimitedLifeActive()) return;
    // The end may have moved since the timer was added, so the old one is removed first.
    _timeManager->RemoveTimer(LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY);
    const int64_t end = GetDataScope()->GetInventoryItemUnlimitedAmount(LIFE_ITEM);
    _timeManager->AddTimer(TimerData{LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY, engine::DateTimeFromUnixSeconds(end), {}});
}

void LifeManager::HandleTimesUp(const TimerData& timerData) {
    // The end of an unlimited period needs no action, as IsUnlimitedLifeActive compares the times
    // itself.
    if (timerData.TimerId != LIFE_MANAGER_REGEN_TIME_DATA_KEY) return;
    const int64_t now = _timeManager->GetTime();
    RepairScheduleAfterClockSetBack(now);
    if (ShouldHandleIdle()) {
        HandleIdleRegen();
        return;
    }
    if (GetNextLifeRegenTime() != 0 && NextLifeRegenUtcTime() > _timeManager->GetUtcTime()) {
        // The local clock ran ahead (clocks went forward): the life is not due yet.
        StartRegenTimer();
        return;
    }
    // A timer that ends on the stored second itself: this life is the one due then, so the
    // schedule moves on with it, or the next catch-up would grant it again.
    DataScope::Booking booking(GetDataScope());
    // With 3 lives the schedule moves on. With 4 this life fills the stock, so no new time is
    // stored; the next spend from five sets it.
    if (GetNextLifeRegenTime() != 0 && CurrentLife() + 1 < MAX_LIFE_COUNT) SetNextLifeRegenTime(now + LIFE_REGEN_SECONDS);
    IncreaseCurrentLife(REGEN_SOURCE, 1);
}
