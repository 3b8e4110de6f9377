#pragma once
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

// The timing of the notice shown above the grid: it scales in after the start delay (only at a
// level start), then fades out while it rises. Seconds and canvas units.
struct NoThreeLetterNotificationAnimationData {
    float GameStartDelay = 0.7f;
    float ScaleUpStartTime = 0.0f;
    float ScaleUpDuration = 0.25f;
    engine::AnimationCurve ScaleUpCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float FadeOutStartTime = 0.25f;
    float FadeOutDuration = 0.2f;
    engine::Ease FadeOutEase = engine::Ease::InSine;
    float MoveUpStartTime = 0.25f;
    float MoveUpAmount = 100.0f;
    float MoveUpDuration = 0.2f;
    engine::AnimationCurve MoveUpCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
};
