#pragma once
#include <functional>

#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"

class DailyPuzzleCurrencyCollectVFXData final : public VorelVisualFXData {
public:
    engine::WeakRef<engine::Transform> StartTransform;
    std::function<void()> OnComplete;                    // the hit: the gem has reached its target
    engine::WeakRef<engine::Transform> SourceTransform;  // its local scale is the gem's start size
};

// The daily gem's flight from the board to the progress view: a swell, a dip and an arc, with a
// trail of sparks that lingers after the hit. Pooled.
class DailyPuzzleCurrencyCollect final : public VorelVisualFX {
public:
    static constexpr float CURRENCY_COLLECT_FIRST_SCALE_DURATION = 0.45f;
    static constexpr float CURRENCY_COLLECT_MOVE_DURATION_PER_DISTANCE = 0.35f;
    static constexpr float CURRENCY_COLLECT_MIN_MOVE_DURATION = 0.7f;
    static constexpr float CURRENCY_COLLECT_MAX_MOVE_DURATION = 0.9f;
    static constexpr float CURRENCY_COLLECT_MOVE_DOWN_AMOUNT = 0.5f;
    static constexpr float CURRENCY_COLLECT_MOVE_DOWN_DURATION = 0.22f;
    static constexpr float CURRENCY_COLLECT_START_SCALE_MULTIPLIER = 1.6f;
    static constexpr float CURRENCY_COLLECT_SCALE_UP_VALUE = 1.7f;
    static constexpr float CURRENCY_COLLECT_SCALE_UP_DURATION = 0.3f;
    static constexpr float CURRENCY_COLLECT_END_SCALE_VALUE = 0.85f;
    static constexpr float CURRENCY_COLLECT_COMPLETION_DELAY = 1.0f;
    static constexpr float GEM_SIZE = 120.0f;  // canvas units

    static DailyPuzzleCurrencyCollect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;  // completes the sequence, so a stopped flight still lands
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

    // 0.35 s per unit of x/y distance, clamped to [0.7, 0.9].
    static float GetMoveDuration(engine::Vector3 start, engine::Vector3 target);

private:
    engine::WeakRef<engine::GameObject> _imageObject;
    engine::WeakRef<engine::GameObject> _shadowObject;
    ParticleRef _particleSystem;
    engine::Sequence _coinCollectSequence;
    bool _isDone = false;
};
