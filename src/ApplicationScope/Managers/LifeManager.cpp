#include "ApplicationScope/Managers/LifeManager.h"

#include <algorithm>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr int LIFE_ITEM = static_cast<int>(ItemType::Life);
}

void LifeManager::DeclareMembers(InjectionMembers& members) { members.Of<LifeManager, VorelManager>().Inject(_timeManager); }

void LifeManager::Initialize() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || _timeManager == nullptr) return;
    const int64_t now = _timeManager->GetTime();
    if (GetNextLifeRegenTime() > 0) {
        Regenerate(now);
    } else if (GetLifeCount() != MAX_LIFE_COUNT) {
        TavrixLog::WarningLog("Next life regen time key is not set", TAG);
        dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY, now + LIFE_REGEN_SECONDS);
    }
    StartTimers();
    _timeUpConnection = _timeManager->OnTimeIsUpAction.Subscribe([this](const TimerData& timer) { OnTimeIsUp(timer); });
}

void LifeManager::Reset() {
    _timeUpConnection.Disconnect();
    if (_timeManager != nullptr) {
        _timeManager->RemoveTimer(UNLIMITED_LIFE_TIMER_KEY);
        _timeManager->RemoveTimer(LIFE_TIMER_KEY);
    }
}

int LifeManager::GetLifeCount() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetInventoryItemAmount(LIFE_ITEM) : 0;
}

int64_t LifeManager::GetNextLifeRegenTime() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY) : 0;
}

bool LifeManager::HasUnlimitedLives() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && _timeManager != nullptr &&
           dataScope->GetInventoryItemUnlimitedAmount(LIFE_ITEM) > _timeManager->GetTime();
}

void LifeManager::Regenerate(int64_t now) {
    DataScope* dataScope = GetDataScope();
    int64_t next = GetNextLifeRegenTime();
    const int lives = GetLifeCount();
    if (lives >= MAX_LIFE_COUNT) {
        dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY, 0);
        return;
    }
    if (next > now) return;
    const int64_t due = 1 + (now - next) / LIFE_REGEN_SECONDS;
    const int added = static_cast<int>(std::min<int64_t>(due, MAX_LIFE_COUNT - lives));
    // The lives and the next regeneration time: one commit, or a kill between them adds them again.
    DataScope::Booking booking(dataScope);
    dataScope->UpdateInventoryItemAmount(LIFE_ITEM, added, "life_regen");
    next += due * LIFE_REGEN_SECONDS;
    dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::NEXT_LIFE_REGEN_TIME_KEY,
                                       lives + added >= MAX_LIFE_COUNT ? 0 : next);
    OnLifeCountChanged.Invoke(lives + added);
}

void LifeManager::StartTimers() {
    DataScope* dataScope = GetDataScope();
    const int64_t unlimitedEnd = dataScope->GetInventoryItemUnlimitedAmount(LIFE_ITEM);
    if (unlimitedEnd > _timeManager->GetTime()) {
        _timeManager->AddTimer(TimerData{UNLIMITED_LIFE_TIMER_KEY, engine::DateTimeFromUnixSeconds(unlimitedEnd), {}});
    }
    const int64_t next = GetNextLifeRegenTime();
    if (next > 0 && !_timeManager->DoesTimerExist(LIFE_TIMER_KEY)) {
        _timeManager->AddTimer(TimerData{LIFE_TIMER_KEY, engine::DateTimeFromUnixSeconds(next), {}});
    }
}

void LifeManager::OnTimeIsUp(const TimerData& timer) {
    if (timer.TimerId != LIFE_TIMER_KEY) return;
    // The timer is gone once it has run out; the next one starts from the updated record.
    Regenerate(_timeManager->GetTime());
    const int64_t next = GetNextLifeRegenTime();
    if (next > 0 && !_timeManager->DoesTimerExist(LIFE_TIMER_KEY)) {
        _timeManager->AddTimer(TimerData{LIFE_TIMER_KEY, engine::DateTimeFromUnixSeconds(next), {}});
    }
}
