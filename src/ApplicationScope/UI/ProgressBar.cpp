/*
 * Draws a pill-shaped progress bar with a count, a reward icon and a shine, and animates it from
 * one value to another. Create builds the object tree, and Initialize or an Animate method
 * supplies the numbers. The stored progress jumps to its target as soon as an animation is
 * requested, while the slider follows over time. Every slider change goes through SetSliderValue,
 * which also moves the line where the light and dark counts meet. Each animation fills the one
 * shared _progressBarSequence, which Reset kills.
 */
#include "ApplicationScope/UI/ProgressBar.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {
constexpr engine::ui::Color TRACK_COLOR = engine::ui::Color::FromBytes(24, 36, 70, 230);
constexpr engine::ui::Color FILL_COLOR = engine::ui::Color::FromBytes(255, 190, 40);
constexpr engine::ui::Color SWEEP_COLOR{1.0f, 1.0f, 1.0f, 0.45f};
constexpr engine::ui::Color EMPTY_TEXT_COLOR = engine::ui::Color::FromBytes(255, 255, 255);
constexpr engine::ui::Color FULL_TEXT_COLOR = engine::ui::Color::FromBytes(64, 40, 8);
constexpr engine::ui::Color REWARD_PLATE_COLOR = engine::ui::Color::FromBytes(24, 36, 70, 240);
constexpr engine::ui::Color REWARD_PLATE_RIM_COLOR = engine::ui::Color::FromBytes(255, 190, 40);
constexpr float REWARD_PLATE_MIN_HEIGHT = 62.0f;  // an amount above body size (48) with its margin
constexpr float REWARD_PLATE_RIM = 4.0f;
}  // namespace

