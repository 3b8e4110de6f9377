#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

// The timing of the notice shown above the grid: it scales in after the start delay (only at a
// level start), then fades out while it rises. Seconds and canvas units. Tuned in the data asset
// RESOURCE_PATH; the member defaults hold when the asset leaves a field out.
struct NoThreeLetterNotificationAnimationData {
    static constexpr const char* RESOURCE_PATH = "Data/UI/NoThreeLetterNotificationAnimationData";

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

    // None (with the reason logged) when the document is not an object, a field has the wrong
    // type, a time is negative or not finite, an ease is unknown or a curve has no keys.
    static std::optional<NoThreeLetterNotificationAnimationData> FromJson(const nlohmann::json& json);
    // The asset, or the defaults with a logged error when it is missing or damaged.
    static NoThreeLetterNotificationAnimationData Load();
};
