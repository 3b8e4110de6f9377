/*
 * Runs the win popup's show and fade-out and tells the gameplay flow how far each has got. Show
 * fills the view and then raises the dimming overlay. The view reports back through the On...
 * methods, which run the callbacks carried by the open data. HideWithFade stores one more
 * callback, which OnHideAnimationCompleted consumes before the base hide.
 */
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"

#include <utility>

#include "ApplicationScope/Managers/CameraManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupOpenData.h"

void SagaJourneyWinFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyWinFullScreenPopupController, BaseFullScreenPopupController>().Inject(_cameraManager);
}

void SagaJourneyWinFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    _sagaJourneyWinPopup = dynamic_cast<SagaJourneyWinFullScreenPopup*>(_baseFullPopup);
}

// A stored hide callback is dropped here without being run.
void SagaJourneyWinFullScreenPopupController::Reset() {
    BaseFullScreenPopupController::Reset();
    _sagaJourneyWinPopup = nullptr;
    _onHideFadeCompleted = nullptr;
}

void SagaJourneyWinFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    if (_sagaJourneyWinPopup != nullptr) {
        _sagaJourneyWinPopup->SetWinText(LocalizationSystem::Localize("id_expression_well_done"));
        // Text and camera are handed over before the base Show, so the view has both before the
        // base starts showing it.
        _sagaJourneyWinPopup->SetScreenCamera(_cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr);
    }
    BaseFullScreenPopupController::Show(std::move(openData));
    if (_uiManager != nullptr)
        _uiManager->ActivateOverlay(true, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::Undefined, false);
}

void SagaJourneyWinFullScreenPopupController::HideWithFade(std::function<void()> onCompleted) {
    _onHideFadeCompleted = std::move(onCompleted);
    // With no view or nothing open there is no animation to report its end, so completion runs
    // directly and onCompleted is still called.
    if (_sagaJourneyWinPopup == nullptr || !IsOpen()) {
        OnHideAnimationCompleted();
        return;
    }
    _sagaJourneyWinPopup->StartHideAnimation();
}

void SagaJourneyWinFullScreenPopupController::OnShowAnimationCompleted() {
    std::function<void()> callback;
    if (const auto* data = OpenDataAs<SagaJourneyWinFullScreenPopupOpenData>()) callback = data->OnAnimationCompleted;
    if (callback) callback();
}

void SagaJourneyWinFullScreenPopupController::OnPopupFadeOutStarted() {
    if (_uiManager != nullptr) {
        // The overlay gets the popup's own fade time, so both fade over the same span; without a
        // view the duration is 0.
        const float duration = _sagaJourneyWinPopup != nullptr ? _sagaJourneyWinPopup->PopupFadeOutDuration() : 0.0f;
        _uiManager->ActivateOverlay(false, nullptr, nullptr, duration, OVERLAY_OPACITY, SoundType::Undefined, false);
    }
    std::function<void()> callback;
    if (const auto* data = OpenDataAs<SagaJourneyWinFullScreenPopupOpenData>()) callback = data->OnFadeOutStarted;
    if (callback) callback();
}

void SagaJourneyWinFullScreenPopupController::OnHideAnimationCompleted() {
    // Moved to a local and the member cleared first, so a callback that calls HideWithFade again
    // stores its new function without this one overwriting it.
    std::function<void()> callback = std::move(_onHideFadeCompleted);
    _onHideFadeCompleted = nullptr;
    if (callback) callback();
    Hide(nullptr, nullptr);
}
