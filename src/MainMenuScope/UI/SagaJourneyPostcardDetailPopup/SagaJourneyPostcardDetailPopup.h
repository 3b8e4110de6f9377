#pragma once
#include <functional>
#include <optional>
#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPose.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

class SagaPostcardCellView;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

// An album card enlarged: it lifts out of the grid, flies to the middle at full size and turns
// upright; a tap anywhere flies it back. Main thread only.
class SagaJourneyPostcardDetailPopup final : public BasePopup {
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
    static constexpr float TAP_TO_CONTINUE_HIDE_DURATION = 0.15f;
    static constexpr float PostcardReturnDuration() { return POSTCARD_RETURN_DURATION; }

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnHide() override;

    // ---- commands ----
    void SetTapToContinueText(const std::string& text);
    void SetPostcardSprite(const engine::ui::Sprite& sprite);
    void SetPostcardName(const std::string& name);
    void SetCloseButtonInteractable(bool isInteractable);
    void PlayPostcardShowAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation, float sourceWorldScale,
                                   std::function<void()> onComplete);
    void PlayPostcardReturnAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation, float sourceWorldScale,
                                     std::function<void()> onComplete);
    void RestorePostcardVisualState();

    // ---- queries ----
    VorelButton* GetCloseButton() const { return _closeButton.Get(); }
    SagaPostcardCellView* GetPostcardView() const { return _postcardView.Get(); }
    engine::ui::RectTransform* GetPostcardTransform() const { return _postcardTransform.Get(); }
    float GetTapToContinueAlpha() const;

private:
    void CacheDefaultPose();

    // Set by the template.
    engine::WeakRef<VorelButton> _closeButton;
    engine::WeakRef<VorelText> _tapToContinueText;
    engine::WeakRef<engine::ui::CanvasGroup> _tapToContinueCanvasGroup;
    engine::WeakRef<engine::ui::RectTransform> _postcardTransform;
    engine::WeakRef<SagaPostcardCellView> _postcardView;

    engine::Sequence _postcardShowSequence;
    engine::Sequence _postcardReturnSequence;
    std::optional<SagaPostcardPose> _defaultPose;
};
