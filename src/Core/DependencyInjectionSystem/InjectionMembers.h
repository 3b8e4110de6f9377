#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/DependencyInjectionSystem/InjectableAttribute.h"
#include "engine/scene/WeakRef.h"

class BaseScope;
class VorelTask;
class VorelLock;
namespace engine {
class Transform;
struct Vector2;
struct Vector3;
struct Rect;
}  // namespace engine

// Member types an injection pass never fills nor walks into, even when marked Inject. Engine
// value types and widgets (transforms, canvases, sprites, labels, ...) specialise it beside
// their declaration.
template <class T>
struct SkipInjection : std::false_type {};
template <>
struct SkipInjection<std::string> : std::true_type {};
template <>
struct SkipInjection<VorelTask> : std::true_type {};
template <>
struct SkipInjection<VorelLock> : std::true_type {};
template <>
struct SkipInjection<engine::Transform> : std::true_type {};
template <>
struct SkipInjection<engine::Vector2> : std::true_type {};
template <>
struct SkipInjection<engine::Vector3> : std::true_type {};
template <>
struct SkipInjection<engine::Rect> : std::true_type {};

namespace injection_detail {
template <class T>
constexpr bool IsSkipped() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U> || SkipInjection<U>::value) {
        return true;
    } else if constexpr (std::is_same_v<U, BaseScope>) {
        return true;
    } else if constexpr (std::is_class_v<U>) {
        return std::is_base_of_v<BaseScope, U>;  // every scope, whatever its depth
    } else {
        return false;
    }
}

// The walkable view of an object of static type T, or null when its class cannot be walked.
template <class T>
IInjectionTarget* AsTarget(T* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<IInjectionTarget, T>) {
        return static_cast<IInjectionTarget*>(object);
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<IInjectionTarget*>(object);  // an interface whose object is injectable
    } else {
        return nullptr;
    }
}

std::string TypeName(std::type_index type);  // demangled, e.g. "TimeManager"
}  // namespace injection_detail

// The members one class declares, filled by its DeclareMembers. Only the injector reads it.
class InjectionMembers {
public:
    struct Member {
        std::type_index type;
        bool inject;
        bool optional;                            // inject: null when T is not registered
        std::function<void(void*)> assign;        // inject: stores the registered object
        std::function<IInjectionTarget*()> read;  // plain: the current value, maybe null
    };

    // Names the declaring class and its direct base; call first.
    template <class Self, class DirectBase>
    InjectionMembers& Of() {
        static_assert(std::is_base_of_v<DirectBase, Self> && !std::is_same_v<DirectBase, Self>,
                      "Of<Self, DirectBase>: DirectBase must be the base Self derives from");
        _declaringClass = &typeid(Self);
        _marked = Injectable<Self> || Injectable<DirectBase>;
        return *this;
    }

    // The Inject mark: the member receives the registered object of type T, which is then
    // walked into. An unregistered T makes the pass throw.
    template <class T>
    InjectionMembers& Inject(T*& member) {
        if constexpr (!injection_detail::IsSkipped<T>()) {
            RequireClass();
            T** slot = &member;
            _members.push_back(Member{typeid(T), true, false, [slot](void* object) { *slot = static_cast<T*>(object); }, {}});
        }
        return *this;
    }

    // An optional collaborator: like Inject, but an unregistered T leaves the member null (a
    // scope without sound or pools still works) instead of failing the pass.
    template <class T>
    InjectionMembers& InjectOptional(T*& member) {
        if constexpr (!injection_detail::IsSkipped<T>()) {
            RequireClass();
            T** slot = &member;
            _members.push_back(Member{typeid(T), true, true, [slot](void* object) { *slot = static_cast<T*>(object); }, {}});
        }
        return *this;
    }

    // A plain member: walked into when it holds an object whose class is injectable.
    template <class T>
    InjectionMembers& Walk(T* const& member) {
        if constexpr (!injection_detail::IsSkipped<T>()) {
            RequireClass();
            T* const* slot = &member;
            _members.push_back(Member{typeid(T), false, false, {}, [slot] { return injection_detail::AsTarget(*slot); }});
        }
        return *this;
    }
    template <class T>
    InjectionMembers& Walk(const std::unique_ptr<T>& member) {
        if constexpr (!injection_detail::IsSkipped<T>()) {
            RequireClass();
            const std::unique_ptr<T>* slot = &member;
            _members.push_back(Member{typeid(T), false, false, {}, [slot] { return injection_detail::AsTarget(slot->get()); }});
        }
        return *this;
    }

    template <class T>
    InjectionMembers& Walk(const engine::WeakRef<T>& member) {
        if constexpr (!injection_detail::IsSkipped<T>()) {
            RequireClass();
            const engine::WeakRef<T>* slot = &member;
            _members.push_back(Member{typeid(T), false, false, {}, [slot] { return injection_detail::AsTarget(slot->Get()); }});
        }
        return *this;
    }

    const std::type_info* DeclaringClass() const { return _declaringClass; }
    bool IsMarked() const { return _marked; }
    const std::vector<Member>& Members() const { return _members; }

private:
    void RequireClass() const;  // throws std::logic_error when Of<> was not called first

    const std::type_info* _declaringClass = nullptr;
    bool _marked = false;
    std::vector<Member> _members;
};
