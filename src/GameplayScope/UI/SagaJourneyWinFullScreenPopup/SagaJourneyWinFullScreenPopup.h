/*
 * Declares the saga win view: the times of its entrance and exit, the calls that drive it, and the
 * weak references that its template fills. Initialize stores the controller and the resting
 * values, SetScreenCamera supplies the camera for placing the confetti, and the two Start methods
 * then run the animations. One sequence handle serves both directions, so at most one of them runs
 * at a time. The private On methods pass the milestones on to the controller.
 */
#pragma once
#include <string>

#include "ApplicationScope/UI/Ribbon/RibbonView.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"

class RibbonView;
class SagaJourneyWinFullScreenPopupController;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Animator;
class Camera;
class CanvasGroup;
class ParticleSystem;
}  // namespace engine::ui

// The saga win screen: a ribbon with "Well done", the earth between two leaf clusters, and
// confetti shot in from both edges of the physical screen (wider or narrower than the reference
// canvas on some devices). The entrance hands back after 1.78 s; the exit fades out over 1.05 s.
class SagaJourneyWinFullScreenPopup final : public BaseFullScreenPopup {
public:
    static constexpr const char* EARTH_ENTRANCE_STATE_NAME = "Win_Animation_Earth";
    static constexpr const char* EARTH_EXIT_STATE_NAME = "Win_Animation_Earth_Exit";
    static constexpr int EARTH_BASE_ANIMATOR_LAYER = 0;
    // The exit's clock: the popup fade starts POPUP_FADE_OUT_LEAD before this time. A change here
    // should be matched by the earth's exit length in the source file.
    static constexpr float RIBBON_ANIMATION_DURATION = 0.9f;
    // The entrance constants add up, so lengthening any delay or duration up to HOLD_DURATION
    // moves every later step, the completion callback included.
    static constexpr float TEXT_FADE_DELAY = 0.35f;
    static constexpr float TEXT_FADE_DURATION = 0.25f;
    static constexpr float ICON_DELAY_AFTER_TEXT = 0.05f;
    static constexpr float ICON_SECOND_DELAY = 0.08f;
    static constexpr float ICON_SCALE_DURATION = 0.45f;
    // OutBack overshoots, so the globe grows slightly past its resting scale before it settles.
    static constexpr engine::Ease ICON_SCALE_EASE = engine::Ease::OutBack;
    static constexpr float HOLD_DURATION = 0.6f;
    static constexpr float POPUP_FADE_OUT_LEAD = 0.15f;
    static constexpr float POPUP_FADE_OUT_DURATION = 0.3f;
    static constexpr engine::Ease POPUP_FADE_OUT_EASE = engine::Ease::OutQuad;
    // The text fades from 0.58 s to 0.83 s, so it is gone before the popup's own fade ends at 1.05
    // s.
    static constexpr float EXIT_TEXT_FADE_TIME = 0.58f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void CreateMembers() override;
    void Initialize(BaseFullScreenPopupController& controller) override;
    void Reset() override;
    void OnHide() override;
    void StartShowAnimation() override;
    void StartHideAnimation() override;

    // ---- commands ----
    void SetWinText(const std::string& text);
    // Set it before StartShowAnimation, which reads the camera when it lines the confetti up with
    // the screen edges.
    void SetScreenCamera(engine::ui::Camera* screenCamera) { _screenCamera = screenCamera; }
    float PopupFadeOutDuration() const { return POPUP_FADE_OUT_DURATION; }

    // ---- queries ----
    const std::string& GetWinText() const;
    RibbonView* GetRibbonView() const { return _ribbonView.Get(); }
    engine::ui::Animator* GetWinAnimator() const { return _winAnimator.Get(); }
    engine::Transform* GetEarthImageTransform() const;
    engine::Transform* GetConfettiLeftTransform() const;
    engine::Transform* GetConfettiRightTransform() const;
    engine::ui::ParticleSystem* GetScreenOpenEffect() const { return _screenOpenEffect.Get(); }
    engine::ui::CanvasGroup* GetPopupCanvasGroup() const { return _popupCanvasGroup.Get(); }
    float GetWinTextAlpha() const;

private:
    void RestoreVisualState();
    void ActivateExitToggledObjects();
    void PlayEarthAnimation();
    void PlayRibbonAndEarthExit();
    // Run at every play and not once at build time, so the emitters follow the current screen
    // width.
    void AlignConfettiToPhysicalScreenEdges();
    void AlignToPhysicalScreenEdgeX(engine::Transform& transform, float screenX);
    void PlayScreenOpenEffect();
    void SetWinTextAlpha(float alpha);
    void OnShowAnimationCompleted();
    void OnPopupFadeOutStarted();
    void OnHideAnimationCompleted();

    // Set by the template.
    engine::WeakRef<engine::ui::CanvasGroup> _popupCanvasGroup;
    engine::WeakRef<RibbonView> _ribbonView;
    engine::WeakRef<VorelText> _winText;
    engine::WeakRef<engine::GameObject> _earthImageTransform;
    engine::WeakRef<engine::ui::Animator> _winAnimator;
    engine::WeakRef<engine::GameObject> _leafsLeftObject;
    engine::WeakRef<engine::GameObject> _leafsRightObject;
    engine::WeakRef<engine::ui::ParticleSystem> _screenOpenEffect;
    engine::WeakRef<engine::GameObject> _confettiLeftTransform;
    engine::WeakRef<engine::GameObject> _confettiRightTransform;

    // Not owned and, unlike the weak references, not cleared when its target dies, so the
    // controller must outlive any running sequence. Null until Initialize.
    SagaJourneyWinFullScreenPopupController* _popupController = nullptr;
    // The globe's scale as found by Initialize: the end value of the entrance tween and the value
    // every restore returns to.
    engine::Vector3 _winIcon2OriginalScale{1.0f, 1.0f, 1.0f};
    // Kept because each play overwrites the emitters' x with the screen edge.
    engine::Vector3 _confettiLeftOriginalLocalPosition{};
    engine::Vector3 _confettiRightOriginalLocalPosition{};
    engine::WeakRef<engine::ui::Camera> _screenCamera;  // the main camera
};
