/*
 * Declares the component for one priced coin pack in the shop's grid. Create comes first, then
 * Initialize with the product, its reward and optional visuals, then OnShown on each opening. The
 * getters read back what the widgets currently show, not the product data.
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
struct PackVisualData;
struct RewardItemData;

// A coin pack in the shop's grid: its ribbon (best value or best offer), icon, coin amount and
// a buy button with the price.
class CoinPackView final : public engine::Component {
public:
    // Three cells take 870 of the popup's 920 wide column, which leaves 50 for the two gaps
    // between them.
    static constexpr float CELL_WIDTH = 290.0f;
    static constexpr float CELL_HEIGHT = 420.0f;

    static CoinPackView& Create(engine::GameObject& parent);

    // visuals may be null: the icon is then left alone and no ribbon is shown.
    void Initialize(ShopPopupController* controller, const IAPProductData& product, const RewardItemData& reward,
                    const PackVisualData* visuals);
    void OnShown();  // ribbon and price
    void Hide();
    void Reset();

    const std::string& GetProductId() const { return _productId; }
    VorelPressEffectButton* GetBuyButton() const { return _buyButton.Get(); }
    std::string GetPriceText() const;
    std::string GetCoinAmountText() const;
    bool IsRibbonShown() const;
    std::string GetRibbonText() const;

private:
    engine::WeakRef<engine::ui::Image> _iconImage;
    engine::WeakRef<VorelText> _priceText;
    engine::WeakRef<VorelText> _coinAmountText;
    engine::WeakRef<VorelPressEffectButton> _buyButton;
    engine::WeakRef<engine::ui::Image> _ribbonIcon;
    engine::WeakRef<VorelText> _ribbonText;
    engine::WeakRef<engine::ui::RectTransform> _amountPanel;
    // Not owned, and it does not turn null when the controller goes away.
    ShopPopupController* _controller = nullptr;
    std::string _productId;
    std::string _defaultPrice;
    bool _isBestValue = false;
    bool _isBestOffer = false;
};
