/*
 * Times ad loads with routines on the shared host: an answer time-out for each ad unit, and one
 * held-back load during the quiet time that MarkWatched opens. The handles of pending waits are
 * kept here, and a wait that runs out removes its own handle before it calls back. The routines
 * work on this object's fields, so the destructor goes through Reset to stop them first.
 */
#include "TavrixSDK/Ads/Utility/TavrixAdsLoadGate.h"

#include "TavrixSDK/Ads/Utility/TavrixAdsConstants.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "engine/loop/Time.h"

TavrixAdsLoadGate::~TavrixAdsLoadGate() { Reset(); }

// Forgets the handles without stopping their routines; Reset is the call that cancels pending
// waits.
void TavrixAdsLoadGate::Initialize() {
    _loadTimeoutRoutines.clear();
    _deferredLoadRoutine = {};
    _nextSearchAllowedTime = 0.0;
}

void TavrixAdsLoadGate::Reset() {
    for (const auto& [id, routine] : _loadTimeoutRoutines) TavrixRoutineHost::StopRoutine(routine);
    _loadTimeoutRoutines.clear();
    TavrixRoutineHost::StopRoutine(_deferredLoadRoutine);
    _deferredLoadRoutine = {};
    _nextSearchAllowedTime = 0.0;
}

void TavrixAdsLoadGate::StartLoadTimeout(const std::string& adUnitId, TimeoutHandler onTimeout) {
    StopLoadTimeout(adUnitId);
    engine::Routine routine = WaitForLoadTimeout(adUnitId, std::move(onTimeout));
    const engine::RoutineHandle handle = TavrixRoutineHost::StartRoutine(std::move(routine));
    if (handle.IsValid()) _loadTimeoutRoutines[adUnitId] = handle;
}

void TavrixAdsLoadGate::StopLoadTimeout(const std::string& adUnitId) {
    const auto it = _loadTimeoutRoutines.find(adUnitId);
    if (it == _loadTimeoutRoutines.end()) return;
    // Copied out first, because erasing the entry invalidates the iterator.
    const engine::RoutineHandle handle = it->second;
    _loadTimeoutRoutines.erase(it);
    TavrixRoutineHost::StopRoutine(handle);
}

// Takes the id and handler by value, since the routine outlives the caller's arguments.
engine::Routine TavrixAdsLoadGate::WaitForLoadTimeout(std::string adUnitId, TimeoutHandler onTimeout) {
    co_await engine::WaitForSecondsRealtime(TavrixAdsConstants::AD_LOAD_RESPONSE_TIMEOUT);
    // The entry goes before the handler runs, so a new time-out the handler starts for the same
    // unit keeps its entry.
    _loadTimeoutRoutines.erase(adUnitId);
    if (onTimeout) onTimeout(adUnitId);
}

bool TavrixAdsLoadGate::TryDeferLoad(std::function<void()> loadAction) {
    // With the quiet time ending at 110 s, a call at 104 s has 6 s left to wait; from 110 s on the
    // answer is false.
    const double remaining = _nextSearchAllowedTime - engine::Time::RealtimeSinceStartup();
    if (remaining <= 0.0) return false;
    if (_deferredLoadRoutine.IsValid()) return true;
    // Without a host nothing could run the load later: it runs now rather than never.
    if (!TavrixRoutineHost::HasOwner()) return false;
    engine::Routine routine = DeferLoadRoutine(remaining, std::move(loadAction));
    _deferredLoadRoutine = TavrixRoutineHost::StartRoutine(std::move(routine));
    return true;
}

engine::Routine TavrixAdsLoadGate::DeferLoadRoutine(double delay, std::function<void()> loadAction) {
    co_await engine::WaitForSecondsRealtime(delay);
    _deferredLoadRoutine = {};
    if (loadAction) loadAction();
}

void TavrixAdsLoadGate::MarkWatched() {
    _nextSearchAllowedTime = engine::Time::RealtimeSinceStartup() + TavrixAdsConstants::AD_SEARCH_DELAY_AFTER_WATCH;
}
