#pragma once
#include "engine/tween/AnimationCurve.h"

// The eases the reward popups (extra words, daily dash, weekend event) share: the bar's reward
// icon shrinking away and coming back around a claim, and the claim buttons popping in.
class RewardClaimCurves {
public:
    RewardClaimCurves() = delete;

    static const engine::AnimationCurve& RewardImageScaleDownCurve();
    static const engine::AnimationCurve& RewardImageScaleUpCurve();
    static const engine::AnimationCurve& ScaleUpAnimationCurve();
};
