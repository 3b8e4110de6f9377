/*
 * Ends the leaderboard intro when the player leaves the join popup by either button. The intro
 * step is marked before the hide begins, and the hide runs even when no leaderboard manager was
 * injected.
 */
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopup.h"

void LeaderboardJoinPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardJoinPopupController, BasePopupController>().InjectOptional(_leaderboardManager);
}

void LeaderboardJoinPopupController::Initialize() {
    BasePopupController::Initialize();
    _joinPopup = dynamic_cast<LeaderboardJoinPopup*>(_popup);
}

void LeaderboardJoinPopupController::CompleteIntroAndHide() {
    if (_leaderboardManager != nullptr) _leaderboardManager->MarkIntroCompleted();
    Hide(nullptr, nullptr);
}
