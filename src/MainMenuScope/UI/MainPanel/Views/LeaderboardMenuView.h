#pragma once
#include <string>

#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/core/Event.h"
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
class Animator;
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

// The leaderboard tile: the player's rank (a medal for 1 to 3, the number above, an empty place
// without points), the season countdown, and an offline look without a connection. Visible while
// the leaderboard is unlocked. Win flights land on its icon; a first rank of the season unrolls a
// short "started" label beside it.
class LeaderboardMenuView final : public engine::Component, public IMenuView {
public:
    enum class RankLook { Medal, Number, Empty, Offline };

    static constexpr int MEDAL_COUNT = 3;
    static constexpr const char* IDLE_STATE = "Idle";
    static constexpr const char* RANK_UPDATE_STATE = "RankUpdate";
    static constexpr int ANIMATOR_LAYER = 0;
    static constexpr float ANIMATOR_DEFAULT_SPEED = 1.0f;
    static constexpr float ANIMATOR_PAUSED_SPEED = 0.0f;
    static constexpr float VIEW_HIT_START_TIME = 0.0f;
    static constexpr float CURRENCY_COLLECT_SCALE = 0.5f;
    static constexpr float HIT_SCALE_DOWN_VALUE = 0.9f;
    static constexpr float HIT_SCALE_DOWN_DURATION = 0.15f;
    static constexpr float HIT_SCALE_UP_START_TIME = 0.2f;
    static constexpr float HIT_SCALE_UP_DURATION = 0.2f;
    static constexpr int WORLD_CORNER_COUNT = 4;
    static constexpr int TOP_RIGHT_CORNER_INDEX = 2;
    static constexpr int BOTTOM_RIGHT_CORNER_INDEX = 3;
    static constexpr float STARTED_LABEL_HOLD_DURATION = 1.0f;
    static constexpr float STARTED_LABEL_INTRO_DURATION = 0.15f;

    static LeaderboardMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    void SetRankVisual(int rank);
    void UpdateRank(int rank, bool isInstant);
    void ShowOffline();
    void PlayItemHit();
    // The label unrolls from the tile's side, holds a second and rolls back; a new call restarts it.
    void PlayStartedLabelSequence();
    // The idle animation held on its first frame while win tokens fly in, and resumed after.
    void HoldIdleAnimation();
    void ResumeIdleAnimation();
    void SetButtonInteractable(bool isInteractable);
    void SetTutorialClickMode(bool enabled);
    MenuTimerText& GetTimerText() const;
    void SetTimerText(const std::string& text);

    bool IsVisible() const;
    RankLook GetRankLook() const { return _rankLook; }
    int GetMedalRank() const { return _medalRank; }  // 1..3 while a medal shows, else 0
    const std::string& GetRankText() const;
    const std::string& GetMedalText() const;  // the number on the medal; empty while none shows
    const std::string& GetTimerTextValue() const;
    bool IsStartedLabelShown() const;
    const std::string& GetStartedText() const;
    float GetStartedLabelProgress() const { return _startedLabelProgress; }
    engine::ui::Animator* GetAnimator() const;
    engine::Transform* GetHitTargetTransform() const;
    engine::ui::RectTransform* GetCollectSpawnArea() const;  // where win tokens start
    engine::ui::RectTransform* GetRectTransform() const;
    engine::Vector3 GetScoreGainWorldPosition() const;  // the middle of the right edge
    float GetCurrencyCollectScale() const { return CURRENCY_COLLECT_SCALE; }
    VorelButton* GetButton() const;

private:
    void BindButton(bool withInputLock);
    void ResetHitState();
    void PlayHitAnimation(int rank, bool updateRank);
    void PlayAnimatorState(const char* state);
    void OnAnimatorStateEnd(const std::string& state);
    void KillStartedLabelSequence();
    void RestoreStartedLabelLook();
    void SetStartedLabelProgress(float progress);

    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<engine::ui::ParticleSystem> _hitEffect;
    engine::WeakRef<engine::GameObject> _icon;
    engine::WeakRef<engine::ui::Image> _medalImage;
    engine::WeakRef<VorelText> _medalText;
    engine::WeakRef<engine::GameObject> _regularGroup;
    engine::WeakRef<VorelText> _rankText;
    engine::WeakRef<engine::ui::Image> _rankTileImage;
    engine::WeakRef<engine::GameObject> _emptyRank;
    engine::WeakRef<VorelText> _timerLabel;
    engine::WeakRef<MenuTimerText> _timerText;
    engine::WeakRef<engine::ui::RectTransform> _collectSpawnArea;
    engine::WeakRef<engine::ui::Animator> _animator;
    engine::Event<const std::string&>::Connection _animatorStateEndConnection;
    engine::WeakRef<engine::GameObject> _startedLabel;
    engine::WeakRef<engine::ui::RectTransform> _startedLabelPanel;
    engine::WeakRef<engine::ui::RectTransform> _startedLabelTextRect;
    engine::WeakRef<VorelText> _startedText;
    engine::Sequence _hitSequence;
    engine::Sequence _startedLabelSequence;
    engine::Vector3 _defaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _startedLabelDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _startedLabelPanelDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _startedTextDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _startedTextRestAnchoredPosition{};
    float _startedTextRestCentreX = 0.0f;  // in the label's space
    float _startedTextRestLocalX = 0.0f;
    float _startedLabelProgress = 0.0f;
    bool _isIdleHeld = false;
    RankLook _rankLook = RankLook::Empty;
    int _medalRank = 0;
};
