/*
 * Builds the enlarged postcard view and runs its two flights. The show flight puts the card at the
 * album card's world pose and moves it to the cached default pose, then fades in the tap text; the
 * return flight hides the text and takes the card back to the source pose. A tap goes to the
 * controller, which decides whether to start the return. Both flights report through a completion
 * callback, which also runs at once when there is nothing to animate, so the controller is not
 * left waiting.
 */
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"

#include <utility>

#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::RectTransform;
constexpr float CARD_SCALE = 2.6f;  // the enlarged card, about as wide as the screen allows
constexpr float CARD_Y = 90.0f;
constexpr float TAP_TEXT_Y = -560.0f;
}  // namespace

void SagaJourneyPostcardDetailPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaJourneyPostcardDetailPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(VIEW_NAME, parent);
    RectTransform::Of(root)->Stretch();
    auto& popup = root.AddComponent<SagaJourneyPostcardDetailPopup>();

    // A tap anywhere closes: the close button is the whole screen, under the card.
    popup.BuildCloseButton(root);
    popup.BuildPostcard(root, CARD_Y, CARD_SCALE);
    popup.BuildTapToContinue(root, TAP_TEXT_Y, {900.0f, 110.0f}, 56.0f);
    return root;
}

// ---- lifecycle ----

void SagaJourneyPostcardDetailPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    CachePostcardPose();
    // The cast gives null for a controller of another type; the tap handler then does nothing.
    auto* controller = dynamic_cast<SagaJourneyPostcardDetailPopupController*>(&popupController);
    InitializeCloseButton([controller] {
        if (controller != nullptr) controller->ClosePostcardDetail();
    });
}

// ---- commands ----

void SagaJourneyPostcardDetailPopup::SetTapToContinueText(const std::string& text) {
    if (VorelText* tap = _tapToContinueText.Get()) tap->SetText(text);
}

void SagaJourneyPostcardDetailPopup::PlayPostcardShowAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation,
                                                               float sourceWorldScale, std::function<void()> onComplete) {
    // Has to run before the card is moved to its source below, since _defaultPose is where the
    // flight ends.
    CachePostcardPose();
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    RectTransform* card = _postcardTransform.Get();
    // Without a card or a target pose there is no flight, but the callback still runs,
    // synchronously, inside this call.
    if (card == nullptr || !_defaultPose) {
        if (onComplete) onComplete();
        return;
    }
    // The jump to the source comes before the flight is added, so the card starts where the album
    // card lies.
    SagaPostcardPose::PlaceAtWorldPose(*card, sourceWorldCenter, sourceWorldRotation, sourceWorldScale);
    engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get();
    // Hidden from the start, so the text is not seen until the card has landed.
    if (tap != nullptr) tap->SetAlpha(0.0f);
    _postcardShowSequence = engine::Tweens::CreateSequence();
    // The move, scale and turn share one ease (OutCubic each).
    _defaultPose->InsertFlight(_postcardShowSequence, 0.0f, *card, POSTCARD_MOVE_DURATION, POSTCARD_MOVE_EASE);
    // A missing text only drops the fade: the completion callback is inserted at a fixed time, so
    // it still comes at 0.8 s.
    if (tap != nullptr) {
        _postcardShowSequence.Insert(
            POSTCARD_MOVE_DURATION,
            engine::Tweens::Fade(*tap, 1.0f, TAP_TO_CONTINUE_FADE_DURATION).SetEase(TAP_TO_CONTINUE_FADE_EASE));
    }
    // The sequence's whole length: 0.55 s of flight and 0.25 s of the tap text.
    _postcardShowSequence.InsertCallback(POSTCARD_MOVE_DURATION + TAP_TO_CONTINUE_FADE_DURATION,
                                         [onComplete = std::move(onComplete)] {
                                             if (onComplete) onComplete();
                                         });
    // Ties the sequence to this popup's object, whose card and text it changes.
    _postcardShowSequence.SetLink(GetGameObject());
}

void SagaJourneyPostcardDetailPopup::PlayPostcardReturnAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation,
                                                                 float sourceWorldScale, std::function<void()> onComplete) {
    // Both sequences drive the same card and text, so a running one is stopped before the new
    // flight is made.
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    if (_postcardReturnSequence.IsActive()) _postcardReturnSequence.Kill(false);
    RectTransform* card = _postcardTransform.Get();
    if (card == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // The source is given in world space while the flight works on local values, so it is
    // converted for this card first.
    const SagaPostcardPose target =
        SagaPostcardPose::LocalPoseOf(*card, sourceWorldCenter, sourceWorldRotation, sourceWorldScale);
    _postcardReturnSequence = engine::Tweens::CreateSequence();
    if (engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get()) {
        // Fade and flight both start at 0: the text is gone after 0.15 s, while the card flies on
        // until 0.45 s.
        _postcardReturnSequence.Insert(
            0.0f, engine::Tweens::Fade(*tap, 0.0f, TAP_TO_CONTINUE_HIDE_DURATION).SetEase(TAP_TO_CONTINUE_FADE_EASE));
    }
    target.InsertFlight(_postcardReturnSequence, 0.0f, *card, POSTCARD_RETURN_DURATION, POSTCARD_RETURN_EASE);
    _postcardReturnSequence.InsertCallback(POSTCARD_RETURN_DURATION, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
    _postcardReturnSequence.SetLink(GetGameObject());
}

// Stops both flights before the pose is restored; a sequence still running would move the card
// away from it again. The handles are then emptied, so nothing refers to the old sequences.
void SagaJourneyPostcardDetailPopup::RestorePostcardVisualState() {
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    if (_postcardReturnSequence.IsActive()) _postcardReturnSequence.Kill(false);
    _postcardShowSequence = {};
    _postcardReturnSequence = {};
    RestorePostcardPose();
}

// Reads 0 when there is no text group, the same as a fully hidden text.
float SagaJourneyPostcardDetailPopup::GetTapToContinueAlpha() const {
    const engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get();
    return tap != nullptr ? tap->Alpha() : 0.0f;
}
