/*
 * Builds a card from the outside in: the card itself, its header band, then the title and the
 * close button inside that band. The title's text and the button's click handler are left to the
 * caller.
 */
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelLook.h"

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace SettingsPanelLook {

Card BuildCard(engine::GameObject& root, float width, float height) {
    Card card;
    engine::ui::RectTransform& body = UIBuilder::CreateRect("Card", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {width, height});
    UIBuilder::AddImage(body.GetGameObject(), UIBuilder::PANEL_SPRITE, CARD_COLOR, true);
    card.Body = &body.GetGameObject();
    engine::ui::RectTransform& header =
        UIBuilder::CreateRect("Header", *card.Body, {0.5f, 1.0f}, {0.0f, -HEADER_HEIGHT / 2.0f}, {width, HEADER_HEIGHT});
    UIBuilder::AddImage(header.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_COLOR);
    // The title box leaves 160 units free at each end of the band. The close button, centred 90 in
    // from the right and 112 wide, reaches 90 + 56 = 146, so the two stay 14 apart.
    engine::ui::RectTransform& title =
        UIBuilder::CreateRect("Title", header.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {width - 320.0f, 120.0f});
    card.Title = &WidgetBuilder::AddLabel(title.GetGameObject(), TITLE_FONT_SIZE);
    card.CloseButton = &VorelPressEffectButton::Create("HideButton", header.GetGameObject(), {1.0f, 0.5f}, {-90.0f, 0.0f},
                                                       {112.0f, 112.0f}, CLOSE_COLOR, "\u2715", 60.0f);
    return card;
}

}  // namespace SettingsPanelLook
