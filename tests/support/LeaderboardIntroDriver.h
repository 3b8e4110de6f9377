#pragma once
// What a player does when the leaderboard intro shows in the menu: saves the suggested profile,
// then joins. For runs that play through the campaign past the leaderboard's start level.
#include <functional>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopup.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopup.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"

namespace testsupport {

inline ProfilePopupController* OpenProfilePopup(const UIManager& ui) {
    auto* popup = dynamic_cast<ProfilePopupController*>(ui.GetPopupController(ProfilePopupController::VIEW_NAME));
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
}

inline LeaderboardJoinPopupController* OpenJoinPopup(const UIManager& ui) {
    auto* popup = dynamic_cast<LeaderboardJoinPopupController*>(ui.GetPopupController(LeaderboardJoinPopupController::VIEW_NAME));
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
}

inline bool IsLeaderboardIntroOpen(const UIManager& ui) {
    return OpenProfilePopup(ui) != nullptr || OpenJoinPopup(ui) != nullptr;
}

// stepUntil runs frames until its condition holds (or gives up) and says whether it held.
inline bool ClickThroughLeaderboardIntro(const UIManager& ui, const std::function<bool(std::function<bool()>)>& stepUntil) {
    if (ProfilePopupController* profile = OpenProfilePopup(ui)) {
        profile->GetProfilePopup()->GetSaveButton()->Click();
        if (!stepUntil([&] { return OpenJoinPopup(ui) != nullptr; })) return false;
    }
    if (LeaderboardJoinPopupController* join = OpenJoinPopup(ui)) {
        join->GetJoinPopup()->GetJoinButton()->Click();
        if (!stepUntil([&] { return !IsLeaderboardIntroOpen(ui); })) return false;
    }
    return true;
}

}  // namespace testsupport
