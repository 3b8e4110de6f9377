#include "ApplicationScope/UI/WidgetBuilder.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

VorelText& WidgetBuilder::AddLabel(engine::GameObject& object, float fontSize, engine::ui::Color color, const std::string& text) {
    engine::ui::RectTransform& textRect = UIBuilder::CreateStretched("Text", object);
    auto& label = textRect.GetGameObject().AddComponent<engine::ui::Text>();
    label.SetFontSize(fontSize);
    label.SetAutoSize(true);
    label.SetFontSizeMin(fontSize * 0.4f);
    label.SetFontSizeMax(fontSize);
    label.SetAlignment(engine::ui::TextAlignment::Center);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    auto& vorelText = object.AddComponent<VorelText>();
    vorelText.AddText(label);
    vorelText.SetText(text);
    return vorelText;
}

namespace {
template <class Button>
Button& CreateFacedButton(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size, engine::ui::Color color, const std::string& caption, float fontSize,
                          engine::ui::Image*& face) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    face = &UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::BUTTON_SPRITE, color, true);
    VorelText* label =
        caption.empty() ? nullptr : &WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, engine::ui::Color::White(), caption);
    Button& button = rect.GetGameObject().AddComponent<Button>();
    button.SetButtonTextComponent(label);
    return button;
}
}  // namespace

VorelButton& WidgetBuilder::CreateButton(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size, engine::ui::Color color,
                                         const std::string& caption, float fontSize) {
    engine::ui::Image* face = nullptr;
    return CreateFacedButton<VorelButton>(name, parent, anchor, position, size, color, caption, fontSize, face);
}

VorelPressEffectButton& WidgetBuilder::CreatePressEffectButton(const std::string& name, engine::GameObject& parent,
                                                               engine::Vector2 anchor, engine::Vector2 position,
                                                               engine::Vector2 size, engine::ui::Color color,
                                                               const std::string& caption, float fontSize) {
    engine::ui::Image* face = nullptr;
    auto& button =
        CreateFacedButton<VorelPressEffectButton>(name, parent, anchor, position, size, color, caption, fontSize, face);
    button.SetImages(face, nullptr);
    return button;
}
