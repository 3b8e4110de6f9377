#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

// A player's picture: the avatar inside its frame, and on the leaderboard frame a badge with the
// number of first places. Used by the profile popup, the leaderboard rows and the menu's button.
class PlayerAvatarView final : public engine::Component {
public:
    static constexpr int LEADERBOARD_FRAME_ID = 100;
    static constexpr int MIN_LEADERBOARD_WIN_COUNT = 1;

    // A square view of that size under parent.
    static PlayerAvatarView& Build(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                                   engine::Vector2 position, float size);

    void Initialize();  // remembers the pictures it has now
    void Reset();       // puts them back and hides the badge
    void SetVisuals(const engine::ui::Sprite& avatar, const engine::ui::Sprite& frame, int frameId, int leaderboardWinCount);
    void SetAvatar(const engine::ui::Sprite& avatar);
    void SetFrame(const engine::ui::Sprite& frame, int frameId, int leaderboardWinCount);
    // Only the leaderboard frame shows the badge, never below one.
    void SetWinCount(int frameId, int leaderboardWinCount);

    const engine::ui::Sprite& GetAvatarSprite() const;
    const engine::ui::Sprite& GetFrameSprite() const;
    bool IsBadgeShown() const;
    const std::string& GetBadgeText() const;

private:
    engine::WeakRef<engine::ui::Image> _avatarImage;
    engine::WeakRef<engine::ui::Image> _frameImage;
    engine::WeakRef<engine::GameObject> _badge;
    engine::WeakRef<VorelText> _winCountText;
    engine::ui::Sprite _initialAvatarSprite;
    engine::ui::Sprite _initialFrameSprite;
};
