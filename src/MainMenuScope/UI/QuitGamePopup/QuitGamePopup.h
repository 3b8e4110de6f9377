/*
 * Declares the quit dialog's view, which adds a cancel and a quit button to the shared card
 * dialog. Initialize must run before the buttons do anything, and Reset ends that wiring.
 */
#pragma once
#include "ApplicationScope/UI/CardDialogPopup.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"

class QuitGamePopupController;
namespace engine {
class GameObject;
}

// "Leave the game?" with cancel and quit.
class QuitGamePopup final : public CardDialogPopup {
public:
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;

    VorelPressEffectButton* GetCancelButton() const { return _cancelButton.Get(); }
    VorelPressEffectButton* GetQuitButton() const { return _quitButton.Get(); }

private:
    engine::WeakRef<VorelPressEffectButton> _cancelButton;
    engine::WeakRef<VorelPressEffectButton> _quitButton;
    // Not owned; set in Initialize and null again after Reset.
    QuitGamePopupController* _popupController = nullptr;
};
