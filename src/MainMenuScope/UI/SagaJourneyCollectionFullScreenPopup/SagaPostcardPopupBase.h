#pragma once
#include <functional>
#include <optional>
#include <string>

#include "ApplicationScope/UI/VorelButton.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPose.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

// What the postcard popups share: a close button that is the whole screen, a card shown enlarged
// with the pose it rests in (cached once, put back whenever the popup resets or hides), and the
// tap-to-continue line. Main thread only.
class SagaPostcardPopupBase : public BasePopup {
public:
    void Reset() override;
    void OnHide() override;

    void SetPostcardSprite(const engine::ui::Sprite& sprite);
    void SetPostcardName(const std::string& name);
    void SetCloseButtonInteractable(bool isInteractable);
    // Stops the popup's card flights and puts the card and its texts back at rest.
    virtual void RestorePostcardVisualState() = 0;

    VorelButton* GetCloseButton() const { return _closeButton.Get(); }
    SagaPostcardCellView* GetPostcardView() const { return _postcardView.Get(); }
    engine::ui::RectTransform* GetPostcardTransform() const { return _postcardTransform.Get(); }

protected:
    // The template's parts, in the order they lie: the close button first, under everything.
    void BuildCloseButton(engine::GameObject& root);
    void BuildPostcard(engine::GameObject& root, float y, float scale);
    void BuildTapToContinue(engine::GameObject& root, float y, engine::Vector2 size, float fontSize);

    void InitializeCloseButton(std::function<void()> onClick);
    void CachePostcardPose();
    // The card back in its resting pose and the tap line shown; false when no pose is cached yet.
    bool RestorePostcardPose();

    engine::WeakRef<VorelButton> _closeButton;
    engine::WeakRef<VorelText> _tapToContinueText;
    engine::WeakRef<engine::ui::CanvasGroup> _tapToContinueCanvasGroup;
    engine::WeakRef<engine::ui::RectTransform> _postcardTransform;
    engine::WeakRef<SagaPostcardCellView> _postcardView;
    engine::Sequence _postcardShowSequence;
    std::optional<SagaPostcardPose> _defaultPose;
};
