/*
 * Declares the view that MainPanelController drives. The controller hands itself over in
 * Initialize, then calls OnShown with a source string that decides between the menu and the
 * level-completed screen. From there the view is steered through setters: visibility per tile,
 * skip flags set around a hide or show, and an optional flow object that plays the win timeline.
 * The current state lives in three level-completed flags, and two pending flags mark tiles that
 * are due to appear but not yet active. The widgets are kept as weak references and handed out as
 * plain pointers, so callers have to expect null.
 */
#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

// Forward declarations are enough here because these types appear only as pointers or inside
// WeakRef; a source file that calls into one of them has to include its header.
class CoinHolderView;
class DailyDashMenuView;
class DailyPuzzleMenuView;
class FortuneWheelMenuView;
class FreeRewardMenuView;
class ILevelCompletedFlow;
class LeaderboardMenuView;
class LevelEndArtworkView;
class MainPanelController;
class NextChapterMenuView;
class ProfileMenuView;
class ProgressBar;
class RemoveAdsMenuView;
class SoundManager;
class SagaJourneyMenuView;
class StartLevelMenuView;
class VorelButton;
class VorelText;
class WeekendEventIndicatorView;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Animator;
class CanvasGroup;
class Graphic;
class ParticleSystem;
class RectTransform;
class VerticalLayoutGroup;
}  // namespace engine::ui

// The view of the main menu's home screen, built in code inside the safe area of the 1170 x 2532
// canvas. Two states: the menu (logo, start-level button, daily puzzle and saga tiles, event
// tiles in two side columns, settings, coins) and the level-completed screen (artwork, texts,
// the level-end bar, next-level or next-chapter button, back button). The level-completed
// timeline runs in a flow object set from outside; without one the screen goes to its end state
// at once. Main thread only.
class MainPanel final : public BasePanel, public IDebugMainPanel {
public:
    static constexpr const char* VIEW_NAME = "MainPanel";
    // The source strings are compared by value in MainPanelController::Show. This one and
    // return_to_level_completed lead to the level-completed screen, saga_journey_completed leads
    // to the saga panel when that panel has a view, and the other two take the menu path there.
    static constexpr const char* LEVEL_COMPLETED_SOURCE_NAME = "level_completed";
    static constexpr const char* SAGA_JOURNEY_COMPLETED_SOURCE_NAME = "saga_journey_completed";
    // Also produced by the controller itself: when the panel was hidden for a child panel from the
    // level-completed screen and is shown again with an empty source, Show fills in this name.
    static constexpr const char* RETURN_TO_LEVEL_COMPLETED_SOURCE_NAME = "return_to_level_completed";
    static constexpr const char* INGAME_BACK_TO_MENU_SOURCE_NAME = "ingame_back_to_menu";
    static constexpr const char* LANGUAGE_CHANGE_SOURCE_NAME = "language_change";
    static constexpr const char* LOGO_ANIMATION_STATE = "Logo_Animation";
    static constexpr const char* OPEN_ANIMATION_STATE = "Open";
    static constexpr const char* EMPTY_ANIMATION_STATE = "Empty";
    // Each movable panel has one resting height per state. Between menu and win the events panels
    // differ by 576 units (734 to 1310), the bottom buttons by only 38 in the other direction
    // (-432 to -470).
    static constexpr float EVENTS_PANEL_MAIN_MENU_Y = 734.0f;
    static constexpr float EVENTS_PANEL_LEVEL_WIN_Y = 1310.0f;
    static constexpr float BOTTOM_BUTTONS_PANEL_MAIN_MENU_Y = -432.0f;
    static constexpr float BOTTOM_BUTTONS_PANEL_LEVEL_WIN_Y = -470.0f;
    static constexpr float LEVEL_END_CELEBRATION_IMAGE_WIDTH = 800.0f;
    static constexpr float LOGO_ANIMATION_DURATION = 0.6f;
    static constexpr float ARTWORK_OPEN_DURATION = 0.9f;
    static constexpr float CHARACTER_OPEN_DURATION = 0.45f;
    // Set by the development build's debug options only; nothing reads it.
    static inline int& LevelEndAnimationType = DebugMenuFlags::LevelEndAnimationType;

