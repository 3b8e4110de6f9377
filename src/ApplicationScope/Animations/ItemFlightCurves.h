#pragma once
#include "engine/tween/AnimationCurve.h"

// The move curves of the one-item flights (booster, menu item, leaderboard token) and the
// arc rule they share. Every curve runs from 0 at time 0 to 1 at time 1; key 1 of the y curve
// is the top of the arc.
namespace ItemFlightCurves {

engine::AnimationCurve MoveX();
engine::AnimationCurve MoveY();
engine::AnimationCurve MoveZ();

// Sets key riseKeyIndex of yCurve so the y move (start + value × (target − start)) tops out
// riseAmount above startY; a target level with the start leaves the curve as it is.
void ApplyRiseAmount(engine::AnimationCurve& yCurve, int riseKeyIndex, float riseAmount, float startY, float targetY);

}  // namespace ItemFlightCurves
