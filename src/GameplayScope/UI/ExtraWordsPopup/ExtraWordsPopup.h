/*
 * Declares the popup's view: a bar, a word list and two claim buttons, with the sequences and the
 * tween that move them. The controller books a claim first, then calls AnimateRewardProgress and
 * UpdateCollectButtons with the next step's numbers, and starts the coin flight from the reward
 * image this view hands out. The view keeps plain pointers to its controller and open data and
 * weak references to its scene objects, so none of them may be taken for granted.
 */
#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

class ExtraWordsPopupController;
struct ExtraWordsPopupOpenData;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

// The extra-word meter with this level's extra words. With the meter full it grows to show a
// claim button and a button that doubles the reward through a rewarded advertisement. Main
// thread only.
class ExtraWordsPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "ExtraWordsPopup";
    static constexpr const char* REWARDED_SOURCE = "extra_word";
    // The controller gives the service an isFromAds flag and not this number, so a change here has
    // to agree with what the service books.
    static constexpr int REWARDED_MULTIPLIER = 2;
    static constexpr int MAX_SHOWN_WORDS = 9;
    static constexpr float OPEN_PROGRESS_ANIMATION_DURATION = 0.5f;
    static constexpr float SCALE_UP_DURATION = 0.4f;
    // The rewarded button's delay is 0.08 s longer, so the two buttons come up one after the other
    // and not together.
    static constexpr float COLLECT_BUTTON_SCALE_UP_DELAY = 0.34f;
    static constexpr float REWARDED_BUTTON_SCALE_UP_DELAY = 0.42f;
    static constexpr float BUTTONS_SCALE_UP_START_DELAY = 0.5f;
    static constexpr float RESIZE_DELAY = 1.5f;
    static constexpr float RESIZE_DURATION = 0.4f;
    // Counted from one zero point, the image shrinks from 0.05 to 0.25 s, coins start at 0.17 s,
    // the bar resets from 1.0 to 1.35 s and the image grows back from 1.2 to 1.45 s. That is just
    // before RESIZE_DELAY at 1.5 s, so moving one value can make steps overlap.
    static constexpr float REWARD_IMAGE_SCALE_DOWN_START_TIME = 0.05f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_VALUE = 0.0f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_DURATION = 0.2f;
    static constexpr float COIN_COLLECT_START_TIME = 0.17f;
    static constexpr float REWARD_IMAGE_SCALE_UP_START_TIME = 1.2f;
    static constexpr float REWARD_IMAGE_SCALE_UP_VALUE = 1.0f;
    static constexpr float REWARD_IMAGE_SCALE_UP_DURATION = 0.25f;
    static constexpr float PROGRESS_RESET_START_TIME = 1.0f;
    static constexpr float PROGRESS_RESET_DURATION = 0.35f;
    static constexpr float COLLECTED_PROGRESS_DURATION = 0.5f;
    static constexpr engine::Vector2 DEFAULT_PANEL_POSITION{0.0f, -5.3589f};
    static constexpr engine::Vector2 DEFAULT_PANEL_SIZE{1033.46f, 1267.472f};
    // Against the default panel the width stays the same, the height gains 1475.037 - 1267.472 =
    // 207.565 and y goes up by 5.1412. Change position and size as a pair.
    static constexpr engine::Vector2 BUTTONS_VISIBLE_PANEL_POSITION{0.0f, -0.2177f};
    static constexpr engine::Vector2 BUTTONS_VISIBLE_PANEL_SIZE{1033.46f, 1475.037f};

    // The panel's shrink after a claim; the other eases are the reward popups' shared ones.
    static const engine::AnimationCurve& ResizeCurve();

    // Static, so that its address can be given to the screen registry before any popup object
    // exists.
    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- BasePopup ----
    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // ---- steps the controller drives ----
    void AnimateRewardProgress(int current, int total, int reward);
    // After a claim the controller passes false for both flags, with progress that already belongs
    // to the next step.
    void UpdateCollectButtons(int currentProgress, int totalProgress, bool canUpdateMainPanelLayout,
                              bool shouldAnimateButtonsScaleUp);
    void ToggleProgressBarRewardIcon(bool isVisible);
    // Start point of the coin flight. On null the controller skips the flight and finishes the
    // claim at once.
    engine::Transform* GetProgressBarRewardImageTransform() const;

    // ---- queries (tests and the window checks) ----
    VorelPressEffectButton* GetCollectButton() const { return _collectButton.Get(); }
    VorelPressEffectButton* GetRewardedButton() const { return _rewardedButton.Get(); }
    VorelPressEffectButton* GetHideButton() const { return _hideButton.Get(); }
    ProgressBar* GetProgressBar() const { return _progressBar.Get(); }
    engine::ui::RectTransform* GetMainPanelRectTransform() const { return _mainPanelRectTransform.Get(); }
    // Gives narrow strings while the open data holds UTF-16 words, so comparing the two needs a
    // conversion.
    std::vector<std::string> GetShownWords() const;
    bool IsRewardSequenceActive() const { return _progressBarRewardSequence.IsActive(); }

    void OnDestroy() override;

