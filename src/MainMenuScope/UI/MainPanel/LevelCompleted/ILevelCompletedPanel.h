#pragma once
#include <string>

#include "ApplicationScope/Data/ItemType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Vector3.h"

class CoinHolderView;
class ProgressBar;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

// The three buttons at the foot of the level-completed screen.
enum class LevelEndBottomButton { StartLevel, FreeReward, NextChapter };

// What the level-completed screen asks of the main panel that hosts it: its tiles, bottom
// buttons, side columns, coin counter and state changes. The main panel implements it by
// forwarding each call to the part of the same name. Main thread only.
class ILevelCompletedPanel {
public:
    virtual ~ILevelCompletedPanel() = default;

    // ---- bottom buttons ----
    // The button's object (shown or hidden, scaled by the screen); null when it has none.
    virtual engine::GameObject* GetBottomButton(LevelEndBottomButton button) const = 0;
    // Shown as the button's own view shows itself (its caption refreshed), or hidden.
    virtual void SetBottomButtonVisible(LevelEndBottomButton button, bool isVisible) = 0;
    virtual void PlayBottomButtonParticle(LevelEndBottomButton button) = 0;
    // The next-chapter button while it is active, else the start-level button.
    virtual engine::Transform* GetActiveBottomMenuViewTransform() const = 0;
    virtual void PlayActiveBottomMenuViewParticle() = 0;
    virtual void PlayActiveBottomMenuViewPress() = 0;
    // Start-level, free-reward, next-chapter, wheel, remove-ads, dash, leaderboard, profile and
    // the weekend indicator's buttons, together.
    virtual void SetLevelEndButtonsInteractable(bool isInteractable) = 0;

    // ---- side tiles ----
    virtual void ShowFortuneWheelMenuView() = 0;
    virtual void ShowRemoveAdsMenuView() = 0;  // hides itself when not due
    virtual void ShowEventsPanels() = 0;

    // ---- daily dash tile ----
    virtual bool IsDailyDashMenuViewVisible() const = 0;
    virtual void SetDailyDashMenuViewVisible(bool isVisible, bool animateEventsPanels) = 0;
    virtual void SetDailyDashMenuViewRewardVisuals(ItemType rewardItemType) = 0;
    virtual void UpdateDailyDashProgress(int current, int total, bool isInstant) = 0;
    virtual engine::Transform* GetDailyDashMenuViewHitTargetTransform() const = 0;
    virtual engine::Vector3 GetDailyDashCollectSpawnWorldPosition() const = 0;

    // ---- leaderboard tile ----
    virtual bool IsLeaderboardMenuViewVisible() const = 0;
    virtual void SetLeaderboardMenuViewVisible(bool isVisible) = 0;
    virtual void UpdateLeaderboardRank(int rank, bool isInstant) = 0;
    virtual void ShowLeaderboardMenuViewOffline() = 0;
    virtual void PlayLeaderboardMenuViewHit() = 0;  // the hit pulse without a rank change
    virtual void PlayLeaderboardStartedLabelSequence() = 0;
    virtual void HoldLeaderboardMenuViewIdle() = 0;
    virtual void ResumeLeaderboardMenuViewIdle() = 0;
    virtual engine::Transform* GetLeaderboardMenuViewHitTargetTransform() const = 0;
    virtual engine::ui::RectTransform* GetLeaderboardCollectSpawnArea() const = 0;
    virtual engine::Vector3 GetLeaderboardScoreGainWorldPosition() const = 0;

    // ---- weekend event indicator ----
    virtual void SetWeekendEventIndicatorIcon(const std::string& sprite) = 0;
    virtual void UpdateWeekendEventProgress(int current, int total, bool isInstant) = 0;
    virtual void SetWeekendEventIndicatorVisible(bool isVisible) = 0;

    // ---- the screen's parts (null when the panel has none) ----
    virtual VorelText* GetCongratsText() const = 0;
    virtual engine::GameObject* GetLevelEndCelebrationObject() const = 0;
    virtual VorelText* GetLevelEndCelebrationText() const = 0;
    virtual engine::ui::RectTransform* GetLevelEndCelebrationTextImage() const = 0;
    virtual engine::GameObject* GetLevelEndCharacterImage() const = 0;
    virtual void PlayLevelEndCharacterOpenAnimation() = 0;
    virtual engine::GameObject* GetProgressObject() const = 0;
    virtual ProgressBar* GetLevelEndProgressBar() const = 0;
    virtual void PlayLevelEndProgressBarRewardEffect() = 0;
    virtual VorelButton* GetBackToMainMenuButton() const = 0;
    virtual void SetDictionaryButtonVisible(bool isVisible) = 0;

    // ---- the level-completed flags the panel keeps ----
    virtual bool IsLevelCompletedState() const = 0;
    virtual bool IsNextChapterLevelCompleted() const = 0;
    virtual bool IsLevelWinAnimationComplete() const = 0;
    virtual void SetLevelWinAnimationComplete(bool isComplete) = 0;

    // ---- the panel ----
    virtual CoinHolderView* GetCoinHolderView() const = 0;
    virtual bool IsShowHideSequenceActive() const = 0;
    // The panel's hide animation; ends when it has played.
    virtual engine::Routine PlayHideAnimation() = 0;
    // The menu state entered from the level-completed screen: menu buttons marked to animate,
    // the logo played, the daily puzzle and saga tiles held back until the show animation,
    // which starts.
    virtual void EnterMenuStateFromLevelCompleted() = 0;
};
