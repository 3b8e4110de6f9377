/*
 * Builds one slice of the wheel as a small tree of UI objects and plays the two animations that
 * change its look. The tree holds a glow, a reward part with icon and amount, and a done part that
 * takes the reward's place. Create wires the references, Initialize then records the resting scale
 * and alphas, and both animations and Reset return to those recorded values. The collect animation
 * is one timed sequence whose callbacks pass through a flag, so Kill can silence them. The parts
 * are held by weak references and looked up again at each use.
 */
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelSliceView.h"

#include <cmath>
#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color AMOUNT_COLOR = engine::ui::Color::FromBytes(74, 38, 8);
constexpr engine::ui::Color DONE_COLOR = engine::ui::Color::FromBytes(120, 110, 120);
constexpr engine::ui::Color DONE_TEXT_COLOR = engine::ui::Color::FromBytes(236, 232, 236);
// The fourth value is an alpha of zero: the glow is active from the start but invisible until the
// collect animation fades it in.
constexpr engine::ui::Color GLOW_COLOR = engine::ui::Color::FromBytes(255, 240, 150, 0);
constexpr float SLICE_SIZE = 220.0f;

void SetScale(engine::GameObject* object, engine::Vector3 scale) {
    if (object != nullptr) object->GetTransform().SetLocalScale(scale);
}
}  // namespace

// The slice sits on a circle around the parent's centre. With a radius of 300, angle 90 gives
// position (0, 300) and rotation 0, while angle 0 gives (300, 0) and rotation -90.
FortuneWheelSliceView& FortuneWheelSliceView::Create(engine::GameObject& parent, int index, float angle, float radius) {
    const float radians = angle * 3.14159265f / 180.0f;
    engine::ui::RectTransform& root =
        UIBuilder::CreateRect("Slice" + std::to_string(index), parent, {0.5f, 0.5f},
                              {radius * std::cos(radians), radius * std::sin(radians)}, {SLICE_SIZE, SLICE_SIZE});
    // The slice reads upright with the pointer above it: its top faces the rim.
    root.SetLocalRotationZ(angle - 90.0f);
    auto& view = root.GetGameObject().AddComponent<FortuneWheelSliceView>();

    engine::ui::RectTransform& glow =
        UIBuilder::CreateRect("Glow", root.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {SLICE_SIZE * 1.2f, SLICE_SIZE * 1.2f});
    UIBuilder::AddImage(glow.GetGameObject(), UIBuilder::CIRCLE_SPRITE, GLOW_COLOR);
    view._glow.Reset(&glow.GetGameObject());

    // Icon and amount share this parent and its canvas group, so one scale tween and one alpha
    // tween move both together.
    engine::ui::RectTransform& reward = UIBuilder::CreateStretched("Reward", root.GetGameObject());
    view._rewardObject.Reset(&reward.GetGameObject());
    view._rewardGroup.Reset(&reward.GetGameObject().AddComponent<engine::ui::CanvasGroup>());
    engine::ui::RectTransform& icon =
        UIBuilder::CreateRect("RewardIcon", reward.GetGameObject(), {0.5f, 0.5f}, {0.0f, 30.0f}, {96.0f, 96.0f});
    UIBuilder::AddImage(icon.GetGameObject(), UIBuilder::COIN_SPRITE, engine::ui::Color::White());
    view._rewardIcon.Reset(&icon);
    engine::ui::RectTransform& amount =
        UIBuilder::CreateRect("AmountText", reward.GetGameObject(), {0.5f, 0.5f}, {0.0f, -56.0f}, {200.0f, 72.0f});
    view._amountText.Reset(&WidgetBuilder::AddLabel(amount.GetGameObject(), 60.0f, AMOUNT_COLOR));

    engine::ui::RectTransform& done =
        UIBuilder::CreateRect("Done", root.GetGameObject(), {0.5f, 0.5f}, {0.0f, -10.0f}, {SLICE_SIZE * 0.8f, SLICE_SIZE * 0.8f});
    UIBuilder::AddImage(done.GetGameObject(), UIBuilder::CIRCLE_SPRITE, DONE_COLOR);
    view._doneObject.Reset(&done.GetGameObject());
    view._doneGroup.Reset(&done.GetGameObject().AddComponent<engine::ui::CanvasGroup>());
    engine::ui::RectTransform& doneAmount =
        UIBuilder::CreateRect("DoneAmountText", done.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 72.0f});
    view._doneAmountText.Reset(&WidgetBuilder::AddLabel(doneAmount.GetGameObject(), 56.0f, DONE_TEXT_COLOR));
    // Starts in the not-done look, the same state SetDoneState(false) sets.
    done.GetGameObject().SetActive(false);
    return view;
}

