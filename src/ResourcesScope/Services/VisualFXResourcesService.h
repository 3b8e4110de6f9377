#pragma once
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/VorelService.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"

// Templates of the visual effects, looked up by type: the gameplay ones under
// "Templates/VisualFX/", the main menu's under "MainMenuScope/Templates/VisualFX/".
class VisualFXResourcesService final : public VorelService {
public:
    static constexpr const char* GAMEPLAY_FOLDER = "Templates/VisualFX/";
    static constexpr const char* MAIN_MENU_FOLDER = "MainMenuScope/Templates/VisualFX/";
    static constexpr const char* ANIMATION_CURVES_PATH = "Core/Data/AnimationCurves";

    // Loads the animation-curve asset, makes it the program-wide AnimationCurves table and hands
    // the document to the installed receiver, if any.
    void Initialize() override;

    template <class T>
    TemplateRegistry::ObjectTemplate GetGameplayVisualFXTemplate() const {
        return TemplateRegistry::FindForType<T>(GAMEPLAY_FOLDER);
    }
    template <class T>
    TemplateRegistry::ObjectTemplate GetMainMenuVisualFXTemplate() const {
        return TemplateRegistry::FindForType<T>(MAIN_MENU_FOLDER);
    }

    const std::optional<nlohmann::json>& AnimationCurves() const { return _animationCurves; }
    using AnimationCurvesReceiver = std::function<void(const nlohmann::json&)>;
    static void SetAnimationCurvesReceiver(AnimationCurvesReceiver receiver);

private:
    std::optional<nlohmann::json> _animationCurves;
};
