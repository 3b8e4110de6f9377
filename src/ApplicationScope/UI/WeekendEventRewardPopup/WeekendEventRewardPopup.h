/*
 * Declares the popup's view, which holds the widgets and plays the animations while its controller
 * decides what to show. The controller pushes values in through the public steps, and the view
 * calls back during a claim. The timing constants form one timeline, so changing one of them
 * usually means checking its neighbours. The private claim handlers share three flags and one
 * stored sequence, which are reset together when a claim ends early.
 */
#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/RewardPopupCollectButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

class WeekendEventRewardPopupController;
struct WeekendEventItemEntry;
namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
}

// The weekend event's stage: its item artwork and colours, the bar towards the stage goal, the
// time left in the event window, and claim or continue. A claim empties the bar onto the next
// stage and refills it with the items carried over. Main thread only.
class WeekendEventRewardPopup final : public BasePopup {
public:
    // Names this popup as the holder of the gameplay input lock taken in OnShown.
    static constexpr const char* INPUT_LOCK_SOURCE = "WeekendEventRewardPopup";
    // The controller passes this to the time manager as the prefix in front of the remaining time.
    static constexpr const char* TIME_ICON_SPRITE_TAG = "<sprite=6>";
    // Item ids count from 1 and sprite numbers from 0, so item 3 is shown by <sprite=2>. The
    // controller uses it both to fill the sprite list and to write the tag, which keeps the two in
    // step.
    static constexpr int ITEM_ID_SPRITE_INDEX_OFFSET = 1;
    // The two collect button delays below are added together, and the sum of 0.84 seconds outlasts
    // this bar fill.
    static constexpr float OPEN_PROGRESS_ANIMATION_DURATION = 0.5f;
    static constexpr float SCALE_UP_DURATION = 0.4f;
    static constexpr float COLLECT_BUTTON_SCALE_UP_DELAY = 0.34f;
    static constexpr float COLLECT_BUTTON_SCALE_UP_START_DELAY = 0.5f;
    // Claim times are in seconds from the start of the sequence: icon down 0.05 to 0.25, coins at
    // 0.17, bar empties 1.0 to 1.35, icon up 1.2 to 1.45, bar refills 1.35 to 1.65.
    static constexpr float REWARD_IMAGE_SCALE_DOWN_START_TIME = 0.05f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_VALUE = 0.0f;
    static constexpr float REWARD_IMAGE_SCALE_DOWN_DURATION = 0.2f;
    static constexpr float COIN_COLLECT_START_TIME = 0.17f;
    static constexpr float REWARD_IMAGE_SCALE_UP_START_TIME = 1.2f;
    static constexpr float REWARD_IMAGE_SCALE_UP_VALUE = 1.0f;
    static constexpr float REWARD_IMAGE_SCALE_UP_DURATION = 0.25f;
    // Must stay later than COIN_COLLECT_START_TIME, because the text shown at the reset comes from
    // data that the payout step has moved to the next stage.
    static constexpr float PROGRESS_RESET_START_TIME = 1.0f;
    static constexpr float PROGRESS_RESET_DURATION = 0.35f;
    // Equals the reset's start plus its duration, 1.0 + 0.35. Starting earlier would set the
    // refill against a bar that is still emptying.
    static constexpr float PROGRESS_REFILL_START_TIME = 1.35f;
    static constexpr float PROGRESS_REFILL_DURATION = 0.3f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- BasePopup ----
    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }
    void OnDestroy() override;

    // ---- steps the controller drives ----
    void ApplyItemVisuals(const WeekendEventItemEntry& entry);
    // Set by ApplyItemVisuals, so it has to be read after that call to match the current event.
    engine::ui::Color GetDescriptionCountColor() const { return _descriptionCountColor; }
    void SetDescriptionText(const std::string& text);
    // The pictures the description's <sprite=N> tags show (the event items, by item id - 1).
    void SetDescriptionSpriteAsset(std::vector<std::string> spriteNames);
    void SetHideButtonVisible(bool isVisible);
    void SetTimeTextVisible(bool isVisible);
    void ToggleProgressBarRewardIcon(bool isVisible);
    void SetRewardProgress(int current, int total, int reward);
    // Fills from fromProgress to current against the same total, so it suits progress within one
    // stage, not a change of stage.
    void AnimateRewardProgress(int fromProgress, int current, int total, int reward);
    void UpdateCollectButtons(bool canClaim, bool shouldAnimateScaleUp);
    void SetCollectButtonText(const std::string& text);
    void LockCollectButton();
    void ResetCollectButtonsScale();
    // The three values describe the stage after the one being claimed, with nextStageProgress
    // being the items carried into it; 0 skips the refill.
    void PlayRewardClaimAnimation(int nextStageProgress, int nextStageTarget, int nextStageReward);
    engine::Transform* GetProgressBarRewardImageTransform() const;
    const engine::ui::Image* GetArtworkImage() const { return _artworkImage.Get(); }
    const engine::ui::Image* GetHeaderBaseImage() const { return _headerBaseImage.Get(); }
    VorelTimerText* GetTimeText() const { return _timeText.Get(); }

    // ---- queries (tests and the window checks) ----
    VorelPressEffectButton* GetCollectButton() const { return _collectButton.Get(); }
    VorelPressEffectButton* GetHideButton() const { return _hideButton.Get(); }
    ProgressBar* GetProgressBar() const { return _progressBar.Get(); }
    std::string GetDescription() const;
    const engine::ui::Text* GetDescriptionMainText() const;
    std::string GetCollectButtonText() const;
    // True from the start of the claim animation until both the sequence and the coins have
    // finished, or until the claim is cancelled.
    bool IsClaimInProgress() const { return _isRewardClaimInProgress; }

