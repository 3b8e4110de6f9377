/*
 * Builds a scope's container object and task factory, and winds the scope down in a fixed order:
 * listeners first, then the lifetime, then the container. The container and factory are held by
 * weak references, since the scene may destroy them before the scope.
 */
#include "Core/ScopeSystem/BaseScope.h"

#include <utility>

#include "Core/ScopeSystem/VorelTaskFactory.h"
#include "TavrixSDK/Log/TavrixLog.h"

BaseScope::BaseScope(BaseScope* parentScope, std::string scopeName)
    : _scopeName(std::move(scopeName)),
      _parentScope(parentScope),
      _dependencyInjector(parentScope != nullptr ? DependencyInjector(parentScope->_dependencyInjector) : DependencyInjector()) {
    // Null for a root scope, and also when the parent's container is already gone.
    engine::GameObject* parentContainer = parentScope != nullptr ? parentScope->_container.Get() : nullptr;
    engine::GameObject& container = engine::GameObject::Create(_scopeName, parentContainer);
    _container = &container;
    _taskFactory = &container.AddComponent<VorelTaskFactory>();
    TavrixLog::Log(_scopeName + " created.", "ScopeSystem");
}

BaseScope::~BaseScope() {
    BeginResetOnce();
    engine::GameObject* container = _container.Get();
    // Skips a container that a Reset has already queued for destruction.
    if (container != nullptr && !container->IsMarkedForDestroy()) engine::GameObject::Destroy(*container);
}

void BaseScope::BeginReset() {
    // Set before listeners run, so BeginResetOnce in a destructor does not raise OnResetting
    // again.
    _resetBegun = true;
    // Listeners still reach the scope's members through their handles; afterwards none does.
    OnResetting.Invoke();
    _lifetime.Renew();
}

void BaseScope::BeginResetOnce() {
    if (!_resetBegun) BeginReset();
}

void BaseScope::SetDependencies(DataScope* dataScope, ResourcesScope* resourcesScope) {
    _dataScope = dataScope;
    _resourcesScope = resourcesScope;
}

std::shared_ptr<VorelTask> BaseScope::GetNewTask(engine::RoutineFactory routineFactory) {
    return VorelTaskFactory::NewTask(_taskFactory.Get(), std::move(routineFactory));
}
