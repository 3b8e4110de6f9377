#pragma once
#include <string>

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Color.h"

class PlayerAvatarView;
class VorelText;
struct LeaderboardEntryViewData;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

// One place of the podium: the picture on its step, the name and the points. No rank number:
// the step's height and colour say the place.
class LeaderboardTopThreeRankView final : public engine::Component {
public:
    // place: 1 to 3; the step is taller the better the place.
    static LeaderboardTopThreeRankView& Create(engine::GameObject& parent, int place, engine::Vector2 position,
                                               engine::Vector2 size);

    void Bind(const LeaderboardEntryViewData& entry);
    void Show();
    void Hide();

    engine::ui::RectTransform* Rect() const;
    engine::ui::CanvasGroup* FadeGroup() const { return _fadeGroup.Get(); }
    const std::string& NameText() const;
    const std::string& ScoreText() const;
    bool IsPlayerBase() const { return _isPlayerBase; }
    PlayerAvatarView* AvatarView() const { return _avatarView.Get(); }

private:
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<VorelText> _scoreText;
    engine::WeakRef<PlayerAvatarView> _avatarView;
    engine::WeakRef<engine::ui::Image> _baseImage;
    engine::WeakRef<engine::ui::CanvasGroup> _fadeGroup;
    engine::ui::Color _baseSprite;  // the step's colours, stand-ins for its sprites
    engine::ui::Color _playerBaseSprite;
    bool _isPlayerBase = false;
};
