#pragma once
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"

class BonusLevelIntroPopupController;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Animator;
}

// "Bonus level" banner that pops in, holds and ends itself when its "Open" state ends.
class BonusLevelIntroPopup final : public BasePopup {
public:
    static constexpr const char* OPEN_STATE_NAME = "Open";
    static constexpr const char* EMPTY_STATE_NAME = "Empty";
    static constexpr float OPEN_STATE_LENGTH = 1.6f;  // seconds
    static constexpr const char* INPUT_LOCK_SOURCE = "BonusLevelIntroPopup";

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    // The end of the "Open" state.
    void SetAnimationDone();

    const std::string& GetNameText() const;

private:
    BonusLevelIntroPopupController* _popupController = nullptr;
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<engine::ui::Animator> _animator;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
};
