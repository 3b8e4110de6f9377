/*
 * Declares the component for the single remove-ads card. It is built by Create, given its product
 * by Initialize and refreshed by OnShown on each opening. Unlike the pack and bundle cards it has
 * no Hide, since ShopPopup sets its active state directly.
 */
#pragma once
#include <string>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ShopPopupController;
struct IAPProductData;

// The remove-ads card: its name, what it does and a buy button with the price.
class NoAdsOfferView final : public engine::Component {
public:
    static constexpr float HEIGHT = 240.0f;
    // Equals the width of the popup's column, so the card fills a whole row.
    static constexpr float CARD_WIDTH = 920.0f;

    static NoAdsOfferView& Create(engine::GameObject& parent);

    void Initialize(ShopPopupController* controller, const IAPProductData& product);
    void OnShown();  // texts and price
    void Reset();

    const std::string& GetProductId() const { return _productId; }
    VorelPressEffectButton* GetBuyButton() const { return _buyButton.Get(); }
    std::string GetPriceText() const;
    std::string GetNameText() const;

private:
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelText> _priceText;
    engine::WeakRef<VorelPressEffectButton> _buyButton;
    // Borrowed from the popup, and checked for null before use.
    ShopPopupController* _controller = nullptr;
    std::string _productId;
    std::string _defaultPrice;
};