ProgressBar& ProgressBar::Create(engine::GameObject& parent, engine::Vector2 size, const std::string& rewardSprite) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("ProgressBar", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    engine::GameObject& root = rect.GetGameObject();
    auto& bar = root.AddComponent<ProgressBar>();
    bar._backgroundImage = &UIBuilder::AddImage(root, UIBuilder::PILL_SPRITE, TRACK_COLOR);
    engine::ui::RectTransform& fillArea = UIBuilder::CreateStretched("FillArea", root);
    fillArea.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& fill = UIBuilder::CreateStretched("Fill", fillArea.GetGameObject());
    UIBuilder::AddImage(fill.GetGameObject(), UIBuilder::PILL_SPRITE, FILL_COLOR);
    // The slider serves as a display only: it takes no input and just sizes the fill from the
    // value it is given.
    auto& slider = root.AddComponent<engine::ui::Slider>();
    slider.SetInteractable(false);
    slider.SetFillRect(&fill);
    bar._fillSlider = &slider;

    // The sweep is a shine on the gold: clipped to the fill's straight middle (the rounded ends
    // are not square), never a grey box over the track.
    engine::ui::RectTransform& sweepClip = UIBuilder::CreateStretched("HighlightClip", fill.GetGameObject());
    // The inset is half the bar's height, the radius of a pill's end: a bar 40 high loses 20 on
    // each side. As a child of the fill, the clip narrows along with it.
    sweepClip.SetOffsetMin({size.y * 0.5f, 0.0f});
    sweepClip.SetOffsetMax({-size.y * 0.5f, 0.0f});
    sweepClip.GetGameObject().AddComponent<engine::ui::Mask>();
    engine::ui::RectTransform& sweep =
        UIBuilder::CreateRect("Highlight", sweepClip.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, size.y});
    UIBuilder::AddImage(sweep.GetGameObject(), UIBuilder::PILL_SPRITE, SWEEP_COLOR);
    sweep.GetGameObject().SetActive(false);
    bar._highlightTransform = &sweep;
    // The sweep runs the width of the whole bar, not of the current fill: a bar 400 wide gives
    // -200 to 200. Whatever lies outside the clip stays unseen.
    bar._hightlightStartPositionX = -size.x * 0.5f;
    bar._hightlightEndPositionX = size.x * 0.5f;

    // The count sits in the bar's middle, drawn twice: light where it stands on the dark track,
    // dark where the gold fill has reached it, each copy clipped to its side of the fill's edge, so
    // a count the edge runs through reads on both halves.
    const float countSize = std::min(48.0f, size.y * 0.6f);
    // The font size is 60 percent of the bar's height, at most 48: a height of 40 gives 24, and
    // from 80 upwards it stays at 48.
    engine::ui::RectTransform& onTrack = UIBuilder::CreateStretched("ProgressTextOnTrack", root);
    onTrack.GetGameObject().AddComponent<engine::ui::Mask>();
    bar._unfilledRect = &onTrack;
    // This label is as wide as the bar and pinned to the right edge of its mask, while the copy on
    // the fill is pinned to the left. Both edges stay put when the split moves, so the two texts
    // lie exactly on each other. On a bar 400 wide split at half, this mask covers 200 to 400, yet
    // its label still spans 0 to 400.
    engine::ui::RectTransform& progress =
        UIBuilder::CreateRect("ProgressText", onTrack.GetGameObject(), {1.0f, 0.5f}, {0.0f, 0.0f}, size);
    progress.SetPivot({1.0f, 0.5f});
    bar._progressText = &WidgetBuilder::AddLabel(progress.GetGameObject(), countSize, EMPTY_TEXT_COLOR, "0/0");
    engine::ui::RectTransform& onFillArea = UIBuilder::CreateStretched("ProgressTextOnFill", root);
    onFillArea.GetGameObject().AddComponent<engine::ui::Mask>();
    bar._filledRect = &onFillArea;
    engine::ui::RectTransform& onFill =
        UIBuilder::CreateRect("ProgressText", onFillArea.GetGameObject(), {0.0f, 0.5f}, {0.0f, 0.0f}, size);
    onFill.SetPivot({0.0f, 0.5f});
    VorelText& dark = WidgetBuilder::AddLabel(onFill.GetGameObject(), countSize, FULL_TEXT_COLOR, "0/0");
    // SetProgressText writes to _progressText alone, so the dark copy gets its count only by being
    // attached here.
    if (engine::ui::Text* text = dark.GetMainText()) bar._progressText->AddText(*text);
    // Each copy keeps its colour; the progress colour is the track's copy's.
    bar._outlineGradient = {{0.0f, EMPTY_TEXT_COLOR}, {1.0f, EMPTY_TEXT_COLOR}};

    // The reward sits just past the bar's right end, where the fill is heading.
    const float icon = size.y * 1.6f;
    // The icon is larger than the bar is high: a height of 60 gives 96, placed 33.6 beyond the
    // right end.
    engine::ui::RectTransform& reward =
        UIBuilder::CreateRect("RewardVisuals", root, {1.0f, 0.5f}, {icon * 0.35f, 0.0f}, {icon, icon});
    bar._rewardVisualsParent = &reward;
    engine::ui::RectTransform& rewardImage = UIBuilder::CreateStretched("RewardImage", reward.GetGameObject());
    bar._rewardImage = &UIBuilder::AddImage(rewardImage.GetGameObject(), rewardSprite, engine::ui::Color::White());
    bar._rewardImage->SetPreserveAspect(true);
    // The amount stands on a dark, gold-rimmed plate over the coin's foot: white straight on the
    // gold coin does not read, and it keeps a body size or more however small the bar is.
    const float plateHeight = std::max(REWARD_PLATE_MIN_HEIGHT, icon * 0.5f);
    // For a bar 60 high the icon is 96, half of that is below the minimum, so the plate is 62
    // high. Its width is the larger of 124.8 and 161.2, which leaves room for longer amounts.
    const engine::Vector2 plateSize{std::max(icon * 1.3f, plateHeight * 2.6f), plateHeight};
    engine::ui::RectTransform& rim =
        UIBuilder::CreateRect("RewardTextRim", reward.GetGameObject(), {0.5f, 0.0f}, {0.0f, plateHeight * 0.25f},
                              {plateSize.x + 2.0f * REWARD_PLATE_RIM, plateSize.y + 2.0f * REWARD_PLATE_RIM});
    UIBuilder::AddImage(rim.GetGameObject(), UIBuilder::PILL_SPRITE, REWARD_PLATE_RIM_COLOR);
    // The plate is a child of the rim and 4 units smaller on every side, so the rim shows around
    // it as a border.
    engine::ui::RectTransform& rewardText =
        UIBuilder::CreateRect("RewardText", rim.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, plateSize);
    UIBuilder::AddImage(rewardText.GetGameObject(), UIBuilder::PILL_SPRITE, REWARD_PLATE_COLOR);
    bar._rewardText = &WidgetBuilder::AddLabel(rewardText.GetGameObject(), plateHeight * 0.84f, engine::ui::Color::White(), "0");
    return bar;
}

