#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Core/DependencyInjectionSystem/DependencyInjector.h"
#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "Core/ScopeSystem/VorelService.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"
#include "engine/core/LifetimeToken.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class DataScope;
class ResourcesScope;
class ScopeTransferData;
class VorelTaskFactory;

// A group of long-lived managers and services with its own registry. The constructor builds
// the container object (named after the scope) with its task factory and, under a parent,
// copies the parent's registry. A concrete scope's constructor then creates its members and
// finishes with GetDependencyInjector().InjectDependencies(this). Main thread only.
class BaseScope : public IInjectionTarget {
public:
    // scopeName is the concrete scope's class name (a virtual could not give it to the
    // constructor); parentScope may be null for the root.
    explicit BaseScope(BaseScope* parentScope, std::string scopeName = "BaseScope");
    // Destroys the container when it still exists, so no routine outlives the members it uses.
    // Concrete scopes call BeginReset in their own destructor while their members still live.
    ~BaseScope() override;
    BaseScope(const BaseScope&) = delete;
    BaseScope& operator=(const BaseScope&) = delete;

    // ---- lifecycle ----
    const std::string& ScopeName() const { return _scopeName; }
    virtual engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) = 0;  // data may be null
    virtual engine::Routine Reset() = 0;
    virtual void OnApplicationPause(bool pauseStatus) = 0;
    virtual void SetDependencies(DataScope* dataScope, ResourcesScope* resourcesScope);  // either may be null

    // Raised first when the scope resets and when it is destroyed, before any member is cleared;
    // handles of the scope still read their objects inside the handlers.
    engine::Event<> OnResetting;
    // Ends right after OnResetting: scope handles and guarded callbacks of the scope go quiet.
    const engine::LifetimeToken& Lifetime() const { return _lifetime; }

    // ---- queries ----
    // Valid until the container is destroyed (scene scopes do so in Reset).
    engine::GameObject& Container() const { return *_container.Get(); }
    bool HasContainer() const { return _container.IsAlive(); }
    BaseScope* ParentScope() const { return _parentScope; }
    DataScope* GetDataScope() const { return _dataScope; }
    ResourcesScope* GetResourcesScope() const { return _resourcesScope; }
    DependencyInjector& GetDependencyInjector() { return _dependencyInjector; }
    const DependencyInjector& GetDependencyInjector() const { return _dependencyInjector; }

    // ---- members ----
    // A new, unstarted task on this scope's task factory; once the container is gone the task
    // never runs.
    std::shared_ptr<VorelTask> GetNewTask(engine::RoutineFactory routineFactory);

    // Adds a TManager component to parent, runs its CreateMembers and registers it under TManager.
    template <class TManager>
    TManager& CreateManager(TManager*& manager, engine::GameObject& parent) {
        TManager& created = parent.AddComponent<TManager>();
        created.CreateMembers(*this);
        _dependencyInjector.Register<TManager>(&created);
        manager = &created;
        return created;
    }

    // Builds a TService owned by this scope, runs its CreateMembers and registers it under TService.
    template <class TService>
    TService& CreateService(TService*& service) {
        return CreateService<TService, TService>(service);
    }

    // Builds a TImplementation registered under TRegistration (an interface or base class).
    template <class TRegistration, class TImplementation>
    TImplementation& CreateService(TRegistration*& service) {
        static_assert(std::is_base_of_v<VorelService, TImplementation>, "a service derives from VorelService");
        static_assert(std::is_base_of_v<TRegistration, TImplementation>, "the implementation must be of the registration type");
        auto owned = std::make_unique<TImplementation>();
        TImplementation& created = *owned;
        _services.push_back(std::move(owned));
        created.CreateMembers(*this);
        _dependencyInjector.Register<TRegistration>(&created);
        service = &created;
        return created;
    }

protected:
    // Every Reset calls this first: raises OnResetting and ends the lifetime. The destructor
    // does the same unless a Reset already did.
    void BeginReset();
    void BeginResetOnce();  // for destructors

private:
    std::string _scopeName;
    engine::LifetimeToken _lifetime;
    bool _resetBegun = false;
    engine::WeakRef<engine::GameObject> _container;
    BaseScope* _parentScope = nullptr;
    DataScope* _dataScope = nullptr;
    ResourcesScope* _resourcesScope = nullptr;
    DependencyInjector _dependencyInjector;
    engine::WeakRef<VorelTaskFactory> _taskFactory;
    std::vector<std::unique_ptr<VorelService>> _services;
};

template <>
inline constexpr bool Injectable<BaseScope> = true;
