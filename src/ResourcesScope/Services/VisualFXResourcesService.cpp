/*
 * Loads the animation-curve document, installs the table parsed from it and passes the raw
 * document on to a receiver shared by the whole process.
 */
#include "ResourcesScope/Services/VisualFXResourcesService.h"

#include "Core/UISystem/Data/AnimationCurves.h"
#include "ResourcesScope/Utility/DataAssets.h"

namespace {
VisualFXResourcesService::AnimationCurvesReceiver& Receiver() {
    static VisualFXResourcesService::AnimationCurvesReceiver receiver;
    return receiver;
}
}  // namespace

// Install it before Initialize, the only place where it is called.
void VisualFXResourcesService::SetAnimationCurvesReceiver(AnimationCurvesReceiver receiver) { Receiver() = std::move(receiver); }

void VisualFXResourcesService::Initialize() {
    VorelService::Initialize();
    _animationCurves = DataAssets::LoadJson(ANIMATION_CURVES_PATH);
    if (!_animationCurves) return;
    if (std::optional<::AnimationCurves> curves = ::AnimationCurves::FromJson(*_animationCurves)) {
        ::AnimationCurves::Initialize(std::move(*curves));
    }
    // Also reached when the document did not parse into curves.
    if (Receiver()) Receiver()(*_animationCurves);
}