// Call it while the slice is at rest, before an animation runs. Values read in the middle of a
// fade or a pop would become the resting look that Reset and both animations restore.
void FortuneWheelSliceView::Initialize() {
    if (engine::GameObject* reward = _rewardObject.Get()) _initialRewardScale = reward->GetTransform().LocalScale();
    if (engine::ui::CanvasGroup* group = _rewardGroup.Get()) _initialRewardAlpha = group->Alpha();
    if (engine::ui::CanvasGroup* group = _doneGroup.Get()) _initialDoneAlpha = group->Alpha();
}

void FortuneWheelSliceView::Kill() {
    // The flag drops before the sequences are killed, so a guarded callback reached during
    // Kill(true) does nothing. This includes onComplete: whoever waits for a collect animation
    // gets no call once it is killed.
    _canCollectCallbacksRun = false;
    _collectSequence.Kill(true);
    _collectSequence = {};
    _doneSequence.Kill(true);
    _doneSequence = {};
}

void FortuneWheelSliceView::Reset() {
    // Stops the sequences first, as a running tween would overwrite the scale and alphas restored
    // below.
    Kill();
    SetScale(_rewardObject.Get(), _initialRewardScale);
    if (engine::ui::CanvasGroup* group = _rewardGroup.Get()) group->SetAlpha(_initialRewardAlpha);
    if (engine::ui::CanvasGroup* group = _doneGroup.Get()) group->SetAlpha(_initialDoneAlpha);
    if (engine::GameObject* glow = _glow.Get()) glow->SetActive(true);
    SetDoneState(false);
}

// Writes both labels, so the number stays the same when the done part replaces the reward.
void FortuneWheelSliceView::SetRewardAmount(int rewardAmount) {
    _shownAmount = rewardAmount;
    const std::string text = std::to_string(rewardAmount);
    if (VorelText* amount = _amountText.Get()) amount->SetText(text);
    if (VorelText* amount = _doneAmountText.Get()) amount->SetText(text);
}

// Switches at once, with exactly one of the two parts left active. PlayDoneStateAnimation is the
// gradual way to the same end state.
void FortuneWheelSliceView::SetDoneState(bool isDone) {
    if (engine::GameObject* reward = _rewardObject.Get()) reward->SetActive(!isDone);
    if (engine::GameObject* done = _doneObject.Get()) done->SetActive(isDone);
}

