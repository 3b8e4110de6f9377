#pragma once
#include "Core/ScopeSystem/VorelService.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"

// Templates of the gameplay scene's objects, looked up by type under "Templates/Gameplay/".
class GameplayResourcesService final : public VorelService {
public:
    static constexpr const char* FOLDER = "Templates/Gameplay/";

    // The template named after T ("Templates/Gameplay/WordGrid"), or an empty one.
    template <class T>
    TemplateRegistry::ObjectTemplate GetGameplayScopeTemplate() const {
        return TemplateRegistry::FindForType<T>(FOLDER);
    }
};
