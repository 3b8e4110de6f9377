#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/WeakRef.h"

class VorelTaskFactory;

// One routine that can be started once, stopped, observed and awaited. Runs on its scope's
// task factory and dies with that object: a task whose factory is gone stays "running" and
// never reports done. Shared so a started task keeps running after the caller lets go of it,
// as fire-and-forget starts expect. Main thread only.
class VorelTask : public std::enable_shared_from_this<VorelTask> {
public:
    // Use VorelTaskFactory::GetNewTask. A null owner makes a task that never runs.
    VorelTask(VorelTaskFactory* owner, engine::RoutineFactory routineFactory);
    VorelTask(const VorelTask&) = delete;
    VorelTask& operator=(const VorelTask&) = delete;

    // Refused with a warning when already started (done counts as started until Stop). The
    // routine's first step runs inside the call; onComplete runs after its end.
    void Start();
    void Start(std::function<void()> onComplete);
    // Stops the routine; IsDone keeps its value and the callback will not run.
    void Stop();

    // Ends in the frame IsDone is seen true; never ends for a task that never finishes.
    engine::Routine WaitForCompletion();

    // Whether Start would run it now: its factory is there and takes routines.
    bool CanRun() const;
    bool IsStarted() const { return _isStarted; }
    bool IsDone() const { return _isDone; }

private:
    static engine::Routine Run(std::shared_ptr<VorelTask> self, uint64_t run, std::function<void()> onComplete);

    engine::WeakRef<VorelTaskFactory> _owner;
    engine::RoutineFactory _routineFactory;
    std::optional<engine::RoutineHandle> _handle;
    uint64_t _run = 0;  // bumped by Start and Stop: a run that was stopped never reports done
    bool _isStarted = false;
    bool _isDone = false;
};
