/*
 * Keeps two process-wide tables, factories by path and withheld paths, and builds objects from
 * them. A lookup succeeds only when the path has a factory and is not withheld. Find hands back
 * its own copy of path and factory, so a template already found still works after the path is
 * unregistered or replaced.
 */
#include "ResourcesScope/Utility/TemplateRegistry.h"

#include <map>
#include <set>

namespace {

// Built on first use, so code running during static initialization can already register. The
// transparent comparator lets a string_view be looked up without making a string.
std::map<std::string, TemplateRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, TemplateRegistry::Factory, std::less<>> factories;
    return factories;
}

std::set<std::string, std::less<>>& Withheld() {
    static std::set<std::string, std::less<>> withheld;
    return withheld;
}

}  // namespace

engine::GameObject* TemplateRegistry::ObjectTemplate::Instantiate(engine::GameObject* parent) const {
    if (!_factory) return nullptr;
    return &_factory(parent);
}

void TemplateRegistry::RegisterView(std::string_view folder, std::string_view viewName, Builder build) {
    if (build == nullptr) return;
    // Joined without a separator, so folder must end in its own slash: "A/" and "B" give "A/B".
    std::string path(folder);
    path += viewName;
    Register(std::move(path), [build](engine::GameObject* parent) -> engine::GameObject& { return build(parent); });
}

void TemplateRegistry::Register(std::string path, Factory factory) {
    if (!factory) return;
    Factories()[std::move(path)] = std::move(factory);
}

void TemplateRegistry::Unregister(std::string_view path) {
    auto& factories = Factories();
    if (auto it = factories.find(path); it != factories.end()) factories.erase(it);
}

bool TemplateRegistry::Has(std::string_view path) {
    return Factories().find(path) != Factories().end() && Withheld().find(path) == Withheld().end();
}

TemplateRegistry::ObjectTemplate TemplateRegistry::Find(std::string_view path) {
    const auto& factories = Factories();
    auto it = factories.find(path);
    // Withholding leaves the factory in place, so releasing the path restores it.
    if (it == factories.end() || Withheld().find(path) != Withheld().end()) return {};
    return ObjectTemplate(it->first, it->second);
}

engine::GameObject* TemplateRegistry::Instantiate(std::string_view path, engine::GameObject* parent) {
    return Find(path).Instantiate(parent);
}

void TemplateRegistry::ClearForTests() {
    Factories().clear();
    Withheld().clear();
}

void TemplateRegistry::WithholdForTests(std::string path) { Withheld().insert(std::move(path)); }

void TemplateRegistry::ReleaseForTests(std::string_view path) {
    if (auto it = Withheld().find(path); it != Withheld().end()) Withheld().erase(it);
}
