/*
 * Opens and closes the saga info view, switching a dimming overlay on and off with it and handing
 * it its localized texts. The view pointer is a typed copy of the base's, set in Initialize and
 * cleared in Reset. The view calls back into Hide when it is tapped.
 */
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopupController.h"

#include <utility>

#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopup.h"

void SagaJourneyInfoFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyInfoFullScreenPopupController, BaseFullScreenPopupController>().InjectOptional(_soundManager);
}

void SagaJourneyInfoFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    // Read after the base's Initialize. A view of another type gives null, and Show then stops
    // after the base's part.
    _sagaJourneyInfoPopup = dynamic_cast<SagaJourneyInfoFullScreenPopup*>(_baseFullPopup);
}

void SagaJourneyInfoFullScreenPopupController::Reset() {
    BaseFullScreenPopupController::Reset();
    _sagaJourneyInfoPopup = nullptr;
}

void SagaJourneyInfoFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    BaseFullScreenPopupController::Show(std::move(openData));
    // The base's Show may return without the popup being open; the overlay must not dim the screen
    // in that case.
    if (_sagaJourneyInfoPopup == nullptr || !IsOpen()) return;
    if (_uiManager != nullptr)
        _uiManager->ActivateOverlay(true, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::Undefined, false);
    _sagaJourneyInfoPopup->SetTexts(
        LocalizationSystem::Localize("id_saga_info_header"), LocalizationSystem::Localize("id_saga_info_first"),
        LocalizationSystem::Localize("id_saga_info_second"), LocalizationSystem::Localize("id_saga_info_third"));
}

void SagaJourneyInfoFullScreenPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // When the popup is not open the overlay is left alone and neither callback is passed on.
    if (!IsOpen()) return;
    if (_uiManager != nullptr)
        _uiManager->ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false);
    BaseFullScreenPopupController::Hide(std::move(onAnimationComplete), std::move(onHideActionComplete));
}
