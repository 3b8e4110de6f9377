#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

// The controller of the help centre. Its view is not built yet: a show gives the queue back at once.
class HelpCenterFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "HelpCenterFullScreenPopup";

    std::string GetControllerName() const override { return "HelpCenterFullScreenPopupController"; }
};
