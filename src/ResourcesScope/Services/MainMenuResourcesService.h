#pragma once
#include "Core/ScopeSystem/VorelService.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"

// Templates of the main menu's views, looked up by type under "Templates/UI/MenuViews/".
class MainMenuResourcesService final : public VorelService {
public:
    static constexpr const char* FOLDER = "Templates/UI/MenuViews/";

    template <class T>
    TemplateRegistry::ObjectTemplate GetMenuViewTemplate() const {
        return TemplateRegistry::FindForType<T>(FOLDER);
    }
};