// ---- state ----

void ProgressBar::Initialize(int currentProgress, int totalProgress, int reward) {
    // The numbers are stored first because both the fill value and the texts below are worked out
    // from them. Fill and texts then change at once, without a tween.
    _currentProgress = currentProgress;
    _totalProgress = totalProgress;
    _reward = reward;
    SetSliderValue(GetFillSliderValue(currentProgress));
    SetHighlightActive(false);
    RefreshProgressTexts();
    SetBlendingTextsColor();
}

// Asks the running sequence to complete instead of dropping it midway. The stored numbers and the
// texts are not cleared; Initialize sets them anew.
void ProgressBar::Reset() { KillProgressBarSequence(true); }

float ProgressBar::SliderMinValue() const {
    const engine::ui::Slider* slider = _fillSlider.Get();
    return slider != nullptr ? slider->MinValue() : 0.0f;
}

float ProgressBar::SliderMaxValue() const {
    const engine::ui::Slider* slider = _fillSlider.Get();
    return slider != nullptr ? slider->MaxValue() : 1.0f;
}

// Once the slider is gone, the last value passed to SetSliderValue stands in for it, so reading
// the bar still works.
float ProgressBar::SliderValue() const {
    const engine::ui::Slider* slider = _fillSlider.Get();
    return slider != nullptr ? slider->Value() : _value;
}

void ProgressBar::SetSliderValue(float value) {
    // Stored before the null check, so SliderValue has an answer even without a slider.
    _value = value;
    engine::ui::Slider* slider = _fillSlider.Get();
    if (slider == nullptr) return;
    slider->SetValueWithoutNotify(value);
    // The count's two copies split where the fill ends.
    const engine::ui::RectTransform* fill = slider->FillRect();
    // The edge is read from the fill after the slider has been given its value, so this must
    // follow the call above. At 0.25 the dark count shows in the left quarter and the light one in
    // the rest. Without a fill the edge is 0 and the whole count is light.
    const float edge = fill != nullptr ? std::clamp(fill->AnchorMax().x, 0.0f, 1.0f) : 0.0f;
    if (engine::ui::RectTransform* filled = _filledRect.Get()) filled->SetAnchors({0.0f, 0.0f}, {edge, 1.0f});
    if (engine::ui::RectTransform* unfilled = _unfilledRect.Get()) unfilled->SetAnchors({edge, 0.0f}, {1.0f, 1.0f});
}

// Turns a count into a value in the slider's own range: 3 of 4 is 0.75 on a range of 0 to 1, and
// 7.5 on 0 to 10. A total of zero or less gives the minimum and avoids the division; a count past
// the goal gives the maximum, and a negative one is clamped to the minimum.
float ProgressBar::GetFillSliderValue(int progress) const {
    const float min = SliderMinValue();
    const float max = SliderMaxValue();
    if (_totalProgress <= 0) return min;
    if (progress >= _totalProgress) return max;
    const float t = std::clamp(static_cast<float>(progress) / static_cast<float>(_totalProgress), 0.0f, 1.0f);
    return min + t * (max - min);
}