// Fades the done part in while the reward is still active, then hides the reward: a wait of 0.4 s
// and a fade of 0.25 s, so the swap is finished after 0.65 s. If a part is missing, nothing
// changes.
void FortuneWheelSliceView::PlayDoneStateAnimation() {
    engine::GameObject* reward = _rewardObject.Get();
    engine::GameObject* done = _doneObject.Get();
    engine::ui::CanvasGroup* doneGroup = _doneGroup.Get();
    if (reward == nullptr || done == nullptr || doneGroup == nullptr) return;
    reward->SetActive(true);
    done->SetActive(true);
    // Zero before the wait, otherwise the done part would show at full strength during the 0.4 s
    // delay.
    doneGroup->SetAlpha(0.0f);
    _doneSequence.Kill();
    _doneSequence = engine::Tweens::CreateSequence();
    _doneSequence.SetLink(GetGameObject());
    _doneSequence.AppendInterval(DONE_STATE_FADE_DELAY);
    _doneSequence.Append(
        engine::Tweens::Fade(*doneGroup, _initialDoneAlpha, DONE_STATE_FADE_DURATION).SetEase(engine::Ease::OutSine));
    // The callback runs later, when the reward object may be gone; the weak reference then gives
    // null and the step is skipped.
    engine::WeakRef<engine::GameObject> rewardRef(reward);
    _doneSequence.AppendCallback([rewardRef] {
        if (engine::GameObject* object = rewardRef.Get()) object->SetActive(false);
    });
}

