/*
 * Declares the enlarged postcard view, with the timings and eases of its flights. Initialize
 * connects the tap to the controller; after that the controller sets the text and picture, plays
 * the show flight and later the return flight with the same source pose. Showing takes 0.8 s in
 * all, returning 0.45 s.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPopupBase.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

// An album card enlarged: it lifts out of the grid, flies to the middle at full size and turns
// upright; a tap anywhere flies it back. Main thread only.
class SagaJourneyPostcardDetailPopup final : public SagaPostcardPopupBase {
public:
    static constexpr const char* VIEW_NAME = "SagaJourneyPostcardDetailPopup";
    static constexpr float POSTCARD_MOVE_DURATION = 0.55f;
    static constexpr engine::Ease POSTCARD_MOVE_EASE = engine::Ease::OutCubic;
    static constexpr engine::Ease POSTCARD_SCALE_EASE = engine::Ease::OutCubic;
    static constexpr engine::Ease POSTCARD_ROTATE_EASE = engine::Ease::OutCubic;
    static constexpr float POSTCARD_RETURN_DURATION = 0.45f;
    static constexpr engine::Ease POSTCARD_RETURN_EASE = engine::Ease::InCubic;
    static constexpr float TAP_TO_CONTINUE_FADE_DURATION = 0.25f;
    static constexpr engine::Ease TAP_TO_CONTINUE_FADE_EASE = engine::Ease::OutQuad;
    // Shorter than the return flight, so the text is gone in its first third (0.15 of 0.45 s).
    static constexpr float TAP_TO_CONTINUE_HIDE_DURATION = 0.15f;
    // The controller passes this to the overlay, so both use one duration.
    static constexpr float PostcardReturnDuration() { return POSTCARD_RETURN_DURATION; }

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BasePopupController& popupController) override;

    // ---- commands ----
    void SetTapToContinueText(const std::string& text);
    // The source pose is in world space. onComplete may be empty, and may run before this call
    // returns when there is no card to fly.
    void PlayPostcardShowAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation, float sourceWorldScale,
                                   std::function<void()> onComplete);
    void PlayPostcardReturnAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation, float sourceWorldScale,
                                     std::function<void()> onComplete);
    void RestorePostcardVisualState() override;

    // ---- queries ----
    float GetTapToContinueAlpha() const;

private:
    // Kept apart from the show sequence, so starting the return can stop either one.
    engine::Sequence _postcardReturnSequence;
};
