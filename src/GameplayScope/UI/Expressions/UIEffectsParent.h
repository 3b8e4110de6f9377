#pragma once
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/RectTransform.h"

// Where the praise and combo views hang: the interface-effects layer, or, in a scene without
// interface layers (tests, tools), a reference-sized rectangle made under the owner and kept
// in ownParent so the owner can destroy it.
inline engine::GameObject* UIEffectsParentFor(UIManager* uiManager, engine::GameObject& owner, const char* ownName,
                                              engine::WeakRef<engine::GameObject>& ownParent) {
    if (uiManager != nullptr) {
        if (engine::GameObject* layer = uiManager->GetLayerParent(UISortingLayer::UIEffects)) return layer;
    }
    engine::GameObject& own = engine::GameObject::CreateWith<engine::ui::RectTransform>(ownName, &owner);
    static_cast<engine::ui::RectTransform&>(own.GetTransform()).SetSizeDelta({1170.0f, 2532.0f});
    ownParent = &own;
    return &own;
}
