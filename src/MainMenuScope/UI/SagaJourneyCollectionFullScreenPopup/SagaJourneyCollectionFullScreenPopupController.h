#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

// The controller of the saga journey album. Its view is not built yet: a show gives the queue back at once.
class SagaJourneyCollectionFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyCollectionFullScreenPopup";

    std::string GetControllerName() const override { return "SagaJourneyCollectionFullScreenPopupController"; }
};
