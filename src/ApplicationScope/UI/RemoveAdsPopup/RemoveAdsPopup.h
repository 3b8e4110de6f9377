/*
 * A card popup whose static functions register and build its template, and whose overrides follow
 * its life from wiring through showing to reset.
 */
#pragma once
#include "ApplicationScope/UI/CardDialogPopup.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"

class RemoveAdsPopupController;
namespace engine {
class GameObject;
}

// The remove-ads offer: what it removes, what stays, and the price on the purchase button.
class RemoveAdsPopup final : public CardDialogPopup {
public:
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;

    VorelPressEffectButton* GetPurchaseButton() const { return _purchaseButton.Get(); }
    const std::string& PriceText() const;

private:
    engine::WeakRef<VorelText> _descriptionMiniText;
    engine::WeakRef<VorelPressEffectButton> _purchaseButton;
    // Not owned; set by Initialize, and null after Reset or when the controller is of another
    // type.
    RemoveAdsPopupController* _popupController = nullptr;
};
