#pragma once
#include "ApplicationScope/Animations/CurtainBurstEffect.h"

class CurtainOpenEffectData final : public VorelVisualFXData {};

// The burst at a curtain's counter panel when the curtain opens. Pooled.
class CurtainOpenEffect final : public CurtainBurstEffect {
public:
    static CurtainOpenEffect& CreateInstance(engine::GameObject& parent);
    void ReturnToPool(ObjectPoolManager* pools) override;
};
