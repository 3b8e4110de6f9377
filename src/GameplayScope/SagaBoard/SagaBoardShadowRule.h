#pragma once
#include "GameplayScope/SagaBoard/SagaBoardShadowType.h"

// The shadow piece under one board corner; shadows are never rotated, only mirrored.
struct SagaBoardShadowRule {
    SagaBoardShadowType ShadowType = SagaBoardShadowType::Edge;
    bool FlipX = false;

    constexpr SagaBoardShadowRule() = default;
    constexpr SagaBoardShadowRule(SagaBoardShadowType shadowType, bool flipX) : ShadowType(shadowType), FlipX(flipX) {}
    constexpr bool operator==(const SagaBoardShadowRule&) const = default;
};
