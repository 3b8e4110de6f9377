#pragma once
#include "GameplayScope/Animations/TargetWordCollectible.h"

// The coin of a coin word's letter. Pooled.
class TargetWordCoinCurrency final : public TargetWordCollectible {
public:
    static constexpr const char* COIN_SPRITE = "Board/target_word_coin";
    static TargetWordCoinCurrency& CreateInstance(engine::GameObject& parent);
    void ReturnToPool(ObjectPoolManager* pools) override;
};
