/*
 * Runs the postcard popup from opening to collection and hiding. Show fills in the texts, starts
 * the picture load and plays the fly-in, during which collecting is refused. CollectPostcard books
 * the postcard, takes an input lock and starts the collect flight, whose end gives the lock back,
 * reports the impact and hides the popup. The flags _isPostcardCollected, _isShowAnimationRunning
 * and _isCollectAnimationRunning guard these steps, and the last one also records that the lock is
 * held.
 */
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"

#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupOpenData.h"

// Both are optional, so either pointer may be null; a missing service skips the booking.
void SagaJourneyPostcardPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyPostcardPopupController, BasePopupController>()
        .InjectOptional(_sagaJourneyService)
        .InjectOptional(_soundManager);
}

void SagaJourneyPostcardPopupController::Initialize() {
    BasePopupController::Initialize();
    // Null when the popup is of another type; Show then stops before touching the view.
    _sagaJourneyPostcardPopup = dynamic_cast<SagaJourneyPostcardPopup*>(_popup);
}

void SagaJourneyPostcardPopupController::Reset() {
    // Whichever comes first, the flight's end or this, gives the lock back.
    ReleaseCollectLock();
    // Stopped before the view pointer is cleared, because the loader's callbacks use it.
    _pictureLoader.Stop();
    BasePopupController::Reset();
    _sagaJourneyPostcardPopup = nullptr;
    _isPostcardCollected = false;
    _isShowAnimationRunning = false;
}

void SagaJourneyPostcardPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    BasePopupController::Show(std::move(popupOpenData));
    // Cleared on each showing, so a reused controller can collect the next postcard.
    _isPostcardCollected = false;
    SagaJourneyPostcardPopup* view = _sagaJourneyPostcardPopup;
    const auto* data = OpenDataAs<SagaJourneyPostcardPopupOpenData>();
    // The base Show may have left the popup unopened, so its state is checked as well as the view
    // and the data.
    if (view == nullptr || data == nullptr || !IsOpen()) return;
    // Postcard 7 gives the key id_saga_postcard_7_name.
    const std::string name = LocalizationSystem::Localize(fmt::format("id_saga_postcard_{0}_name", data->PostcardId));
    // The pattern comes from the localization and is known only at run time, hence fmt::runtime;
    // the postcard's name is its argument.
    const std::string collected = fmt::format(fmt::runtime(LocalizationSystem::Localize("id_saga_postcard_collected")), name) +
                                  SagaJourneyPostcardPopup::POSTCARD_ICON_SUFFIX;
    view->SetTexts(LocalizationSystem::Localize("id_saga_postcard_congrats"), collected,
                   LocalizationSystem::Localize("id_tap_to_continue"));
    view->SetPostcardName(name);
    const int postcardId = data->PostcardId;
    // The first callback applies the sprite. The second tells whether the popup is still open on
    // the same postcard: for a load begun for 3 it turns false once the data names 5.
    _pictureLoader.Show(
        _uiManager, GetResourcesScope(), postcardId,
        [this](const engine::ui::Sprite& sprite) {
            if (_sagaJourneyPostcardPopup != nullptr) _sagaJourneyPostcardPopup->SetPostcardSprite(sprite);
        },
        [this, postcardId] {
            const auto* open = OpenDataAs<SagaJourneyPostcardPopupOpenData>();
            return IsOpen() && open != nullptr && open->PostcardId == postcardId;
        });
    // Set before the animation starts: without a card the view calls back at once, and setting the
    // flag afterwards would leave it true and block collecting.
    _isShowAnimationRunning = data->HasSourcePostcardPose;
    view->SetCloseButtonInteractable(!data->HasSourcePostcardPose);
    if (!data->HasSourcePostcardPose) {
        view->ShowContentInstantly();
        return;
    }
    view->PlayPostcardShowAnimation(data->SourcePostcardWorldCenter, data->SourcePostcardWorldRotation,
                                    data->SourcePostcardWorldScale, [this] {
                                        _isShowAnimationRunning = false;
                                        if (_sagaJourneyPostcardPopup != nullptr)
                                            _sagaJourneyPostcardPopup->SetCloseButtonInteractable(true);
                                    });
}

