#include "ApplicationScope/Animations/CurtainOpenEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "GameplayScope/Animations/BoardObjectPools.h"
#include "engine/scene/GameObject.h"

CurtainOpenEffect& CurtainOpenEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("CurtainOpenEffect", &parent);
    auto& effect = object.AddComponent<CurtainOpenEffect>();
    EffectBuilder::Particles burst;
    burst.burst = 24;
    burst.duration = 0.1f;
    burst.speedMin = 1.0f;
    burst.speedMax = 2.5f;
    burst.lifetimeMin = 0.3f;
    burst.lifetimeMax = 0.6f;
    burst.color = engine::ui::Color::FromBytes(255, 245, 200);
    burst.sortingOrder = 26;
    effect._particleSystem = &EffectBuilder::AddParticles(object, burst);
    return effect;
}

engine::Routine CurtainOpenEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    (void)visualFXData;
    GetGameObject().SetActive(true);
    engine::ui::ParticleSystem* particles = _particleSystem.Get();
    if (particles == nullptr) co_return;
    particles->Play(true);
    ParticleRef burst = particles;
    auto finished = engine::WaitWhile([burst] { return burst.Get() != nullptr && burst->IsAlive(true); });
    co_await finished;
}

void CurtainOpenEffect::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}

void CurtainOpenEffect::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<CurtainOpenEffect>(pools, *this); }

void CurtainOpenEffect::Reset() {
    Stop();
    engine::Transform& own = GetTransform();
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
