/*
 * Declares the popup's view: its timings, the steps its controller drives and the state of a
 * claim. The controller holds the rules and calls the setters; the view owns the widgets' look,
 * the input lock and the claim sequence, and calls back when a claim has run through.
 * BuildTemplate has to run before Initialize, as it fills the widget references that Initialize
 * wires up.
 */
#pragma once
#include <string>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/RewardPopupCollectButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

// A forward declaration is enough here, since the header only stores a pointer; the source file
// includes the full type.
class DailyDashRewardPopupController;
namespace engine::ui {
class Image;
}

// The day's wins towards the daily dash goal, the reward and the time left until midnight, with
// one button: claim, continue, or (in the intro) play. Main thread only.
class DailyDashRewardPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "DailyDashRewardPopup";
    // Put in front of the remaining time as the timer listener's prefix.
    static constexpr const char* TIME_ICON_SPRITE_TAG = "<sprite=6>";
    static constexpr float OPEN_PROGRESS_ANIMATION_DURATION = 0.5f;
    static constexpr float SCALE_UP_DURATION = 0.4f;
    static constexpr float COLLECT_BUTTON_SCALE_UP_DELAY = 0.34f;
    // Equal to OPEN_PROGRESS_ANIMATION_DURATION, so that the button waits for the bar to fill.
    // Change the two together.
    static constexpr float COLLECT_BUTTON_SCALE_UP_START_DELAY = 0.5f;
    static constexpr float REWARD_CLAIM_SEQUENCE_DURATION = 0.25f;
    // Counted from the start of the claim sequence and meant to lie within
    // REWARD_CLAIM_SEQUENCE_DURATION.
    static constexpr float REWARD_COLLECT_START_TIME = 0.17f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);
    static const char* GetRewardNameKey(ItemType itemType);

    // ---- BasePopup ----
    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }
    void OnDestroy() override;

    // ---- steps the controller drives ----
    void ApplyRewardVisuals(const std::string& sprite);
    void SetDescriptionText(const std::string& text);
    void SetHideButtonVisible(bool isVisible);
    void SetTimeTextVisible(bool isVisible);
    // Sets the bar at once, without animation or sound.
    void SetRewardProgress(int current, int total, int reward);
    // The bar from the cached value to the current one, with the fill sound.
    void AnimateRewardProgress(int fromProgress, int current, int total, int reward);
    // The scale-up is delayed to follow the bar, so ask for it only when the bar is animated as
    // well.
    void UpdateCollectButton(bool canClaim, bool shouldAnimateScaleUp);
    void SetCollectButtonText(const std::string& text);
    void LockCollectButton();
    void ResetCollectButtonScale();
    void PlayRewardClaimAnimation();
    engine::Vector3 GetArtworkCenterWorldPosition() const;
    VorelTimerText* GetTimeText() const { return _timeText.Get(); }

    // ---- queries (tests and the window checks) ----
    VorelPressEffectButton* GetCollectButton() const { return _collectButton.Get(); }
    VorelPressEffectButton* GetHideButton() const { return _hideButton.Get(); }
    ProgressBar* GetProgressBar() const { return _progressBar.Get(); }
    std::string GetDescription() const;
    std::string GetCollectButtonText() const;
    bool IsTimeTextVisible() const;
    // True from the start of PlayRewardClaimAnimation until both halves are done or the claim is
    // killed. The controller reads it to ignore repeated taps.
    bool IsClaimInProgress() const { return _isRewardClaimInProgress; }

private:
    void RestoreVisualState();
    void KillRewardClaimSequence();
    void OnRewardCollectStarted();
    void OnRewardCollectCompleted();
    void OnRewardSequenceCompleted();
    void TryCompleteRewardClaim();

    // Filled in by BuildTemplate. The references are weak because the scene owns the widgets, so
    // each use has to check for null.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelTimerText> _timeText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<ProgressBar> _progressBar;
    RewardPopupCollectButton _collectButton;
    engine::WeakRef<engine::ui::Image> _artworkImage;

    // Not owned; set in Initialize and cleared in Reset.
    DailyDashRewardPopupController* _popupController = nullptr;
    engine::Sequence _rewardClaimSequence;
    // While this is false, the claim callbacks return without effect. The two flags below record
    // which half has finished and mean nothing outside a claim.
    bool _isRewardClaimInProgress = false;
    bool _isRewardSequenceCompleted = false;
    bool _isRewardCollectCompleted = false;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
};
