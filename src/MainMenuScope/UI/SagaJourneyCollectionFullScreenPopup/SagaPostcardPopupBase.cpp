/*
 * Builds and resets the parts that the postcard popups have in common. A derived popup calls the
 * Build methods for its template, caches the card's resting pose before moving the card, and
 * supplies RestorePostcardVisualState. Reset and OnHide both call that method, so a card left in
 * mid-flight is back at rest for the next showing. Parts are held by weak references and checked
 * before use, so a popup without one of them still works.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardPopupBase.h"

#include <utility>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

using engine::ui::RectTransform;

// A fully transparent image stretched over the root gives the button the whole screen as its area.
void SagaPostcardPopupBase::BuildCloseButton(engine::GameObject& root) {
    RectTransform& close = UIBuilder::CreateStretched("CloseButton", root);
    UIBuilder::AddImage(close.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color::Clear(), true);
    _closeButton.Reset(&close.GetGameObject().AddComponent<VorelButton>());
}

// The scale goes on the card's root, so the picture and the name grow together. It is set before
// any pose can be cached and belongs to how the card rests.
void SagaPostcardPopupBase::BuildPostcard(engine::GameObject& root, float y, float scale) {
    SagaPostcardCellView& cardView = SagaPostcardCellView::Create("Postcard", root, {0.0f, y});
    RectTransform& card = *cardView.GetRectTransform();
    card.SetLocalScale({scale, scale, scale});
    _postcardTransform.Reset(&card);
    _postcardView.Reset(&cardView);
}

void SagaPostcardPopupBase::BuildTapToContinue(engine::GameObject& root, float y, engine::Vector2 size, float fontSize) {
    RectTransform& tap = UIBuilder::CreateRect("TapToContinue", root, {0.5f, 0.5f}, {0.0f, y}, size);
    _tapToContinueText.Reset(&WidgetBuilder::AddLabel(tap.GetGameObject(), fontSize));
    _tapToContinueCanvasGroup.Reset(&tap.GetGameObject().AddComponent<engine::ui::CanvasGroup>());
}

// The listener is added last, after the button has been reset and initialized, so neither step can
// affect it.
void SagaPostcardPopupBase::InitializeCloseButton(std::function<void()> onClick) {
    VorelButton* close = _closeButton.Get();
    if (close == nullptr) return;
    close->ResetButton();
    close->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
    close->AddClickListener(std::move(onClick));
}

void SagaPostcardPopupBase::Reset() {
    // The opening sequence is killed before the visual state is restored, so it cannot go on
    // changing what was just put back.
    if (_openPopupSequence.IsActive()) _openPopupSequence.Kill(false);
    _openPopupSequence = {};
    RestorePostcardVisualState();
    if (VorelButton* close = _closeButton.Get()) {
        close->ResetButton();
        // A popup may be reset while its button is still disabled; this makes it usable for the
        // next opening.
        close->SetInteractable(true);
    }
}

void SagaPostcardPopupBase::OnHide() {
    RestorePostcardVisualState();
    SetCloseButtonInteractable(true);
    BasePopup::OnHide();
}

// Only the first call with a live card records a pose, so a later call during a flight cannot
// replace it. That first call must come while the card is at rest.
void SagaPostcardPopupBase::CachePostcardPose() {
    if (_defaultPose) return;
    if (RectTransform* card = _postcardTransform.Get()) _defaultPose = SagaPostcardPose::Of(*card);
}

// With no cached pose nothing is changed, not even the tap line, and false tells the caller so.
bool SagaPostcardPopupBase::RestorePostcardPose() {
    if (!_defaultPose) return false;
    if (RectTransform* card = _postcardTransform.Get()) _defaultPose->ApplyTo(*card);
    if (engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get()) tap->SetAlpha(1.0f);
    return true;
}

void SagaPostcardPopupBase::SetPostcardSprite(const engine::ui::Sprite& sprite) {
    if (SagaPostcardCellView* card = _postcardView.Get()) card->SetPostcardSprite(sprite);
}

void SagaPostcardPopupBase::SetPostcardName(const std::string& name) {
    if (SagaPostcardCellView* card = _postcardView.Get()) card->SetPostcardName(name);
}

void SagaPostcardPopupBase::SetCloseButtonInteractable(bool isInteractable) {
    if (VorelButton* close = _closeButton.Get()) close->SetInteractable(isInteractable);
}
