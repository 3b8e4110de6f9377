/*
 * Declares the card that tells how a purchase ended. The static pair registers and builds its
 * template, the overrides follow the popup from set-up through showing to hiding, and SetVisual
 * applies one result's look. The card keeps weak references to its parts and a plain pointer to
 * the controller that supplies the entries.
 */
#pragma once
#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultsVisualsData.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Image.h"

class ShopResultPopupController;

// The purchase result card: a coloured header band with the result's title, its picture and
// description, a close button and a continue button. Holds the gameplay input lock while open.
class ShopResultPopup final : public BasePopup {
public:
    // Names this popup as the holder when it takes the gameplay input lock.
    static constexpr const char* INPUT_LOCK_SOURCE = "ShopResultPopup";

    // Must run before the view is requested from the template registry by name.
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }
    // Covers a card destroyed while still shown, when OnHide has not released the lock.
    void OnDestroy() override { _inputLockHold.Release(); }

    void SetVisual(const PurchaseResultVisualData& entry);
    void OnCloseButtonClicked();

    // ---- queries (tests and the window checks) ----
    VorelPressEffectButton* GetCloseButton() const { return _closeButton.Get(); }
    VorelPressEffectButton* GetContinueButton() const { return _continueButton.Get(); }
    std::string GetHeaderText() const;
    std::string GetDescriptionText() const;
    engine::ui::Image* GetResultImage() const { return _resultImage.Get(); }
    engine::ui::Image* GetHeaderBaseImage() const { return _headerBaseImage.Get(); }

private:
    // Set by BuildTemplate. Weak, so test what Get returns before use.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _headerShadowText;
    engine::WeakRef<engine::ui::Image> _headerBaseImage;
    engine::WeakRef<engine::ui::Image> _headerInnerShadowImage;
    engine::WeakRef<engine::ui::Image> _headerBottomLine1;
    engine::WeakRef<engine::ui::Image> _headerBottomLine2;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<engine::ui::Image> _resultImage;
    engine::WeakRef<VorelPressEffectButton> _closeButton;
    engine::WeakRef<VorelPressEffectButton> _continueButton;
    // Not owned; null until Initialize, and afterwards if the controller is of another type.
    ShopResultPopupController* _controller = nullptr;
    VorelLockHold _inputLockHold;
};
