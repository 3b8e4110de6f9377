/*
 * Makes a burst of 10 pale violet particles; playing, stopping and resetting come from the base
 * class.
 */
#include "ApplicationScope/Animations/CurtainDisappearEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"

CurtainDisappearEffect& CurtainDisappearEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("CurtainDisappearEffect", &parent);
    auto& effect = object.AddComponent<CurtainDisappearEffect>();
    effect.BuildBurst(10, engine::ui::Color::FromBytes(230, 220, 255));
    return effect;
}

// The template argument must be the concrete type, which the shared base class cannot supply.
void CurtainDisappearEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<CurtainDisappearEffect>(pools, *this);
}