private:
    void RestoreVisualState();
    void KillProgressBarRewardSequence();
    void OnCoinCollectStarted();
    void OnCoinCollectCompleted();
    void OnProgressBarStageReset();
    void OnProgressBarStageRefilled();
    void OnRewardSequenceCompleted();
    void TryCompleteRewardClaim();

    // The weak references are filled in by BuildTemplate. A widget may be gone later, so the other
    // methods test for null or hand the possibly null pointer on to their caller.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelPressEffectButton> _hideButton;
    engine::WeakRef<VorelTimerText> _timeText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<ProgressBar> _progressBar;
    engine::WeakRef<engine::Transform> _progressBarRewardImageTransform;
    RewardPopupCollectButton _collectButton;
    engine::WeakRef<engine::ui::Image> _artworkImage;
    engine::WeakRef<engine::ui::Image> _headerIconLeftImage;
    engine::WeakRef<engine::ui::Image> _headerIconRightImage;
    engine::WeakRef<engine::ui::Image> _progressBarItemIconImage;
    engine::WeakRef<engine::ui::Image> _headerBaseImage;
    engine::WeakRef<engine::ui::Image> _headerInnerShadowImage;
    engine::WeakRef<engine::ui::Image> _headerBottomLineImage;
    engine::WeakRef<engine::ui::Image> _headerBottomLineImage2;
    engine::AnimationCurve _progressBarResetCurve;

    // Not owned. Set in Initialize and cleared in Reset; null when the controller is of another
    // type.
    WeekendEventRewardPopupController* _popupController = nullptr;
    // The fallback for events that bring no line colour of their own.
    engine::ui::Color _descriptionCountColor = engine::ui::Color::FromBytes(176, 60, 16);  // readable on the cream card
    engine::Sequence _progressBarRewardSequence;
    // The two flags below count only while this one is set: each marks one finished half of the
    // claim.
    bool _isRewardClaimInProgress = false;
    bool _isRewardSequenceCompleted = false;
    bool _isCoinCollectCompleted = false;
    VorelLockHold _inputLockHold;  // while shown; let go when the view dies
};
