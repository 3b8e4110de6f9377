#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

// The controller of the saga journey info screen. Its view is not built yet: a show gives the queue back at once.
class SagaJourneyInfoFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyInfoFullScreenPopup";

    std::string GetControllerName() const override { return "SagaJourneyInfoFullScreenPopupController"; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }
};
