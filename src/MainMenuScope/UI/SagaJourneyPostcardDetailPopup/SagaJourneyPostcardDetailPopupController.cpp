/*
 * Drives the enlarged postcard from opening to closing. Show fills in the texts, starts the
 * picture load and plays the show flight; ClosePostcardDetail plays the return flight, then runs
 * the opener's OnClosed and hides the popup. Two flags, one for the show flight and one for
 * closing, keep a tap from starting a return too early or twice.
 */
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupController.h"

#include <utility>

#include <fmt/format.h>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupOpenData.h"

void SagaJourneyPostcardDetailPopupController::Initialize() {
    BasePopupController::Initialize();
    // Null when the popup is of another type; the methods below check for it before using the
    // view.
    _sagaJourneyPostcardDetailPopup = dynamic_cast<SagaJourneyPostcardDetailPopup*>(_popup);
}

void SagaJourneyPostcardDetailPopupController::Reset() {
    _pictureLoader.Stop();
    BasePopupController::Reset();
    _sagaJourneyPostcardDetailPopup = nullptr;
    _isShowAnimationRunning = false;
    _isClosing = false;
}

void SagaJourneyPostcardDetailPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    BasePopupController::Show(std::move(popupOpenData));
    _isClosing = false;
    SagaJourneyPostcardDetailPopup* view = _sagaJourneyPostcardDetailPopup;
    const auto* data = OpenDataAs<SagaJourneyPostcardDetailPopupOpenData>();
    // Checked after the base Show, so no load or flight starts for a popup that did not open.
    if (view == nullptr || data == nullptr || !IsOpen()) return;
    view->SetTapToContinueText(LocalizationSystem::Localize("id_tap_to_continue"));
    // The id picks the text key: 7 gives "id_saga_postcard_7_name".
    view->SetPostcardName(LocalizationSystem::Localize(fmt::format("id_saga_postcard_{0}_name", data->PostcardId)));
    const int postcardId = data->PostcardId;
    _pictureLoader.Show(
        _uiManager, GetResourcesScope(), postcardId,
        [this](const engine::ui::Sprite& sprite) {
            if (_sagaJourneyPostcardDetailPopup != nullptr) _sagaJourneyPostcardDetailPopup->SetPostcardSprite(sprite);
        },
        [this, postcardId] {
            // Compares the card asked for with the one open now: a load begun for card 3 no longer
            // counts once the popup shows card 5 or is closed.
            const auto* open = OpenDataAs<SagaJourneyPostcardDetailPopupOpenData>();
            return IsOpen() && open != nullptr && open->PostcardId == postcardId;
        });
    // Set before the flight starts, because the view may call back at once; set afterwards, the
    // flag would stay true and block every close.
    _isShowAnimationRunning = true;
    view->SetCloseButtonInteractable(false);
    view->PlayPostcardShowAnimation(data->SourcePostcardWorldCenter, data->SourcePostcardWorldRotation,
                                    data->SourcePostcardWorldScale, [this] {
                                        _isShowAnimationRunning = false;
                                        if (_sagaJourneyPostcardDetailPopup != nullptr)
                                            _sagaJourneyPostcardDetailPopup->SetCloseButtonInteractable(true);
                                    });
}

void SagaJourneyPostcardDetailPopupController::ClosePostcardDetail() {
    // Taps are ignored until the show flight has reported its end, and again once a return has
    // begun.
    if (_isShowAnimationRunning || _isClosing || !IsOpen()) return;
    SagaJourneyPostcardDetailPopup* view = _sagaJourneyPostcardDetailPopup;
    const auto* data = OpenDataAs<SagaJourneyPostcardDetailPopupOpenData>();
    _isClosing = true;
    if (view != nullptr) view->SetCloseButtonInteractable(false);
    // The overlay gets the return flight's 0.45 s, so it changes along with the card.
    if (_uiManager != nullptr)
        _uiManager->ActivateOverlay(false, nullptr, nullptr, SagaJourneyPostcardDetailPopup::PostcardReturnDuration(),
                                    150.0f / 255.0f, SoundType::Undefined, false);
    auto finish = [this] {
        // Held in a local, so the call does not depend on the open data staying unchanged while it
        // runs.
        std::function<void()> onClosed;
        if (const auto* open = OpenDataAs<SagaJourneyPostcardDetailPopupOpenData>()) onClosed = open->OnClosed;
        if (onClosed) onClosed();
        Hide(nullptr, nullptr);
    };
    // With no view or source pose there is nothing to fly, but OnClosed and Hide still have to
    // run.
    if (view == nullptr || data == nullptr) {
        finish();
        return;
    }
    view->PlayPostcardReturnAnimation(data->SourcePostcardWorldCenter, data->SourcePostcardWorldRotation,
                                      data->SourcePostcardWorldScale, std::move(finish));
}

void SagaJourneyPostcardDetailPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    UIManager* ui = _uiManager;
    // The flags are cleared and the overlay is switched off with zero duration before the caller's
    // callback, which thus finds the popup ready to be shown again.
    BasePopupController::Hide(std::move(onAnimationComplete), [this, ui, onHideActionComplete = std::move(onHideActionComplete)] {
        _isClosing = false;
        _isShowAnimationRunning = false;
        if (ui != nullptr) ui->ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false);
        if (onHideActionComplete) onHideActionComplete();
    });
}
