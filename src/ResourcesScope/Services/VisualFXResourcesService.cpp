#include "ResourcesScope/Services/VisualFXResourcesService.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "Core/Data/AnimationCurves.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "TavrixSDK/Log/TavrixLog.h"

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
    if (!_animationCurves) {
        TavrixLog::ErrorLog(fmt::format("Animation curves not found: {0}", ANIMATION_CURVES_PATH), "Resources");
        return;
    }
    std::vector<std::string> errors;
    if (auto curves = AnimationCurves::FromJson(*_animationCurves, &errors)) {
        curves->Initialize();
    } else {
        errors.emplace_back("the asset is not a curve table");
    }
    for (const auto& error : errors) {
        TavrixLog::ErrorLog(fmt::format("Animation curves {0}: {1}", ANIMATION_CURVES_PATH, error), "Resources");
    }
    if (Receiver()) Receiver()(*_animationCurves);
}
