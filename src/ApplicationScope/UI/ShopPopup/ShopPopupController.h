#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the shop. Its view is not built yet: a show gives the queue back at once.
class ShopPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ShopPopup";

    std::string GetControllerName() const override { return "ShopPopupController"; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
