#pragma once
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class InGamePanelController;
class VorelButton;
namespace engine::ui {
class Animator;
class RectTransform;
}  // namespace engine::ui

// A box that slides in from the right edge while a rewarded advertisement is ready and the
// watch limits allow it; watching the ad grants coins. The coins are booked when the ad
// completes, before the reward popup shows them. Main thread only.
class RewardedBoxView final : public engine::Component {
public:
    static constexpr float SHOW_ANIMATION_DURATION = 0.65f;
    static constexpr const char* INPUT_LOCK_KEY = "RewardedBoxView";
    static constexpr const char* REWARDED_SOURCE = "rewarded_box";
    static constexpr const char* IDLE_STATE_NAME = "Rewarded_Box_View_Idle";
    static constexpr float IDLE_FIRST_DELAY_MIN = 1.0f;
    static constexpr float IDLE_FIRST_DELAY_MAX = 6.0f;
    static constexpr float IDLE_INTERVAL = 10.0f;
    static constexpr float IDLE_LENGTH = 1.2f;

    // Builds the box under parent (the panel's side bar), hidden.
    static RewardedBoxView& Create(engine::GameObject& parent);

    void Initialize(InGamePanelController& controller);
    // At the end of the panel's show animation: a new level's count, listening for loaded ads.
    void Show();
    void Hide();
    void Reset();
    void RefreshVisibility();
    bool ShouldDisplay() const;

    // ---- placement ----
    float GetVisibleScreenWidthInCanvasUnits() const;
    float GetVisibleScreenRightAnchoredX() const;
    float GetShowAnimationStartPositionX(float rectWidth) const;

    // ---- queries (tests) ----
    bool IsVisible() const;
    int GetLevelWatchCount() const { return _levelWatchCount; }
    VorelButton* GetButton() const;
    engine::Vector2 GetFinalAnchoredPosition() const { return _finalAnchoredPosition; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayShowAnimation();
    engine::Routine IdleRoutine();
    void OnClicked();
    void OnRewardedAdCompleted();
    void OnRewardedAdFailed();
    void ReleaseLock();
    void Unsubscribe();

    engine::WeakRef<VorelButton> _rewardedButton;
    engine::WeakRef<engine::ui::Animator> _animator;
    InGamePanelController* _inGamePanelController = nullptr;
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::Sequence _showSequence;
    engine::Vector2 _finalAnchoredPosition{};
    engine::Event<>::Connection _rewardedLoadedConnection;
    bool _isSubscribedToRewardedLoaded = false;
    bool _isLocked = false;
    int _levelWatchLimit = 0;
    int _dailyWatchLimit = 0;
    int _levelWatchCount = 0;
};
