/*
 * Shows one bundle offer in the shop as a card with an icon, a name, three amounts and a buy
 * button. Create builds the tree in one of two heights and colours; Initialize fills the amounts
 * from the product, remembers its ID, default price and name key, and wires the button; OnShown
 * writes the localized name and the price. OnShown relies on what Initialize stored, so that order
 * matters. A purchase goes straight from the button to ShopPopupController, and the text getters
 * read the labels back.
 */
#include "ApplicationScope/UI/ShopPopup/BundleOfferView.h"

#include "ApplicationScope/UI/ShopPopup/ShopOfferParts.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopPopup/ShopVisualsData.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/DataScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color BUNDLE_COLOR = Color::FromBytes(226, 236, 255);
constexpr Color STARTER_COLOR = Color::FromBytes(222, 246, 222);
constexpr Color PILL_COLOR = Color::White();

// A label that is gone reads as an empty string.
std::string TextOf(const engine::WeakRef<VorelText>& label) {
    const VorelText* text = label.Get();
    return text != nullptr ? text->GetText() : std::string();
}

// One amount: the item's icon and "x" + amount on its right.
VorelText& CreateItemAmount(engine::GameObject& card, const char* name, const char* sprite, engine::Vector2 position) {
    // The icon covers 40 units on either side of position and the label's centre lies 90 to its
    // right: the hint icon at x = 120 spans 80 to 160 and its label is centred at 210, before the
    // firework icon begins at 260.
    engine::ui::RectTransform& icon =
        UIBuilder::CreateRect(std::string(name) + "Icon", card, {0.5f, 0.5f}, position, {80.0f, 80.0f});
    UIBuilder::AddImage(icon.GetGameObject(), sprite, Color::White()).SetPreserveAspect(true);
    return ShopOfferParts::CreateLabel(std::string(name) + "Amount", card, {position.x + 90.0f, position.y}, {110.0f, 70.0f},
                                       48.0f, ShopOfferParts::CARD_TEXT_COLOR);
}
}  // namespace

BundleOfferView& BundleOfferView::Create(engine::GameObject& parent, bool isStarterPack) {
    const float height = isStarterPack ? STARTER_PACK_HEIGHT : BUNDLE_HEIGHT;
    engine::ui::RectTransform& card =
        ShopOfferParts::CreateCard(isStarterPack ? "StarterPackOfferView" : "BundleOfferView", parent, {CARD_WIDTH, height},
                                   isStarterPack ? STARTER_COLOR : BUNDLE_COLOR);
    engine::GameObject& root = card.GetGameObject();
    auto& view = root.AddComponent<BundleOfferView>();
    view._height = height;

    engine::ui::RectTransform& icon = UIBuilder::CreateRect("Icon", root, {0.5f, 0.5f}, {-330.0f, 0.0f}, {220.0f, 220.0f});
    view._iconImage = &UIBuilder::AddImage(icon.GetGameObject(), "", Color::White());
    view._iconImage.Get()->SetPreserveAspect(true);
    // The name here and the buy button below are both placed from half the card's height, so they
    // keep a 25-unit margin to its edges at either height: 70 - 45 here, 85 - 60 there.
    view._nameText = &ShopOfferParts::CreateLabel("NameText", root, {90.0f, height / 2.0f - 70.0f}, {640.0f, 90.0f}, 60.0f,
                                                  ShopOfferParts::CARD_TEXT_COLOR);

    // The coin amount sits in a pill that widens with its text; the coin overlaps its left end.
    engine::ui::RectTransform& panel = UIBuilder::CreateRect("AmountPanel", root, {0.5f, 0.5f}, {-40.0f, 0.0f}, {200.0f, 84.0f});
    UIBuilder::AddImage(panel.GetGameObject(), UIBuilder::PILL_SPRITE, PILL_COLOR);
    view._amountPanel = &panel;
    view._coinAmountText = &WidgetBuilder::AddLabel(panel.GetGameObject(), 50.0f, ShopOfferParts::CARD_TEXT_COLOR);
    // Equal limits hold the font at 50, so a long amount is met by widening the pill in Initialize
    // and not by smaller text.
    view._coinAmountText.Get()->SetFontAutoSize(50.0f, 50.0f);
    engine::ui::RectTransform& coin = UIBuilder::CreateRect("CoinIcon", root, {0.5f, 0.5f}, {-170.0f, 0.0f}, {90.0f, 90.0f});
    UIBuilder::AddImage(coin.GetGameObject(), UIBuilder::COIN_SPRITE, Color::White());
    view._hintAmountText = &CreateItemAmount(root, "Hint", "icon_hint", {120.0f, 0.0f});
    view._fireworkAmountText = &CreateItemAmount(root, "Firework", "icon_firework", {300.0f, 0.0f});

    view._buyButton = &ShopOfferParts::CreateBuyButton(root, {200.0f, -height / 2.0f + 85.0f}, {400.0f, 120.0f}, 56.0f);
    // The price is the buy button's own label, not a separate one.
    view._priceText = view._buyButton.Get()->GetButtonText();
    return view;
}

