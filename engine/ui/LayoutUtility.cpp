/*
 * Works out how much room an object asks for in a layout by polling its enabled components. The
 * three size getters run the same scan, Combined, which turns components into their layout side
 * with AsLayoutElement and settles competing answers by priority. Nothing is cached, so a call
 * reflects the components as they are at that moment.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// 0 min, 1 preferred, 2 flexible.
float Read(const ILayoutElement& e, int axis, int which) {
    if (axis == 0) return which == 0 ? e.MinWidth() : which == 1 ? e.PreferredWidth() : e.FlexibleWidth();
    return which == 0 ? e.MinHeight() : which == 1 ? e.PreferredHeight() : e.FlexibleHeight();
}

// The highest priority wins, and equal priorities take the larger value: 30 at priority 1 beats 80
// at priority 0, while 30 and 50 at the same priority give 50.
float Combined(const RectTransform& rect, int axis, int which) {
    int bestPriority = std::numeric_limits<int>::min();
    float best = -1.0f;
    rect.GetGameObject().ForEachComponent([&](Component& c) {
        if (!c.IsEnabled()) return;
        const ILayoutElement* e = LayoutUtility::AsLayoutElement(c);
        if (e == nullptr) return;
        if ((c.KindTags() & kinds::LayoutElement) != 0 && static_cast<LayoutElement&>(c).IgnoreLayout()) return;
        const float value = Read(*e, axis, which);
        // A negative value means no opinion. It is dropped before priorities are compared, so it
        // cannot hide a lower-priority component's answer.
        if (value < 0.0f) return;
        const int priority = e->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    });
    return std::max(0.0f, best);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Combined(rect, axis, 0); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // With min 40 and preferred 25 the result is 40.
    return std::max(Combined(rect, axis, 0), Combined(rect, axis, 1));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return Combined(rect, axis, 2); }

bool LayoutUtility::IsIgnored(const RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return true;
    bool ignored = false;
    object.ForEachComponent([&](Component& c) {
        if ((c.KindTags() & kinds::LayoutElement) == 0 || !c.IsEnabled()) return;
        ignored = ignored || static_cast<LayoutElement&>(c).IgnoreLayout();
    });
    return ignored;
}

ILayoutElement* LayoutUtility::AsLayoutElement(Component& component) {
    const uint32_t tags = component.KindTags();
    // The casts are unchecked, so a kind tag must be set only on components that really derive
    // from that class.
    if ((tags & kinds::Graphic) != 0) return static_cast<Graphic*>(&component);
    if ((tags & kinds::LayoutGroup) != 0) return static_cast<LayoutGroup*>(&component);
    if ((tags & kinds::LayoutElement) != 0) return static_cast<LayoutElement*>(&component);
    return nullptr;
}

}  // namespace engine::ui
