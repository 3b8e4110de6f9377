#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the remove-ads offer. Its view is not built yet: a show gives the queue back at once.
class RemoveAdsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "RemoveAdsPopup";

    std::string GetControllerName() const override { return "RemoveAdsPopupController"; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
