/*
 * Puts together the shared parts of a dialog card from UIBuilder and WidgetBuilder pieces.
 * BuildPopupCard makes the root and the box and hands the box to AddHeader, which in turn calls
 * AddCloseButton when asked. Callers then add text and buttons to the box, measured from its top
 * or bottom edge. The structs returned hold plain pointers into the scene and own nothing.
 */
#include "ApplicationScope/UI/PopupCardLook.h"

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace PopupCardLook {

VorelPressEffectButton& AddCloseButton(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                       engine::Vector2 position) {
    return VorelPressEffectButton::Create(name, parent, anchor, position, {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE}, CLOSE_COLOR,
                                          "\u2715", 60.0f);
}

Header AddHeader(engine::GameObject& card, float width, bool withCloseButton) {
    Header built;
    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("Header", card, {0.5f, 1.0f}, {0.0f, -HEADER_HEIGHT / 2.0f}, {width, HEADER_HEIGHT});
    UIBuilder::AddImage(header.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_COLOR);
    // The title gives up 160 units on each side. The close button's centre is 90 from the right
    // edge and it is 112 wide, so it reaches 146 inwards and stays clear of a centred title.
    engine::ui::RectTransform& title =
        UIBuilder::CreateRect("Title", header.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {width - 320.0f, 120.0f});
    built.Title = &WidgetBuilder::AddLabel(title.GetGameObject(), TITLE_FONT_SIZE);
    if (withCloseButton) built.CloseButton = &AddCloseButton(header.GetGameObject(), "HideButton", {1.0f, 0.5f}, {-90.0f, 0.0f});
    return built;
}

PopupCard BuildPopupCard(const std::string& name, engine::GameObject* parent, engine::Vector2 size, bool withCloseButton) {
    PopupCard card;
    // The call returns the box and takes card.Root as well, so both levels of the popup reach the
    // caller.
    card.Box = &UIBuilder::CreatePopupRoot(name, parent, size, card.Root);
    card.Top = AddHeader(card.Box->GetGameObject(), size.x, withCloseButton);
    return card;
}

VorelText& AddBodyText(engine::GameObject& card, const std::string& name, float top, engine::Vector2 size, float fontSize) {
    // The anchor is the card's top edge and y grows upwards: with top 200 and a height of 100 the
    // position is -250, the middle of the box.
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, card, {0.5f, 1.0f}, {0.0f, -top - size.y / 2.0f}, size);
    VorelText& text = WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, TEXT_COLOR);
    if (engine::ui::Text* main = text.GetMainText()) {
        main->SetWordWrapping(true);
        main->SetFontSizeMin(engine::ui::CanvasScaler::ReadableMinimum(fontSize, BODY_SHRINK));
    }
    return text;
}

VorelPressEffectButton& AddButton(engine::GameObject& card, const std::string& name, float x, float bottom, engine::Vector2 size,
                                  Color color, float fontSize) {
    VorelPressEffectButton& button = VorelPressEffectButton::Create(name, card, {0.5f, 0.0f}, {x, bottom}, size, color);
    VorelText& caption = WidgetBuilder::AddLabel(button.GetGameObject(), fontSize);
    // The button is told which label is its caption, since this label is created here and not by
    // Create.
    button.SetButtonTextComponent(&caption);
    return button;
}

ButtonLooks AddButtonLooks(VorelPressEffectButton& button) {
    ButtonLooks looks;
    // On the face, so that the press effect moves it and the caption stays on top.
    engine::GameObject* face = button.GetGameObject().FindChild("Face");
    engine::GameObject& host = face != nullptr ? *face : button.GetGameObject();
    // The active panel has no image of its own, so the button's face shows through it. Neither
    // panel is hidden here; the caller has to pick one.
    looks.Active = &UIBuilder::CreateStretched("ActivePanel", host).GetGameObject();
    engine::ui::RectTransform& inactive = UIBuilder::CreateStretched("InactivePanel", host);
    UIBuilder::AddImage(inactive.GetGameObject(), UIBuilder::BUTTON_SPRITE, INACTIVE_BUTTON_COLOR);
    looks.Inactive = &inactive.GetGameObject();
    return looks;
}

}  // namespace PopupCardLook
