#include "Core/ScopeSystem/VorelTask.h"

#include <utility>

#include "Core/ScopeSystem/VorelTaskFactory.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr const char* TASK_TAG = "ZentharTask";
}

VorelTask::VorelTask(VorelTaskFactory* owner, engine::RoutineFactory routineFactory)
    : _owner(owner), _routineFactory(std::move(routineFactory)) {}

void VorelTask::Start() { Start(nullptr); }

void VorelTask::Start(std::function<void()> onComplete) {
    if (_isStarted) {
        TavrixLog::WarningLog("Defined task is already started! Investigate", TASK_TAG);
        return;
    }
    VorelTaskFactory* owner = _owner.Get();
    // A gone owner runs nothing, as a destroyed container would have stopped the routine anyway.
    if (owner == nullptr) return;
    const engine::RoutineHandle handle = owner->StartRoutine(Run(shared_from_this(), ++_run, std::move(onComplete)));
    if (handle) _handle = handle;  // refused on an inactive object: nothing ran
}

bool VorelTask::CanRun() const {
    const VorelTaskFactory* owner = _owner.Get();
    return owner != nullptr && owner->CanStartRoutine();
}

void VorelTask::Stop() {
    if (!_handle) return;
    // The handle outlives its owner harmlessly; stopping a routine that already ended does nothing.
    if (VorelTaskFactory* owner = _owner.Get()) owner->StopRoutine(*_handle);
    _handle.reset();
    ++_run;
    _isStarted = false;
    TavrixLog::Log("Task stopped", TASK_TAG);
}

engine::Routine VorelTask::WaitForCompletion() {
    // Holds the task so a caller that drops it mid-wait does not leave this dangling.
    std::shared_ptr<VorelTask> self = shared_from_this();
    while (!self->_isDone) co_await engine::NextFrame();
}

engine::Routine VorelTask::Run(std::shared_ptr<VorelTask> self, uint64_t run, std::function<void()> onComplete) {
    self->_isStarted = true;
    if (self->_routineFactory) co_await self->_routineFactory();
    // A routine that stopped its own task and then ended in the same step does not count as done.
    if (self->_run != run) co_return;
    self->_isDone = true;
    // The callback lives in this frame, so it may drop the last outside reference to the task.
    if (onComplete) onComplete();
}
