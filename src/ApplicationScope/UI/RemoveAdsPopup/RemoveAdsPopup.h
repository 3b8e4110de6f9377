#pragma once
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class RemoveAdsPopupController;
namespace engine {
class GameObject;
}

// The remove-ads offer: what it removes, what stays, and the price on the purchase button.
class RemoveAdsPopup final : public BasePopup {
public:
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    VorelButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetPurchaseButton() const { return _purchaseButton.Get(); }
    const std::string& PriceText() const;

private:
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelText> _descriptionMiniText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _purchaseButton;
    RemoveAdsPopupController* _popupController = nullptr;
};
