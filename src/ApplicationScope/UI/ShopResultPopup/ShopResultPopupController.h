#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultsVisualsData.h"
#include "Core/UISystem/Popup/BasePopupController.h"

class ShopResultPopup;

// Tells how a purchase ended (completed, failed, no connection), in the look of that result's
// visual entry. A tap on the overlay, the close or the continue button closes it. Main thread only.
class ShopResultPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ShopResultPopup";

    std::string GetControllerName() const override { return "ShopResultPopupController"; }
    void Initialize() override;
    void Reset() override;

    // The entry of the asset for the result; null when the asset has none.
    const PurchaseResultVisualData* GetPurchaseResultVisualData(PurchaseResultEnum result);
    ShopResultPopup* GetShopResultPopup() const { return _shopResultPopup; }

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }

private:
    ShopResultPopup* _shopResultPopup = nullptr;
    std::optional<PurchaseResultsVisualsData> _visualsData;  // read once
};
