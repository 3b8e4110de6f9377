#pragma once
#include <typeinfo>

#include "Core/ScopeSystem/BaseScope.h"

// A collaborator the gameplay flow uses when the scope has one (sound, haptics, music): null
// when nothing of that class is registered, so a scene without it still plays.
template <class T>
T* FindOptional(const BaseScope* scope) {
    if (scope == nullptr || !scope->GetDependencyInjector().HasDependency(typeid(T))) return nullptr;
    return scope->GetDependencyInjector().GetDependency<T>();
}
