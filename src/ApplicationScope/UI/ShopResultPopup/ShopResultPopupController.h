#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the purchase result popup. Its view is not built yet: a show gives the queue back at once.
class ShopResultPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ShopResultPopup";

    std::string GetControllerName() const override { return "ShopResultPopupController"; }
};
