#pragma once
#include <functional>

#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"

class TargetWordLetter;
using TargetWordLetterView = TargetWordLetter;

class HintBoosterEffectData final : public VorelVisualFXData {
public:
    engine::Vector3 StartWorldPosition{};
    engine::WeakRef<TargetWordLetterView> TargetWordLetter;
    std::function<void()> OnMoveComplete;
};

// The hint booster's spark arcing from the button to the letter it reveals. Pooled.
class HintBoosterEffect final : public VorelVisualFX {
public:
    static constexpr float HINT_MOVE_DURATION = 0.55f;
    static constexpr const char* SORTING_LAYER = "UpperOverlay";

    static HintBoosterEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    // Jumps to the end: a spark stopped in flight still lands.
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;  // drops the callback first

    static const engine::AnimationCurve& HintMoveYCurve();

private:
    void Hit();

    ParticleRef _particleSystem;
    engine::WeakRef<engine::ui::SpriteRenderer> _tipSpriteRenderer;
    engine::Sequence _moveSequence;
    std::function<void()> _onMoveComplete;
};
