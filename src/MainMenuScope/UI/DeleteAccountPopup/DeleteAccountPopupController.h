#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the delete-account popup. Its view is not built yet: a show gives the queue back at once.
class DeleteAccountPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "DeleteAccountPopup";

    std::string GetControllerName() const override { return "DeleteAccountPopupController"; }
};
