/*
 * Declares the card component for a bundle or the starter pack. Create builds the card, Initialize
 * ties it to a product and the controller, and OnShown fills in the texts each time the shop
 * opens. ShopPopup keeps to that order, calls Reset when it is reset itself, and uses Hide to fold
 * away the cards beyond its visible count. The widgets are held through WeakRefs, so a reader has
 * to expect a null from Get.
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
struct BundleVisualData;
struct IAPProductData;

// A bundle card (and, from its own template, the starter pack's): icon, name, the coin, hint
// and firework amounts and a buy button with the price.
class BundleOfferView final : public engine::Component {
public:
    static constexpr float BUNDLE_HEIGHT = 360.0f;
    static constexpr float STARTER_PACK_HEIGHT = 400.0f;
    static constexpr float CARD_WIDTH = 920.0f;

    static BundleOfferView& Create(engine::GameObject& parent, bool isStarterPack);

    void Initialize(ShopPopupController* controller, const IAPProductData& product, const BundleVisualData* visuals);
    void OnShown();  // the localised name and the price
    void Hide();
    void Reset();

    const std::string& GetProductId() const { return _productId; }
    float GetHeight() const { return _height; }
    // May be null, so callers check it before use.
    VorelPressEffectButton* GetBuyButton() const { return _buyButton.Get(); }
    std::string GetNameText() const;
    std::string GetPriceText() const;
    std::string GetCoinAmountText() const;
    std::string GetHintAmountText() const;
    std::string GetFireworkAmountText() const;

private:
    engine::WeakRef<engine::ui::Image> _iconImage;
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<VorelText> _priceText;
    engine::WeakRef<VorelText> _coinAmountText;
    engine::WeakRef<VorelText> _hintAmountText;
    engine::WeakRef<VorelText> _fireworkAmountText;
    engine::WeakRef<VorelPressEffectButton> _buyButton;
    engine::WeakRef<engine::ui::RectTransform> _amountPanel;
    // A plain pointer that does not turn null by itself, so the controller must outlive its use
    // here.
    ShopPopupController* _controller = nullptr;
    std::string _bundleNameKey;
    std::string _productId;
    std::string _defaultPrice;
    float _height = BUNDLE_HEIGHT;
};