void BundleOfferView::Initialize(ShopPopupController* controller, const IAPProductData& product,
                                 const BundleVisualData* visuals) {
    _controller = controller;
    // Copied, so that OnShown does not need the product after this call.
    _productId = product.ID;
    _defaultPrice = product.DefaultPrice;
    _bundleNameKey = visuals != nullptr ? visuals->BundleNameText : std::string();
    if (engine::ui::Image* icon = _iconImage.Get(); icon != nullptr && visuals != nullptr)
        icon->SetSprite(engine::ui::Sprite(visuals->BundleIconSprite));
    // The first three rewards are the coins, hints and fireworks, in that order.
    const std::vector<RewardItemData> rewards = product.RewardItemData.value_or(std::vector<RewardItemData>{});
    // A missing reward counts as 0: with two rewards of 500 and 3, the three labels get 500, 3 and
    // 0.
    auto amount = [&rewards](size_t i) { return i < rewards.size() ? rewards[i].Value : 0; };
    if (VorelText* text = _coinAmountText.Get()) text->SetText(std::to_string(amount(0)));
    if (VorelText* text = _hintAmountText.Get()) text->SetText("x" + std::to_string(amount(1)));
    if (VorelText* text = _fireworkAmountText.Get()) text->SetText("x" + std::to_string(amount(2)));
    if (engine::ui::RectTransform* panel = _amountPanel.Get(); panel != nullptr && _coinAmountText.Get() != nullptr) {
        const float growth = ShopOfferParts::WidenAmountPanel(*panel, *_coinAmountText.Get());
        // Widening by 40 about the centre moves both edges by 20; pulling the panel 20 to the left
        // keeps its right edge at 60, short of the hint icon, and puts all the growth on the
        // coin's side.
        panel->SetAnchoredPosition({panel->AnchoredPosition().x - 0.5f * growth, panel->AnchoredPosition().y});
    }
    if (VorelPressEffectButton* buy = _buyButton.Get()) {
        buy->Initialize(&InputLock::ShopInputLock(), SoundType::UIClickNoSlide);
        // The listener holds its own copy of the ID and the controller pointer, not the view; with
        // a null controller a tap buys nothing.
        const std::string productId = _productId;
        buy->AddListener([controller, productId] {
            if (controller != nullptr) controller->PurchaseProduct(productId);
        });
    }
}

// Both texts are fetched anew here, so a changed language or a store price that came later appears
// at the next show.
void BundleOfferView::OnShown() {
    if (VorelText* name = _nameText.Get()) name->SetText(LocalizationSystem::Localize(_bundleNameKey));
    if (VorelText* price = _priceText.Get(); price != nullptr && _controller != nullptr)
        price->SetText(_controller->GetProductPrice(_productId, _defaultPrice));
}

// Only switches the object off; OnShown does not switch it on again, so that is left to the
// caller.
void BundleOfferView::Hide() { GetGameObject().SetActive(false); }

void BundleOfferView::Reset() {
    // The texts and the stored product data stay as they are until the next Initialize.
    if (VorelPressEffectButton* buy = _buyButton.Get()) buy->ResetButton();
}

std::string BundleOfferView::GetNameText() const { return TextOf(_nameText); }
std::string BundleOfferView::GetPriceText() const { return TextOf(_priceText); }
std::string BundleOfferView::GetCoinAmountText() const { return TextOf(_coinAmountText); }
std::string BundleOfferView::GetHintAmountText() const { return TextOf(_hintAmountText); }
std::string BundleOfferView::GetFireworkAmountText() const { return TextOf(_fireworkAmountText); }
