/*
 * Builds and drives one priced cell of the shop's grid. Create assembles the widgets and leaves
 * references to them in the view, Initialize then fills in what stays fixed for the product, and
 * OnShown refreshes the ribbon and price on each opening. A press on the buy button goes straight
 * to the controller with the product's id. After Create, widgets are reached through WeakRefs and
 * checked for null, so a lost widget skips its own update and leaves the rest working.
 */
#include "ApplicationScope/UI/ShopPopup/CoinPackView.h"

#include "ApplicationScope/UI/ShopPopup/ShopOfferParts.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopPopup/ShopSprites.h"
#include "ApplicationScope/UI/ShopPopup/ShopVisualsData.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/DataScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color CELL_COLOR = Color::FromBytes(255, 244, 218);
constexpr Color BEST_VALUE_COLOR = Color::FromBytes(196, 40, 60);
constexpr Color BEST_OFFER_COLOR = Color::FromBytes(178, 84, 0);

// Gives an empty string when the label is gone, so the text getters below can be called at any
// time.
std::string TextOf(const engine::WeakRef<VorelText>& label) {
    const VorelText* text = label.Get();
    return text != nullptr ? text->GetText() : std::string();
}
}  // namespace

CoinPackView& CoinPackView::Create(engine::GameObject& parent) {
    // CreateCard anchors the cell at the top centre; ShopPopup::LayoutItems later anchors it to
    // the grid's top left and sets its real place.
    engine::ui::RectTransform& cell = ShopOfferParts::CreateCard("CoinPackView", parent, {CELL_WIDTH, CELL_HEIGHT}, CELL_COLOR);
    engine::GameObject& root = cell.GetGameObject();
    auto& view = root.AddComponent<CoinPackView>();

    engine::ui::RectTransform& ribbon = UIBuilder::CreateRect("Ribbon", root, {0.5f, 0.5f}, {0.0f, 170.0f}, {280.0f, 84.0f});
    view._ribbonIcon = &UIBuilder::AddImage(ribbon.GetGameObject(), ShopSprites::BEST_VALUE_RIBBON, BEST_VALUE_COLOR);
    view._ribbonText = &WidgetBuilder::AddLabel(ribbon.GetGameObject(), 36.0f, Color::White());
    // Tall enough for a long badge's two lines at a size that still reads, clear of its edges.
    view._ribbonText.Get()->SetFontAutoSize(engine::ui::CanvasScaler::READABLE_FONT_SIZE, 36.0f);
    if (engine::ui::Text* main = view._ribbonText.Get()->GetMainText()) {
        main->GetRectTransform().SetOffsetMin({16.0f, 4.0f});
        main->GetRectTransform().SetOffsetMax({-16.0f, -4.0f});
    }

    engine::ui::RectTransform& icon = UIBuilder::CreateRect("Icon", root, {0.5f, 0.5f}, {0.0f, 55.0f}, {150.0f, 150.0f});
    view._iconImage = &UIBuilder::AddImage(icon.GetGameObject(), "", Color::White());
    // Keeps the proportions of sprites that are not square inside the 150 by 150 box.
    view._iconImage.Get()->SetPreserveAspect(true);

    engine::ui::RectTransform& panel = UIBuilder::CreateRect("AmountPanel", root, {0.5f, 0.5f}, {0.0f, -60.0f}, {170.0f, 70.0f});
    UIBuilder::AddImage(panel.GetGameObject(), UIBuilder::PILL_SPRITE, Color::White());
    view._amountPanel = &panel;
    view._coinAmountText = &WidgetBuilder::AddLabel(panel.GetGameObject(), 44.0f, ShopOfferParts::CARD_TEXT_COLOR);
    // Equal limits pin the size at 44, so a long amount is not shrunk; Initialize widens the panel
    // around it instead.
    view._coinAmountText.Get()->SetFontAutoSize(44.0f, 44.0f);

    view._buyButton = &ShopOfferParts::CreateBuyButton(root, {0.0f, -150.0f}, {250.0f, 100.0f}, 44.0f);
    // The price is the buy button's own caption, not a separate label.
    view._priceText = view._buyButton.Get()->GetButtonText();
    return view;
}

