#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"

#include <utility>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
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
    RectTransform& close = UIBuilder::CreateStretched("CloseButton", root);
    UIBuilder::AddImage(close.GetGameObject(), UIBuilder::WHITE_SPRITE, engine::ui::Color::Clear(), true);
    popup._closeButton.Reset(&close.GetGameObject().AddComponent<VorelButton>());

    SagaPostcardCellView& cardView = SagaPostcardCellView::Create("Postcard", root, {0.0f, CARD_Y});
    RectTransform& card = *cardView.GetRectTransform();
    card.SetLocalScale({CARD_SCALE, CARD_SCALE, CARD_SCALE});
    popup._postcardTransform.Reset(&card);
    popup._postcardView.Reset(&cardView);

    RectTransform& tap = UIBuilder::CreateRect("TapToContinue", root, {0.5f, 0.5f}, {0.0f, TAP_TEXT_Y}, {900.0f, 110.0f});
    popup._tapToContinueText.Reset(&WidgetBuilder::AddLabel(tap.GetGameObject(), 56.0f));
    popup._tapToContinueCanvasGroup.Reset(&tap.GetGameObject().AddComponent<engine::ui::CanvasGroup>());
    return root;
}

// ---- lifecycle ----

void SagaJourneyPostcardDetailPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    CacheDefaultPose();
    auto* controller = dynamic_cast<SagaJourneyPostcardDetailPopupController*>(&popupController);
    if (VorelButton* close = _closeButton.Get()) {
        close->ResetButton();
        close->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        close->AddClickListener([controller] {
            if (controller != nullptr) controller->ClosePostcardDetail();
        });
    }
}

void SagaJourneyPostcardDetailPopup::Reset() {
    if (_openPopupSequence.IsActive()) _openPopupSequence.Kill(false);
    _openPopupSequence = {};
    RestorePostcardVisualState();
    if (VorelButton* close = _closeButton.Get()) {
        close->ResetButton();
        close->SetInteractable(true);
    }
}

void SagaJourneyPostcardDetailPopup::OnHide() {
    RestorePostcardVisualState();
    SetCloseButtonInteractable(true);
    BasePopup::OnHide();
}

void SagaJourneyPostcardDetailPopup::CacheDefaultPose() {
    if (_defaultPose) return;
    if (RectTransform* card = _postcardTransform.Get()) _defaultPose = SagaPostcardPose::Of(*card);
}

// ---- commands ----

void SagaJourneyPostcardDetailPopup::SetTapToContinueText(const std::string& text) {
    if (VorelText* tap = _tapToContinueText.Get()) tap->SetText(text);
}

void SagaJourneyPostcardDetailPopup::SetPostcardSprite(const engine::ui::Sprite& sprite) {
    if (SagaPostcardCellView* card = _postcardView.Get()) card->SetPostcardSprite(sprite);
}

void SagaJourneyPostcardDetailPopup::SetPostcardName(const std::string& name) {
    if (SagaPostcardCellView* card = _postcardView.Get()) card->SetPostcardName(name);
}

void SagaJourneyPostcardDetailPopup::SetCloseButtonInteractable(bool isInteractable) {
    if (VorelButton* close = _closeButton.Get()) close->SetInteractable(isInteractable);
}

void SagaJourneyPostcardDetailPopup::PlayPostcardShowAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation,
                                                               float sourceWorldScale, std::function<void()> onComplete) {
    CacheDefaultPose();
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    RectTransform* card = _postcardTransform.Get();
    if (card == nullptr || !_defaultPose) {
        if (onComplete) onComplete();
        return;
    }
    SagaPostcardPose::PlaceAtWorldPose(*card, sourceWorldCenter, sourceWorldRotation, sourceWorldScale);
    engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get();
    if (tap != nullptr) tap->SetAlpha(0.0f);
    _postcardShowSequence = engine::Tweens::CreateSequence();
    // The move, scale and turn share one ease (OutCubic each).
    _defaultPose->InsertFlight(_postcardShowSequence, 0.0f, *card, POSTCARD_MOVE_DURATION, POSTCARD_MOVE_EASE);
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
    _postcardShowSequence.SetLink(GetGameObject());
}

void SagaJourneyPostcardDetailPopup::PlayPostcardReturnAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation,
                                                                 float sourceWorldScale, std::function<void()> onComplete) {
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    if (_postcardReturnSequence.IsActive()) _postcardReturnSequence.Kill(false);
    RectTransform* card = _postcardTransform.Get();
    if (card == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const SagaPostcardPose target =
        SagaPostcardPose::LocalPoseOf(*card, sourceWorldCenter, sourceWorldRotation, sourceWorldScale);
    _postcardReturnSequence = engine::Tweens::CreateSequence();
    if (engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get()) {
        _postcardReturnSequence.Insert(
            0.0f, engine::Tweens::Fade(*tap, 0.0f, TAP_TO_CONTINUE_HIDE_DURATION).SetEase(TAP_TO_CONTINUE_FADE_EASE));
    }
    target.InsertFlight(_postcardReturnSequence, 0.0f, *card, POSTCARD_RETURN_DURATION, POSTCARD_RETURN_EASE);
    _postcardReturnSequence.InsertCallback(POSTCARD_RETURN_DURATION, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
    _postcardReturnSequence.SetLink(GetGameObject());
}

void SagaJourneyPostcardDetailPopup::RestorePostcardVisualState() {
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    if (_postcardReturnSequence.IsActive()) _postcardReturnSequence.Kill(false);
    _postcardShowSequence = {};
    _postcardReturnSequence = {};
    if (!_defaultPose) return;
    if (RectTransform* card = _postcardTransform.Get()) _defaultPose->ApplyTo(*card);
    if (engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get()) tap->SetAlpha(1.0f);
}

float SagaJourneyPostcardDetailPopup::GetTapToContinueAlpha() const {
    const engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get();
    return tap != nullptr ? tap->Alpha() : 0.0f;
}
