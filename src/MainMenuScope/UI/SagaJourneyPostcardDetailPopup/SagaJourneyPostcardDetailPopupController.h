#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

// The controller of the enlarged saga journey postcard. Its view is not built yet: a show gives the queue back at once.
class SagaJourneyPostcardDetailPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPostcardDetailPopup";

    std::string GetControllerName() const override { return "SagaJourneyPostcardDetailPopupController"; }
    // Closes the enlarged postcard; the card's flight back comes with the screen.
    void ClosePostcardDetail() { Hide(nullptr, nullptr); }
};
