#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the leaderboard join popup. Its view is not built yet: a show gives the queue back at once.
class LeaderboardJoinPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardJoinPopup";

    std::string GetControllerName() const override { return "LeaderboardJoinPopupController"; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }
};