    // Registers the view template "Templates/UI/Panels/MainPanel".
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- BasePanel ----
    void Initialize(BasePanelController& panelController) override;
    // Called by MainPanelController::Reset before it awaits the base controller's own reset, so
    // the view is put back first.
    void Reset() override;
    // The controller passes a MainPanelOpenData whose source is already settled: an empty one may
    // have become return_to_level_completed, and a saga source whose panel has no view has been
    // cleared to empty. The view can therefore take the string at face value.
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    // Returns a routine, so the end of the hide can be awaited. StartShowAnimation returns
    // nothing; code that has to wait for the show polls the controller's
    // IsShowHideSequenceComplete instead.
    engine::Routine StartHideAnimation() override;

    // ---- states ----
    void ShowMenuState(bool playLogoAnimation);
    // Resets the screen into its level-completed look and starts the flow (or its end state).
    void ShowLevelCompletedState();
    void ShowLevelCompletedEndState();  // back from a child panel opened on the level-completed screen
    void ResetLevelCompletedUI();
    void ReturnToMainMenuState();  // the back button, or the controller once the win flow is over
    // The level-completed screen's way back, once the panel has played its hide animation: the
    // menu state with the logo, the menu buttons popping in with the show animation.
    void EnterMenuStateFromLevelCompleted();
    // Just the inverse of the level-completed flag, so it is also true for a closed or still
    // animating panel. MainPanelController::IsMenuState adds the checks for open and finished, and
    // is what the popups and tutorials go by.
    bool IsMenuState() const { return !_isLevelCompletedState; }
    bool IsLevelCompletedState() const { return _isLevelCompletedState; }
    // While this is true, the controller's CanReturnFromLevelCompletedState refuses the way back
    // to the menu, even when the win animation has finished.
    bool IsNextChapterLevelCompleted() const { return _isNextChapterLevelCompleted; }
    bool IsLevelWinAnimationComplete() const { return _isLevelWinAnimationComplete; }
    // Opens the gate for leaving the level-completed screen: as long as the value is false,
    // CanReturnFromLevelCompletedState answers false.
    void SetLevelWinAnimationComplete(bool isComplete) { _isLevelWinAnimationComplete = isComplete; }
    // The level-completed timeline; not owned, may be null. Killed whenever the panel leaves the state.
    void SetLevelCompletedFlow(ILevelCompletedFlow* flow) { _levelCompletedFlow = flow; }
    // Null is a normal answer, not an error; the controller tests for it before it forwards a
    // dictionary tap.
    ILevelCompletedFlow* GetLevelCompletedFlow() const { return _levelCompletedFlow; }
    void KillLevelWinFlow();

    // ---- animations ----
    void SetSkipShowAnimation(bool skip) { _skipShowAnimation = skip; }
    // The controller sets this just before it hides the menu for a child panel, so the switch is
    // not drawn out by the menu's own animation. The matching show flag is written on every show
    // that reaches the view, true only for the return from such a child.
    void SetSkipHideAnimation(bool skip) { _skipHideAnimation = skip; }
    bool IsAnimatingMenuButtonsOnShow() const { return _animateMenuButtonsOnShow; }
    void DeactivateMenuButtonsUntilShowAnimation();
    void ActivatePendingMenuButtons();
    void RestoreMenuButtonsScale();
    void RestoreMenuButtonsPositionX();
    void RefreshMenuButtonsPositionX();
    void ShowEventsPanels();
    void PlayEventsPanelsShowAnimation();
    void PlayEventsPanelsHideAnimation();
    void RestoreEventsPanelsPosition();
    void SetStatePanelPositions(bool isLevelWin);
    void ShowGameLogo(bool playAnimation);
    void HideGameLogo();
    // The level-end character's pictures, cached once (inactive ones too): their alpha, kept colour.
    void SetCharacterSpriteRenderersAlpha(float alpha);
    void JoinCharacterSpriteRenderersFade(engine::Sequence& sequence, float endAlpha, float duration,
                                          const engine::AnimationCurve& curve);
    void PlayLevelEndCharacterOpenAnimation();
    void PlayLevelEndProgressBarRewardEffect();
    void StopLevelEndProgressBarRewardEffect();
    int LogoAnimationPlayCount() const { return _logoAnimationPlayCount; }
    bool HasPlayedInitialLogoAnimation() const { return _hasPlayedInitialLogoAnimation; }

