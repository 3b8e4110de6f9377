#pragma once
#include "Core/UISystem/Popup/BasePopupController.h"

// The bonus level's intro: plays its "Open" animation, fades the overlay and hands back to the
// gameplay flow through OnIntroAnimationCompleted. The player cannot close it. Main thread only.
class BonusLevelIntroPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "BonusLevelIntroPopup";
    static constexpr float OVERLAY_FADE_DURATION = 0.3f;

    std::string GetControllerName() const override { return "BonusLevelIntroPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    // The "Open" animation ended: overlay off over 0.3 s, the callback, then hide.
    void OnShowAnimationCompleted();

protected:
    float OverlayOpacity() const override { return 129.0f / 255.0f; }
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