// Works from the stored count and not from the slider, so during an animation it already gives the
// share at the target.
float ProgressBar::GetNormalizedProgress() const {
    if (_totalProgress <= 0) return 0.0f;
    return std::clamp(static_cast<float>(_currentProgress) / static_cast<float>(_totalProgress), 0.0f, 1.0f);
}

// Walks the keys, which must be in ascending time, to the first one at or after the current share
// and blends from the key before it. With keys at 0 and 1 and a share of 0.5, the second key
// matches and the colours mix half and half. A share before the first key takes its colour, one
// past the last key takes the last. Without keys the colour is fully transparent and the result is
// false, which makes the callers leave their texts alone.
bool ProgressBar::TryGetProgressColor(engine::ui::Color& color) const {
    if (_outlineGradient.empty()) {
        color = engine::ui::Color{0.0f, 0.0f, 0.0f, 0.0f};
        return false;
    }
    const float t = GetNormalizedProgress();
    color = _outlineGradient.front().Color;
    for (size_t i = 0; i < _outlineGradient.size(); ++i) {
        const GradientKey& key = _outlineGradient[i];
        if (t <= key.Time) {
            if (i == 0) {
                color = key.Color;
            } else {
                const GradientKey& previous = _outlineGradient[i - 1];
                const float span = key.Time - previous.Time;
                color = engine::ui::Color::Lerp(previous.Color, key.Color, span > 0.0f ? (t - previous.Time) / span : 1.0f);
            }
            return true;
        }
        color = key.Color;
    }
    return true;
}

engine::Transform* ProgressBar::GetRewardImageTransform() const {
    engine::ui::Image* image = _rewardImage.Get();
    return image != nullptr ? &image->GetTransform() : nullptr;
}

// An empty name keeps the current picture.
void ProgressBar::SetRewardSprite(const std::string& sprite) {
    if (engine::ui::Image* image = _rewardImage.Get(); image != nullptr && !sprite.empty())
        image->SetSprite(engine::ui::Sprite(sprite));
}

std::string ProgressBar::GetRewardSprite() const {
    const engine::ui::Image* image = _rewardImage.Get();
    return image != nullptr ? image->GetSprite().Name() : std::string();
}

engine::Transform* ProgressBar::RewardVisualsParent() const { return _rewardVisualsParent.Get(); }

bool ProgressBar::IsHighlightShown() const {
    const engine::Transform* sweep = _highlightTransform.Get();
    return sweep != nullptr && sweep->GetGameObject().ActiveSelf();
}

// ---- steps ----

void ProgressBar::SetProgressText(int current) {
    // The total comes from the member, so it has to be up to date before this is called.
    if (VorelText* text = _progressText.Get()) text->SetText(fmt::format("{0}/{1}", current, _totalProgress));
}

void ProgressBar::RefreshProgressTexts() {
    SetProgressText(_currentProgress);
    if (VorelText* text = _rewardText.Get()) text->SetText(fmt::format("{0}", _reward));
}

void ProgressBar::SetBlendingTextsColor() {
    engine::ui::Color color;
    if (_blendingTexts.empty() || !TryGetProgressColor(color)) return;
    for (const auto& text : _blendingTexts) {
        if (engine::ui::Text* blending = text.Get()) blending->SetColor(color);
    }
}

void ProgressBar::SetHighlightActive(bool isActive) {
    // With the highlight turned off, the sweep's state is not touched at all, neither shown nor
    // hidden.
    if (!_isHighlightEnabled) return;
    if (engine::Transform* sweep = _highlightTransform.Get()) sweep->GetGameObject().SetActive(isActive);
}

void ProgressBar::KillProgressBarSequence(bool complete) {
    if (_progressBarSequence.IsActive()) _progressBarSequence.Kill(complete);
    _progressBarSequence = {};
    // A sequence killed during the sweep may not reach the callback that hides it, so it is hidden
    // here too.
    SetHighlightActive(false);
}