void FortuneWheelSliceView::PlayRewardCollectAnimation(int updatedRewardAmount, std::function<void()> playCoinCollectAnimation,
                                                       std::function<void()> onComplete, std::function<void(int)> playSound) {
    engine::GameObject* reward = _rewardObject.Get();
    engine::ui::CanvasGroup* group = _rewardGroup.Get();
    engine::GameObject* glow = _glow.Get();
    // Without the reward there is nothing to animate, but the amount is still updated and both
    // callbacks run at once, so a flow waiting for onComplete goes on. No sound is played on this
    // path.
    if (reward == nullptr || group == nullptr) {
        SetRewardAmount(updatedRewardAmount);
        if (playCoinCollectAnimation) playCoinCollectAnimation();
        if (onComplete) onComplete();
        return;
    }
    // Ends an earlier collect or done animation. It also clears the callback flag, so the flag has
    // to be raised after this call, not before.
    Kill();
    _canCollectCallbacksRun = true;
    _collectSequence = engine::Tweens::CreateSequence();
    _collectSequence.SetLink(GetGameObject());
    // Wraps a callback so that it runs only while the flag is up, and accepts an empty function.
    // The flag is read when the callback fires, not when the sequence is built.
    auto guarded = [this](std::function<void()> callback) {
        return [this, callback = std::move(callback)] {
            if (_canCollectCallbacksRun && callback) callback();
        };
    };
    // The light is optional: without an image its tweens are left out and the rest of the timeline
    // is unchanged.
    engine::ui::Image* glowImage = glow != nullptr ? glow->GetComponent<engine::ui::Image>() : nullptr;
    // The anticipation light: rises behind the reward and fades by its end.
    _collectSequence.InsertCallback(0.0f, guarded([playSound] {
                                        if (playSound) playSound(static_cast<int>(SoundType::WheelRewardAppear));
                                    }));
    if (glowImage != nullptr) {
        _collectSequence.Insert(0.0f, engine::Tweens::Fade(*glowImage, 0.85f, 0.3f).SetEase(engine::Ease::OutSine));
        // Starts at 2.0 - 0.3 = 1.7 s, so the light is out exactly at 2.0 s.
        _collectSequence.Insert(SLICE_ANTICIPATION_EFFECT_DURATION - 0.3f,
                                engine::Tweens::Fade(*glowImage, 0.0f, 0.3f).SetEase(engine::Ease::InSine));
    }
    // The pop runs from 1.22 to 1.42 s and the fade-out from 1.34 to 1.42 s, the moment the reward
    // is hidden. Changing one of these constants alone lets the reward vanish mid-pop or linger
    // after its fade.
    const engine::Vector3 up = _initialRewardScale * REWARD_FIRST_SCALE_UP_FACTOR;
    _collectSequence.Insert(
        REWARD_FIRST_SCALE_UP_DELAY,
        engine::Tweens::Scale(reward->GetTransform(), up, REWARD_FIRST_SCALE_UP_DURATION).SetEase(engine::Ease::OutCubic));
    _collectSequence.Insert(REWARD_FADE_OUT_DELAY,
                            engine::Tweens::Fade(*group, 0.0f, REWARD_FADE_OUT_DURATION).SetEase(engine::Ease::InSine));
    engine::WeakRef<engine::GameObject> rewardRef(reward);
    _collectSequence.InsertCallback(REWARD_HIDE_TIME, guarded([rewardRef] {
                                        if (engine::GameObject* object = rewardRef.Get()) object->SetActive(false);
                                    }));
    // At 1.35 s the reward has just begun to fade, so the coins leave while its icon is still
    // active.
    _collectSequence.InsertCallback(REWARD_COIN_COLLECT_DELAY, guarded(std::move(playCoinCollectAnimation)));
    const float initialAlpha = _initialRewardAlpha;
    const engine::Vector3 initialScale = _initialRewardScale;
    engine::WeakRef<engine::ui::CanvasGroup> groupRef(group);
    _collectSequence.InsertCallback(NEW_REWARD_APPEAR_DELAY,
                                    guarded([this, rewardRef, groupRef, updatedRewardAmount, initialScale] {
                                        // The number changes at 2.35 s, while the reward is
                                        // hidden, so the old amount is never seen turning into the
                                        // new one. The scale of 1.75 and the zero alpha are the
                                        // starting point for the two tweens inserted next at the
                                        // same time.
                                        SetRewardAmount(updatedRewardAmount);
                                        if (engine::GameObject* object = rewardRef.Get()) {
                                            object->SetActive(true);
                                            object->GetTransform().SetLocalScale(initialScale * NEW_REWARD_APPEAR_START_SCALE);
                                        }
                                        if (engine::ui::CanvasGroup* g = groupRef.Get()) g->SetAlpha(0.0f);
                                    }));
    // Shrinks back to the resting scale by 2.35 + 0.4 = 2.75 s, the time at which the hit sound
    // plays.
    _collectSequence.Insert(NEW_REWARD_APPEAR_DELAY,
                            engine::Tweens::Scale(reward->GetTransform(), initialScale, NEW_REWARD_APPEAR_SCALE_DOWN_DURATION)
                                .SetEase(engine::Ease::InOutBack));
    _collectSequence.Insert(
        NEW_REWARD_APPEAR_DELAY,
        engine::Tweens::Fade(*group, initialAlpha, NEW_REWARD_APPEAR_FADE_IN_DURATION).SetEase(engine::Ease::OutSine));
    if (glowImage != nullptr) {
        // The new-reward hit: a short flash behind the grown amount.
        const float hit = NEW_REWARD_APPEAR_DELAY + SLICE_NEW_REWARD_HIT_EFFECT_DELAY;
        // The flash starts at 2.35 + 0.2 = 2.55 s, peaks at 2.65 s and is gone at 2.95 s.
        _collectSequence.Insert(hit, engine::Tweens::Fade(*glowImage, 0.9f, 0.1f));
        _collectSequence.Insert(hit + 0.1f, engine::Tweens::Fade(*glowImage, 0.0f, 0.3f));
    }
    _collectSequence.InsertCallback(NEW_REWARD_HIT_SOUND_TIME, guarded([playSound] {
                                        if (playSound) playSound(static_cast<int>(SoundType::WheelMultipleHit));
                                    }));
    // Appended rather than inserted, so it follows the longest tween: about 2.95 s with the glow,
    // 2.75 s without it.
    _collectSequence.AppendCallback(guarded(std::move(onComplete)));
}

// Tells whether the part is active, not whether it is visible: it stays true while the alpha
// fades. During the done animation both this and IsDoneShown are true.
bool FortuneWheelSliceView::IsRewardShown() const {
    const engine::GameObject* reward = _rewardObject.Get();
    return reward != nullptr && reward->ActiveSelf();
}

bool FortuneWheelSliceView::IsDoneShown() const {
    const engine::GameObject* done = _doneObject.Get();
    return done != nullptr && done->ActiveSelf();
}
