#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

class IUIFeedback;
namespace engine::ui {
class Animator;
class Camera;
class Canvas;
class CanvasGroup;
class ParticleSystem;
}  // namespace engine::ui

// The warm-up object played once behind the loading screen: every particle effect, the "Open"
// animation and every sound, silently, so their first real use does not stall a frame.
class MaterialBaker final : public engine::Component {
public:
    static constexpr const char* OPEN_STATE = "Open";
    static constexpr float FADE_DURATION = 0.1f;
    static constexpr double WARM_UP_SECONDS = 0.25;

    // The warm-up: ends one frame end after 0.25 s of game time.
    engine::Routine Bake(engine::ui::Camera* mainCamera);

    // Plays the sounds' silent warm-up; without it the warm-up plays no sound.
    void SetSoundWarmUp(IUIFeedback* sounds) { _sounds = sounds; }

    // Set where the object is built (its template).
    void SetParts(std::vector<engine::ui::ParticleSystem*> particleSystems, engine::ui::Animator* animator,
                  engine::ui::Canvas* canvas, engine::ui::CanvasGroup* canvasGroup);

    // Builds the built-in warm-up object under parent (its template factory).
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);
    static void RegisterTemplate();  // under the resources scope's warm-up path, unless one is there

    bool HasBaked() const { return _hasBaked; }

    void OnDestroy() override;

private:
    std::vector<engine::WeakRef<engine::ui::ParticleSystem>> _particleSystems;
    engine::WeakRef<engine::ui::Animator> _animator;
    engine::WeakRef<engine::ui::Canvas> _canvas;
    engine::WeakRef<engine::ui::CanvasGroup> _canvasGroup;
    engine::Tween _fadeSequence;
    IUIFeedback* _sounds = nullptr;  // outlives the warm-up (an application service)
    bool _hasBaked = false;
};