// Reached from the full-screen button and from the overlay. The order is booking, lock, start
// callback, overlay fade, then flight.
void SagaJourneyPostcardPopupController::CollectPostcard() {
    if (_isPostcardCollected || _isShowAnimationRunning || !IsOpen()) return;
    // Set before anything else, so a second tap or a call from one of the callbacks returns at the
    // guard above.
    _isPostcardCollected = true;
    SagaJourneyPostcardPopup* view = _sagaJourneyPostcardPopup;
    if (view != nullptr) view->SetCloseButtonInteractable(false);
    // Booked before any motion: what closes or kills the flight cannot take the postcard back.
    if (_sagaJourneyService != nullptr) _sagaJourneyService->ConsumePendingPostcard();
    _isCollectAnimationRunning = true;
    // Paired with the flag just set: ReleaseCollectLock decreases the count only while that flag
    // is true.
    InputLock::GameplayUIInputLock().Increase(INPUT_LOCK_KEY);

    std::function<void()> onCollectStarted;
    engine::Vector3 target;
    engine::Vector2 targetSize;
    // The values are copied out, so the steps below no longer need the open data. Without data the
    // callback stays empty.
    if (const auto* data = OpenDataAs<SagaJourneyPostcardPopupOpenData>()) {
        onCollectStarted = data->OnCollectStarted;
        target = data->CollectionButtonWorldCenter;
        targetSize = data->CollectionButtonWorldSize;
    }
    if (onCollectStarted) onCollectStarted();
    // The overlay fades over 0.45 s, well within the 1.0 s flight.
    if (_uiManager != nullptr)
        _uiManager->ActivateOverlay(false, nullptr, nullptr, OVERLAY_FADE_OUT_DURATION, 150.0f / 255.0f, SoundType::Undefined,
                                    false);
    // No view means no flight to wait for, so the end is run directly and the lock is not left
    // held.
    if (view == nullptr) {
        OnCollectAnimationComplete();
        return;
    }
    view->PlayPostcardCollectAnimation(target, targetSize, [this] { OnCollectAnimationComplete(); });
}

void SagaJourneyPostcardPopupController::OnCollectAnimationComplete() {
    // Ignores an end that arrives after Hide or Reset has already given the lock back.
    if (!_isCollectAnimationRunning) return;
    // Input is released before the impact callback and the hide, so neither runs under this lock.
    ReleaseCollectLock();
    std::function<void()> onCollectImpact;
    if (const auto* data = OpenDataAs<SagaJourneyPostcardPopupOpenData>()) onCollectImpact = data->OnCollectImpact;
    if (onCollectImpact) onCollectImpact();
    Hide(nullptr, nullptr);
}

// May be called repeatedly: the flag lets just one call through for each Increase, which keeps the
// count balanced between the flight's end, Hide and Reset.
void SagaJourneyPostcardPopupController::ReleaseCollectLock() {
    if (!_isCollectAnimationRunning) return;
    _isCollectAnimationRunning = false;
    InputLock::GameplayUIInputLock().Decrease(INPUT_LOCK_KEY);
}

void SagaJourneyPostcardPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // Captured by value, so the overlay call at the end of the hide does not depend on the member
    // still being set.
    UIManager* ui = _uiManager;
    BasePopupController::Hide(std::move(onAnimationComplete), [this, ui, onHideActionComplete = std::move(onHideActionComplete)] {
        // Hidden mid-flight (the panel went): the flight's end never comes to give the lock back.
        ReleaseCollectLock();
        _isShowAnimationRunning = false;
        // Zero duration switches the overlay off at once, also when no collect has faded it
        // before.
        if (ui != nullptr) ui->ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false);
        if (onHideActionComplete) onHideActionComplete();
    });
}
