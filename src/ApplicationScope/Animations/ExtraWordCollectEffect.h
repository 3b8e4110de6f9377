#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class Camera;
}

class ExtraWordCollectAnimationData final : public VorelVisualFXData {
public:
    std::u16string ExtraWord;
    engine::WeakRef<engine::Transform> StartTransform;
    engine::ui::Camera* UICamera = nullptr;
    engine::WeakRef<engine::Transform> UIEffectsParent;
    std::function<void()> OnSpawn;
    std::function<void()> OnHit;
};

// An extra word that leaves the word preview and arcs into the extra-word meter. Pooled.
class ExtraWordCollectEffect final : public VorelVisualFX {
public:
    static constexpr float MOVE_DURATION = 0.55f;
    static constexpr float PEAK_SCALE_VALUE = 1.7f;
    static constexpr float END_SCALE_VALUE = 0.8f;
    static constexpr float RETURN_TO_POOL_DELAY = 1.0f;
    static constexpr float FONT_SIZE = 70.0f;  // canvas units
    // The trail's sparks, canvas units (per second for speeds).
    static constexpr float SPARK_SIZE_MIN = 8.0f;
    static constexpr float SPARK_SIZE_MAX = 16.0f;
    static constexpr float SPARK_SPEED_MIN = 10.0f;
    static constexpr float SPARK_SPEED_MAX = 40.0f;

    static ExtraWordCollectEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    // Jumps to the end: a flight stopped midway still reports its hit.
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;  // drops the callbacks first: a returned flight reports nothing

    static const engine::AnimationCurve& MoveYCurve();
    static const engine::AnimationCurve& ScaleDownCurve();

private:
    void Hit();

    engine::WeakRef<engine::ui::Text> _text;
    ParticleRef _particleSystem;
    engine::Sequence _moveSequence;
    std::function<void()> _onHit;
};
