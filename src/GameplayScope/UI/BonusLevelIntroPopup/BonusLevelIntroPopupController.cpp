/*
 * Closes the bonus-level intro once its view reports the end of the animation.
 */
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupController.h"

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupOpenData.h"

void BonusLevelIntroPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<BonusLevelIntroPopupController, BasePopupController>();
}

void BonusLevelIntroPopupController::OnShowAnimationCompleted() {
    // A report that comes when the popup is no longer open, or without a UI manager, must not run
    // the callback.
    if (_uiManager == nullptr || !IsOpen()) return;
    _uiManager->ActivateOverlay(false, nullptr, nullptr, OVERLAY_FADE_DURATION, 150.0f / 255.0f, SoundType::Undefined, false);
    // Keep the callback: hiding may let the next popup replace the open data.
    std::function<void()> onCompleted;
    if (const auto* data = OpenDataAs<BonusLevelIntroPopupOpenData>()) onCompleted = data->OnIntroAnimationCompleted;
    // Runs while the popup is still open, so the callback must not count on it being hidden
    // already.
    if (onCompleted) onCompleted();
    Hide(nullptr, nullptr);
}
