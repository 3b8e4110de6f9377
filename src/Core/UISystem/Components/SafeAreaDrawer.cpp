/*
 * Fits the object's rectangle to the safe area, without following later changes; an object without
 * a RectTransform is left alone.
 */
#include "Core/UISystem/Components/SafeAreaDrawer.h"

#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void SafeAreaDrawer::Initialize(const SafeAreaService& safeAreaService) {
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&GetGameObject().GetTransform())) {
        safeAreaService.ConfigureForSafeArea(*rect);
    }
}
