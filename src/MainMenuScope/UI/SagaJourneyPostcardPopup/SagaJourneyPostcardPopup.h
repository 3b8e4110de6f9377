/*
 * Declares the view of the postcard popup together with the timings and eases that shape its
 * flights. The controller sets the texts, then starts either the show flight or the instant
 * variant, and later the collect flight. Each flight reports back through a callback, which the
 * controller uses to move on to its next state. The card, the tap line and the show sequence come
 * from the base class; the texts, the sparkles and the collect sequence are kept here.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPopupBase.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ParticleSystem.h"

class SagaJourneyPostcardPopupController;
class SoundManager;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class ParticleSystem;
}  // namespace engine::ui

// A finished road's postcard: the card flies up from the road to the middle while the texts fade
// in; on a tap it shrinks upright and flies into the road panel's album button. Main thread only.
class SagaJourneyPostcardPopup final : public SagaPostcardPopupBase {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPostcardPopup";
    // Also the moment when the sparkles start, onComplete runs and the tap line begins to fade in.
    static constexpr float POSTCARD_MOVE_DURATION = 0.55f;
    static constexpr engine::Ease POSTCARD_MOVE_EASE = engine::Ease::OutCubic;
    static constexpr engine::Ease POSTCARD_SCALE_EASE = engine::Ease::OutCubic;
    static constexpr engine::Ease POSTCARD_ROTATE_EASE = engine::Ease::OutCubic;
    // Used for fading in and out. It is shorter than the 0.55 s show flight and the 0.5 s shrink,
    // so the texts are settled before either ends.
    static constexpr float CONTENT_FADE_DURATION = 0.45f;
    static constexpr engine::Ease CONTENT_FADE_EASE = engine::Ease::OutQuad;
    static constexpr float TAP_TO_CONTINUE_FADE_DURATION = 0.25f;
    // Length of the first collect step and start time of the second; with the 0.5 s move the whole
    // flight takes 1.0 s.
    static constexpr float POSTCARD_COLLECT_SCALE_DURATION = 0.5f;
    static constexpr engine::Ease POSTCARD_COLLECT_SCALE_EASE = engine::Ease::InOutSine;
    // A local scale, reached before the card leaves for the target.
    static constexpr float POSTCARD_COLLECT_REST_SCALE = 1.0f;
    static constexpr float POSTCARD_COLLECT_MOVE_DURATION = 0.5f;
    static constexpr engine::Ease POSTCARD_COLLECT_MOVE_EASE = engine::Ease::InSine;
    static constexpr float POSTCARD_EFFECT_HIDE_DURATION = 0.1f;
    static constexpr engine::Ease POSTCARD_EFFECT_HIDE_EASE = engine::Ease::InQuad;
    // The controller appends it to the collected text, whose label has rich text switched on for
    // it.
    static constexpr const char* POSTCARD_ICON_SUFFIX = " <sprite=3>";
    static constexpr float ContentFadeDuration() { return CONTENT_FADE_DURATION; }

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BasePopupController& popupController) override;

    // ---- commands ----
    void SetTexts(const std::string& congrats, const std::string& collected, const std::string& tapToContinue);
    // The source centre and scale are in world space, the rotation in z degrees. onComplete may be
    // empty.
    void PlayPostcardShowAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation, float sourceWorldScale,
                                   std::function<void()> onComplete);
    void ShowContentInstantly();
    // Target centre and size are in world units. onComplete may be empty; without a card it runs
    // before this returns.
    void PlayPostcardCollectAnimation(engine::Vector3 targetWorldCenter, engine::Vector2 targetWorldSize,
                                      std::function<void()> onComplete);
    void RestorePostcardVisualState() override;

    // ---- queries ----
    engine::ui::ParticleSystem* GetPostcardEffect() const { return _postcardEffect.Get(); }
    const std::string& GetCollectedText() const;
    float GetContentAlpha() const;

private:
    void CacheDefaultPose();
    void SetContentAlpha(float alpha);
    void StopEffect();
    void PlayEffect();
    SoundManager* Sound() const;

    // Set by the template.
    engine::WeakRef<VorelText> _congratsText;
    engine::WeakRef<VorelText> _collectedText;
    engine::WeakRef<engine::ui::ParticleSystem> _postcardEffect;
    // Congrats first, then collected; the tap line is not among them.
    std::vector<engine::WeakRef<engine::ui::CanvasGroup>> _contentCanvasGroups;

    // Not owned; set in Initialize.
    SagaJourneyPostcardPopupController* _popupController = nullptr;
    // Separate from the inherited show sequence, so a collect can kill a show flight and start its
    // own.
    engine::Sequence _postcardCollectSequence;
    // Stays at 1 until CacheDefaultPose reads the real scale from the effect.
    engine::Vector3 _effectDefaultScale{1.0f, 1.0f, 1.0f};
};
