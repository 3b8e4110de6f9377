#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the saga journey postcard popup. Its view is not built yet: a show gives the queue back at once.
class SagaJourneyPostcardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPostcardPopup";

    std::string GetControllerName() const override { return "SagaJourneyPostcardPopupController"; }

protected:
    float OverlayOpacity() const override { return 180.0f / 255.0f; }
};
