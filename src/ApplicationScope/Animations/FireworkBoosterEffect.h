#pragma once
#include <functional>
#include <vector>

#include "ApplicationScope/Animations/FireworkBoosterCluster.h"
#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"

class TargetWordLetter;

class FireworkBoosterEffectData final : public VorelVisualFXData {
public:
    std::vector<engine::WeakRef<TargetWordLetter>> TargetWordLetters;
    std::function<void(TargetWordLetter*)> OnParticleReachedTarget;
};

// The firework booster: a rocket rises from below the screen and bursts; one cluster per letter
// then flies to it. Pooled.
class FireworkBoosterEffect final : public VorelVisualFX {
public:
    // As many clusters as the booster asks letters for, so every promised letter is reached.
    static constexpr int CLUSTER_COUNT = 5;
    static constexpr float FIREWORK_START_Y_POSITION = -7.0f;
    static constexpr float FIREWORK_END_Y_POSITION = 3.75f;
    static constexpr float FIREWORK_MOVE_DURATION = 0.75f;
    static constexpr float FIREWORK_POST_MOVE_INTERVAL = 0.01f;
    static constexpr const char* SORTING_LAYER = "UpperOverlay";

    static FireworkBoosterEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    // Stops the clusters; a rocket stopped in flight still bursts (without reaching letters).
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

    int ClusterCount() const { return static_cast<int>(_clusters.size()); }
    static const engine::AnimationCurve& FireworkMoveCurve();

private:
    void Burst();
    void SetShadowProgress(float progress);

    std::vector<engine::WeakRef<FireworkBoosterCluster>> _clusters;
    ParticleRef _particleSystem;
    ParticleRef _blastParticleSystem;
    engine::WeakRef<engine::ui::SpriteRenderer> _tipSpriteRenderer;
    engine::WeakRef<engine::ui::SpriteRenderer> _shadowSpriteRenderer;
    engine::Sequence _launchSequence;
    engine::Sequence _clustersMoveSequence;
    engine::Vector3 _shadowInitialLocalPosition{};
    engine::Vector3 _shadowInitialLocalScale = engine::Vector3::One();
    engine::ui::Color _shadowInitialColor = engine::ui::Color::Black();
    bool _isLaunchDone = false;
    bool _hasBurst = false;
};
