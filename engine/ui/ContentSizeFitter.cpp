/*
 * Resizes a rectangle, one axis at a time, to the minimum or preferred size that LayoutUtility
 * reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::SetFit(int axis, FitMode m) {
    // Setting the same mode again asks for no layout; without a RectTransform the mode is stored
    // and nothing is marked.
    if (_fit[axis] == m) return;
    _fit[axis] = m;
    if (auto* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::Fit(int axis) {
    if (_fit[axis] == FitMode::Unconstrained) return;
    auto* rect = RectTransform::Of(GetGameObject());
    if (rect == nullptr) return;
    const float size =
        _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine::ui
