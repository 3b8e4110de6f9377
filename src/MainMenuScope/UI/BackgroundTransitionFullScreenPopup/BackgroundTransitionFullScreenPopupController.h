#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

// The controller of the chapter transition. Its view is not built yet: a show gives the queue back at once.
class BackgroundTransitionFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "BackgroundTransitionFullScreenPopup";

    std::string GetControllerName() const override { return "BackgroundTransitionFullScreenPopupController"; }
};
