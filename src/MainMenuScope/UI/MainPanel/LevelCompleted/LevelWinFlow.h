#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

enum class LevelEndBottomButton;
class ILevelCompletedPanel;
class LevelCompletedController;
namespace engine::ui {
class CanvasGroup;
}

// What the main panel's level-completed screen plays after a campaign win: the intro timeline
// (congratulation, character and celebration line, level-end bar), the bar's coin reward, the
// dash and leaderboard flights, the bottom buttons, then the level-end popup chain; and the
// back button's way to the menu. It animates the panel's own parts. Every wait is bounded, and
// killing the flow at any point collects a bar reward still pending. A component on the panel,
// so its routines end with it. Main thread only.
class LevelWinFlow final : public engine::Component {
public:
    // ---- timings (seconds) ----
    static constexpr float CONGRATS_START_TIME = 0.35f;
    static constexpr float CONGRATS_START_SCALE = 1.6f;
    static constexpr float CONGRATS_PEAK_SCALE_VALUE = 0.75f;
    static constexpr float CONGRATS_PEAK_SCALE_DURATION = 0.15f;
    static constexpr float CONGRATS_END_SCALE_VALUE = 1.0f;
    static constexpr float CONGRATS_END_SCALE_DURATION = 0.3f;
    static constexpr float CELEBRATION_CHARACTER_START_TIME = 0.8f;
    static constexpr float CELEBRATION_IMAGE_START_WIDTH = 0.0f;
    static constexpr float CELEBRATION_IMAGE_END_WIDTH = 800.0f;
    static constexpr float CELEBRATION_IMAGE_WIDTH_DURATION = 0.45f;
    static constexpr float CELEBRATION_TEXT_FADE_DURATION = 0.2f;
    static constexpr float PROGRESS_START_TIME = 1.6f;
    static constexpr float PROGRESS_SCALE_VALUE = 1.0f;
    static constexpr float PROGRESS_SCALE_DURATION = 0.5f;
    static constexpr float PROGRESS_FILL_START_TIME = 2.4f;
    static constexpr float PROGRESS_FILL_DURATION = 0.6f;
    static constexpr float REWARD_EFFECT_START_TIME = 0.0f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_START_TIME = 0.05f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_VALUE = 0.0f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_DURATION = 0.2f;
    static constexpr float COIN_COLLECT_START_TIME = 0.17f;
    static constexpr float REWARD_IMAGE_SCALE_UP_START_TIME = 1.0f;
    static constexpr float REWARD_IMAGE_SCALE_UP_VALUE = 1.0f;
    static constexpr float REWARD_IMAGE_SCALE_UP_DURATION = 0.25f;
    static constexpr float PROGRESS_RESET_START_TIME = 0.9f;
    static constexpr float PROGRESS_RESET_DURATION = 0.35f;
    static constexpr float FREE_REWARD_START_TIME = 0.0f;
    static constexpr float FREE_REWARD_SCALE_VALUE = 1.0f;
    static constexpr float FREE_REWARD_SCALE_DURATION = 0.6f;
    static constexpr float START_LEVEL_START_TIME = 0.2f;
    static constexpr float START_LEVEL_SCALE_VALUE = 1.0f;
    static constexpr float START_LEVEL_SCALE_DURATION = 0.6f;
    static constexpr float START_LEVEL_PARTICLE_START_TIME = 0.24f;
    static constexpr float NEXT_CHAPTER_START_TIME = 0.0f;
    static constexpr float NEXT_CHAPTER_PARTICLE_START_TIME = 0.04f;
    static constexpr float BACK_TO_MAIN_MENU_FADE_DURATION = 0.5f;
    static constexpr float LEVEL_WIN_SIGNAL_WAIT_TIMEOUT = 5.0f;
    static constexpr float LEVEL_WIN_POPUP_WAIT_TIMEOUT = 60.0f;

    // Set by the development build's debug options only: the celebration text never shows.
    static inline bool& HideCelebrationText = DebugMenuFlags::HideCelebrationText;

    void Initialize(LevelCompletedController& controller, ILevelCompletedPanel& panel);

    // The panel has entered the level-completed state (its parts reset): the bar one short of
    // the new progress, the start poses, then the flow.
    void Begin();
    void Kill() { KillLevelWinFlow(); }
    bool IsRunning() const { return _isLevelWinFlowActive && _hasLevelWinFlowRoutine; }

    // ---- the flow ----
    void StartLevelWinFlow(int currentProgress, bool canCollectReward);
    void KillLevelWinFlow();
    void PrepareLevelWinEndState(bool canCollectReward);
    // The back button (with its fade) and the weekend indicator unless the bar was full, and the
    // dictionary button when the dictionary is there.
    void ShowLevelWinEndStateViews(bool canCollectReward);
    void ShowBackToMainMenuButtonWithFade();
    void KillBackToMainMenuButtonFade();

    // ---- the way back ----
    bool CanReturnFromLevelCompletedState() const;
    void ReturnToMainMenuState();
    void OnBackToMainMenuButtonClicked() { ReturnToMainMenuState(); }
    void OnDictionaryButtonClicked();

    // ---- queries ----
    bool IsLevelWinFlowActive() const { return _isLevelWinFlowActive; }
    bool IsLevelWinFreeRewardShown() const { return _isLevelWinFreeRewardShown; }
    bool IsLevelWinRewardPending() const { return _isLevelWinRewardPending; }
    bool IsProgressFillComplete() const { return _isProgressFillComplete; }
    bool IsCoinCollectComplete() const { return _isCoinCollectComplete; }
    bool IsReturningToMainMenu() const { return _isReturningToMainMenu; }

private:
    void SetInitialAnimationStates();
    void PrepareBottomMenuViewsForLevelWin(bool canCollectReward);
    engine::Routine RunLevelWinFlow(int currentProgress, bool canCollectReward);
    engine::Routine WaitForLevelWinSignal(std::function<bool()> isSignalReady, float timeoutSeconds);
    void BuildLevelWinIntroSequence(int currentProgress);
    void InsertCongratsAnimation();
    void InsertCelebrationAnimation();
    void InsertProgressAnimation(int currentProgress);
    void ShowLevelWinEventsMenuViews();
    void PlayLevelWinProgressBarRewardAnimation();
    void PlayBottomButtonsAnimation(bool canCollectReward);
    engine::Routine TransitionToMainMenu();
    void SetCelebrationTextAlpha(float alpha);
    void SetBottomButton(LevelEndBottomButton button, bool isVisible, float scale);
    void CollectPendingRewardNow();
    engine::ui::CanvasGroup* BackButtonGroup();

    LevelCompletedController* _controller = nullptr;
    ILevelCompletedPanel* _panel = nullptr;

    engine::AnimationCurve _rewardImageScaleDownCurve;
    engine::AnimationCurve _rewardImageScaleUpCurve;
    engine::AnimationCurve _progressResetCurve;

    bool _isLevelWinFlowActive = false;
    bool _isProgressFillComplete = false;
    bool _isCoinCollectComplete = false;
    bool _isLevelWinFreeRewardShown = false;
    bool _isLevelWinRewardPending = false;
    bool _isReturningToMainMenu = false;
    engine::RoutineHandle _levelWinFlowRoutine{};
    bool _hasLevelWinFlowRoutine = false;
    engine::Sequence _levelWinIntroSequence;
    engine::Sequence _levelWinRewardSequence;
    engine::Sequence _levelWinBottomButtonsSequence;
    engine::Sequence _backToMainMenuButtonFadeSequence;
};
