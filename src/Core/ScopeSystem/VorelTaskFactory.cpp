/*
 * Wraps a routine in a shared task bound to a factory; the routine waits until the task's Start is
 * called.
 */
#include "Core/ScopeSystem/VorelTaskFactory.h"

#include <utility>

std::shared_ptr<VorelTask> VorelTaskFactory::GetNewTask(engine::RoutineFactory routineFactory) {
    return NewTask(this, std::move(routineFactory));
}

std::shared_ptr<VorelTask> VorelTaskFactory::NewTask(VorelTaskFactory* owner, engine::RoutineFactory routineFactory) {
    return std::make_shared<VorelTask>(owner, std::move(routineFactory));
}
