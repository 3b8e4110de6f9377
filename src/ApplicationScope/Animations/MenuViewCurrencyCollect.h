/*
 * Declares the currency icon's flight and the record that drives it. The caller fills the record
 * and passes it to Play, which reads the start, sprite, scale and layer from it and the
 * destination from the base record's TargetTransform.
 */
#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

class BoosterAnimationItemView;
namespace engine::ui {
class ParticleSystem;
}

// Play accepts this record class only; it casts the base pointer and ends at once if the cast
// fails.
class MenuViewCurrencyCollectVFXData final : public VorelVisualFXData {
public:
    // Has an effect only through SetLayerAction, which receives it as an argument.
    UISortingLayer SortingLayer = UISortingLayer::Animation;
    // Optional; when set, Play calls it with the effect's own transform before placing the icon.
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction;
    engine::Vector3 StartWorldPosition{};
    std::string ItemSprite;
    // The resting scale; the pop and bounce multiply it, so 0.5 peaks at 0.9 and then at 0.55.
    float ItemScale = 1.0f;
};

// One event-currency icon that pops up, bounces and drops into its menu tile (0.85 s). Pooled.
class MenuViewCurrencyCollect final : public VorelVisualFX {
public:
    // Which key of the Y curve ApplyRiseAmount moves; it has to match the key layout of
    // ItemFlightCurves::MoveY.
    static constexpr int RISE_KEY_INDEX = 1;
    static constexpr float APPEAR_SCALE_MULTIPLIER = 1.8f;
    static constexpr float APPEAR_SCALE_UP_DURATION = 0.22f;
    static constexpr float APPEAR_SCALE_DOWN_DURATION = 0.13f;
    static constexpr float BOUNCE_SCALE_UP_DURATION = 0.1f;
    static constexpr float BOUNCE_SCALE_DOWN_DURATION = 0.1f;
    static constexpr float RISE_AMOUNT = 0.05f;  // world units above the start
    static constexpr float MOVE_DURATION = 0.3f;
    static constexpr float SCALE_UP_MULTIPLIER2 = 1.1f;
    static constexpr float ITEM_SIZE = 150.0f;  // canvas units

    static MenuViewCurrencyCollect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override { Stop(); }

    // As the booster flight's: the arc tops out RISE_AMOUNT above the start.
    void ApplyRiseAmount(float startY, float targetY);
    const engine::AnimationCurve& MoveYCurve() const { return _moveYCurve; }

private:
    engine::WeakRef<BoosterAnimationItemView> _animationItemView;
    engine::WeakRef<engine::ui::ParticleSystem> _particleSystem;
    engine::AnimationCurve _moveXCurve;
    // Not constant: Play reshapes it for the heights of the current flight.
    engine::AnimationCurve _moveYCurve;
    engine::AnimationCurve _moveZCurve;
    engine::Sequence _menuViewCollectSequence;
};
