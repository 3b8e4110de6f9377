/*
 * Holds the building blocks that the shop's cards share, so that cards, labels and buy buttons are
 * made alike. The functions keep no state: each creates or resizes widgets under what the caller
 * passes in.
 */
#include "ApplicationScope/UI/ShopPopup/ShopOfferParts.h"

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace ShopOfferParts {

engine::ui::RectTransform& CreateCard(const std::string& name, engine::GameObject& parent, engine::Vector2 size,
                                      engine::ui::Color color) {
    // The offset of half the height brings the card's top edge to the parent's top: a 240 high
    // card has its centre at -120.
    engine::ui::RectTransform& card = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, {0.0f, -size.y / 2.0f}, size);
    UIBuilder::AddImage(card.GetGameObject(), UIBuilder::PANEL_SPRITE, color);
    return card;
}

VorelText& CreateLabel(const std::string& name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                       float fontSize, engine::ui::Color color) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, size);
    VorelText& label = WidgetBuilder::AddLabel(rect.GetGameObject(), fontSize, color);
    // Long text may shrink to half the given size, so a 48 label goes down to 24 at the least.
    label.SetFontAutoSize(fontSize * 0.5f, fontSize);
    return label;
}

VorelPressEffectButton& CreateBuyButton(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size,
                                        float fontSize) {
    VorelPressEffectButton& button = VorelPressEffectButton::Create("BuyButton", parent, {0.5f, 0.5f}, position, size,
                                                                    UIBuilder::PRIMARY_BUTTON_COLOR, "", fontSize);
    if (VorelText* text = button.GetButtonText()) text->SetFontAutoSize(fontSize * 0.5f, fontSize);
    return button;
}

// Example with a 170 wide panel: a 150 wide text wants 190, so the panel grows by 20 and 20 is
// returned. A 120 wide text wants 160, so nothing changes.
float WidenAmountPanel(engine::ui::RectTransform& panel, VorelText& amountText) {
    const engine::ui::Text* text = amountText.GetMainText();
    // Without a main text there is nothing to measure, and the panel is left alone.
    if (text == nullptr) return 0.0f;
    const float wanted = text->GetPreferredValues(amountText.GetText()).x + AMOUNT_PANEL_PADDING;
    const float growth = wanted - panel.SizeDelta().x;
    if (growth <= 0.0f) return 0.0f;
    panel.SetSizeDelta({wanted, panel.SizeDelta().y});
    return growth;
}

}  // namespace ShopOfferParts
