#pragma once
#include <string>

#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class MenuTimerText;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

// The leaderboard tile: the player's rank (a medal for 1 to 3, the number above, an empty place
// without points), the season countdown, and an offline look without a connection. Visible while
// the leaderboard is unlocked. Win flights land on its icon.
class LeaderboardMenuView final : public engine::Component, public IMenuView {
public:
    enum class RankLook { Medal, Number, Empty, Offline };

    static constexpr int MEDAL_COUNT = 3;
    static constexpr float CURRENCY_COLLECT_SCALE = 0.5f;
    static constexpr float HIT_SCALE_DOWN_VALUE = 0.9f;
    static constexpr float HIT_SCALE_DOWN_DURATION = 0.15f;
    static constexpr float HIT_SCALE_UP_START_TIME = 0.2f;
    static constexpr float HIT_SCALE_UP_DURATION = 0.2f;

    static LeaderboardMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    void SetRankVisual(int rank);
    void UpdateRank(int rank, bool isInstant);
    void ShowOffline();
    void PlayItemHit();
    void SetButtonInteractable(bool isInteractable);
    void SetTutorialClickMode(bool enabled);
    MenuTimerText& GetTimerText() const;
    void SetTimerText(const std::string& text);

    bool IsVisible() const;
    RankLook GetRankLook() const { return _rankLook; }
    int GetMedalRank() const { return _medalRank; }  // 1..3 while a medal shows, else 0
    const std::string& GetRankText() const;
    const std::string& GetTimerTextValue() const;
    engine::Transform* GetHitTargetTransform() const;
    engine::ui::RectTransform* GetRectTransform() const;
    engine::Vector3 GetScoreGainWorldPosition() const;  // the middle of the right edge
    float GetCurrencyCollectScale() const { return CURRENCY_COLLECT_SCALE; }
    VorelButton* GetButton() const;

private:
    void BindButton(bool withInputLock);
    void ResetHitState();
    void PlayHitAnimation(int rank, bool updateRank);

    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<engine::ui::ParticleSystem> _hitEffect;
    engine::WeakRef<engine::GameObject> _icon;
    engine::WeakRef<engine::ui::Image> _medalImage;
    engine::WeakRef<engine::GameObject> _regularGroup;
    engine::WeakRef<VorelText> _rankText;
    engine::WeakRef<engine::ui::Image> _rankTileImage;
    engine::WeakRef<engine::GameObject> _emptyRank;
    engine::WeakRef<VorelText> _timerLabel;
    engine::WeakRef<MenuTimerText> _timerText;
    engine::Sequence _hitSequence;
    engine::Vector3 _defaultScale{1.0f, 1.0f, 1.0f};
    RankLook _rankLook = RankLook::Empty;
    int _medalRank = 0;
};
