#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace SettingsPanelLook {

Card BuildCard(engine::GameObject& root, float width, float height) {
    Card card;
    engine::ui::RectTransform& body = UIBuilder::CreateRect("Card", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {width, height});
    UIBuilder::AddImage(body.GetGameObject(), UIBuilder::PANEL_SPRITE, CARD_COLOR, true);
    card.Body = &body.GetGameObject();
    const PopupCardLook::Header header = PopupCardLook::AddHeader(*card.Body, width);
    card.Title = header.Title;
    card.CloseButton = header.CloseButton;
    return card;
}

}  // namespace SettingsPanelLook
