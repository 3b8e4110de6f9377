#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/routine/Routine.h"

// One loader's timing: an answer time-out per ad unit, and after a full-screen ad closed a quiet
// time in which loads are held back and then run once. All waits are real time and run on the
// SDK layer's routine host. Main thread only.
class TavrixAdsLoadGate {
public:
    using TimeoutHandler = std::function<void(const std::string& adUnitId)>;

    ~TavrixAdsLoadGate();

    void Initialize();
    void Reset();

    // Replaces the unit's running time-out with a new one of 30 s.
    void StartLoadTimeout(const std::string& adUnitId, TimeoutHandler onTimeout);
    void StopLoadTimeout(const std::string& adUnitId);
    bool HasLoadTimeout(const std::string& adUnitId) const { return _loadTimeoutRoutines.contains(adUnitId); }

    // false: the quiet time is over and the caller loads at once. true: the load runs at the end
    // of the quiet time (the first request's action; later ones are dropped).
    bool TryDeferLoad(std::function<void()> loadAction);
    // Starts (or moves) the quiet time: 10 s from now.
    void MarkWatched();
    double NextSearchAllowedTime() const { return _nextSearchAllowedTime; }
    bool HasDeferredLoad() const { return _deferredLoadRoutine.IsValid(); }

private:
    engine::Routine WaitForLoadTimeout(std::string adUnitId, TimeoutHandler onTimeout);
    engine::Routine DeferLoadRoutine(double delay, std::function<void()> loadAction);

    std::map<std::string, engine::RoutineHandle> _loadTimeoutRoutines;
    engine::RoutineHandle _deferredLoadRoutine;
    double _nextSearchAllowedTime = 0.0;
};