// Starts the shared sequence with everything but the slider, which each caller adds. The caller
// must store the new progress first, because the colour blend reads it. The result refers to the
// member itself, so what is inserted afterwards lands in the same sequence.
engine::Sequence& ProgressBar::CreateProgressBarSequence(int currentProgress, float duration, bool shouldAnimateHighlight,
                                                         std::function<void()> onComplete) {
    _progressBarSequence = engine::Tweens::CreateSequence();
    InsertBlendingTextsColorAnimation(duration);
    InsertHighlightAnimation(duration, shouldAnimateHighlight);
    engine::WeakRef<ProgressBar> self = this;
    // The count is written when the sequence ends: going from 2 to 3 of 5, the bar reads "2/5"
    // while it fills and "3/5" once it is done. The weak reference covers a bar destroyed
    // meanwhile; onComplete is called even then, after the text.
    _progressBarSequence.OnComplete([self, currentProgress, onComplete = std::move(onComplete)] {
        if (ProgressBar* bar = self.Get()) bar->SetProgressText(currentProgress);
        if (onComplete) onComplete();
    });
    _progressBarSequence.SetLink(GetGameObject());
    return _progressBarSequence;
}

void ProgressBar::InsertBlendingTextsColorAnimation(float duration) {
    engine::ui::Color color;
    // The colour is worked out once, for the target share, so the texts fade straight to it and do
    // not pass through the gradient's keys in between.
    if (_blendingTexts.empty() || !TryGetProgressColor(color)) return;
    for (const auto& text : _blendingTexts) {
        if (engine::ui::Text* blending = text.Get()) {
            _progressBarSequence.Insert(0.0f, engine::Tweens::ColorTo(*blending, color, duration).SetEase(engine::Ease::OutQuad));
        }
    }
}

void ProgressBar::InsertHighlightAnimation(float duration, bool shouldAnimateHighlight) {
    engine::Transform* sweep = _highlightTransform.Get();
    if (!_isHighlightEnabled || !shouldAnimateHighlight || sweep == nullptr) return;
    engine::Vector3 position = sweep->LocalPosition();
    // The previous run left the sweep at its end position, so it is put back before the new move.
    position.x = _hightlightStartPositionX;
    sweep->SetLocalPosition(position);
    // Delay and length are shares of the whole duration. For example, multipliers of 0.2 and 0.5
    // with a duration of 2 seconds show the sweep at 0.4 and hide it at 1.4.
    const float start = _highlightDelayMultiplier * duration;
    const float length = _highlightDurationMultiplier * duration;
    engine::WeakRef<ProgressBar> self = this;
    _progressBarSequence.InsertCallback(start, [self] {
        if (ProgressBar* bar = self.Get()) bar->SetHighlightActive(true);
    });
    _progressBarSequence.Insert(start,
                                engine::Tweens::LocalMoveX(*sweep, _hightlightEndPositionX, length).SetEase(_highlightEase));
    _progressBarSequence.InsertCallback(start + length, [self] {
        if (ProgressBar* bar = self.Get()) bar->SetHighlightActive(false);
    });
}

// Reads and writes through SliderValue and SetSliderValue, so the tween sets out from the fill
// shown at that time and the count's split moves with every step. Both callbacks hold a weak
// reference and do no harm once the bar is gone.
engine::Tween ProgressBar::SliderTween(float endValue, float duration) {
    engine::WeakRef<ProgressBar> self = this;
    return engine::Tweens::To([self] { return self.Get() != nullptr ? self->SliderValue() : 0.0f; },
                              [self](float value) {
                                  if (ProgressBar* bar = self.Get()) bar->SetSliderValue(value);
                              },
                              endValue, duration)
        .SetTarget(*this);
}

// ---- animations ----

