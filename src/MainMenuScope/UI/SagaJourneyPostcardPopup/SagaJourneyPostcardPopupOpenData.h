#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

// The road panel fills it for the pending postcard. Without a source pose the card shows in
// place without the flight from the road.
struct SagaJourneyPostcardPopupOpenData : PopupOpenData {
    int PostcardId = 0;
    bool HasSourcePostcardPose = false;
    engine::Vector3 SourcePostcardWorldCenter;
    float SourcePostcardWorldRotation = 0.0f;  // z degrees
    float SourcePostcardWorldScale = 1.0f;
    engine::Vector3 CollectionButtonWorldCenter;
    engine::Vector2 CollectionButtonWorldSize;
    std::function<void()> OnCollectStarted;  // the postcard is in the album; before the flight
    std::function<void()> OnCollectImpact;   // the card reached the album button
};
