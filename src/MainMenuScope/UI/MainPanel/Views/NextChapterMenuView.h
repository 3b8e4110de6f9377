/*
 * Declares a menu view that wraps one press-effect button and its burst, driven through the
 * IMenuView calls and reporting clicks to the controller given in Initialize.
 */
#pragma once
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelPressEffectButton;
namespace engine {
class GameObject;
}
namespace engine::ui {
class ParticleSystem;
}

// The bottom button shown on the level-completed screen when the progress bar is full: opens
// the chapter transition.
class NextChapterMenuView final : public engine::Component, public IMenuView {
public:
    static NextChapterMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    void SetButtonInteractable(bool isInteractable);
    void PlayParticle();
    void PlayPressAnimation();
    bool IsVisible() const;
    VorelPressEffectButton* GetButton() const;

private:
    void OnClicked();

    // Not owned, and null until Initialize; a click before then is ignored.
    MainPanelController* _controller = nullptr;
    // Weak, as the scene may destroy the button or the burst; each use checks for null first.
    engine::WeakRef<VorelPressEffectButton> _button;
    engine::WeakRef<engine::ui::ParticleSystem> _particle;
};
