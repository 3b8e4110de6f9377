/*
 * Builds the menu's two full-screen backdrops in code and fades the upper one slowly in and out.
 * RegisterTemplates registers the sprites first, then two templates that each make a stretched
 * image; only the veil's object also gets the view component. From there Update advances _phase
 * and writes a new alpha to the image on its own object, while Show, Hide and the pause flag
 * decide whether the fade runs.
 */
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
constexpr float IDLE_PERIOD_SECONDS = 6.0f;
// The veil breathes between these alphas (of its picture's own alpha).
constexpr float IDLE_ALPHA_HIGH = 1.0f;
constexpr float IDLE_ALPHA_LOW = 0.5f;

engine::ui::Image& AddFullScreenImage(engine::GameObject& object, const char* sprite) {
    auto& rect = *engine::ui::RectTransform::Of(object);
    rect.Stretch();
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(sprite);
    // Backdrops never take a touch from the screens above them.
    image.SetRaycastTarget(false);
    return image;
}

// Each name is registered only if the registry lacks it, so a picture already there under that
// name stays in use and a second call changes nothing.
void RegisterSprites() {
    engine::ui::SpriteRecipe chapter;
    chapter.shape = engine::ui::SpriteShape::Gradient;
    chapter.fill = engine::ui::Color(0.13f, 0.16f, 0.36f, 1.0f);
    chapter.secondary = engine::ui::Color(0.36f, 0.22f, 0.52f, 1.0f);
    if (!engine::ui::SpriteRegistry::Has(MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE)) {
        engine::ui::SpriteRegistry::Register(MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE, {117.0f, 253.2f}, chapter);
    }
    // A see-through veil: the chapter's picture shows behind the menu, a little darker towards
    // the bottom where the buttons sit.
    engine::ui::SpriteRecipe menu = chapter;
    menu.fill = engine::ui::Color(0.03f, 0.04f, 0.12f, 0.45f);
    menu.secondary = engine::ui::Color(0.03f, 0.04f, 0.12f, 0.12f);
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
    // Unlike the parent template above, this one adds the view component, and it must sit on the
    // same object as the image because Update looks the image up there.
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
    // Phase zero is the top of the cosine, so every showing starts at full alpha, and a pause left
    // from before does not carry over.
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
    // A slow breathing of the veil over the chapter picture: the idle animation.
    _phase += engine::Time::DeltaTime() / IDLE_PERIOD_SECONDS;
    if (_phase >= 1.0f) _phase -= 1.0f;
    if (auto* image = GetGameObject().GetComponent<engine::ui::Image>()) {
        // The cosine is mapped to 0..1 and then to the alpha range: phase 0 gives wave 1 and alpha
        // 1.0, phase 0.25 gives 0.5 and 0.75, phase 0.5 gives 0 and 0.5. Only alpha is replaced;
        // the tint is read back and kept.
        const float wave = 0.5f + 0.5f * std::cos(_phase * 6.2831853f);
        engine::ui::Color color = image->GetColor();
        color.a = IDLE_ALPHA_LOW + (IDLE_ALPHA_HIGH - IDLE_ALPHA_LOW) * wave;
        image->SetColor(color);
    }
}
