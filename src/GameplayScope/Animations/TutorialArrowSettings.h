#pragma once
#include "engine/scene/Vector3.h"
#include "engine/tween/Easing.h"

// One placement's pose and bob of the tutorial arrow. Offsets are the target's local units.
struct TutorialArrowSettings {
    float LocalOffsetX = 0.0f;
    float LocalOffsetY = -0.65f;
    engine::Vector3 DisplayScale{0.5f, 0.5f, 1.0f};
    float BobOffsetX = 0.0f;
    float BobOffsetY = 0.12f;
    float BobDuration = 0.55f;  // seconds, one way
    engine::Ease BobEase = engine::Ease::InOutSine;
    bool PointDown = false;
    bool PointLeft = false;
    bool PointRight = false;
};
