/*
 * Lays out a dark strip along the bottom edge of its parent. Create sets the anchors, pivot and
 * colour but no height; Initialize gives it HEIGHT and UpdateHeight changes it later. Both do
 * nothing on an object without a RectTransform.
 */
#include "Core/UISystem/Components/BannerBackground.h"

#include <algorithm>

#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

BannerBackground& BannerBackground::Create(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("BannerBackground", &parent);
    auto& rect = dynamic_cast<engine::ui::RectTransform&>(object.GetTransform());
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // With the pivot on the bottom edge, a taller strip grows upwards only.
    rect.SetPivot({0.5f, 0.0f});
    UIBuilder::AddImage(object, UIBuilder::WHITE_SPRITE, engine::ui::Color::FromBytes(24, 28, 44));
    return object.AddComponent<BannerBackground>();
}

engine::ui::RectTransform* BannerBackground::RectTransform() const {
    return dynamic_cast<engine::ui::RectTransform*>(&GetGameObject().GetTransform());
}

void BannerBackground::Initialize() {
    if (engine::ui::RectTransform* rect = RectTransform()) {
        rect->SetSizeDelta({0.0f, HEIGHT});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void BannerBackground::UpdateHeight(float height) {
    if (engine::ui::RectTransform* rect = RectTransform()) {
        // HEIGHT is the floor: 120 gives 205, 260 gives 260. The zero x delta keeps the strip as
        // wide as its parent.
        rect->SetSizeDelta({0.0f, std::max(HEIGHT, height)});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
}