private:
    // shouldAnimateButtons is a non-const reference, through which the answer goes back to the
    // caller.
    void UpdateRewardProgressWithCache(int current, int total, int reward, bool& shouldAnimateButtons);
    void UpdateExtraWordsContainer();
    void EnsureExtraWordObjectCount(int count);
    void UpdateMainPanelLayout(bool isFull);
    void UpdateCollectedRewardProgress();
    void PlayProgressBarRewardAnimation();
    void PlayCollectButtonsScaleUpAnimation(float startDelay);
    void InsertPanelShrink(engine::Sequence& sequence);
    void PlayPanelShrinkAnimation();
    void SetCollectButtonsScale(float scale);
    void SetCollectButtonsInteractable(bool interactable);
    void KillProgressBarRewardSequence();
    void KillButtonsScaleUpSequence();
    void OnCollectButtonClicked();
    void OnRewardedButtonClicked();
    void OnRewardedAdCompleted();
    void OnRewardedAdFailed() {}
    void OnHideButtonClicked();
    void TryFinishClaim();

    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<engine::GameObject> _extraWordsContainer;
    engine::WeakRef<VorelText> _extraWordObject;
    engine::WeakRef<ProgressBar> _progressBar;
    engine::WeakRef<engine::Transform> _progressBarRewardImageTransform;
    engine::WeakRef<VorelPressEffectButton> _collectButton;
    engine::WeakRef<VorelPressEffectButton> _rewardedButton;
    engine::WeakRef<engine::ui::RectTransform> _mainPanelRectTransform;
    engine::AnimationCurve _progressBarResetCurve;

    ExtraWordsPopupController* _popupController = nullptr;
    // The const only keeps the view from writing. The controller rewrites progress and reward in
    // its open data during a claim, so don't treat these numbers as fixed.
    const ExtraWordsPopupOpenData* _popupOpenData = nullptr;  // while shown
    std::vector<engine::WeakRef<VorelText>> _extraWordObjects;
    engine::Sequence _progressBarRewardSequence;
    engine::Sequence _buttonsScaleUpSequence;
    engine::Tween _panelPositionTween;
    // Tells an empty cache from a real progress of 0 of 0, since both cached numbers start at 0.
    bool _hasCachedRewardProgress = false;
    int _cachedCurrentProgress = 0;
    int _cachedTotalProgress = 0;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
    bool _isClaimInProgress = false;
    // The end of the sequence and the end of the flight are kept apart because their order isn't
    // fixed: with no flight, the controller runs onComplete before CollectExtraWordsReward even
    // returns.
    bool _isClaimSequenceDone = false;
    bool _isClaimFlightDone = false;
    bool _isRewardedAdShowing = false;
};
