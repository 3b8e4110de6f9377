/*
 * Fires a single burst of particles at a given point, in a given colour, and keeps the routine
 * running until the last one has died. The particle system sits on the effect's own object, so
 * placing the effect places the burst. Play sets the whole pose itself, and Reset stops the
 * particles and clears the pose for the next use.
 */
#include "ApplicationScope/Animations/TargetWordRevealEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"

TargetWordRevealEffect& TargetWordRevealEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("TargetWordRevealEffect", &parent);
    auto& effect = object.AddComponent<TargetWordRevealEffect>();
    EffectBuilder::Particles burst;
    burst.burst = 14;
    burst.duration = 0.1f;
    burst.speedMin = 0.6f;
    burst.speedMax = 1.6f;
    burst.lifetimeMin = 0.25f;
    burst.lifetimeMax = 0.5f;
    burst.sortingOrder = 25;
    effect._particleSystem = &EffectBuilder::AddParticles(object, burst);
    return effect;
}

engine::Routine TargetWordRevealEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<TargetWordRevealEffectData>(visualFXData);
    if (!data) co_return;
    GetGameObject().SetActive(true);
    engine::Transform& own = GetTransform();
    // A pooled instance comes back with its position cleared, so the full pose is set on every
    // run.
    own.SetPosition(data->TargetPosition);
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
    engine::ui::ParticleSystem* particles = _particleSystem.Get();
    if (particles == nullptr) co_return;
    // Particles take the start colour when they are emitted, so it is set before Play.
    particles->SetStartColor(data->ParticleColor);
    particles->Play(true);
    // The wait captures this reference by value and not the effect, so if the system is destroyed
    // the condition turns false and the routine ends.
    ParticleRef burst = particles;
    auto finished = engine::WaitWhile([burst] { return burst.Get() != nullptr && burst->IsAlive(true); });
    co_await finished;
}

void TargetWordRevealEffect::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}

void TargetWordRevealEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<TargetWordRevealEffect>(pools, *this);
}

void TargetWordRevealEffect::Reset() {
    Stop();
    engine::Transform& own = GetTransform();
    own.SetPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
