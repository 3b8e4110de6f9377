/*
 * Plays the particle systems and the animator once under a fading canvas group, with sounds in
 * silent warm-up, and then records that this was done. RegisterTemplate makes the object available
 * by path, BuildTemplate assembles it and passes its components to SetParts, and Bake runs the
 * sequence on them. Bake skips parts whose handle reads null.
 */
#include "Core/ScopeSystem/Utility/MaterialBaker.h"

#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

void MaterialBaker::SetParts(std::vector<engine::ui::ParticleSystem*> particleSystems, engine::ui::Animator* animator,
                             engine::ui::Canvas* canvas, engine::ui::CanvasGroup* canvasGroup) {
    _particleSystems.clear();
    for (engine::ui::ParticleSystem* system : particleSystems) _particleSystems.emplace_back(system);
    _animator = animator;
    _canvas = canvas;
    _canvasGroup = canvasGroup;
}

engine::Routine MaterialBaker::Bake(engine::ui::Camera* mainCamera) {
    // The pointer is copied so that the begin and end calls, which lie on both sides of the waits,
    // go to the same object.
    IUIFeedback* sounds = _sounds;
    if (sounds != nullptr) sounds->BeginSilentSoundWarmUp();
    if (engine::ui::Canvas* canvas = _canvas.Get()) {
        canvas->SetWorldCamera(mainCamera);
        canvas->SetSortingLayerName("Default");
    }
    // Stops the fade of an earlier run, so two tweens never drive the same group.
    _fadeSequence.Kill();
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        _fadeSequence = engine::Tweens::Fade(*group, 0.0f, FADE_DURATION).SetEase(engine::Ease::OutQuad);
    }
    for (const auto& system : _particleSystems) {
        if (engine::ui::ParticleSystem* particles = system.Get()) particles->Play(true);
    }
    if (engine::ui::Animator* animator = _animator.Get()) animator->Play(OPEN_STATE);
    co_await engine::WaitForSeconds(WARM_UP_SECONDS);
    // Waits for the current frame to finish before sounds return to normal and the bake counts as
    // done.
    co_await engine::WaitForEndOfFrame();
    if (sounds != nullptr) sounds->EndSilentSoundWarmUp();
    _hasBaked = true;
}

// The fade writes to the canvas group, so it must not run on after this component is gone.
void MaterialBaker::OnDestroy() { _fadeSequence.Kill(); }

engine::GameObject& MaterialBaker::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>("MaterialBaker", parent);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    auto& animator = root.AddComponent<engine::ui::Animator>();
    // The state is added under the same constant that Bake plays, so the two must stay in step.
    animator.AddState(OPEN_STATE, 0.25f);
    std::vector<engine::ui::ParticleSystem*> systems;
    for (const char* name : {"TileBreakParticles", "RevealParticles", "CoinParticles"}) {
        engine::GameObject& child = engine::GameObject::Create(name, &root);
        systems.push_back(&child.AddComponent<engine::ui::ParticleSystem>());
    }
    root.AddComponent<MaterialBaker>().SetParts(std::move(systems), &animator, &canvas, &group);
    return root;
}

// Can be called repeatedly: a path that is already registered keeps its existing entry.
void MaterialBaker::RegisterTemplate() {
    if (TemplateRegistry::Has(ResourcesScope::MATERIAL_BAKER_TEMPLATE_PATH)) return;
    TemplateRegistry::RegisterBuilder<MaterialBaker>(ResourcesScope::MATERIAL_BAKER_TEMPLATE_PATH);
}