    // ---- buttons ----
    void OnSettingsButtonClicked();
    void OnCoinHolderViewPlusButtonClicked();
    void OnBackToMainMenuButtonClicked();
    void OnDictionaryButtonClicked();
    void SetLevelEndButtonsInteractable(bool isInteractable);
    void SetDictionaryButtonVisible(bool isVisible);
    bool IsDictionaryButtonVisible() const;

    // ---- the tiles ----
    void SetDailyPuzzleMenuViewVisible(bool isVisible);
    // RefreshSagaJourneyMenuView passes true only once the active road's city data is loaded, so
    // an unlocked road alone does not bring the tile up.
    void SetSagaJourneyMenuViewVisible(bool isVisible);
    // The plain show and refresh of the tile pass false for animateEventsPanels; only
    // ShowDailyDashMenuViewAtWinCount lets its caller choose.
    void SetDailyDashMenuViewVisible(bool isVisible, bool animateEventsPanels);
    void SetLeaderboardMenuViewVisible(bool isVisible);
    // Gets the result of CanShowProfileMenuView, which is false for the whole level-completed
    // screen.
    void SetProfileMenuViewVisible(bool isVisible);
    void SetWeekendEventIndicatorVisible(bool isVisible);
    // The controller's indicator refresh returns early unless this is true, so that refresh can
    // update or hide the indicator but does not bring a hidden one back.
    bool IsWeekendEventIndicatorVisible() const;
    // The controller passes isInstant as true whenever the event is no longer active, whatever its
    // own caller asked for, so no progress animation runs on an indicator it has just hidden.
    void UpdateWeekendEventProgress(int current, int total, bool isInstant);
    // The left column's vertical layout group; a tutorial holds it while it lifts a tile out.
    void SetEventsLeftPanelLayoutGroupEnabled(bool enabled);
    bool IsEventsLeftPanelLayoutGroupEnabled() const;
    bool IsDailyPuzzleMenuViewActivationPending() const { return _isDailyPuzzleMenuViewActivationPending; }
    // A pending tile belongs to the menu although it is not active yet. Whoever asks whether the
    // tile is there has to accept either visible or pending, as IsSagaJourneyMenuViewVisible in
    // the controller does.
    bool IsSagaJourneyMenuViewActivationPending() const { return _isSagaJourneyMenuViewActivationPending; }
    // The next-chapter button when it is active, else the start-level button.
    engine::Transform* GetActiveBottomMenuViewTransform() const;
    void PlayActiveBottomMenuViewParticle();
    void PlayActiveBottomMenuViewPress();

    // The tile getters give plain pointers to objects the panel holds weakly, so a caller gets no
    // ownership and should not store the result. The controller treats null as a tile that is not
    // there and skips its refresh.
    StartLevelMenuView* GetStartLevelMenuView() const;
    DailyPuzzleMenuView* GetDailyPuzzleMenuView() const;
    FreeRewardMenuView* GetFreeRewardMenuView() const;
    NextChapterMenuView* GetNextChapterMenuView() const;
    FortuneWheelMenuView* GetFortuneWheelMenuView() const;
    RemoveAdsMenuView* GetRemoveAdsMenuView() const;
    DailyDashMenuView* GetDailyDashMenuView() const;
    SagaJourneyMenuView* GetSagaJourneyMenuView() const;
    LeaderboardMenuView* GetLeaderboardMenuView() const;
    ProfileMenuView* GetProfileMenuView() const;
    WeekendEventIndicatorView* GetWeekendEventIndicatorView() const;

