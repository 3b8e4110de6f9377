/*
 * Reads a rectangle's edges from its world corners, so that rectangles under different parents can
 * be compared, and pins a rectangle to one point of its parent.
 */
#include "ApplicationScope/UI/Quellan/UIExtension.h"

#include "engine/ui/RectTransform.h"

namespace {
// The size is read first because it may depend on the anchors. Once both anchors share a point the
// size delta is the full size, so writing the old size back restores it.
void SetPointAnchor(engine::ui::RectTransform& rect, engine::Vector2 point) {
    const engine::Vector2 size = rect.Size();
    rect.SetAnchors(point, point);
    rect.SetPivot(point);
    rect.SetSizeDelta(size);
}
}  // namespace

std::array<engine::Vector3, 4> UIExtension::GetCorners(const engine::ui::RectTransform& rect) { return rect.GetWorldCorners(); }
float UIExtension::MaxY(const engine::ui::RectTransform& rect) { return GetCorners(rect)[1].y; }
float UIExtension::MinY(const engine::ui::RectTransform& rect) { return GetCorners(rect)[0].y; }
float UIExtension::MaxX(const engine::ui::RectTransform& rect) { return GetCorners(rect)[2].x; }
float UIExtension::MinX(const engine::ui::RectTransform& rect) { return GetCorners(rect)[0].x; }

void UIExtension::SetTopAnchor(engine::ui::RectTransform& rect) { SetPointAnchor(rect, {0.5f, 1.0f}); }
void UIExtension::SetTopLeftAnchor(engine::ui::RectTransform& rect) { SetPointAnchor(rect, {0.0f, 1.0f}); }
void UIExtension::SetLeftAnchor(engine::ui::RectTransform& rect) { SetPointAnchor(rect, {0.0f, 0.5f}); }
