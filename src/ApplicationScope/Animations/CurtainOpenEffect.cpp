/*
 * Makes a burst of 24 pale yellow particles; playing, stopping and resetting come from the base
 * class.
 */
#include "ApplicationScope/Animations/CurtainOpenEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"

CurtainOpenEffect& CurtainOpenEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("CurtainOpenEffect", &parent);
    auto& effect = object.AddComponent<CurtainOpenEffect>();
    effect.BuildBurst(24, engine::ui::Color::FromBytes(255, 245, 200));
    return effect;
}

// The template argument must be the concrete type, which the shared base class cannot supply.
void CurtainOpenEffect::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<CurtainOpenEffect>(pools, *this); }
