/*
 * Declares an adapter with two faces: the panel starts, stops and queries the level-win run
 * through one interface, and the controller and the flow read and change the panel through the
 * other. The controller is held by value, while the panel and the flow are plain pointers set by
 * Initialize. Nothing on the panel-facing side may be called before that.
 */
#pragma once
#include <memory>

#include "MainMenuScope/UI/MainPanel/ILevelCompletedFlow.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/ILevelCompletedPanel.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelCompletedController.h"

// Only pointers and references to these types appear below, so forward declarations are enough and
// the full headers stay in the source file.
class LevelWinFlow;
class MainPanel;

// Joins the level-completed screen to the main panel: it answers the screen's questions with the
// panel's parts and tiles, and runs the level-win flow when the panel enters the state. The main
// panel controller owns one. Main thread only.
class MainPanelLevelCompletedBridge final : public ILevelCompletedPanel, public ILevelCompletedFlow {
public:
    // Adds the flow to the panel's object and binds the controller's share to the panel.
    void Initialize(MainPanel& mainPanel, LevelCompletedController::Dependencies dependencies,
                    LevelCompletedController::Rules rules);

    // The reference points into the bridge and lives no longer than it. The controller has no
    // panel until Initialize binds it.
    LevelCompletedController& Controller() { return _controller; }
    // Null until Initialize has run.
    LevelWinFlow* GetFlow() const { return _flow; }

    // ---- ILevelCompletedFlow ----
    void Start(MainPanel& mainPanel) override;
    void Kill() override;
    bool IsRunning() const override;
    // Goes to the controller directly, so unlike Start and ShowEndStateViews it does not depend on
    // the flow component.
    void OnDictionaryButtonClicked() override { _controller.ShowCompletedLevelDictionaryPopup(); }
    void ShowEndStateViews(bool wasBarFull) override;

    // ---- ILevelCompletedPanel ----
    engine::GameObject* GetBottomButton(LevelEndBottomButton button) const override;
    void SetBottomButtonVisible(LevelEndBottomButton button, bool isVisible) override;
    // Has an effect for the start-level and next-chapter buttons only.
    void PlayBottomButtonParticle(LevelEndBottomButton button) override;
    engine::Transform* GetActiveBottomMenuViewTransform() const override;
    void PlayActiveBottomMenuViewParticle() override;
    void PlayActiveBottomMenuViewPress() override;
    void SetLevelEndButtonsInteractable(bool isInteractable) override;
    void ShowFortuneWheelMenuView() override;
    void ShowRemoveAdsMenuView() override;
    void ShowEventsPanels() override;
    bool IsDailyDashMenuViewVisible() const override;
    void SetDailyDashMenuViewVisible(bool isVisible, bool animateEventsPanels) override;
    void SetDailyDashMenuViewRewardVisuals(ItemType rewardItemType) override;
    void UpdateDailyDashProgress(int current, int total, bool isInstant) override;
    // Null when the tile does not exist, as with the leaderboard's hit target and spawn area
    // below.
    engine::Transform* GetDailyDashMenuViewHitTargetTransform() const override;
    engine::Vector3 GetDailyDashCollectSpawnWorldPosition() const override;
    bool IsLeaderboardMenuViewVisible() const override;
    void SetLeaderboardMenuViewVisible(bool isVisible) override;
    void UpdateLeaderboardRank(int rank, bool isInstant) override;
    void ShowLeaderboardMenuViewOffline() override;
    void PlayLeaderboardMenuViewHit() override;
    void PlayLeaderboardStartedLabelSequence() override;
    void HoldLeaderboardMenuViewIdle() override;
    void ResumeLeaderboardMenuViewIdle() override;
    engine::Transform* GetLeaderboardMenuViewHitTargetTransform() const override;
    engine::ui::RectTransform* GetLeaderboardCollectSpawnArea() const override;
    engine::Vector3 GetLeaderboardScoreGainWorldPosition() const override;
    void SetWeekendEventIndicatorIcon(const std::string& sprite) override;
    void UpdateWeekendEventProgress(int current, int total, bool isInstant) override;
    void SetWeekendEventIndicatorVisible(bool isVisible) override;
    VorelText* GetCongratsText() const override;
    engine::GameObject* GetLevelEndCelebrationObject() const override;
    VorelText* GetLevelEndCelebrationText() const override;
    engine::ui::RectTransform* GetLevelEndCelebrationTextImage() const override;
    engine::GameObject* GetLevelEndCharacterImage() const override;
    void PlayLevelEndCharacterOpenAnimation() override;
    engine::GameObject* GetProgressObject() const override;
    ProgressBar* GetLevelEndProgressBar() const override;
    void PlayLevelEndProgressBarRewardEffect() override;
    VorelButton* GetBackToMainMenuButton() const override;
    void SetDictionaryButtonVisible(bool isVisible) override;
    bool IsLevelCompletedState() const override;
    bool IsNextChapterLevelCompleted() const override;
    bool IsLevelWinAnimationComplete() const override;
    // Writes the panel's flag. The panel clears it when it returns to the menu, hides or resets.
    void SetLevelWinAnimationComplete(bool isComplete) override;
    CoinHolderView* GetCoinHolderView() const override;
    bool IsShowHideSequenceActive() const override;
    engine::Routine PlayHideAnimation() override;
    void EnterMenuStateFromLevelCompleted() override;

private:
    // Not owned. The panel-facing methods use it without a null test, so the panel must live for
    // as long as they are called.
    MainPanel* _mainPanel = nullptr;
    LevelWinFlow* _flow = nullptr;  // a component on the panel's object
    // Initialize hands out this member's address and the bridge's own, and the panel keeps the
    // latter. The bridge must therefore stay at one address while the panel can still call it.
    LevelCompletedController _controller;
};
