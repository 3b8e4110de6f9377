#pragma once
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class QuitGamePopupController;
namespace engine {
class GameObject;
}

// "Leave the game?" with cancel and quit.
class QuitGamePopup final : public BasePopup {
public:
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    VorelButton* GetHideButton() const { return _hideButton.Get(); }
    VorelPressEffectButton* GetCancelButton() const { return _cancelButton.Get(); }
    VorelPressEffectButton* GetQuitButton() const { return _quitButton.Get(); }

private:
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<VorelPressEffectButton> _cancelButton;
    engine::WeakRef<VorelPressEffectButton> _quitButton;
    QuitGamePopupController* _popupController = nullptr;
};
