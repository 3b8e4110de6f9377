/*
 * Queues rectangles whose layout changed and turns the queue into few subtree rebuilds. RebuildAll
 * takes the marks, climbs from each to its layout root, drops duplicate and nested roots and
 * passes the rest to Rebuild, which flattens the subtree with Collect and runs the passes over
 * that list. Two flags on RectTransform, _layoutMarked and _layoutRoot, prevent repeats and must
 * be cleared again for later marks and rebuilds to work.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

namespace {

struct State {
    // Weak, because a rectangle may be destroyed between its mark and the next rebuild; TakeMarks
    // skips those that are gone.
    std::vector<WeakRef<RectTransform>> marked;
    bool rebuiltOnce = false;
    unsigned fontGeneration = 0;  // what text measurements and sprite sizes were read with
    uint64_t spriteGeneration = 0;
};

// Never destroyed: rectangles torn down at exit still mark their layouts.
State& Get() {
    static auto* state = new State;
    return *state;
}

// Lists parents before their children, an order both passes of Rebuild depend on. An inactive
// object drops out with everything below it.
void Collect(RectTransform& rect, std::vector<RectTransform*>& out, bool& hasControllers) {
    GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    out.push_back(&rect);
    hasControllers = hasControllers || object.HasComponentKind(kinds::LayoutController);
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = RectTransform::Of(object.GetChild(i))) Collect(*child, out, hasControllers);
    }
}

void Rebuild(RectTransform& root) {
    std::vector<RectTransform*> rects;
    bool hasControllers = false;
    Collect(root, rects, hasControllers);
    // With no controller in the subtree nothing would be sized or placed, so computing the inputs
    // is skipped.
    if (!hasControllers) return;
    // The horizontal axis is finished for the whole subtree first, so vertical inputs can depend
    // on the widths just set.
    for (int axis = 0; axis < 2; ++axis) {
        // Walking the list backwards reaches children before parents, so a group can sum up values
        // its children have already computed.
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            (*it)->GetGameObject().ForEachComponent([axis](Component& c) {
                if (!c.IsEnabled()) return;
                ILayoutElement* e = LayoutUtility::AsLayoutElement(c);
                if (e == nullptr) return;
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            });
        }
        // Forwards again: a parent must have sized its children before they lay out their own
        // content in that size.
        for (RectTransform* rect : rects) {
            const GameObject& object = rect->GetGameObject();
            // Fitters run before groups on the same object, because a group's StartOffset reads
            // the size a fitter may just have changed.
            object.ForEachComponent([axis](Component& c) {
                if ((c.KindTags() & kinds::SizeFitter) == 0 || !c.IsEnabled()) return;
                auto& fitter = static_cast<ContentSizeFitter&>(c);
                if (axis == 0)
                    fitter.SetLayoutHorizontal();
                else
                    fitter.SetLayoutVertical();
            });
            object.ForEachComponent([axis](Component& c) {
                if ((c.KindTags() & kinds::LayoutGroup) == 0 || !c.IsEnabled()) return;
                auto& group = static_cast<LayoutGroup&>(c);
                if (axis == 0)
                    group.SetLayoutHorizontal();
                else
                    group.SetLayoutVertical();
            });
        }
    }
}

// Layout runs per frame only under an enabled canvas; elsewhere marks wait.
bool UnderEnabledCanvas(const RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    return object.ActiveInHierarchy() && Canvas::FindFor(object) != nullptr;
}

// Where a change at `rect` must be rebuilt from: up while the parent's group reads the child's
// values, without leaving the canvas.
RectTransform& LayoutRoot(RectTransform& rect) {
    // A label inside a row group inside a column group climbs to the column. The climb ends at the
    // first parent without a group, even if another group sits higher up.
    RectTransform* root = &rect;
    for (GameObject* parent = rect.GetGameObject().Parent(); parent != nullptr; parent = parent->Parent()) {
        if (!parent->HasComponentKind(kinds::LayoutGroup) || Canvas::FindFor(*parent) == nullptr) break;
        RectTransform* up = RectTransform::Of(*parent);
        if (up == nullptr) break;
        root = up;
    }
    return *root;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    // The flag keeps a rectangle from being queued twice, however many of its properties change in
    // a frame.
    if (rect._layoutMarked || !rect.IsAlive()) return;
    rect._layoutMarked = true;
    Get().marked.emplace_back(&rect);
}

void LayoutRebuilder::TakeMarks(std::vector<RectTransform*>& ready, std::vector<RectTransform*>& waiting) {
    std::vector<WeakRef<RectTransform>> marked;
    // Emptying the shared list first means that marks made during the rebuild collect in a fresh
    // one and wait for the next call.
    marked.swap(Get().marked);
    for (const WeakRef<RectTransform>& ref : marked) {
        RectTransform* rect = ref.Get();
        if (rect == nullptr) continue;
        // Cleared before any rebuild, or a change made by the rebuild could not mark this
        // rectangle again.
        rect->_layoutMarked = false;
        (UnderEnabledCanvas(*rect) ? ready : waiting).push_back(rect);
    }
}

void LayoutRebuilder::RebuildAll() {
    State& s = Get();
    // Text sizes and sprite sizes come from the fonts and the catalogue: when either changed,
    // every layout may read other values.
    if (!GameObject::CachesEnabled() || !s.rebuiltOnce || s.fontGeneration != FontMetrics::Generation() ||
        s.spriteGeneration != SpriteRegistry::Generation()) {
        ForceRebuildAll();
        return;
    }
    std::vector<RectTransform*> ready, waiting;
    TakeMarks(ready, waiting);
    std::vector<RectTransform*> roots;
    for (RectTransform* rect : ready) {
        RectTransform& root = LayoutRoot(*rect);
        // Two marked children of one group share a root; the flag set by the first drops the
        // second.
        if (root._layoutRoot) continue;
        root._layoutRoot = true;
        roots.push_back(&root);
    }
    // A root inside another root's subtree is rebuilt with it, in the same pass.
    std::vector<RectTransform*> outer;
    for (RectTransform* root : roots) {
        bool nested = false;
        // Looks through all ancestors, not just the parent, since a marked root may lie several
        // levels up with ungrouped objects between.
        for (GameObject* o = root->GetGameObject().Parent(); o != nullptr && !nested; o = o->Parent()) {
            const RectTransform* rect = RectTransform::Of(*o);
            nested = rect != nullptr && rect->_layoutRoot;
        }
        if (!nested) outer.push_back(root);
    }
    // Cleared only once every root has been tested, as the nesting test reads the flags of the
    // others. Left set, a flag would make the next call skip that root.
    for (RectTransform* root : roots) root->_layoutRoot = false;
    for (RectTransform* root : outer) Rebuild(*root);
    // Marks without an enabled canvas go back in the queue, so their layout is rebuilt once one
    // appears. A rectangle the rebuild has marked meanwhile is not added twice.
    for (RectTransform* rect : waiting) MarkLayoutForRebuild(*rect);
}

void LayoutRebuilder::ForceRebuildAll() {
    State& s = Get();
    s.rebuiltOnce = true;
    // Recorded before the rebuild, so a generation that moves while it runs still differs at the
    // next RebuildAll and causes another full pass.
    s.fontGeneration = FontMetrics::Generation();
    s.spriteGeneration = SpriteRegistry::Generation();
    std::vector<RectTransform*> ready, waiting;
    TakeMarks(ready, waiting);  // everything ready is rebuilt below
    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    for (Canvas* canvas : canvases) {
        // Only root canvases start a rebuild; starting from nested ones as well would repeat work
        // on subtrees already walked.
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) Rebuild(canvas->GetRectTransform());
    }
    for (RectTransform* rect : waiting) MarkLayoutForRebuild(*rect);
}

}  // namespace engine::ui
