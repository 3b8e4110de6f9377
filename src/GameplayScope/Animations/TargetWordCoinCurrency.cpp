/*
 * Builds the coin form of a letter's collectible, whose look and animations come from the base
 * class, and gives it back through the pool call for its own type.
 */
#include "GameplayScope/Animations/TargetWordCoinCurrency.h"

#include "Core/PoolingSystem/BoardObjectPools.h"

TargetWordCoinCurrency& TargetWordCoinCurrency::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("TargetWordCoinCurrency", &parent);
    auto& coin = object.AddComponent<TargetWordCoinCurrency>();
    BuildVisuals(object, COIN_SPRITE, coin);
    return coin;
}

void TargetWordCoinCurrency::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<TargetWordCoinCurrency>(pools, *this);
}
