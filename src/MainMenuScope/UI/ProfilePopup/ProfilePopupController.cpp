/*
 * Keeps the avatar and frame the player has picked but not saved, and carries them between the
 * profile service and the popup. Show loads the stored ids as the pending ones, the Select methods
 * change the pending ids and the display, and Save writes them along with the name. Hiding without
 * Save leaves the stored choice alone. In the leaderboard intro a tap on the overlay is ignored,
 * and saving leads on to the join popup.
 */
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"

#include <utility>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupOpenData.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopup.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"

void ProfilePopupController::DeclareMembers(InjectionMembers& members) {
    // Both services are optional, so the methods that use them must check for null first.
    members.Of<ProfilePopupController, BasePopupController>().InjectOptional(_profileService).InjectOptional(_leaderboardManager);
}

void ProfilePopupController::Initialize() {
    BasePopupController::Initialize();
    _profilePopup = dynamic_cast<ProfilePopup*>(_popup);
}

void ProfilePopupController::Reset() {
    BasePopupController::Reset();
    _pendingAvatarId = 0;
    _pendingFrameId = 0;
    _isLeaderboardIntro = false;
}

void ProfilePopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _pendingAvatarId = _profileService != nullptr ? _profileService->GetSelectedAvatarId() : 0;
    _pendingFrameId = _profileService != nullptr ? _profileService->GetSelectedFrameId() : 0;
    auto* data = dynamic_cast<ProfilePopupOpenData*>(popupOpenData.get());
    _isLeaderboardIntro = data != nullptr && data->IsLeaderboardIntro;
    // A name given by the caller is kept. An empty one is filled in before the base receives the
    // data: a fresh suggestion for the intro, otherwise the current name.
    if (data != nullptr && data->SuggestedName.empty() && _leaderboardManager != nullptr) {
        data->SuggestedName =
            _isLeaderboardIntro ? _leaderboardManager->CreateSuggestedPlayerName() : _leaderboardManager->GetPlayerName();
    }
    // The pointer is moved away here, so data must not be used below.
    BasePopupController::Show(std::move(popupOpenData));
    if (_profilePopup == nullptr || _profileService == nullptr) return;
    _profilePopup->ShowVisuals(_profileService->GetAvatarSprites(), _profileService->GetFrameSprites(),
                               _profileService->GetLeaderboardFrameSprite(), _profileService->GetFrameSprite(_pendingFrameId),
                               _pendingAvatarId, _pendingFrameId, _profileService->IsLeaderboardFrameUnlocked(),
                               _profileService->GetLeaderboardWinCount());
}

void ProfilePopupController::HandleOverlayPointerUp() {
    if (!_isLeaderboardIntro) Hide(nullptr, nullptr);
}

void ProfilePopupController::SelectAvatar(int avatarId) {
    _pendingAvatarId = avatarId;
    if (_profilePopup != nullptr && _profileService != nullptr)
        _profilePopup->SetSelectedAvatar(avatarId, _profileService->GetAvatarSprite(avatarId));
}

void ProfilePopupController::SelectFrame(int frameId) {
    // Checked before anything changes, so a refused frame leaves the pending id and the display as
    // they were.
    if (_profileService == nullptr || !_profileService->CanSelectFrame(frameId)) return;
    _pendingFrameId = frameId;
    if (_profilePopup != nullptr)
        _profilePopup->SetSelectedFrame(frameId, _profileService->GetFrameSprite(frameId),
                                        _profileService->GetLeaderboardWinCount());
}

void ProfilePopupController::ShowAvatarTab() {
    if (_profilePopup != nullptr) _profilePopup->ShowAvatarTab();
}

void ProfilePopupController::ShowFrameTab() {
    if (_profilePopup != nullptr) _profilePopup->ShowFrameTab();
}

// The inner block ends the booking before Hide is called, so the commit isn't held open while the
// popup closes and the next one is requested.
void ProfilePopupController::Save() {
    {
        // The name, the avatar and the frame the player chose: one commit.
        DataScope::Booking booking(GetDataScope());
        if (_leaderboardManager != nullptr && _profilePopup != nullptr)
            _leaderboardManager->SetPlayerName(_profilePopup->GetName());
        if (_profileService != nullptr) {
            _profileService->SetSelectedAvatarId(_pendingAvatarId);
            _profileService->SetSelectedFrameId(_pendingFrameId);
        }
    }
    // Copies are taken for the callback, so it doesn't depend on this controller's fields, which
    // Reset may have cleared by the time it runs.
    const bool wasIntro = _isLeaderboardIntro;
    UIManager* ui = _uiManager;
    Hide(nullptr, [wasIntro, ui] {
        if (wasIntro && ui != nullptr) ui->ShowLeaderboardJoinPopup(LeaderboardJoinPopupOpenData{});
    });
}
