#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
// Under the groups' plates (10 and up).
constexpr int PANEL_ORDER = 8;
constexpr int HEADER_ORDER = 9;
}  // namespace

TargetWordSagaBackground& TargetWordSagaBackground::CreateInstance(engine::GameObject& parent) {
    using engine::ui::SpriteRegistry;
    if (!SpriteRegistry::Has(PANEL_SPRITE)) {
        SpriteRegistry::Register(PANEL_SPRITE, {100, 100},
                                 {engine::ui::SpriteShape::RoundedRect, Color::White(), Color::Black(), 26.0f, 0.0f, 0.0f, {}});
    }
    engine::GameObject& object = engine::GameObject::Create("TargetWordSagaBackground", &parent);
    auto& view = object.AddComponent<TargetWordSagaBackground>();

    engine::GameObject& panelObject = engine::GameObject::Create("Panel", &object);
    auto& panel = panelObject.AddComponent<engine::ui::SpriteRenderer>();
    panel.SetSprite(PANEL_SPRITE);
    panel.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    panel.SetColor(Color::FromBytes(92, 64, 110, 200));
    panel.SetSortingLayerName(SORTING_LAYER);
    panel.SetSortingOrder(PANEL_ORDER);
    view._panel = &panel;

    engine::GameObject& headerObject = engine::GameObject::Create("Header", &object);
    auto& header = headerObject.AddComponent<engine::ui::Text>();
    header.SetFontSize(HEADER_FONT_SIZE);
    header.SetAlignment(engine::ui::TextAlignment::Center);
    header.SetColor(Color::FromBytes(255, 236, 200));
    header.SetSortingLayerName(SORTING_LAYER);
    header.SetSortingOrder(HEADER_ORDER);
    view._header = &header;
    return view;
}

void TargetWordSagaBackground::Initialize(float contentWidth, float contentHeight) {
    if (engine::ui::Text* header = _header.Get()) {
        header->SetText(LocalizationSystem::Localize(HEADER_KEY));
        header->GetTransform().SetLocalPosition({0.0f, contentHeight / 2.0f + HEADER_HEIGHT / 2.0f, 0.0f});
    }
    if (engine::ui::SpriteRenderer* panel = _panel.Get()) {
        const float width = contentWidth + 2.0f * HORIZONTAL_PADDING;
        const float height = contentHeight + HEADER_HEIGHT + BOTTOM_PADDING;
        panel->SetSize({width, height});
        // The content stays centred on the object; the header's band widens the panel upwards.
        panel->GetTransform().SetLocalPosition({0.0f, (HEADER_HEIGHT - BOTTOM_PADDING) / 2.0f, 0.0f});
    }
}

void TargetWordSagaBackground::Reset() { RestoreGoalsFade(); }

void TargetWordSagaBackground::CacheGoalsFadeRestColors() { _goalsFader.CacheRestColors(GetGameObject()); }

void TargetWordSagaBackground::PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease) {
    _goalsFader.Play(GetGameObject(), isFadeOut, duration, ease);
}

void TargetWordSagaBackground::RestoreGoalsFade() { _goalsFader.Restore(); }

bool TargetWordSagaBackground::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    const engine::ui::SpriteRenderer* panel = _panel.Get();
    return panel != nullptr && GetGameObject().ActiveInHierarchy() && panel->ContainsWorldPoint(worldPoint.XY());
}
