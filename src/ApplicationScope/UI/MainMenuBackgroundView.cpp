#include "ApplicationScope/UI/MainMenuBackgroundView.h"

#include <cmath>

#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
constexpr const char* MENU_BACKGROUND_SPRITE = "MainMenuBackground";
constexpr float IDLE_SWAY_PERIOD_SECONDS = 6.0f;
constexpr float IDLE_SWAY_SCALE = 0.015f;

engine::ui::Image& AddFullScreenImage(engine::GameObject& object, const char* sprite) {
    auto& rect = *engine::ui::RectTransform::Of(object);
    rect.Stretch();
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(sprite);
    // Backdrops never take a touch from the screens above them.
    image.SetRaycastTarget(false);
    return image;
}

void RegisterSprites() {
    engine::ui::SpriteRecipe chapter;
    chapter.shape = engine::ui::SpriteShape::Gradient;
    chapter.fill = engine::ui::Color(0.13f, 0.16f, 0.36f, 1.0f);
    chapter.secondary = engine::ui::Color(0.36f, 0.22f, 0.52f, 1.0f);
    if (!engine::ui::SpriteRegistry::Has(MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE)) {
        engine::ui::SpriteRegistry::Register(MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE, {117.0f, 253.2f}, chapter);
    }
    engine::ui::SpriteRecipe menu = chapter;
    menu.fill = engine::ui::Color(0.10f, 0.20f, 0.38f, 1.0f);
    menu.secondary = engine::ui::Color(0.45f, 0.27f, 0.58f, 1.0f);
    if (!engine::ui::SpriteRegistry::Has(MENU_BACKGROUND_SPRITE)) {
        engine::ui::SpriteRegistry::Register(MENU_BACKGROUND_SPRITE, {117.0f, 253.2f}, menu);
    }
}
}  // namespace

void MainMenuBackgroundView::RegisterTemplates() {
    RegisterSprites();
    if (!TemplateRegistry::Has(BACKGROUND_PARENT_TEMPLATE_PATH)) {
        TemplateRegistry::Register(BACKGROUND_PARENT_TEMPLATE_PATH, [](engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("BackgroundParent", parent);
            AddFullScreenImage(object, FALLBACK_BACKGROUND_SPRITE);
            return object;
        });
    }
    if (!TemplateRegistry::Has(TEMPLATE_PATH)) {
        TemplateRegistry::Register(TEMPLATE_PATH, [](engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("MainMenuBackground", parent);
            AddFullScreenImage(object, MENU_BACKGROUND_SPRITE);
            object.AddComponent<MainMenuBackgroundView>();
            return object;
        });
    }
}

void MainMenuBackgroundView::Show() {
    _phase = 0.0f;
    _isPaused = false;
    GetGameObject().SetActive(true);
}

void MainMenuBackgroundView::Hide() {
    _isPaused = false;
    GetGameObject().SetActive(false);
}

void MainMenuBackgroundView::Update() {
    if (_isPaused) return;
    // A slow breathing of the backdrop: the idle animation.
    _phase += engine::Time::DeltaTime() / IDLE_SWAY_PERIOD_SECONDS;
    if (_phase >= 1.0f) _phase -= 1.0f;
    const float scale = 1.0f + IDLE_SWAY_SCALE * std::sin(_phase * 6.2831853f);
    GetGameObject().GetTransform().SetLocalScale({scale, scale, 1.0f});
}
