#pragma once
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"

// A scope's type-keyed registry. Keyed by the static type used at registration, not the
// runtime class; the first registration of a type wins. A child injector starts as a copy of
// its parent's and the two never see each other's later registrations. Main thread only.
class DependencyInjector {
public:
    DependencyInjector() = default;
    DependencyInjector(const DependencyInjector& parent) = default;  // the child's registry
    DependencyInjector& operator=(const DependencyInjector&) = delete;

    template <class T>
    void Register(T* instance) {
        if (_dependencies.contains(typeid(T))) return;  // first one wins, silently
        _dependencies.emplace(typeid(T), Entry{static_cast<void*>(instance), injection_detail::AsTarget(instance)});
    }

    // Throws std::runtime_error "No dependency registered for type {0}" when absent.
    void* GetDependency(std::type_index type) const;
    template <class T>
    T* GetDependency() const {
        return static_cast<T*>(GetDependency(typeid(T)));
    }
    bool HasDependency(std::type_index type) const { return _dependencies.contains(type); }

    // One pass from target: fills every Inject member reachable through injectable objects,
    // visiting each class once. Throws on a missing registration, leaving the pass unfinished.
    void InjectDependencies(IInjectionTarget* target);

private:
    struct Entry {
        void* object;
        IInjectionTarget* target;  // null when the object's class cannot be walked into
    };
    void Visit(IInjectionTarget* target, std::unordered_set<std::type_index>& visited);

    std::unordered_map<std::type_index, Entry> _dependencies;
};
