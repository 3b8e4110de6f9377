#pragma once
#include <array>
#include <functional>
#include <vector>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/LoadingRewardedView.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

class FortuneWheelPanelController;
class FortuneWheelSliceView;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

// The wheel: six slices on a turning holder under a pointer the pegs deflect, a ring of lamps
// (idle blink, chase while spinning, flash on the result), a mark per daily spin, the spin
// button (free or behind a rewarded ad), the loading sticks while no ad is ready, the countdown
// to midnight once the day's spins are used, the coin counter and a close button. The rules are
// the controller's; the wheel lands exactly on the slice it is told.
class FortuneWheelPanel final : public BasePanel {
public:
    static constexpr const char* VIEW_NAME = "FortuneWheelPanel";
    static constexpr int SLICE_COUNT = 6;
    static constexpr float SLICE_ANGLE = 60.0f;
    static constexpr float FULL_ROTATION = 360.0f;
    static constexpr int LAMP_COUNT = 16;
    static constexpr int STEP_COUNT = 6;
    static constexpr const char* SPIN_INPUT_LOCK_KEY = "FortuneWheelSpinInputLock";
    static constexpr const char* HIDE_INPUT_LOCK_KEY = "FortuneWheelHideInputLock";
    static constexpr float FADE_DURATION = 0.25f;
    static constexpr float CONTENT_SCALE_DURATION = 0.3f;
    static constexpr float CONTENT_HIDDEN_SCALE = 0.85f;
    static constexpr float LANDING_OFFSET_MIN = -11.4f;
    static constexpr float LANDING_OFFSET_MAX = 37.33f;
    static constexpr int SPIN_MIN_LOOP_COUNT = 3;
    static constexpr int SPIN_MAX_LOOP_COUNT_EXCLUSIVE = 5;
    static constexpr float SPIN_MIN_DURATION_PER_LOOP = 1.1f;
    static constexpr float SPIN_MAX_DURATION_PER_LOOP = 1.1f;
    static constexpr float SPIN_MAX_DURATION = 6.4f;
    static constexpr float REWARDED_SPIN_ANIMATION_DELAY = 0.2f;
    static constexpr float POINTER_LEAVE_ANGLE = 15.33f;
    static constexpr float POINTER_APPROACH_ANGLE = 35.67f;
    static constexpr float POINTER_MAX_ROTATION = 40.0f;
    static constexpr float POINTER_RESET_DURATION = 0.15f;
    static constexpr float SETTLE_CLEARANCE_ANGLE = 2.0f;
    static constexpr float CONTACT_SETTLE_ANGLE_LIMIT = 15.0f;
    static constexpr float SETTLE_MIN_DURATION = 0.5f;
    static constexpr float SETTLE_MAX_DURATION = 1.5f;
    static constexpr float CONTACT_SETTLE_PAUSE = 0.15f;
    static constexpr float NON_CONTACT_SETTLE_MIN_ANGLE = 2.0f;
    static constexpr float NON_CONTACT_SETTLE_MAX_ANGLE = 5.0f;
    static constexpr float NON_CONTACT_SETTLE_DURATION = 0.5f;
    static constexpr float IDLE_LAMP_FADE_DURATION = 0.25f;
    static constexpr float IDLE_LAMP_EVEN_FADE_IN_TIME = 0.5f;
    static constexpr float IDLE_LAMP_EVEN_FADE_OUT_TIME = 1.0f;
    static constexpr float IDLE_LAMP_ODD_FADE_IN_TIME = 1.25f;
    static constexpr float IDLE_LAMP_ODD_FADE_OUT_TIME = 0.28f;
    static constexpr float SPIN_LAMP_FADE_DURATION = 0.125f;
    static constexpr float SPIN_LAMP_STEP_INTERVAL = 0.0625f;
    static constexpr float RESULT_LAMP_FADE_DURATION = 0.0625f;
    static constexpr float RESULT_LAMP_FADE_IN_TIME = 0.125f;
    static constexpr float RESULT_LAMP_FADE_OUT_TIME = 0.4375f;
    static constexpr int RESULT_LAMP_LOOP_COUNT = 3;
    static constexpr float WHEEL_CENTER_DONE_SCALE_DURATION = 0.4f;
    static constexpr float WHEEL_CENTER_CHECKMARK_SCALE_DELAY = 0.2f;
    static constexpr float WHEEL_CENTER_CHECKMARK_SCALE_DURATION = 0.5f;
    // Where a resumed landing puts the wheel: inside the drawn slice, off the pegs.
    static constexpr float RESUME_LANDING_OFFSET = 13.0f;

