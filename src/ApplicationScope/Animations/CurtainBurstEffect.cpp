/*
 * Plays a one-shot particle burst and waits until it has died out. A concrete effect calls
 * BuildBurst once while it is being created; Play then ignores its data and replays that emitter,
 * or returns at once if there is none. Play leaves the object active.
 */
#include "ApplicationScope/Animations/CurtainBurstEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "engine/scene/GameObject.h"

void CurtainBurstEffect::BuildBurst(int particleCount, engine::ui::Color color) {
    EffectBuilder::Particles burst;
    burst.burst = particleCount;
    burst.duration = 0.1f;
    burst.speedMin = 1.0f;
    burst.speedMax = 2.5f;
    burst.lifetimeMin = 0.3f;
    burst.lifetimeMax = 0.6f;
    burst.color = color;
    // Above the default order of 20, so it draws over emitters on the same layer that keep the
    // default.
    burst.sortingOrder = 26;
    _particleSystem = &EffectBuilder::AddParticles(GetGameObject(), burst);
}

engine::Routine CurtainBurstEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    (void)visualFXData;
    GetGameObject().SetActive(true);
    engine::ui::ParticleSystem* particles = _particleSystem.Get();
    if (particles == nullptr) co_return;
    particles->Play(true);
    ParticleRef burst = particles;
    auto finished = engine::WaitWhile([burst] { return burst.Get() != nullptr && burst->IsAlive(true); });
    co_await finished;
}

void CurtainBurstEffect::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}

void CurtainBurstEffect::Reset() {
    Stop();
    engine::Transform& own = GetTransform();
    // Back to neutral, so the next use does not inherit this one's place, turn or size.
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
