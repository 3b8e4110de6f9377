#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

void Collect(RectTransform& rect, std::vector<RectTransform*>& out, bool& hasControllers) {
    GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    out.push_back(&rect);
    if (!hasControllers) {
        object.ForEachComponent(
            [&](Component& c) { hasControllers = hasControllers || (c.KindTags() & kinds::LayoutController) != 0; });
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = RectTransform::Of(object.GetChild(i))) Collect(*child, out, hasControllers);
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<RectTransform*> rects;
    bool hasControllers = false;
    Collect(root, rects, hasControllers);
    if (!hasControllers) return;
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            for (ILayoutElement* e : (*it)->GetGameObject().GetComponents<ILayoutElement>()) {
                auto* component = dynamic_cast<Component*>(e);
                if (component != nullptr && !component->IsEnabled()) continue;
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            }
        }
        for (RectTransform* rect : rects) {
            GameObject& object = rect->GetGameObject();
            for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>()) {
                if (!fitter->IsEnabled()) continue;
                if (axis == 0)
                    fitter->SetLayoutHorizontal();
                else
                    fitter->SetLayoutVertical();
            }
            for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) {
                if (!group->IsEnabled()) continue;
                if (axis == 0)
                    group->SetLayoutHorizontal();
                else
                    group->SetLayoutVertical();
            }
        }
    }
}

void LayoutRebuilder::RebuildAll() {
    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) ForceRebuildLayoutImmediate(canvas->GetRectTransform());
    }
}

}  // namespace engine::ui
