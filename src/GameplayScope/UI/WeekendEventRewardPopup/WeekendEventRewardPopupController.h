#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the weekend event reward popup. Its view is not built yet: a show gives the queue back at once.
class WeekendEventRewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "WeekendEventRewardPopup";

    std::string GetControllerName() const override { return "WeekendEventRewardPopupController"; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
