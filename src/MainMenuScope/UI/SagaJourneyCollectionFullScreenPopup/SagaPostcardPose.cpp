/*
 * Captures, restores and animates a card's local placement, and turns a world-space pose into that
 * local form. The conversion has no maths of its own: the card is really moved, read back and put
 * back, so a flight can tween plain local values towards a place given in world space.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPose.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

SagaPostcardPose SagaPostcardPose::Of(const engine::ui::RectTransform& card) {
    return {card.AnchoredPosition(), card.LocalRotationZ(), card.LocalScale()};
}

void SagaPostcardPose::ApplyTo(engine::ui::RectTransform& card) const {
    card.SetLocalScale(LocalScale);
    card.SetLocalRotationZ(LocalRotation);
    card.SetAnchoredPosition(AnchoredPosition);
}

void SagaPostcardPose::PlaceAtWorldPose(engine::ui::RectTransform& card, engine::Vector3 worldCenter, float worldRotation,
                                        float worldScale) {
    const engine::GameObject* parent = card.GetGameObject().Parent();
    const float parentScale = parent != nullptr ? parent->GetTransform().LossyScale().x : 1.0f;
    // Under a parent at world scale 0.5, a wanted world scale of 1 gives a local scale of 2. A
    // parent scaled to zero cannot be divided by, so the world scale is then used as it is.
    const float scale = parentScale != 0.0f ? worldScale / parentScale : worldScale;
    card.SetLocalScale({scale, scale, scale});
    card.SetRotationZ(worldRotation);
    // Measured only after scale and rotation are set, since both can move the rectangle's centre
    // when the pivot is not in its middle.
    const engine::Vector3 offset = worldCenter - card.WorldCenter();
    card.SetPosition(card.Position() + offset);
}

SagaPostcardPose SagaPostcardPose::LocalPoseOf(engine::ui::RectTransform& card, engine::Vector3 worldCenter, float worldRotation,
                                               float worldScale) {
    const SagaPostcardPose current = Of(card);
    PlaceAtWorldPose(card, worldCenter, worldRotation, worldScale);
    const SagaPostcardPose result = Of(card);
    current.ApplyTo(card);
    return result;
}

void SagaPostcardPose::InsertFlight(engine::Sequence& sequence, float atTime, engine::ui::RectTransform& card, float duration,
                                    engine::Ease ease) const {
    sequence.Insert(atTime, engine::Tweens::AnchorPos(card, AnchoredPosition, duration).SetEase(ease));
    sequence.Insert(atTime, engine::Tweens::Scale(card, LocalScale, duration).SetEase(ease));
    sequence.Insert(atTime, engine::Tweens::LocalRotate(card, LocalRotation, duration).SetEase(ease));
}
