#pragma once
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Easing.h"

namespace engine {
class Sequence;
}

namespace engine::ui {
class RectTransform;
}

// Where a postcard card sits in its parent: what the postcard popups cache as the card's resting
// place and fly between.
struct SagaPostcardPose {
    engine::Vector2 AnchoredPosition;
    float LocalRotation = 0.0f;  // z degrees
    engine::Vector3 LocalScale{1.0f, 1.0f, 1.0f};

    static SagaPostcardPose Of(const engine::ui::RectTransform& card);
    void ApplyTo(engine::ui::RectTransform& card) const;

    // Puts the card where another card is seen: local scale = worldScale over the parent's world
    // scale (x), the world rotation, and its rectangle's centre on worldCenter.
    static void PlaceAtWorldPose(engine::ui::RectTransform& card, engine::Vector3 worldCenter, float worldRotation,
                                 float worldScale);
    // The local pose PlaceAtWorldPose would give, the card left as it was.
    static SagaPostcardPose LocalPoseOf(engine::ui::RectTransform& card, engine::Vector3 worldCenter, float worldRotation,
                                        float worldScale);
    // Into sequence at atTime: the card's anchored position, local scale and local rotation
    // going to this pose in duration, each with ease.
    void InsertFlight(engine::Sequence& sequence, float atTime, engine::ui::RectTransform& card, float duration,
                      engine::Ease ease) const;
};
