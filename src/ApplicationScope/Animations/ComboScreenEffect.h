#pragma once
#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ParticleSystem.h"

class ComboScreenEffectData final : public VorelVisualFXData {
public:
    float Width = 0.0f;  // the camera's visible area in the parent's local units; 0 fills the parent
    float Height = 0.0f;
};

// A full-screen flash of sparkles behind the combo banner. Pooled.
class ComboScreenEffect final : public VorelVisualFX {
public:
    static constexpr float FLASH_DURATION = 0.9f;  // seconds until the last sparkle is gone

    static ComboScreenEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

private:
    ParticleRef _particleSystem;
};
