#include "ApplicationScope/Animations/CurtainDisappearEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "GameplayScope/Animations/BoardObjectPools.h"
#include "engine/scene/GameObject.h"

CurtainDisappearEffect& CurtainDisappearEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("CurtainDisappearEffect", &parent);
    auto& effect = object.AddComponent<CurtainDisappearEffect>();
    EffectBuilder::Particles burst;
    burst.burst = 10;
    burst.duration = 0.1f;
    burst.speedMin = 1.0f;
    burst.speedMax = 2.5f;
    burst.lifetimeMin = 0.3f;
    burst.lifetimeMax = 0.6f;
    burst.color = engine::ui::Color::FromBytes(230, 220, 255);
    burst.sortingOrder = 26;
    effect._particleSystem = &EffectBuilder::AddParticles(object, burst);
    return effect;
}

engine::Routine CurtainDisappearEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    (void)visualFXData;
    GetGameObject().SetActive(true);
    engine::ui::ParticleSystem* particles = _particleSystem.Get();
    if (particles == nullptr) co_return;
    particles->Play(true);
    ParticleRef burst = particles;
    auto finished = engine::WaitWhile([burst] { return burst.Get() != nullptr && burst->IsAlive(true); });
    co_await finished;
}

void CurtainDisappearEffect::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(true, true);
}

void CurtainDisappearEffect::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<CurtainDisappearEffect>(pools, *this); }

void CurtainDisappearEffect::Reset() {
    Stop();
    engine::Transform& own = GetTransform();
    own.SetLocalPosition({});
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
}