void CoinPackView::Initialize(ShopPopupController* controller, const IAPProductData& product, const RewardItemData& reward,
                              const PackVisualData* visuals) {
    _controller = controller;
    _productId = product.ID;
    _defaultPrice = product.DefaultPrice;
    // Without visuals both flags are false, so the ribbon stays hidden, and the icon below is left
    // as Create made it.
    _isBestValue = visuals != nullptr && visuals->IsBestValue;
    _isBestOffer = visuals != nullptr && visuals->IsBestOffer;
    if (engine::ui::Image* icon = _iconImage.Get(); icon != nullptr && visuals != nullptr)
        icon->SetSprite(engine::ui::Sprite(visuals->PackIconSprite));
    // The amount must be set before the panel is widened, because the widening measures this text.
    if (VorelText* text = _coinAmountText.Get()) text->SetText(std::to_string(reward.Value));
    // A pack only widens; it stays centred in its cell.
    if (engine::ui::RectTransform* panel = _amountPanel.Get(); panel != nullptr && _coinAmountText.Get() != nullptr)
        ShopOfferParts::WidenAmountPanel(*panel, *_coinAmountText.Get());
    if (VorelPressEffectButton* buy = _buyButton.Get()) {
        buy->Initialize(&InputLock::ShopInputLock(), SoundType::UIClickNoSlide);
        // The listener captures the controller and its own copy of the id, not this view, so it
        // does not depend on the view's fields when it runs.
        const std::string productId = _productId;
        buy->AddListener([controller, productId] {
            if (controller != nullptr) controller->PurchaseProduct(productId);
        });
    }
}

void CoinPackView::OnShown() {
    engine::ui::Image* ribbon = _ribbonIcon.Get();
    VorelText* ribbonText = _ribbonText.Get();
    if (ribbon != nullptr && ribbonText != nullptr) {
        // With neither flag set the ribbon is hidden and its old text is left in place, so read
        // GetRibbonText together with IsRibbonShown.
        ribbon->GetGameObject().SetActive(_isBestValue || _isBestOffer);
        // Best value is tested first, so a pack with both flags gets that ribbon. Sprite, colour
        // and text change together.
        if (_isBestValue) {
            ribbon->SetSprite(engine::ui::Sprite(ShopSprites::BEST_VALUE_RIBBON));
            ribbon->SetColor(BEST_VALUE_COLOR);
            ribbonText->SetText(LocalizationSystem::Localize("id_best_value"));
        } else if (_isBestOffer) {
            ribbon->SetSprite(engine::ui::Sprite(ShopSprites::GREAT_OFFER_RIBBON));
            ribbon->SetColor(BEST_OFFER_COLOR);
            ribbonText->SetText(LocalizationSystem::Localize("id_best_offer"));
        }
    }
    // Asked for again on each opening, with the product's default price passed along. Without a
    // controller the caption stays as it is.
    if (VorelText* price = _priceText.Get(); price != nullptr && _controller != nullptr)
        price->SetText(_controller->GetProductPrice(_productId, _defaultPrice));
}

// Only deactivates the cell. ShopPopup::LayoutItems skips inactive cells, so the next layout
// leaves no hole, and the popup activates the cell again when the offers unfold.
void CoinPackView::Hide() { GetGameObject().SetActive(false); }

// Touches the button alone; the product, texts and flags stay valid for the next opening.
void CoinPackView::Reset() {
    if (VorelPressEffectButton* buy = _buyButton.Get()) buy->ResetButton();
}

std::string CoinPackView::GetPriceText() const { return TextOf(_priceText); }
std::string CoinPackView::GetCoinAmountText() const { return TextOf(_coinAmountText); }
// Reads the ribbon's own active flag, so it can be true while the cell or the whole popup is
// hidden.
bool CoinPackView::IsRibbonShown() const {
    const engine::ui::Image* ribbon = _ribbonIcon.Get();
    return ribbon != nullptr && ribbon->GetGameObject().ActiveSelf();
}
std::string CoinPackView::GetRibbonText() const { return TextOf(_ribbonText); }
