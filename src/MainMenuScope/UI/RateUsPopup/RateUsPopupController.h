#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the rate-us popup. Its view is not built yet: a show gives the queue back at once.
class RateUsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "RateUsPopup";

    std::string GetControllerName() const override { return "RateUsPopupController"; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