    // How one spin turns: computed up front, so the landing can be checked without frames.
    struct SpinPlan {
        float Delay = 0.0f;
        int Loops = 0;
        float Duration = 0.0f;
        float TargetAngle = 0.0f;  // after the full turns (decreasing z)
        bool RestsOnPeg = false;   // the turn ended with the pointer on a peg
        float SettleAngle = 0.0f;  // where the wheel comes to rest
        float SettleDuration = 0.0f;
        float SettlePause = 0.0f;
    };
    // nonContactBack is the 2..5 degrees turned back when the turn ends off the pegs.
    static SpinPlan PlanSpin(float currentAngle, int targetSliceIndex, bool isRewardedSpin, float landingOffset, int loops,
                             float nonContactBack);
    static float FloorMod(float x, float m);  // in [0, m]
    // The slice under the pointer at wheel angle z: the one between the two pegs around it.
    static int SliceIndexAt(float angle);
    static bool IsPointerOnPeg(float angle);

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- panel hooks ----
    void Initialize(BasePanelController& panelController) override;
    void Reset() override;
    void OnShown(const PanelOpenData& panelOpenData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    engine::Routine StartHideAnimation() override;
    engine::ui::Button* GetBackKeyButton() const override;

    // ---- called by the controller ----
    void RefreshSpinButton();
    void RefreshDailyState();
    void RefreshRewardedState() { RefreshSpinButton(); }
    void StartSpinAnimation(int targetSliceIndex, bool isRewardedSpin, std::function<void()> onComplete);
    void PlayRewardCollectAnimation(int sliceIndex, int updatedRewardAmount, std::function<void()> onComplete);
    // A slice drawn on an earlier show of the day: the wheel rests on it, then pays it.
    void ResumeLanding(int sliceIndex, std::function<void(std::function<void()> onFlowComplete)> pay);
    engine::Transform* GetCoinImageTransform() const;
    void StartCoinHolderHitEffect();

    // ---- for tests and the screen check ----
    float WheelAngle() const;
    float PointerAngle() const;
    bool IsSpinInputLocked() const { return _spinInputLock.IsHeld(); }
    bool IsSpinAnimating() const { return _spinSequence.IsActive(); }
    bool IsCollecting() const;
    bool IsDoneShown() const;
    const SpinPlan& LastSpinPlan() const { return _lastSpinPlan; }
    VorelPressEffectButton* GetSpinButton() const { return _spinButton.Get(); }
    VorelButton* GetCloseButton() const;
    LoadingRewardedView* GetLoadingView() const { return _loadingView.Get(); }
    engine::GameObject* GetTimerObject() const { return _timerObject.Get(); }
    VorelTimerText* GetTimerText() const { return _timerText.Get(); }
    FortuneWheelSliceView* GetSliceView(int index) const;
    CoinHolderView* GetCoinHolderView() const { return _coinHolderView.Get(); }
    engine::GameObject* GetStepPointer() const { return _stepPointer.Get(); }
    bool IsStepActive(int index) const;
    float LampAlpha(int index) const;
    int ClickCount() const { return _clickCount; }

private:
    void OnSpinButtonClicked();
    void OnCloseButtonClicked();
    void RefreshStepState();
    void RefreshSliceAmounts();
    void RefreshWheelDoneState();
    void PlayDoneAnimation();
    void SetWheelAngle(float angle);
    void UpdatePointer();
    void ResetPointer();
    void SetLampsDark();
    void SetIdleLampPattern();
    void KillLampSequences();
    void StartIdleLamps();
    void StartSpinLamps(float delay);
    void StartResultLamps();
    void RestoreInitialState();
    void PlaySound(int soundType) const;
    bool IsDone() const;

    FortuneWheelPanelController* _panelController = nullptr;
    engine::WeakRef<engine::ui::CanvasGroup> _canvasGroup;
    engine::WeakRef<engine::GameObject> _content;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelPressEffectButton> _closeButton;
    engine::WeakRef<engine::GameObject> _sliceHolder;
    engine::WeakRef<engine::GameObject> _pointer;
    engine::WeakRef<engine::GameObject> _lampParent;
    std::array<engine::WeakRef<engine::ui::Image>, LAMP_COUNT> _lamps;
    engine::WeakRef<VorelPressEffectButton> _spinButton;
    engine::WeakRef<LoadingRewardedView> _loadingView;
    engine::WeakRef<engine::GameObject> _timerObject;
    engine::WeakRef<VorelTimerText> _timerText;
    engine::WeakRef<engine::GameObject> _wheelCenter;
    engine::WeakRef<engine::GameObject> _wheelCenterDone;
    engine::WeakRef<engine::GameObject> _wheelCenterCheckmark;
    engine::WeakRef<CoinHolderView> _coinHolderView;
    std::array<engine::WeakRef<FortuneWheelSliceView>, SLICE_COUNT> _sliceViews;
    std::array<engine::WeakRef<engine::ui::Image>, STEP_COUNT> _steps;
    std::array<float, STEP_COUNT> _stepX{};
    engine::WeakRef<engine::GameObject> _stepPointer;

    engine::AnimationCurve _spinCurve;
    engine::AnimationCurve _pointerDeflectionCurve;
    engine::AnimationCurve _pointerResetCurve;
    engine::AnimationCurve _settleCurve;

    engine::Sequence _spinSequence;
    engine::Sequence _idleLampSequence;
    engine::Sequence _spinLampSequence;
    engine::Sequence _resultLampSequence;
    engine::Sequence _wheelCenterDoneSequence;
    engine::Sequence _pointerResetSequence;

    float _initialPointerAngle = 0.0f;
    float _initialWheelAngle = 0.0f;
    engine::Vector3 _initialCenterDoneScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _initialCheckmarkScale{1.0f, 1.0f, 1.0f};
    SpinPlan _lastSpinPlan;
    bool _isPointerInContact = false;
    bool _isPointerResetting = false;
    bool _canSpinComplete = false;
    bool _canLampsPlay = false;
    bool _canIdleRestartAfterResult = false;
    bool _canCenterAnimationComplete = false;
    bool _wasRewardedSpinButtonVisible = false;
    bool _isHideAnimationDone = false;
    int _clickCount = 0;
    VorelLockHold _spinInputLock;
    VorelLockHold _hideInputLock;
};
