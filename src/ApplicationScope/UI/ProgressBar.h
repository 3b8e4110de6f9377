#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"

class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

// A slider bar with "current/total", a reward icon with its amount, a sweeping highlight while
// it grows, and texts whose colour follows the progress along a gradient. Each animation
// replaces the running sequence (an older one is not stopped); Reset completes it. Without a
// slider (the loading bar) the fill value is kept here. Main thread only.
class ProgressBar final : public engine::Component {
public:
    struct GradientKey {
        float Time = 0.0f;  // progress 0..1
        engine::ui::Color Color;
    };

    // Builds the bar's visuals under parent: a slider of size, texts, reward icon and sweep.
    static ProgressBar& Create(engine::GameObject& parent, engine::Vector2 size, const std::string& rewardSprite);

    void Initialize(int currentProgress, int totalProgress, int reward);
    void Reset();

    // ---- animations (duration in game seconds) ----
    void AnimateProgress(int targetProgress, float duration, engine::Ease ease, std::function<void()> onComplete);
    engine::Sequence AnimateProgress(int targetProgress, float duration, const engine::AnimationCurve& ease,
                                     std::function<void()> onComplete);
    // Empties the bar towards a new total and reward; both texts change at once.
    engine::Sequence AnimateProgressReset(int totalProgress, int reward, float duration, const engine::AnimationCurve& ease);
    engine::Sequence AnimateProgressRefill(int targetProgress, float duration, engine::Ease ease);
    void AnimateInitialize(int currentProgress, int totalProgress, int reward, float duration, engine::Ease ease);

    // ---- queries ----
    engine::Transform* GetRewardImageTransform() const;  // where coin flights from the bar start
    engine::Transform* RewardVisualsParent() const;
    // The picture beside the reward amount: the bar's owner shows what the reward is.
    void SetRewardSprite(const std::string& sprite);
    std::string GetRewardSprite() const;
    float GetFillSliderValue(int progress) const;
    float GetNormalizedProgress() const;
    bool TryGetProgressColor(engine::ui::Color& color) const;
    float SliderValue() const;
    float SliderMinValue() const;
    float SliderMaxValue() const;
    int CurrentProgress() const { return _currentProgress; }
    int TotalProgress() const { return _totalProgress; }
    int Reward() const { return _reward; }
    VorelText* ProgressText() const;
    VorelText* RewardText() const;
    bool IsHighlightShown() const;
    engine::Transform* HighlightTransform() const;

    // ---- settings (the template's) ----
    void SetOutlineGradient(std::vector<GradientKey> gradient) { _outlineGradient = std::move(gradient); }
    void AddBlendingText(engine::ui::Text& text) { _blendingTexts.emplace_back(&text); }
    void SetHighlightEnabled(bool enabled) { _isHighlightEnabled = enabled; }

    // ---- steps ----
    void RefreshProgressTexts();
    void SetBlendingTextsColor();
    void SetHighlightActive(bool isActive);
    void KillProgressBarSequence(bool complete);
    engine::Sequence& CreateProgressBarSequence(int currentProgress, float duration, bool shouldAnimateHighlight,
                                                std::function<void()> onComplete);
    void InsertBlendingTextsColorAnimation(float duration);
    void InsertHighlightAnimation(float duration, bool shouldAnimateHighlight);

    void OnDestroy() override { KillProgressBarSequence(false); }

private:
    engine::Tween SliderTween(float endValue, float duration);
    void SetSliderValue(float value);
    void SetProgressText(int current);

    engine::WeakRef<engine::ui::Image> _backgroundImage;
    engine::WeakRef<engine::ui::Slider> _fillSlider;
    engine::WeakRef<VorelText> _progressText;                  // the light copy first, then the dark one
    engine::WeakRef<engine::ui::RectTransform> _filledRect;    // clips the dark copy to the fill
    engine::WeakRef<engine::ui::RectTransform> _unfilledRect;  // clips the light copy to the track
    engine::WeakRef<VorelText> _rewardText;
    engine::WeakRef<engine::ui::Image> _rewardImage;
    engine::WeakRef<engine::Transform> _rewardVisualsParent;
    engine::WeakRef<engine::Transform> _highlightTransform;
    std::vector<GradientKey> _outlineGradient;  // empty: no gradient
    std::vector<engine::WeakRef<engine::ui::Text>> _blendingTexts;

    bool _isHighlightEnabled = true;
    float _hightlightStartPositionX = -400.0f;
    float _hightlightEndPositionX = 400.0f;
    float _highlightDelayMultiplier = 0.25f;
    float _highlightDurationMultiplier = 0.5f;
    engine::Ease _highlightEase = engine::Ease::OutSine;

    int _currentProgress = 0;
    int _totalProgress = 0;
    int _reward = 0;
    float _value = 0.0f;  // the fill without a slider
    engine::Sequence _progressBarSequence;
};
