/*
 * Resolves registered objects by type and fills a target's declared members depth first.
 * InjectDependencies starts a pass with an empty visited set, and Visit recurses through both
 * injected and plain members.
 */
#include "Core/DependencyInjectionSystem/DependencyInjector.h"

#include <stdexcept>
#include <typeinfo>

#include <fmt/format.h>

void* DependencyInjector::GetDependency(std::type_index type) const {
    auto it = _dependencies.find(type);
    if (it == _dependencies.end()) {
        throw std::runtime_error(fmt::format("No dependency registered for type {0}", injection_detail::TypeName(type)));
    }
    return it->second.object;
}

void DependencyInjector::InjectDependencies(IInjectionTarget* target) {
    std::unordered_set<std::type_index> visited;
    Visit(target, visited);
}

void DependencyInjector::Visit(IInjectionTarget* target, std::unordered_set<std::type_index>& visited) {
    if (target == nullptr) return;

    InjectionMembers members;
    target->DeclareMembers(members);

    // Only the runtime class's own declarations count: when DeclareMembers was inherited, this
    // class declares nothing itself and there is nothing to walk.
    const std::type_index runtimeClass(typeid(*target));
    if (members.DeclaringClass() == nullptr || std::type_index(*members.DeclaringClass()) != runtimeClass) return;
    if (!members.IsMarked()) return;
    // Marked before the members are walked, so two classes that refer to each other end the
    // recursion. A second object of a visited class is left unfilled in this pass.
    if (!visited.insert(runtimeClass).second) return;  // one object per class per pass

    for (const InjectionMembers::Member& member : members.Members()) {
        if (member.inject) {
            if (member.optional && !HasDependency(member.type)) {
                member.assign(nullptr);
                continue;
            }
            void* object = GetDependency(member.type);
            member.assign(object);
            // The target is null for a registered object that cannot be walked into, and Visit
            // then returns at once.
            Visit(_dependencies.at(member.type).target, visited);
        } else {
            Visit(member.read(), visited);
        }
    }
}
