#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

// One slice of the wheel: its amount, the reward it pays (which pops, flies off and comes back
// doubled) and the faded look once the day's spins are used.
class FortuneWheelSliceView final : public engine::Component {
public:
    static constexpr float SLICE_ANTICIPATION_EFFECT_DURATION = 2.0f;
    static constexpr float SLICE_EXPLODE_EFFECT_DELAY = 1.3f;
    static constexpr float REWARD_FIRST_SCALE_UP_DELAY = 1.22f;
    static constexpr float REWARD_FIRST_SCALE_UP_FACTOR = 1.3f;
    static constexpr float REWARD_FIRST_SCALE_UP_DURATION = 0.2f;
    static constexpr float REWARD_FADE_OUT_DELAY = 1.34f;
    static constexpr float REWARD_FADE_OUT_DURATION = 0.08f;
    static constexpr float REWARD_HIDE_TIME = 1.42f;
    static constexpr float REWARD_COIN_COLLECT_DELAY = 1.35f;
    static constexpr float NEW_REWARD_APPEAR_DELAY = 2.35f;
    static constexpr float NEW_REWARD_APPEAR_START_SCALE = 1.75f;
    static constexpr float NEW_REWARD_APPEAR_SCALE_DOWN_DURATION = 0.4f;
    static constexpr float NEW_REWARD_APPEAR_FADE_IN_DURATION = 0.15f;
    static constexpr float SLICE_NEW_REWARD_HIT_EFFECT_DELAY = 0.2f;
    static constexpr float NEW_REWARD_HIT_SOUND_TIME = 2.75f;
    static constexpr float DONE_STATE_FADE_DELAY = 0.4f;
    static constexpr float DONE_STATE_FADE_DURATION = 0.25f;

    // Builds a slice under parent at its place on the wheel (angle in degrees from the centre).
    static FortuneWheelSliceView& Create(engine::GameObject& parent, int index, float angle, float radius);

    void Initialize();
    void Reset();
    void SetRewardAmount(int rewardAmount);
    void SetDoneState(bool isDone);
    void PlayDoneStateAnimation();
    // playCoinCollectAnimation starts the coin flight from the reward icon at its time.
    void PlayRewardCollectAnimation(int updatedRewardAmount, std::function<void()> playCoinCollectAnimation,
                                    std::function<void()> onComplete, std::function<void(int)> playSound);
    void Kill();  // stops a collect or done animation; its callbacks do not run
    engine::ui::RectTransform* RewardIconRectTransform() const { return _rewardIcon.Get(); }

    bool IsCollecting() const { return _collectSequence.IsActive(); }
    bool IsRewardShown() const;
    bool IsDoneShown() const;
    int ShownAmount() const { return _shownAmount; }

private:
    engine::WeakRef<VorelText> _amountText;
    engine::WeakRef<VorelText> _doneAmountText;
    engine::WeakRef<engine::ui::RectTransform> _rewardIcon;
    engine::WeakRef<engine::GameObject> _rewardObject;
    engine::WeakRef<engine::ui::CanvasGroup> _rewardGroup;
    engine::WeakRef<engine::GameObject> _doneObject;
    engine::WeakRef<engine::ui::CanvasGroup> _doneGroup;
    engine::WeakRef<engine::GameObject> _glow;  // the anticipation and hit light behind the reward
    engine::Sequence _collectSequence;
    engine::Sequence _doneSequence;
    engine::Vector3 _initialRewardScale{1.0f, 1.0f, 1.0f};
    float _initialRewardAlpha = 1.0f;
    float _initialDoneAlpha = 1.0f;
    bool _canCollectCallbacksRun = false;
    int _shownAmount = 0;
};
