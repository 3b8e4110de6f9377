#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelTask.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

// The component on a scope's container that runs the scope's tasks; no state of its own.
class VorelTaskFactory final : public engine::Component {
public:
    // A new task on this component, not started.
    std::shared_ptr<VorelTask> GetNewTask(engine::RoutineFactory routineFactory);
    // The same for a factory that may be gone (null): such a task never runs.
    static std::shared_ptr<VorelTask> NewTask(VorelTaskFactory* owner, engine::RoutineFactory routineFactory);
};
