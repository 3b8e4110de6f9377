#pragma once
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

// The profile tile: the player's avatar in the chosen frame with the count of leaderboard wins.
// Visible in the menu state once the leaderboard intro was opened or completed.
class ProfileMenuView final : public engine::Component, public IMenuView {
public:
    static ProfileMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    // Avatar, frame and win count of the player.
    void SetAvatar(int avatarId, int frameId, int leaderboardWinCount);
    void SetButtonInteractable(bool isInteractable);
    bool IsVisible() const;
    int GetAvatarId() const { return _avatarId; }
    int GetFrameId() const { return _frameId; }
    int GetWinCount() const { return _winCount; }
    VorelButton* GetButton() const;

private:
    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<engine::ui::Image> _avatarImage;
    engine::WeakRef<engine::ui::Image> _frameImage;
    engine::WeakRef<VorelText> _avatarText;
    engine::WeakRef<VorelText> _winCountText;
    int _avatarId = 0;
    int _frameId = 0;
    int _winCount = 0;
};
