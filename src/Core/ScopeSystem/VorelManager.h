#pragma once
#include <memory>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class BaseScope;
class DataScope;
class ResourcesScope;

// Base of the scene-component members of a scope. Added by BaseScope::CreateManager; runs
// routines on itself or as tasks of its scope. No scope calls OnUpdate; an owner that needs a
// frame step drives it. Injected members are set from Initialize on.
class VorelManager : public engine::Component, public IInjectionTarget {
public:
    VorelManager() = default;
    ~VorelManager() override = default;

    virtual void CreateMembers(BaseScope& scope);  // stores the scope; registrations may be incomplete here
    virtual void Initialize() {}
    virtual void OnUpdate() {}
    virtual void Reset() {}

    BaseScope* Scope() const { return _scope; }
    DataScope* GetDataScope() const;            // the scope's; null until set
    ResourcesScope* GetResourcesScope() const;  // the scope's; null until set

    // A new, unstarted task of the scope.
    std::shared_ptr<VorelTask> GetNewTask(engine::RoutineFactory routineFactory) const;

private:
    BaseScope* _scope = nullptr;
};

template <>
inline constexpr bool Injectable<VorelManager> = true;
