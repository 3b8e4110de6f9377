#include "ApplicationScope/UI/WidgetBuilder.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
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

VorelButton& WidgetBuilder::CreateButton(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size, engine::ui::Color color,
                                         const std::string& caption, float fontSize) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::BUTTON_SPRITE, color, true);
    VorelText* label = caption.empty() ? nullptr : &AddLabel(rect.GetGameObject(), fontSize, engine::ui::Color::White(), caption);
    VorelButton& button = rect.GetGameObject().AddComponent<VorelButton>();
    button.SetButtonTextComponent(label);
    return button;
}
