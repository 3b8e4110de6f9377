#include "ResourcesScope/Services/VisualFXResourcesService.h"

#include "ResourcesScope/Utility/DataAssets.h"

namespace {
VisualFXResourcesService::AnimationCurvesReceiver& Receiver() {
    static VisualFXResourcesService::AnimationCurvesReceiver receiver;
    return receiver;
}
}  // namespace

void VisualFXResourcesService::SetAnimationCurvesReceiver(AnimationCurvesReceiver receiver) {
    Receiver() = std::move(receiver);
}

void VisualFXResourcesService::Initialize() {
    VorelService::Initialize();
    _animationCurves = DataAssets::LoadJson(ANIMATION_CURVES_PATH);
    if (_animationCurves && Receiver()) Receiver()(*_animationCurves);
}