void ProgressBar::AnimateProgress(int targetProgress, float duration, engine::Ease ease, std::function<void()> onComplete) {
    _currentProgress = targetProgress;
    const float end = GetFillSliderValue(targetProgress);
    // Compared with the fill as it stands now, so the shine runs only when the bar grows; an equal
    // or lower target moves without it.
    const bool grows = end > SliderValue();
    engine::Sequence& sequence = CreateProgressBarSequence(targetProgress, duration, grows, std::move(onComplete));
    sequence.Insert(0.0f, SliderTween(end, duration).SetEase(ease));
}

// Does the same as the overload above with a curve for the easing, and also returns the sequence
// to the caller.
engine::Sequence ProgressBar::AnimateProgress(int targetProgress, float duration, const engine::AnimationCurve& ease,
                                              std::function<void()> onComplete) {
    _currentProgress = targetProgress;
    const float end = GetFillSliderValue(targetProgress);
    const bool grows = end > SliderValue();
    engine::Sequence& sequence = CreateProgressBarSequence(targetProgress, duration, grows, std::move(onComplete));
    sequence.Insert(0.0f, SliderTween(end, duration).SetEase(ease));
    return sequence;
}

engine::Sequence ProgressBar::AnimateProgressReset(int totalProgress, int reward, float duration,
                                                   const engine::AnimationCurve& ease) {
    // The new total and reward are stored now, but their texts change only in the callback at time
    // zero, that is when the sequence starts playing and not when it is built. The fill runs down
    // to the minimum without a shine.
    _currentProgress = 0;
    _totalProgress = totalProgress;
    _reward = reward;
    engine::Sequence& sequence = CreateProgressBarSequence(0, duration, false, nullptr);
    sequence.Insert(0.0f, SliderTween(GetFillSliderValue(0), duration).SetEase(ease));
    engine::WeakRef<ProgressBar> self = this;
    sequence.InsertCallback(0.0f, [self] {
        if (ProgressBar* bar = self.Get()) bar->RefreshProgressTexts();
    });
    return sequence;
}

engine::Sequence ProgressBar::AnimateProgressRefill(int targetProgress, float duration, engine::Ease ease) {
    _currentProgress = targetProgress;
    // Here the shine depends on the target being above zero, not on a comparison with the present
    // fill. Unlike in AnimateProgress, the count shows the target from the start, through the
    // callback below.
    engine::Sequence& sequence = CreateProgressBarSequence(targetProgress, duration, targetProgress > 0, nullptr);
    sequence.Insert(0.0f, SliderTween(GetFillSliderValue(targetProgress), duration).SetEase(ease));
    engine::WeakRef<ProgressBar> self = this;
    sequence.InsertCallback(0.0f, [self] {
        if (ProgressBar* bar = self.Get()) bar->RefreshProgressTexts();
    });
    return sequence;
}

void ProgressBar::AnimateInitialize(int currentProgress, int totalProgress, int reward, float duration, engine::Ease ease) {
    // The total must be in place before the end value is worked out. If 2 of 4 becomes 2 of 8, the
    // fill drops from 0.5 to 0.25 on a 0 to 1 range and there is no shine. The reward text changes
    // at once, the count only at the end.
    _totalProgress = totalProgress;
    _reward = reward;
    if (VorelText* text = _rewardText.Get()) text->SetText(fmt::format("{0}", reward));
    _currentProgress = currentProgress;
    const float end = GetFillSliderValue(currentProgress);
    const bool grows = end > SliderValue();
    engine::Sequence& sequence = CreateProgressBarSequence(currentProgress, duration, grows, nullptr);
    sequence.Insert(0.0f, SliderTween(end, duration).SetEase(ease));
}

// These accessors return null once the part they refer to has been destroyed.
VorelText* ProgressBar::ProgressText() const { return _progressText.Get(); }
VorelText* ProgressBar::RewardText() const { return _rewardText.Get(); }
engine::Transform* ProgressBar::HighlightTransform() const { return _highlightTransform.Get(); }
