#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the daily dash reward popup. Its view is not built yet: a show gives the queue back at once.
class DailyDashRewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "DailyDashRewardPopup";

    std::string GetControllerName() const override { return "DailyDashRewardPopupController"; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