    // ---- the other parts ----
    CoinHolderView* GetCoinHolderView() const;
    engine::Transform* GetCoinImageTransform() const;
    engine::Transform* GetRewardImageTransform() const;  // the level-end bar's reward
    // Takes the new total, not the change: the controller passes the coin amount it has just read
    // from the inventory.
    void UpdateCoinAmount(int amount);
    void ToggleCoinHolderNotification(bool state);
    VorelButton* GetSettingsButton() const;
    VorelButton* GetBackToMainMenuButton() const;
    VorelButton* GetDictionaryButton() const;
    ProgressBar* GetLevelEndProgressBar() const;
    VorelText* GetCongratsText() const;
    VorelText* GetLevelEndCelebrationText() const;
    engine::GameObject* GetLevelEndCelebrationObject() const;
    engine::ui::RectTransform* GetLevelEndCelebrationTextImage() const;
    engine::GameObject* GetLevelEndArtwork() const;
    engine::GameObject* GetProgressObject() const;
    engine::GameObject* GetGameLogo() const;
    engine::ui::Animator* GetGameLogoAnimator() const;
    engine::ui::Animator* GetLevelEndArtworkAnimator() const;
    engine::ui::Animator* GetLevelEndCharacterAnimator() const;
    engine::GameObject* GetLevelEndCharacterImage() const;
    LevelEndArtworkView* GetLevelEndArtworkView() const;
    engine::ui::ParticleSystem* GetLevelEndProgressBarRewardEffect() const;
    engine::ui::RectTransform* GetEventsLeftPanel() const;
    engine::ui::RectTransform* GetEventsRightPanel() const;
    engine::ui::RectTransform* GetBottomButtonsPanel() const;
    MainPanelController* GetController() const { return _panelController; }
    // The debug options' leaderboard flight (development builds); false when none started.
    bool DebugPlayLeaderboardCurrencyCollect(int scoreGain) override;
    void DebugShowLeaderboardRank(int rank) override;
    void DebugRefreshFortuneWheel() override;

private:
    void InsertMenuButtonsShowAnimation(engine::Sequence& sequence);
    void InsertMenuButtonsHideAnimation(engine::Sequence& sequence);
    void ActivatePendingDailyPuzzleMenuView();
    void ActivatePendingSagaJourneyMenuView();
    void DeactivateDailyPuzzleMenuView();
    void DeactivateSagaJourneyMenuView();
    void ShowLevelCompletedOverlay();
    void HideLevelCompletedOverlay();
    void ClearLevelCompletedFlags();
    void RestoreAfterHide();
    void SetAnchoredX(engine::ui::RectTransform* rect, float x);
    void SetAnchoredY(engine::ui::RectTransform* rect, float y);
    void SetCelebrationText();
    SoundManager* Sound() const;
    void StopWinScreenBackgroundSound();
    // Each animator to its "Empty" state (the logo's too when asked).
    void EmptyAnimators(bool includingLogo);
    // Static because it works only on the animator and state name it is given and needs nothing
    // from the panel.
    static void JumpToEnd(engine::ui::Animator* animator, const char* state);

    // A plain back pointer without ownership. It is null until the panel has been initialized with
    // its controller.
    MainPanelController* _panelController = nullptr;
    ILevelCompletedFlow* _levelCompletedFlow = nullptr;

    // The references below do not keep their objects alive. One can turn empty when its object is
    // destroyed, so each use has to fetch the pointer and test it.
    engine::WeakRef<engine::ui::RectTransform> _safeArea;
    engine::WeakRef<engine::ui::RectTransform> _topPanel;
    engine::WeakRef<engine::ui::CanvasGroup> _canvasGroup;
    engine::WeakRef<VorelButton> _settingsButton;
    engine::WeakRef<VorelButton> _backToMainMenuButton;
    engine::WeakRef<CoinHolderView> _coinHolderView;
    engine::WeakRef<engine::GameObject> _dictionaryButtonParent;
    engine::WeakRef<VorelButton> _dictionaryButton;
    engine::WeakRef<WeekendEventIndicatorView> _weekendEventIndicatorView;
    engine::WeakRef<DailyDashMenuView> _dailyDashMenuView;
    engine::WeakRef<SagaJourneyMenuView> _sagaJourneyMenuView;
    engine::WeakRef<LeaderboardMenuView> _leaderboardMenuView;
    engine::WeakRef<ProfileMenuView> _profileMenuView;
    engine::WeakRef<StartLevelMenuView> _startLevelMenuView;
    engine::WeakRef<DailyPuzzleMenuView> _dailyPuzzleMenuView;
    engine::WeakRef<FreeRewardMenuView> _freeRewardMenuView;
    engine::WeakRef<NextChapterMenuView> _nextChapterMenuView;
    engine::WeakRef<FortuneWheelMenuView> _fortuneWheelMenuView;
    engine::WeakRef<RemoveAdsMenuView> _removeAdsMenuView;
    engine::WeakRef<engine::ui::RectTransform> _eventsLeftPanel;
    engine::WeakRef<engine::ui::RectTransform> _eventsRightPanel;
    engine::WeakRef<engine::ui::VerticalLayoutGroup> _eventsLeftPanelLayoutGroup;
    engine::WeakRef<engine::ui::RectTransform> _bottomButtonsPanel;
    engine::WeakRef<engine::GameObject> _gameLogo;
    engine::WeakRef<engine::GameObject> _gameIcon;
    engine::WeakRef<engine::ui::Animator> _gameLogoAnimator;
    engine::WeakRef<engine::GameObject> _levelEndArtwork;
    engine::WeakRef<engine::ui::Animator> _levelEndArtworkAnimator;
    engine::WeakRef<LevelEndArtworkView> _levelEndArtworkView;
    engine::WeakRef<engine::ui::Animator> _levelEndCharacterAnimator;
    engine::WeakRef<engine::GameObject> _levelEndCharacterImage;
    engine::WeakRef<engine::ui::ParticleSystem> _levelEndProgressBarRewardEffect;
    // The entries are weak one by one: a destroyed picture leaves an empty entry behind instead of
    // shrinking the vector, so a loop over it has to skip empties.
    std::vector<engine::WeakRef<engine::ui::Graphic>> _characterSpriteRenderers;
    engine::WeakRef<VorelText> _congratsText;
    engine::WeakRef<engine::GameObject> _levelEndCelebrationObject;
    engine::WeakRef<VorelText> _levelEndCelebrationText;
    engine::WeakRef<engine::ui::RectTransform> _levelEndCelebrationTextImage;
    engine::WeakRef<engine::GameObject> _progressObject;
    engine::WeakRef<ProgressBar> _levelEndProgressBar;

