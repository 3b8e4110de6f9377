/*
 * Keeps the scope given to CreateMembers and forwards lookups and task creation to it. The lookups
 * answer null before that call, but GetNewTask requires the scope to be set.
 */
#include "Core/ScopeSystem/VorelManager.h"

#include <utility>

#include "Core/ScopeSystem/BaseScope.h"

void VorelManager::CreateMembers(BaseScope& scope) { _scope = &scope; }

DataScope* VorelManager::GetDataScope() const { return _scope != nullptr ? _scope->GetDataScope() : nullptr; }

ResourcesScope* VorelManager::GetResourcesScope() const { return _scope != nullptr ? _scope->GetResourcesScope() : nullptr; }

std::shared_ptr<VorelTask> VorelManager::GetNewTask(engine::RoutineFactory routineFactory) const {
    return _scope->GetNewTask(std::move(routineFactory));
}
