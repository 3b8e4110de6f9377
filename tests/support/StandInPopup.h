#pragma once
// A stand-in view for a popup whose own view another screen's work builds: it opens at once and
// stays until its controller hides it, so a case can see a popup show in its turn.
#include <string>
#include <string_view>

#include "Core/UISystem/Popup/BasePopup.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

class StandInPopup final : public BasePopup {
public:
    static engine::GameObject& Build(engine::GameObject* parent) {
        engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>("StandInPopup", parent);
        root.AddComponent<StandInPopup>();
        return root;
    }

    // Gives the popup of that view name the stand-in before its UI manager builds the views;
    // returns the template path to unregister afterwards.
    static std::string Register(std::string_view viewName) {
        TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, viewName, &Build);
        return std::string(UIResourcesManager::POPUPS_FOLDER) + std::string(viewName);
    }
};

// A popup seen without its view: whatever template its screen registers is withheld while this
// lives, so a case can show what happens when that popup cannot open. Made before the UI
// manager builds its views.
class WithoutPopupView {
public:
    explicit WithoutPopupView(std::string_view viewName, std::string_view folder = UIResourcesManager::POPUPS_FOLDER)
        : _path(std::string(folder) + std::string(viewName)) {
        TemplateRegistry::WithholdForTests(_path);
    }
    ~WithoutPopupView() { TemplateRegistry::ReleaseForTests(_path); }
    WithoutPopupView(const WithoutPopupView&) = delete;
    WithoutPopupView& operator=(const WithoutPopupView&) = delete;

private:
    std::string _path;
};

}  // namespace testsupport
