#pragma once
#include <array>
#include <functional>

#include "Core/UISystem/Data/SoundType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Animator;
class ParticleSystem;
}  // namespace engine::ui

// The level-completed screen's artwork plate with its three star bursts. The artwork's own
// "Open" animation starts the bursts at its moments; the screen's logic never does.
class LevelEndArtworkView final : public engine::Component {
public:
    // The bursts on the artwork object; the artwork's animator fires these event names.
    static LevelEndArtworkView& Create(engine::GameObject& artwork);
    // A star burst that draws over the panel (the bar's reward uses one too).
    static engine::ui::ParticleSystem& AddBurst(engine::GameObject& object, int count);
    static constexpr const char* PARTICLE_1_EVENT = "PlayParticle1";
    static constexpr const char* PARTICLE_2_EVENT = "PlayParticle2";
    static constexpr const char* PARTICLE_3_EVENT = "PlayParticle3";

    // The artwork's animator, whose events start the bursts.
    void BindAnimator(engine::ui::Animator& animator);
    // How the view plays a sound (the application's sound manager); none: silent.
    void SetSoundPlayer(std::function<void(SoundType)> playSound) { _playSound = std::move(playSound); }

    void PlayParticle1();  // with the stars' sound
    void PlayParticle2();
    void PlayParticle3();
    static void StopAndClearParticle(engine::ui::ParticleSystem* particle);
    void Reset();                                              // every burst stopped and cleared
    engine::ui::ParticleSystem* GetParticle(int index) const;  // 0..2

private:
    std::array<engine::WeakRef<engine::ui::ParticleSystem>, 3> _particles;
    std::function<void(SoundType)> _playSound;
    engine::Event<const std::string&>::Connection _animationEventConnection;
};
