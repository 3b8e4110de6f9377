#pragma once
#include <functional>

#include "ApplicationScope/Animations/ParticleRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"

class TargetWordLetter;

class SoundManager;

// One spark of the firework's burst, flying to one letter. Child of the firework effect.
class FireworkBoosterCluster final : public engine::Component {
public:
    static constexpr float FIREWORK_CLUSTER_MOVE_DURATION = 0.1f;  // seconds per unit of distance

    static FireworkBoosterCluster& CreateOn(engine::GameObject& parent, int index);

    // Adds the flight to `sequence` (at time 0 of it); onComplete on arrival.
    void Play(engine::Sequence& sequence, TargetWordLetter* targetWordLetter, SoundManager* soundManager,
              std::function<void()> onComplete);
    void Stop();
    void Reset();

    static const engine::AnimationCurve& MoveYCurve();

private:
    ParticleRef _particleSystem;
    engine::WeakRef<engine::ui::SpriteRenderer> _tipSpriteRenderer;
};
