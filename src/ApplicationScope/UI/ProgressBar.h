#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

// A fill bar from 0 to a total, set at once or animated. Main thread only.
class ProgressBar final : public engine::Component {
public:
    void Initialize(int currentProgress, int totalProgress, int reward);
    // Animates the fill to targetProgress over duration (game time), then calls onComplete.
    void AnimateProgress(int targetProgress, float duration, engine::Ease ease, std::function<void()> onComplete);

    float Progress() const { return _progress; }
    int TotalProgress() const { return _totalProgress; }
    float FillAmount() const { return _totalProgress > 0 ? _progress / static_cast<float>(_totalProgress) : 0.0f; }

    void OnDestroy() override { _tween.Kill(); }

private:
    engine::Tween _tween;
    float _progress = 0.0f;
    int _totalProgress = 0;
    int _reward = 0;
};
