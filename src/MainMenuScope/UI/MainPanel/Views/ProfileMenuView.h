#pragma once
#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class VorelButton;
namespace engine {
class GameObject;
}

// The profile tile: the player's avatar in the chosen frame, with the first-place badge on the
// leaderboard frame only. Visible in the menu state once the leaderboard intro was opened or completed.
class ProfileMenuView final : public engine::Component, public IMenuView {
public:
    static ProfileMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    static constexpr float AVATAR_SIZE = 170.0f;

    // The player's avatar and frame (ids and their pictures) and leaderboard win count.
    void SetAvatar(int avatarId, int frameId, int leaderboardWinCount, const engine::ui::Sprite& avatarSprite,
                   const engine::ui::Sprite& frameSprite);
    void SetButtonInteractable(bool isInteractable);
    bool IsVisible() const;
    int GetAvatarId() const { return _avatarId; }
    int GetFrameId() const { return _frameId; }
    int GetWinCount() const { return _winCount; }
    VorelButton* GetButton() const;
    PlayerAvatarView* GetAvatarView() const { return _avatarView.Get(); }

private:
    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<PlayerAvatarView> _avatarView;
    int _avatarId = 0;
    int _frameId = 0;
    int _winCount = 0;
};
