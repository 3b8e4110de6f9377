#pragma once
#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ParticleSystem.h"

class CurtainDisappearEffectData final : public VorelVisualFXData {};

// The puff on every cell an opening curtain covered. Pooled.
class CurtainDisappearEffect final : public VorelVisualFX {
public:
    static CurtainDisappearEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

private:
    ParticleRef _particleSystem;
};
