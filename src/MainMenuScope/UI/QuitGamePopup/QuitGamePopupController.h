#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the quit popup. Its view is not built yet: a show gives the queue back at once.
class QuitGamePopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "QuitGamePopup";

    std::string GetControllerName() const override { return "QuitGamePopupController"; }
};
