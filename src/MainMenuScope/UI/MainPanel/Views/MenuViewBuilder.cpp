/*
 * Assembles ready-made menu parts from the lower-level UI, widget and effect builders, so that
 * tiles share sizes, colours and caption rules. Each method creates a child object under the given
 * parent, adds its components and returns a reference to the result. The press button is the
 * composite one: it picks a readable caption colour for its face and then builds its text through
 * the same caption helper that tiles call directly. The class holds no state of its own.
 */
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/UISortingLayer.h"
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
    // The caption box leaves 30 units free on the left and right and 20 above and below: a 640 by
    // 230 button gets a 580 by 190 box. A button must therefore be larger than 60 by 40 to have
    // room for text.
    VorelText& caption =
        AddCaption(object, "Caption", {0.0f, 0.0f}, {size.x - 60.0f, size.y - 40.0f}, fontSize, CaptionColorOn(color));
    auto& button = object.AddComponent<VorelPressEffectButton>();
    button.SetImages(&face, nullptr);
    button.SetButtonTextComponent(&caption);
    return button;
}

engine::ui::Color MenuViewBuilder::CaptionColorOn(engine::ui::Color face) {
    // White reads on dark and middle faces; a light face (gold) takes a dark caption instead.
    const float whiteContrast = 1.05f / (face.RelativeLuminance() + 0.05f);
    // The cut falls at a luminance of about 0.183, since 1.05 / 0.233 is 4.5. A face at 0.1 gives
    // 1.05 / 0.15 = 7 and takes white; one at 0.5 gives about 1.9 and takes the dark colour.
    return whiteContrast >= 4.5f ? engine::ui::Color::White() : DARK_CAPTION_COLOR;
}

VorelText& MenuViewBuilder::AddCaption(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                       engine::Vector2 size, float fontSize, engine::ui::Color color) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, size);
    VorelText& label = WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, color);
    // A size of 96 may shrink to 57.6 and no further; wrapping then has to deal with what still
    // does not fit.
    label.SetFontAutoSize(fontSize * 0.6f, fontSize);
    if (engine::ui::Text* text = label.GetMainText()) text->SetWordWrapping(true);
    return label;
}

engine::GameObject& MenuViewBuilder::AddBadge(engine::GameObject& parent, VorelText** countText) {
    engine::ui::RectTransform& badge =
        UIBuilder::CreateRect("Notification", parent, {1.0f, 1.0f}, {-14.0f, -14.0f}, {64.0f, 64.0f});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, BADGE_COLOR);
    VorelText& count = WidgetBuilder::AddLabel(badge.GetGameObject(), 40.0f);
    // The out parameter is optional: a caller that needs only the badge object passes null.
    if (countText != nullptr) *countText = &count;
    // Starts hidden, so a tile shows no badge until its owner has a count and activates the
    // returned object.
    badge.GetGameObject().SetActive(false);
    return badge.GetGameObject();
}

engine::ui::ParticleSystem& MenuViewBuilder::AddBurst(engine::GameObject& parent, int count) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("Particle", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    // Particles fly in world units and draw by sorting layer: over the panel's layer, at a size
    // the camera shows (canvas-unit sizes would be far off screen, and the default layer sits
    // behind every canvas).
    EffectBuilder::Particles settings;
    settings.color = GOLD_COLOR;
    // The count is released as one burst, and with lifetimes of at most 0.6 the effect is over
    // soon after it is played.
    settings.burst = count;
    settings.duration = 0.1f;
    settings.lifetimeMin = 0.35f;
    settings.lifetimeMax = 0.6f;
    settings.speedMin = 1.2f;
    settings.speedMax = 2.4f;
    settings.sizeMin = 0.06f;
    settings.sizeMax = 0.12f;
    settings.sortingLayer = ToLayerName(UISortingLayer::Panel);
    EffectBuilder::EnsureSprites();
    return EffectBuilder::AddParticles(rect.GetGameObject(), settings);
}
