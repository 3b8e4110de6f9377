/*
 * Builds and fills the remove-ads card, a full-width row with a mark, two texts and a buy button.
 * Create makes the widgets, Initialize stores the product and wires the button, and OnShown sets
 * the texts and the price on each opening. The card does not decide whether it is visible:
 * ShopPopup hides it once the controller reports the purchase.
 */
#include "ApplicationScope/UI/ShopPopup/NoAdsOfferView.h"

#include "ApplicationScope/UI/ShopPopup/ShopOfferParts.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/DataScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color CARD_COLOR = Color::FromBytes(255, 232, 232);
constexpr Color MARK_COLOR = Color::FromBytes(196, 44, 44);
}  // namespace

NoAdsOfferView& NoAdsOfferView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& card = ShopOfferParts::CreateCard("NoAdsOfferView", parent, {CARD_WIDTH, HEIGHT}, CARD_COLOR);
    engine::GameObject& root = card.GetGameObject();
    auto& view = root.AddComponent<NoAdsOfferView>();
    // A struck-through "AD" as the card's mark.
    engine::ui::RectTransform& mark = UIBuilder::CreateRect("Mark", root, {0.5f, 0.5f}, {-370.0f, 0.0f}, {140.0f, 140.0f});
    UIBuilder::AddImage(mark.GetGameObject(), UIBuilder::CIRCLE_SPRITE, MARK_COLOR);
    ShopOfferParts::CreateLabel("MarkText", mark.GetGameObject(), {0.0f, 0.0f}, {110.0f, 80.0f}, 52.0f, Color::White())
        .SetText("AD");
    // The parts sit side by side, measured from the card's centre: the mark spans -440 to -300,
    // the texts -290 to 100 and the button 130 to 430, inside edges at -460 and 460. Widening one
    // part needs its neighbours moved.
    view._nameText =
        &ShopOfferParts::CreateLabel("NameText", root, {-95.0f, 50.0f}, {390.0f, 80.0f}, 60.0f, ShopOfferParts::CARD_TEXT_COLOR);
    view._descriptionText = &ShopOfferParts::CreateLabel("DescriptionText", root, {-95.0f, -40.0f}, {390.0f, 110.0f}, 36.0f,
                                                         ShopOfferParts::CARD_TEXT_COLOR);
    view._buyButton = &ShopOfferParts::CreateBuyButton(root, {280.0f, 0.0f}, {300.0f, 120.0f}, 56.0f);
    // The price is written into the button's own caption.
    view._priceText = view._buyButton.Get()->GetButtonText();
    return view;
}

void NoAdsOfferView::Initialize(ShopPopupController* controller, const IAPProductData& product) {
    _controller = controller;
    _productId = product.ID;
    _defaultPrice = product.DefaultPrice;
    if (VorelPressEffectButton* buy = _buyButton.Get()) {
        buy->Initialize(&InputLock::ShopInputLock(), SoundType::UIClickNoSlide);
        // The listener holds a copy of the id and the controller pointer, so it does not read this
        // view when pressed.
        const std::string productId = _productId;
        buy->AddListener([controller, productId] {
            if (controller != nullptr) controller->PurchaseProduct(productId);
        });
    }
}

// The texts are localised here and not in Initialize, so a language changed between two openings
// is picked up.
void NoAdsOfferView::OnShown() {
    if (VorelText* name = _nameText.Get()) name->SetText(LocalizationSystem::Localize("id_no_ads"));
    if (VorelText* text = _descriptionText.Get()) text->SetText(LocalizationSystem::Localize("id_remove_ads_info_text_shop"));
    if (VorelText* price = _priceText.Get(); price != nullptr && _controller != nullptr)
        price->SetText(_controller->GetProductPrice(_productId, _defaultPrice));
}

// Only the button has state to undo; product and texts remain for the next opening.
void NoAdsOfferView::Reset() {
    if (VorelPressEffectButton* buy = _buyButton.Get()) buy->ResetButton();
}

// An empty string stands for a label that is gone.
std::string NoAdsOfferView::GetPriceText() const {
    const VorelText* text = _priceText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

std::string NoAdsOfferView::GetNameText() const {
    const VorelText* text = _nameText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
