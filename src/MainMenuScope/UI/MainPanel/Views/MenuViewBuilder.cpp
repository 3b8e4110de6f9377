#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

VorelPressEffectButton& MenuViewBuilder::CreatePressButton(const std::string& name, engine::GameObject& parent,
                                                           engine::Vector2 position, engine::Vector2 size,
                                                           engine::ui::Color color, float fontSize) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, size);
    engine::GameObject& object = rect.GetGameObject();
    engine::ui::Image& face = UIBuilder::AddImage(object, UIBuilder::BUTTON_SPRITE, color, true);
    VorelText& caption = AddCaption(object, "Caption", {0.0f, 0.0f}, {size.x - 60.0f, size.y - 40.0f}, fontSize);
    auto& button = object.AddComponent<VorelPressEffectButton>();
    button.SetImages(&face, nullptr);
    button.SetButtonTextComponent(&caption);
    return button;
}

VorelText& MenuViewBuilder::AddCaption(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                       engine::Vector2 size, float fontSize, engine::ui::Color color) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, size);
    VorelText& label = WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, color);
    label.SetFontAutoSize(fontSize * 0.6f, fontSize);
    if (engine::ui::Text* text = label.GetMainText()) text->SetWordWrapping(true);
    return label;
}

engine::GameObject& MenuViewBuilder::AddBadge(engine::GameObject& parent, VorelText** countText) {
    engine::ui::RectTransform& badge =
        UIBuilder::CreateRect("Notification", parent, {1.0f, 1.0f}, {-14.0f, -14.0f}, {64.0f, 64.0f});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, BADGE_COLOR);
    VorelText& count = WidgetBuilder::AddLabel(badge.GetGameObject(), 40.0f);
    if (countText != nullptr) *countText = &count;
    badge.GetGameObject().SetActive(false);
    return badge.GetGameObject();
}

engine::ui::ParticleSystem& MenuViewBuilder::AddBurst(engine::GameObject& parent, int count) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("Particle", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto& particles = rect.GetGameObject().AddComponent<engine::ui::ParticleSystem>();
    particles.SetPlayOnAwake(false);
    particles.SetLoop(false);
    particles.SetDuration(0.5f);
    particles.SetRateOverTime(0.0f);
    particles.SetBursts({{0.0f, count}});
    particles.SetStartLifetime(0.35f, 0.6f);
    particles.SetStartSpeed(300.0f, 520.0f);
    particles.SetStartSize(14.0f, 26.0f);
    particles.SetStartColor(GOLD_COLOR);
    particles.SetEndSizeFactor(0.2f);
    particles.SetEmitAngle(360.0f);
    particles.SetParticleSprite(UIBuilder::CIRCLE_SPRITE);
    return particles;
}
