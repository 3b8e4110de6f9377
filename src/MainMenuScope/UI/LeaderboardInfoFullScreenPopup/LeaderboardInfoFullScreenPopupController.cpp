/*
 * Shows the leaderboard explainer over a darkened overlay and fills in its localized texts.
 * Initialize finds the concrete popup, Show depends on that pointer, and Hide switches the overlay
 * off before the base class hides the popup. The sound manager is only passed through: the popup
 * fetches it for its opening sound.
 */
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupController.h"

#include <utility>

#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopup.h"

void LeaderboardInfoFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    // Optional, so the pointer may stay null; the popup tests it before playing or stopping a
    // sound.
    members.Of<LeaderboardInfoFullScreenPopupController, BaseFullScreenPopupController>().InjectOptional(_soundManager);
}

void LeaderboardInfoFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    // Read after the base Initialize. The cast gives null when the view is of another type, and
    // Show then leaves the overlay and texts alone.
    _popup = dynamic_cast<LeaderboardInfoFullScreenPopup*>(_baseFullPopup);
}

void LeaderboardInfoFullScreenPopupController::Reset() { BaseFullScreenPopupController::Reset(); }

void LeaderboardInfoFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    BaseFullScreenPopupController::Show(std::move(openData));
    if (_popup == nullptr || _uiManager == nullptr) return;
    // This popup asks for its own overlay opacity, 215 / 255 or about 0.84, with a fade of 0.2
    // seconds.
    _uiManager->ActivateOverlay(true, nullptr, nullptr, OVERLAY_FADE_DURATION, OVERLAY_OPACITY, SoundType::Undefined, false);
    _popup->SetHeaderText(LocalizationSystem::Localize("id_leaderboard"));
    _popup->SetFirstInfoText(LocalizationSystem::Localize("id_leaderboard_info_text_1"));
    _popup->SetSecondInfoText(LocalizationSystem::Localize("id_leaderboard_info_text_2"));
    _popup->SetThirdInfoText(LocalizationSystem::Localize("id_leaderboard_info_text_3"));
    _popup->SetTapToContinueText(LocalizationSystem::Localize("id_tap_to_continue"));
}

void LeaderboardInfoFullScreenPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // Switched off with a duration of zero, so the overlay does not fade out alongside the popup's
    // own hide.
    if (_uiManager != nullptr)
        _uiManager->ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false);
    BaseFullScreenPopupController::Hide(std::move(onAnimationComplete), std::move(onHideActionComplete));
}
