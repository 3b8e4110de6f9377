/*
 * Declares the burst effect and its record, which carries the point and the colour that Play
 * applies.
 */
#pragma once
#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Color.h"
#include "engine/ui/ParticleSystem.h"

// Play uses the fixed TargetPosition and does not read the inherited TargetTransform.
class TargetWordRevealEffectData final : public VorelVisualFXData {
public:
    engine::Vector3 TargetPosition{};
    engine::ui::Color ParticleColor = engine::ui::Color::White();
};

// A burst of sparks on a target-word letter that has just been revealed. Pooled.
class TargetWordRevealEffect final : public VorelVisualFX {
public:
    static TargetWordRevealEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

private:
    // ParticleRef still finds the system after its burst has died down, which a pooled effect
    // needs to play it again.
    ParticleRef _particleSystem;
};
