#pragma once
#include "engine/scene/Vector3.h"
#include "engine/tween/Easing.h"

// Tunables of the tutorial hand. LoopRestartDelay is kept for the asset's shape; the hand pauses
// TutorialHand::LOOP_RESTART_DELAY between loops.
struct TutorialHandData {
    float MoveSpeed = 2.0f;  // world units per second
    engine::Ease MoveEase = engine::Ease::InOutSine;
    float LoopRestartDelay = 0.25f;
    engine::Vector3 DisplayScale{0.2f, 0.2f, 1.0f};
};
