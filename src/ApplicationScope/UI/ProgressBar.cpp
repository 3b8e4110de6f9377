#include "ApplicationScope/UI/ProgressBar.h"

#include "engine/tween/Tweens.h"

void ProgressBar::Initialize(int currentProgress, int totalProgress, int reward) {
    _tween.Kill();
    _progress = static_cast<float>(currentProgress);
    _totalProgress = totalProgress;
    _reward = reward;
}

void ProgressBar::AnimateProgress(int targetProgress, float duration, engine::Ease ease, std::function<void()> onComplete) {
    _tween.Kill();
    _tween = engine::Tweens::Virtual(_progress, static_cast<float>(targetProgress), duration, [this](float value) { _progress = value; })
                 .SetEase(ease)
                 .SetTarget(*this)
                 .OnComplete(std::move(onComplete));
}
