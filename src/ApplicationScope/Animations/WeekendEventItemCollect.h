/*
 * Declares the item's flight, its timing and the record for it. The record gives two transforms
 * and two widths, from which Play works out the path and the starting and final scale.
 */
#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

// The destination is the inherited TargetTransform.
class WeekendEventItemCollectVFXData final : public VorelVisualFXData {
public:
    // Optional; without it the flight begins at the effect's current position.
    engine::WeakRef<engine::Transform> StartTransform;
    // Placed once on the timeline of a Play, at the end of the flight.
    std::function<void()> OnEachStepHit;
    UISortingLayer SortingLayer = UISortingLayer::Panel;
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction;
    // Width the item should appear to have at the start; left at 0, FALLBACK_ITEM_SCALE is used.
    float SourceWorldWidth = 0.0f;
    // Width to arrive with; left at 0, FALLBACK_ITEM_FINAL_SCALE is used.
    float TargetWorldWidth = 0.0f;
    std::string ItemSprite;
};

// A weekend-event item that fades in, bounces, dips and flies to the event indicator. Pooled.
class WeekendEventItemCollect final : public VorelVisualFX {
public:
    static constexpr float ITEM_ANIMATION_START_LEAD_TIME = 1.0f / 60.0f;
    static constexpr float ITEM_FADE_IN_MOTION_DURATION = 0.08f;
    // Both bounce values are multiples of the starting scale, not absolute scales.
    static constexpr float ITEM_BOUNCE_SCALE_PEAK = 1.5f;
    static constexpr float ITEM_BOUNCE_SCALE_END = 1.3f;
    static constexpr float ITEM_BOUNCE_SCALE_UP_DURATION = 0.16f;
    static constexpr float ITEM_BOUNCE_SCALE_DOWN_DURATION = 0.16f;
    static constexpr float ITEM_MOVE_DOWN_WIDTH_RATIO = 0.25f;
    // Equal to the two bounce steps together, so the dip spans the whole bounce; change them
    // together.
    static constexpr float ITEM_MOVE_DOWN_DURATION = 0.32f;
    // With the 0.32 s bounce this makes 0.85 s, less the lead time.
    static constexpr float ITEM_MOVE_MOTION_DURATION = 0.53f;
    static constexpr float FALLBACK_ITEM_SCALE = 1.0f;
    static constexpr float FALLBACK_ITEM_FINAL_SCALE = 1.15f;
    static constexpr float ITEM_SHADOW_FINAL_ALPHA = 0.176f;
    static constexpr float ITEM_SIZE = 110.0f;  // canvas units

    static WeekendEventItemCollect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

    static float GetItemScale(float itemWorldWidth, float referenceWorldWidth, float fallbackScale);
    float GetItemWorldWidthAtUnitViewScale() const;
    engine::ui::Image* ItemImage() const { return _itemImage.Get(); }

private:
    // Sets the scale, position and colours a flight starts from; a scale of 0 hides the item.
    void PrepareForSpawn(float startScale);

    engine::WeakRef<engine::GameObject> _itemView;
    engine::WeakRef<engine::ui::Image> _itemImage;
    engine::WeakRef<engine::ui::Image> _itemShadowImage;
    engine::Sequence _itemCollectSequence;
};
