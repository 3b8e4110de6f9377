#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the extra-words popup. Its view is not built yet: a show gives the queue back at once.
class ExtraWordsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ExtraWordsPopup";

    std::string GetControllerName() const override { return "ExtraWordsPopupController"; }
};
