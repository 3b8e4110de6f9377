#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

// What the road panel hands the postcard collect popup: the card to collect, where the road's
// card stood (when it was lent from the road) so the popup's card seems to lift off it, and the
// album button the card flies into. The popup moves the pending postcard into the collection
// and then calls OnCollectStarted; OnCollectImpact when the card reaches the album button.
struct SagaJourneyPostcardPopupOpenData : PopupOpenData {
    int PostcardId = 0;
    bool HasSourcePostcardPose = false;
    engine::Vector3 SourcePostcardWorldCenter{};
    float SourcePostcardWorldRotation = 0.0f;  // z degrees: the road is flat
    float SourcePostcardWorldScale = 1.0f;
    engine::Vector3 CollectionButtonWorldCenter{};
    engine::Vector2 CollectionButtonWorldSize{};
    std::function<void()> OnCollectStarted;
    std::function<void()> OnCollectImpact;
};