    float _showAnimationDuration = 0.4f;
    float _panelAnimationDuration = 0.5f;
    float _hideAnimationDuration = 0.3f;
    engine::AnimationCurve _showAnimationCurve;
    engine::AnimationCurve _hideAnimationCurve;
    float _topPanelMoveAmount = 300.0f;
    float _topPanelRestY = 0.0f;  // where the top bar rests, read once it is laid out
    float _menuButtonsShowStartTime = 1.1f;
    float _menuButtonsShowInterval = 0.1f;
    float _menuButtonsShowDuration = 0.4f;
    // OutBack runs past its target before it settles, so a scale driven by it is briefly larger
    // than its end value; InBack, used for the hide, first moves the opposite way.
    engine::Ease _menuButtonsShowEase = engine::Ease::OutBack;
    float _menuButtonsShowStartScale = 0.6f;
    // The hide defaults are quicker than the show ones: no start delay against 1.1 seconds, half
    // the interval (0.05 against 0.1) and half the duration (0.2 against 0.4).
    float _menuButtonsHideStartTime = 0.0f;
    float _menuButtonsHideInterval = 0.05f;
    float _menuButtonsHideDuration = 0.2f;
    engine::Ease _menuButtonsHideEase = engine::Ease::InBack;
    float _menuButtonsHideEndScale = 0.6f;

    engine::Sequence _eventsPanelsSequence;
    // A tween overwrites the live position, so the resting x has to be remembered apart from it.
    // The same goes for the two tile positions and scales that follow.
    float _eventsLeftPanelInitialX = 0.0f;
    float _eventsRightPanelInitialX = 0.0f;
    float _dailyPuzzleMenuViewInitialX = 0.0f;
    float _sagaJourneyMenuViewInitialX = 0.0f;
    engine::Vector3 _dailyPuzzleMenuViewInitialScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _sagaJourneyMenuViewInitialScale{1.0f, 1.0f, 1.0f};
    bool _animateMenuButtonsOnShow = false;
    // This flag and the next bridge the time between a tile being wanted and being activated; the
    // controller reads the saga one to count a tile that is still on its way as visible.
    bool _isDailyPuzzleMenuViewActivationPending = false;
    bool _isSagaJourneyMenuViewActivationPending = false;
    bool _hasPlayedInitialLogoAnimation = false;
    bool _skipHideAnimation = false;
    bool _skipShowAnimation = false;
    int _logoAnimationPlayCount = 0;
    // The level-completed flags.
    bool _isLevelCompletedState = false;
    bool _isNextChapterLevelCompleted = false;
    // All three flags start false, so a panel that was never shown already reports the menu state.
    bool _isLevelWinAnimationComplete = false;
};
