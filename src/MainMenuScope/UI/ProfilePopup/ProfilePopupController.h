#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

class LeaderboardManager;
class ProfilePopup;
class ProfileService;

// The player's name, avatar and frame for the leaderboard. Choices stay pending until save;
// closing discards them. The leaderboard-intro variant cannot be closed without saving, and
// its save leads to the join popup.
class ProfilePopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ProfilePopup";

    std::string GetControllerName() const override { return "ProfilePopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;

    void SelectAvatar(int avatarId);
    void SelectFrame(int frameId);  // nothing for a frame that may not be chosen
    void ShowAvatarTab();
    void ShowFrameTab();
    void Save();

    int GetPendingAvatarId() const { return _pendingAvatarId; }
    int GetPendingFrameId() const { return _pendingFrameId; }
    bool IsLeaderboardIntro() const { return _isLeaderboardIntro; }
    ProfilePopup* GetProfilePopup() const { return _profilePopup; }

protected:
    SoundType OverlayClickSoundType() const override {
        return _isLeaderboardIntro ? SoundType::Undefined : SoundType::UIClickNoSlide;
    }
    bool OverlayClickHapticEnabled() const override { return !_isLeaderboardIntro; }
    void HandleOverlayPointerUp() override;

private:
    ProfileService* _profileService = nullptr;          // injected
    LeaderboardManager* _leaderboardManager = nullptr;  // injected
    ProfilePopup* _profilePopup = nullptr;
    int _pendingAvatarId = 0;
    int _pendingFrameId = 0;
    bool _isLeaderboardIntro = false;
};
