#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"
#include "engine/scene/Vector3.h"

// The album fills it from the tapped card; OnClosed runs when the card has flown back, before the
// popup hides (the album shows its grid card again).
struct SagaJourneyPostcardDetailPopupOpenData : PopupOpenData {
    int PostcardId = 0;
    engine::Vector3 SourcePostcardWorldCenter;
    float SourcePostcardWorldRotation = 0.0f;  // z degrees
    float SourcePostcardWorldScale = 1.0f;
    std::function<void()> OnClosed;
};
