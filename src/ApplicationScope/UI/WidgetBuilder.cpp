/*
 * Assembles labels, buttons and text entries out of UIBuilder rectangles, images and text
 * components, and returns references to components it has just added. Both button factories go
 * through CreateFacedButton, which lays down the rectangle, the face image and an optional caption
 * from AddLabel before it adds the button component. The input field is put together on its own,
 * from two images and two text areas. No state is kept between calls: a widget belongs to the
 * scene object it was built on, so a returned reference must not outlive that object.
 */
#include "ApplicationScope/UI/WidgetBuilder.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The engine text sits on the stretched child, while the VorelText that drives it is added to
// object itself, so callers address the label through the object they passed in.
VorelText& WidgetBuilder::AddLabel(engine::GameObject& object, float fontSize, engine::ui::Color color, const std::string& text) {
    engine::ui::RectTransform& textRect = UIBuilder::CreateStretched("Text", object);
    auto& label = textRect.GetGameObject().AddComponent<engine::ui::Text>();
    label.SetFontSize(fontSize);
    // The text may shrink to 40 percent of the requested size to fit its rectangle, and it does
    // not grow past that size: 56 gives a range of 22.4 to 56.
    label.SetAutoSize(true);
    label.SetFontSizeMin(fontSize * 0.4f);
    label.SetFontSizeMax(fontSize);
    label.SetAlignment(engine::ui::TextAlignment::Center);
    label.SetColor(color);
    // The label must not catch pointer input, or it would cover the button face it is laid over.
    label.SetRaycastTarget(false);
    auto& vorelText = object.AddComponent<VorelText>();
    vorelText.AddText(label);
    vorelText.SetText(text);
    return vorelText;
}

namespace {
// Shared body of the two button factories. The face image is handed back through the reference
// parameter because the press effect needs it after the button exists.
template <class Button>
Button& CreateFacedButton(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size, engine::ui::Color color, const std::string& caption, float fontSize,
                          engine::ui::Image*& face) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    face = &UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::BUTTON_SPRITE, color, true);
    // An empty caption creates no text child at all, and the button is then given a null text
    // component.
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
    // CreateFacedButton demands somewhere to put the face; a plain button has no further use for
    // it.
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
    // This has to follow the creation call, since face is null until that call fills it in.
    button.SetImages(face, nullptr);
    return button;
}

engine::ui::InputField& WidgetBuilder::CreateInputField(const std::string& name, engine::GameObject& parent,
                                                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                                        float fontSize, engine::ui::Text*& placeholder, bool multiLine) {
    constexpr engine::ui::Color FIELD_COLOR = engine::ui::Color::FromBytes(255, 255, 255);
    constexpr engine::ui::Color EDGE_COLOR = engine::ui::Color::FromBytes(150, 160, 186);
    constexpr engine::ui::Color TEXT_COLOR = engine::ui::Color::FromBytes(40, 52, 86);
    constexpr engine::ui::Color PLACEHOLDER_COLOR = engine::ui::Color::FromBytes(104, 110, 128);
    constexpr float PADDING = 36.0f;
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, anchor, position, size);
    UIBuilder::AddImage(rect.GetGameObject(), UIBuilder::BUTTON_SPRITE, EDGE_COLOR, true);
    // The outer image in the edge colour shows as a border 4 units wide, because the white face on
    // top is inset by 4 on every side.
    engine::ui::RectTransform& face = UIBuilder::CreateStretched("Face", rect.GetGameObject());
    face.SetOffsetMin({4.0f, 4.0f});
    face.SetOffsetMax({-4.0f, -4.0f});
    UIBuilder::AddImage(face.GetGameObject(), UIBuilder::BUTTON_SPRITE, FIELD_COLOR);
    // Builds the placeholder and the typed text alike, so both start at the same spot: 36 units in
    // from the sides and 18 from top and bottom. A single line shrinks down to 60 percent of the
    // font size to fit, for example from 50 to 30; a multi-line field keeps its size and wraps
    // instead.
    auto makeText = [&](const char* textName, engine::ui::Color color) -> engine::ui::Text& {
        engine::ui::RectTransform& area = UIBuilder::CreateStretched(textName, rect.GetGameObject());
        area.SetOffsetMin({PADDING, PADDING / 2.0f});
        area.SetOffsetMax({-PADDING, -PADDING / 2.0f});
        auto& text = area.GetGameObject().AddComponent<engine::ui::Text>();
        text.SetFontSize(fontSize);
        text.SetAutoSize(!multiLine);
        text.SetFontSizeMin(fontSize * 0.6f);
        text.SetFontSizeMax(fontSize);
        text.SetAlignment(multiLine ? engine::ui::TextAlignment::TopLeft : engine::ui::TextAlignment::Left);
        text.SetWordWrapping(multiLine);
        text.SetRichTextEnabled(false);  // typed text is shown as typed, never as tags
        text.SetColor(color);
        text.SetRaycastTarget(false);
        return text;
    };
    placeholder = &makeText("Placeholder", PLACEHOLDER_COLOR);
    engine::ui::Text& typed = makeText("Text", TEXT_COLOR);
    auto& field = rect.GetGameObject().AddComponent<engine::ui::InputField>();
    field.SetTextComponent(&typed);
    field.SetPlaceholder(&placeholder->GetGameObject());
    return field;
}
