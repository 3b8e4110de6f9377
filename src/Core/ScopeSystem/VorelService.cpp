/*
 * Holds a non-owning pointer to the scope and passes requests on to it. After ReleaseScope the
 * lookups answer null, while GetNewTask requires a scope to be set.
 */
#include "Core/ScopeSystem/VorelService.h"

#include <utility>

#include "Core/ScopeSystem/BaseScope.h"

void VorelService::CreateMembers(BaseScope& scope) { _scope = &scope; }

DataScope* VorelService::GetDataScope() const { return _scope != nullptr ? _scope->GetDataScope() : nullptr; }

ResourcesScope* VorelService::GetResourcesScope() const { return _scope != nullptr ? _scope->GetResourcesScope() : nullptr; }

std::shared_ptr<VorelTask> VorelService::GetNewTask(engine::RoutineFactory routineFactory) const {
    return _scope->GetNewTask(std::move(routineFactory));
}
