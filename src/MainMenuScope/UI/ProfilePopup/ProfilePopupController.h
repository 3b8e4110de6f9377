#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the player profile popup. Its view is not built yet: a show gives the queue back at once.
class ProfilePopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ProfilePopup";

    std::string GetControllerName() const override { return "ProfilePopupController"; }
};
