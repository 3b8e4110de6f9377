#pragma once
#include <string>

#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/Quellan/ICell.h"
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

// One row of the leaderboard list (and the player's pinned card): rank, picture, name and
// points, drawn in the player's colours for the player's own row. The two overlays are the
// shadows a pinned card casts on the list above or below it.
class LeaderboardPlayerCardView final : public engine::Component, public ICell {
public:
    static engine::ui::RectTransform& Create(const std::string& name, engine::GameObject& parent, engine::Vector2 size);

    void Bind(const LeaderboardEntryViewData& entry);
    void SetPlayerStyle(bool isPlayer);
    void SetOverlayState(bool isTopActive, bool isBottomActive);
    void SetDataIndex(int index) { _dataIndex = index; }

    int DataIndex() const { return _dataIndex; }
    engine::ui::RectTransform* RectTransform() const;
    engine::ui::CanvasGroup* FadeGroup() const { return _fadeGroup.Get(); }
    engine::ui::CanvasGroup* TopOverlayFadeGroup() const { return _topOverlayFadeGroup.Get(); }
    engine::ui::CanvasGroup* BottomOverlayFadeGroup() const { return _bottomOverlayFadeGroup.Get(); }
    bool IsTopOverlayActive() const;
    bool IsBottomOverlayActive() const;
    const std::string& RankText() const;
    const std::string& NameText() const;
    const std::string& ScoreText() const;
    PlayerAvatarView* AvatarView() const { return _avatarView.Get(); }

private:
    engine::WeakRef<VorelText> _rankText;
    engine::WeakRef<PlayerAvatarView> _avatarView;
    engine::WeakRef<VorelText> _nameText;
    engine::WeakRef<VorelText> _scoreText;
    engine::WeakRef<engine::ui::Image> _baseImage;
    engine::WeakRef<engine::ui::Image> _scoreBackgroundImage;
    engine::WeakRef<engine::GameObject> _topOverlay;
    engine::WeakRef<engine::GameObject> _bottomOverlay;
    engine::WeakRef<engine::ui::CanvasGroup> _fadeGroup;
    engine::WeakRef<engine::ui::CanvasGroup> _topOverlayFadeGroup;
    engine::WeakRef<engine::ui::CanvasGroup> _bottomOverlayFadeGroup;
    engine::ui::Color _baseSprite;  // the row's face colours: the look's stand-ins for its sprites
    engine::ui::Color _playerBaseSprite;
    engine::ui::Color _currencyBaseSprite;
    engine::ui::Color _playerCurrencyBaseSprite;
    engine::ui::Color _textColor;
    engine::ui::Color _playerTextColor;
    int _dataIndex = -1;
};
