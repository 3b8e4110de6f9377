#pragma once
#include <memory>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/routine/Routine.h"

class BaseScope;
class DataScope;
class ResourcesScope;

// Base of the plain-object members of a scope. Built by BaseScope::CreateService, which owns
// it; reaches routines through its scope's tasks. Injected members are set from Initialize on.
class VorelService : public IInjectionTarget {
public:
    VorelService() = default;
    ~VorelService() override = default;
    VorelService(const VorelService&) = delete;
    VorelService& operator=(const VorelService&) = delete;

    virtual void CreateMembers(BaseScope& scope);  // stores the scope; registrations may be incomplete here
    virtual void Initialize() {}
    virtual void Reset() {}

    BaseScope* Scope() const { return _scope; }
    // For a service that outlives its scope (the application-wide ad services): forgets the
    // scope, so nothing reaches it once it is gone. CreateMembers gives it a scope again.
    void ReleaseScope() { _scope = nullptr; }
    DataScope* GetDataScope() const;            // the scope's; null until set
    ResourcesScope* GetResourcesScope() const;  // the scope's; null until set

    std::shared_ptr<VorelTask> GetNewTask(engine::RoutineFactory routineFactory) const;

private:
    BaseScope* _scope = nullptr;
};

template <>
inline constexpr bool Injectable<VorelService> = true;
