/*
 * Computes a root canvas's scale factor from the screen size; Apply makes the canvas on the same
 * object refit, which asks for that factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constantScale;
    if (screenWidth <= 0.0f || screenHeight <= 0.0f || _referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(_match, 0.0f, 1.0f);
    // Half the reference width at full height gives logs -1 and 0, so match 0.5 yields 2^-0.5,
    // about 0.71.
    const float logWidth = std::log2(screenWidth / _referenceResolution.x);
    const float logHeight = std::log2(screenHeight / _referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply() {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>()) canvas->UpdateRootRect();
}

}  // namespace engine::ui
