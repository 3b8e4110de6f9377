#pragma once
#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/ui/Color.h"

// A curtain's one-shot particle burst: both curtain effects are this with their own size and
// colour. Pooled by the concrete effect.
class CurtainBurstEffect : public VorelVisualFX {
public:
    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void Reset() override;

protected:
    // Builds the burst on the effect's object.
    void BuildBurst(int particleCount, engine::ui::Color color);

private:
    ParticleRef _particleSystem;
};
