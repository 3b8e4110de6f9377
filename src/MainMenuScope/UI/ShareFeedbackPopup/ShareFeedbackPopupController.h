#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the feedback popup. Its view is not built yet: a show gives the queue back at once.
class ShareFeedbackPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ShareFeedbackPopup";

    std::string GetControllerName() const override { return "ShareFeedbackPopupController"; }
};
