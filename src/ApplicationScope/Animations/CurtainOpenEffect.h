#pragma once
#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ParticleSystem.h"

class CurtainOpenEffectData final : public VorelVisualFXData {};

// The burst at a curtain's counter panel when the curtain opens. Pooled.
class CurtainOpenEffect final : public VorelVisualFX {
public:
    static CurtainOpenEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

private:
    ParticleRef _particleSystem;
};
