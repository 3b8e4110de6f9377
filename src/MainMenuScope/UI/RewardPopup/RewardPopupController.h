#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the reward popup. Its view is not built yet: a show gives the queue back at once.
class RewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "RewardPopup";

    std::string GetControllerName() const override { return "RewardPopupController"; }
};
