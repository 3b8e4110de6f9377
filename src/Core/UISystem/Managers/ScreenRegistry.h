#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Core/DependencyInjectionSystem/IInjectionTarget.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "Core/UISystem/Popup/BasePopupController.h"

enum class ScreenKind { Panel, Popup, FullScreenPopup };

// Every screen controller the interface has, owned here and found by view name or by class.
// Folders install their own screens; the UI manager builds and initialises them in install
// order. Installing a view name or a controller class twice is a programming error and throws.
// Main thread only.
class ScreenRegistry {
public:
    // Registers the view's template under its resource path; runs once, before the view is built.
    using TemplateRegistration = std::function<void()>;

    struct Entry {
        std::string ViewName;
        ScreenKind Kind = ScreenKind::Popup;
        std::type_index Type = typeid(void);
        std::unique_ptr<IInjectionTarget> Controller;  // the owner
        BasePanelController* Panel = nullptr;          // set for panels
        IQueueableController* Queueable = nullptr;     // set for popups and full-screen popups
        TemplateRegistration RegisterTemplate;         // may be empty: the view comes from elsewhere
    };

    template <class TController>
    TController& AddPanel(std::string viewName, TemplateRegistration registerTemplate = {}) {
        static_assert(std::is_base_of_v<BasePanelController, TController>, "a panel derives from BasePanelController");
        auto owned = std::make_unique<TController>();
        TController& controller = *owned;
        Entry& entry =
            Add(std::move(viewName), ScreenKind::Panel, typeid(TController), std::move(owned), std::move(registerTemplate));
        entry.Panel = &controller;
        return controller;
    }
    template <class TController>
    TController& AddPopup(std::string viewName, TemplateRegistration registerTemplate = {}) {
        static_assert(std::is_base_of_v<BasePopupController, TController>, "a popup derives from BasePopupController");
        return AddQueueable<TController>(std::move(viewName), ScreenKind::Popup, std::move(registerTemplate));
    }
    template <class TController>
    TController& AddFullScreenPopup(std::string viewName, TemplateRegistration registerTemplate = {}) {
        static_assert(std::is_base_of_v<BaseFullScreenPopupController, TController>,
                      "a full-screen popup derives from BaseFullScreenPopupController");
        return AddQueueable<TController>(std::move(viewName), ScreenKind::FullScreenPopup, std::move(registerTemplate));
    }

    // The installed controller of exactly that class; null when none is installed.
    template <class TController>
    TController* Find() const {
        const Entry* entry = FindEntry(std::type_index(typeid(TController)));
        return entry != nullptr ? static_cast<TController*>(dynamic_cast<TController*>(entry->Controller.get())) : nullptr;
    }
    const Entry* FindEntry(std::string_view viewName) const;
    const Entry* FindEntry(std::type_index type) const;
    BasePanelController* FindPanel(std::string_view viewName) const;
    IQueueableController* FindPopup(std::string_view viewName) const;  // popups and full-screen popups

    const std::vector<std::unique_ptr<Entry>>& Entries() const { return _entries; }
    bool IsEmpty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

private:
    template <class TController>
    TController& AddQueueable(std::string viewName, ScreenKind kind, TemplateRegistration registerTemplate) {
        auto owned = std::make_unique<TController>();
        TController& controller = *owned;
        Entry& entry = Add(std::move(viewName), kind, typeid(TController), std::move(owned), std::move(registerTemplate));
        entry.Queueable = &controller;
        return controller;
    }
    Entry& Add(std::string viewName, ScreenKind kind, std::type_index type, std::unique_ptr<IInjectionTarget> controller,
               TemplateRegistration registerTemplate);

    std::vector<std::unique_ptr<Entry>> _entries;  // install order; entries never move
};
