/*
 * Builds three star bursts on the artwork object and plays each one when the bound animator fires
 * the matching event name. Create makes the bursts, BindAnimator ties them to an animator, and
 * from then on the animation's timing decides when a burst starts. The bursts are held weakly, so
 * playing or clearing one that has been destroyed does nothing. Reset stops them all but leaves
 * the animator binding and the sound player in place.
 */
#include "MainMenuScope/UI/MainPanel/Views/LevelEndArtworkView.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
// Where the three bursts open on the plate: its upper left, upper right and top middle.
constexpr engine::Vector2 BURST_PLACES[] = {{-330.0f, 120.0f}, {330.0f, 120.0f}, {0.0f, 190.0f}};
constexpr int BURST_COUNT = 16;
constexpr engine::ui::Color STAR_COLOR = engine::ui::Color::FromBytes(255, 160, 30);
}  // namespace

engine::ui::ParticleSystem& LevelEndArtworkView::AddBurst(engine::GameObject& object, int count) {
    // Particles fly in world units, drawn over the panel's layer.
    EffectBuilder::Particles settings;
    settings.color = STAR_COLOR;
    settings.burst = count;
    settings.duration = 0.1f;
    settings.lifetimeMin = 0.4f;
    settings.lifetimeMax = 0.8f;
    settings.speedMin = 1.2f;
    settings.speedMax = 2.6f;
    settings.sizeMin = 0.08f;
    settings.sizeMax = 0.16f;
    settings.gravity = 2.0f;
    settings.sortingLayer = ToLayerName(UISortingLayer::Panel);
    EffectBuilder::EnsureSprites();
    return EffectBuilder::AddParticles(object, settings);
}

LevelEndArtworkView& LevelEndArtworkView::Create(engine::GameObject& artwork) {
    auto& view = artwork.AddComponent<LevelEndArtworkView>();
    // The loop runs over the particle array but also indexes BURST_PLACES, so the two must keep
    // the same length: a fourth particle without a fourth place would read past the table. Index 0
    // becomes "Stars1".
    for (size_t i = 0; i < view._particles.size(); ++i) {
        engine::ui::RectTransform& place =
            UIBuilder::CreateRect("Stars" + std::to_string(i + 1), artwork, {0.5f, 0.5f}, BURST_PLACES[i], {10.0f, 10.0f});
        view._particles[i] = &AddBurst(place.GetGameObject(), BURST_COUNT);
    }
    return view;
}

void LevelEndArtworkView::BindAnimator(engine::ui::Animator& animator) {
    // The handler captures this, so the connection is stored in the view. Names are compared by
    // content and any other event is ignored, so the animation may carry further events.
    _animationEventConnection = animator.OnAnimationEvent.Subscribe([this](const std::string& event) {
        if (event == PARTICLE_1_EVENT) PlayParticle1();
        if (event == PARTICLE_2_EVENT) PlayParticle2();
        if (event == PARTICLE_3_EVENT) PlayParticle3();
    });
}

void LevelEndArtworkView::PlayParticle1() {
    // Only the first burst asks for the sound, so a run of three is heard once. It does not depend
    // on the burst still being alive.
    if (_playSound) _playSound(SoundType::WellDoneSequenceStars);
    if (engine::ui::ParticleSystem* particle = _particles[0].Get()) particle->Play(true);
}

void LevelEndArtworkView::PlayParticle2() {
    if (engine::ui::ParticleSystem* particle = _particles[1].Get()) particle->Play(true);
}

void LevelEndArtworkView::PlayParticle3() {
    if (engine::ui::ParticleSystem* particle = _particles[2].Get()) particle->Play(true);
}

void LevelEndArtworkView::StopAndClearParticle(engine::ui::ParticleSystem* particle) {
    if (particle != nullptr) particle->Stop(true, true);
}

void LevelEndArtworkView::Reset() {
    for (const auto& particle : _particles) StopAndClearParticle(particle.Get());
}

engine::ui::ParticleSystem* LevelEndArtworkView::GetParticle(int index) const {
    // The sign is checked before the cast to size_t, where -1 would turn into a huge index. Both
    // -1 and 3 give null, as does a burst that is gone.
    return index >= 0 && index < static_cast<int>(_particles.size()) ? _particles[static_cast<size_t>(index)].Get() : nullptr;
}
