/*
 * Keeps the installed screens in install order and finds them by a linear search on view name or
 * controller type. Add makes its checks before it changes the list, so a refused screen leaves the
 * registry as it was. The header's templates then set Panel or Queueable on the entry Add returns,
 * and FindPanel and FindPopup hand out those pointers.
 */
#include "Core/UISystem/Managers/ScreenRegistry.h"

#include <stdexcept>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"

ScreenRegistry::Entry& ScreenRegistry::Add(std::string viewName, ScreenKind kind, std::type_index type,
                                           std::unique_ptr<IInjectionTarget> controller, TemplateRegistration registerTemplate) {
    if (viewName.empty()) throw std::logic_error("A screen needs a view name");
    if (FindEntry(viewName) != nullptr) throw std::logic_error(fmt::format("The screen {0} is installed twice", viewName));
    if (FindEntry(type) != nullptr) {
        throw std::logic_error(
            fmt::format("The controller {0} is installed twice (again as {1})", injection_detail::TypeName(type), viewName));
    }
    // Allocated on its own so that the returned reference stays valid when the vector grows.
    auto entry = std::make_unique<Entry>();
    entry->ViewName = std::move(viewName);
    entry->Kind = kind;
    entry->Type = type;
    entry->Controller = std::move(controller);
    entry->RegisterTemplate = std::move(registerTemplate);
    _entries.push_back(std::move(entry));
    return *_entries.back();
}

const ScreenRegistry::Entry* ScreenRegistry::FindEntry(std::string_view viewName) const {
    for (const auto& entry : _entries) {
        if (entry->ViewName == viewName) return entry.get();
    }
    return nullptr;
}

const ScreenRegistry::Entry* ScreenRegistry::FindEntry(std::type_index type) const {
    for (const auto& entry : _entries) {
        // Matches the exact class installed; asking for a base class does not find a derived
        // controller.
        if (entry->Type == type) return entry.get();
    }
    return nullptr;
}

BasePanelController* ScreenRegistry::FindPanel(std::string_view viewName) const {
    const Entry* entry = FindEntry(viewName);
    // Null both for an unknown name and for a popup's name, whose entry has no Panel.
    return entry != nullptr ? entry->Panel : nullptr;
}

IQueueableController* ScreenRegistry::FindPopup(std::string_view viewName) const {
    const Entry* entry = FindEntry(viewName);
    return entry != nullptr ? entry->Queueable : nullptr;
}
