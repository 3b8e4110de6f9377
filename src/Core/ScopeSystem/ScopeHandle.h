#pragma once
#include <cstddef>

#include "Core/ScopeSystem/BaseScope.h"
#include "engine/core/LifetimeToken.h"

// A borrowed manager or service of a scope, held by something that may outlive it (an
// application-wide manager keeping a level's board). Reads null from the moment its scope
// starts to reset or is destroyed. Main thread only.
template <class T>
class ScopeHandle {
public:
    ScopeHandle() = default;
    ScopeHandle(const BaseScope& scope, T* object) : _object(object), _watch(scope.Lifetime().GetWatch()) {}
    // A manager or service borrowed from its own scope; empty when it is null or has none.
    static ScopeHandle Of(T* object) {
        if (object == nullptr || object->Scope() == nullptr) return ScopeHandle();
        return ScopeHandle(*object->Scope(), object);
    }
    ScopeHandle& operator=(std::nullptr_t) { return *this = ScopeHandle(); }

    T* Get() const { return _watch.IsAlive() ? _object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = ScopeHandle(); }

private:
    T* _object = nullptr;
    engine::LifetimeToken::Watch _watch;
};
