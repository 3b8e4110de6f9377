#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// 0 min, 1 preferred, 2 flexible.
float Read(const ILayoutElement& e, int axis, int which) {
    if (axis == 0) return which == 0 ? e.MinWidth() : which == 1 ? e.PreferredWidth() : e.FlexibleWidth();
    return which == 0 ? e.MinHeight() : which == 1 ? e.PreferredHeight() : e.FlexibleHeight();
}

float Combined(const RectTransform& rect, int axis, int which) {
    int bestPriority = std::numeric_limits<int>::min();
    float best = -1.0f;
    for (ILayoutElement* e : rect.GetGameObject().GetComponents<ILayoutElement>()) {
        auto* component = dynamic_cast<Component*>(e);
        if (component != nullptr && !component->IsEnabled()) continue;
        if (auto* element = dynamic_cast<LayoutElement*>(e); element != nullptr && element->IgnoreLayout()) continue;
        const float value = Read(*e, axis, which);
        if (value < 0.0f) continue;
        const int priority = e->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return std::max(0.0f, best);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Combined(rect, axis, 0); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return std::max(Combined(rect, axis, 0), Combined(rect, axis, 1));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return Combined(rect, axis, 2); }

bool LayoutUtility::IsIgnored(const RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return true;
    for (LayoutElement* e : object.GetComponents<LayoutElement>()) {
        if (e->IsEnabled() && e->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace engine::ui
