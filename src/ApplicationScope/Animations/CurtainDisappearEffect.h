#pragma once
#include "ApplicationScope/Animations/CurtainBurstEffect.h"

class CurtainDisappearEffectData final : public VorelVisualFXData {};

// The puff on every cell an opening curtain covered. Pooled.
class CurtainDisappearEffect final : public CurtainBurstEffect {
public:
    static CurtainDisappearEffect& CreateInstance(engine::GameObject& parent);
    void ReturnToPool(ObjectPoolManager* pools) override;
};
