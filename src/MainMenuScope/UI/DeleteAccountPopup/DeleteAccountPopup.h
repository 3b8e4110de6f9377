/*
 * Declares the view half of the deletion prompt: widget references filled by the static template
 * builder, and a controller pointer set in Initialize. The overrides of Reset and OnHide add
 * nothing to the base class.
 */
#pragma once
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class DeleteAccountPopupController;
namespace engine {
class GameObject;
}

// "Delete account?" with what it erases, cancel and delete.
class DeleteAccountPopup final : public BasePopup {
public:
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override { BasePopup::Reset(); }
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override { BasePopup::OnHide(); }
    // Uses the base class's shared show animation instead of one of its own.
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    VorelPressEffectButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetCancelButton() const { return _cancelButton.Get(); }
    VorelPressEffectButton* GetDeleteButton() const { return _deleteButton.Get(); }

private:
    // The references are weak: the scene objects own the widgets, so each Get() can return null
    // and callers must check.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _cancelButton;
    engine::WeakRef<VorelPressEffectButton> _deleteButton;
    // Not owned; null until Initialize, and after it when the controller is of another type.
    DeleteAccountPopupController* _popupController = nullptr;
};
