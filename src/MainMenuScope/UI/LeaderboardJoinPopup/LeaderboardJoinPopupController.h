#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

class LeaderboardJoinPopup;
class LeaderboardManager;

// Invites the player into the race. Either button ends the leaderboard intro and closes it; a tap
// on the overlay does nothing.
class LeaderboardJoinPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardJoinPopup";

    std::string GetControllerName() const override { return "LeaderboardJoinPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;

    // Moves the intro step on (nothing when it already has) and hides the popup.
    void CompleteIntroAndHide();
    void OnHideButtonClicked() { CompleteIntroAndHide(); }
    void OnJoinButtonClicked() { CompleteIntroAndHide(); }

    LeaderboardJoinPopup* GetJoinPopup() const { return _joinPopup; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    LeaderboardManager* _leaderboardManager = nullptr;  // injected
    LeaderboardJoinPopup* _joinPopup = nullptr;
};
