#pragma once
#include "engine/tween/Easing.h"

// How the coin and its amount pop in (seconds).
struct RewardPopupAnimationData {
    float CoinScaleDuration = 0.35f;
    engine::Ease CoinScaleEase = engine::Ease::OutBack;
    float TextScaleDuration = 0.35f;
    engine::Ease TextScaleEase = engine::Ease::OutBack;
    float TextStartDelay = 0.08f;
};
