/*
 * Turns mouse button 0, or the cancelling of the first touch, into press, click, drag and hover
 * calls on the objects under the pointer. Process reads the input, asks Raycast for the topmost
 * hit, then runs its press, move and release steps in that order, so one call can carry a whole
 * tap. The state between calls lives in one static State, whose pointer part remembers what was
 * pressed, dragged and hovered. Handlers run in the middle of these steps and may change that
 * state, so targets are read again from the weak references after callbacks.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RenderOrder.h"

namespace engine::ui {

namespace {

// Lives from press to release across many frames, so objects are held weakly; `data` is the one
// event object handed to the handlers throughout.
struct PointerState {
    bool pressed = false;
    PointerEventData data;
    WeakRef<GameObject> press;
    WeakRef<GameObject> drag;
    std::vector<WeakRef<GameObject>> hovered;
    Vector2 lastPosition;
};

struct State {
    bool enabled = true;
    float dragThreshold = 10.0f;
    PointerState pointer;
};

State& Get() {
    static State state;
    return state;
}

// The first object from `start` up with a handler of that kind, if it may receive events.
template <typename Handler>
GameObject* Target(GameObject* start) {
    // The search ends at the nearest handler: when that one is not interactable the result is
    // null, and a handler further up does not receive the event in its place.
    GameObject* target = ExecuteEvents::GetEventHandler<Handler>(start);
    if (target != nullptr && !CanvasGroup::IsInteractable(*target)) return nullptr;
    return target;
}

// Copies the weak references into the event data, so handlers see the present targets; called
// again after callbacks and whenever a target is set or cleared.
void Refresh(PointerEventData& data, PointerState& p) {
    data.pointerPress = p.press.Get();
    data.pointerDrag = p.drag.Get();
}

// Compares the hit object and its ancestors with the chain stored last time, and notifies only the
// difference. Moving from child A to child B of one panel exits A and enters B, while the panel
// hears nothing. Exits run from the innermost object outwards, enters from the root inwards. A
// null hit gives an empty chain, which exits everything.
void UpdateHover(PointerState& p, GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o != nullptr; o = o->Parent()) chain.push_back(o);
    std::vector<GameObject*> old;
    for (auto& ref : p.hovered) {
        if (GameObject* o = ref.Get()) old.push_back(o);
    }
    PointerEventData& data = p.data;
    data.pointerEnter = hit;
    for (GameObject* o : old) {
        if (std::find(chain.begin(), chain.end(), o) != chain.end()) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (std::find(old.begin(), old.end(), *it) != old.end()) continue;
        if (!CanvasGroup::IsInteractable(**it)) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    p.hovered.clear();
    for (GameObject* o : chain) p.hovered.emplace_back(o);
}

// Ends the gesture in a fixed order: pointer up, click, end of drag, then hover exits. Cancelling
// withholds only the click, so a handler that saw a press or a drag begin still gets its matching
// end.
void Release(PointerState& p, GameObject* hit, bool cancelled) {
    PointerEventData& data = p.data;
    Refresh(data, p);
    if (GameObject* press = p.press.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        const GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        Refresh(data, p);
        // A click needs the release to resolve to the very object pressed. The null test matters
        // because OnPointerUp may have cleared the press, and two nulls would compare equal.
        if (!cancelled && data.eligibleForClick && clickTarget == p.press.Get() && p.press.Get() != nullptr) {
            data.clickCount++;
            data.clickTime = static_cast<float>(Time::UnscaledTime());
            ExecuteEvents::Execute<IPointerClickHandler>(p.press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    Refresh(data, p);
    if (data.dragging) {
        if (GameObject* drag = p.drag.Get()) {
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    data.dragging = false;
    data.eligibleForClick = false;
    p.press.Reset();
    p.drag.Reset();
    p.pressed = false;
    Refresh(data, p);
    UpdateHover(p, nullptr);  // touches leave when lifted
}

}  // namespace

bool EventSystem::Enabled() { return Get().enabled; }

void EventSystem::SetEnabled(bool enabled) {
    State& s = Get();
    // Process does nothing while disabled, so a held press has to end here or its handlers would
    // wait for an up call; it counts as cancelled and gives no click.
    if (!enabled && s.pointer.pressed) Release(s.pointer, nullptr, true);
    s.enabled = enabled;
}

float EventSystem::DragThreshold() { return Get().dragThreshold; }

// At 0 a drag begins with the first movement, since Process tests the distance only when the
// position has changed.
void EventSystem::SetDragThreshold(float pixels) { Get().dragThreshold = std::max(0.0f, pixels); }

GameObject* EventSystem::CurrentPressed() { return Get().pointer.press.Get(); }

void EventSystem::Reset() {
    State& s = Get();
    // Drops the gesture without telling its handlers, unlike SetEnabled(false), which releases it
    // first.
    s.pointer = PointerState{};
    s.enabled = true;
    s.dragThreshold = 10.0f;
}

namespace {

// Every target under the point, topmost first; with `topmostOnly` the walk stops at the first
// canvas (from the top) that has one, which is all a press or drag needs.
std::vector<RaycastResult> Raycast(Vector2 screenPosition, bool topmostOnly) {
    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    // Root rectangles are brought up to date before the walk, because the mask and hit tests below
    // measure against the layout.
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled()) canvas->UpdateRootRect();
    }
    std::vector<RaycastResult> results;
    const auto& items = RenderOrder::Collect();
    DrawContext base;
    std::vector<RaycastResult> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The cast below relies on this filter.
        if (it->kind != RenderOrder::Kind::Canvas) continue;
        auto& canvas = static_cast<Canvas&>(*it->component);
        Camera* camera = RenderOrder::CanvasCamera(canvas);
        base.camera = camera;
        hits.clear();
        // One reference captured, so the callback fits the function's own buffer.
        struct Probe {
            Vector2 screenPosition;
            Camera* camera;
            const RenderOrder::Item& item;
            std::vector<RaycastResult>& hits;
        } probe{screenPosition, camera, *it, hits};
        RenderOrder::WalkCanvas(canvas, base, [&probe](RenderOrder::GraphicVisit& visit) {
            const Vector2 screenPosition = probe.screenPosition;
            Camera* camera = probe.camera;
            Graphic& g = *visit.graphic;
            if (!g.RaycastTarget() || !visit.blocksRaycasts) return;
            // The point must lie inside every mask around the graphic; one miss rejects it, even
            // where the graphic itself would be hit.
            for (const RectTransform* mask : *visit.masks) {
                if (!RectTransformUtility::RectangleContainsScreenPoint(*mask, screenPosition, camera)) return;
            }
            Vector2 local;
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(g.GetRectTransform(), screenPosition, camera, local)) {
                return;
            }
            if (!g.HitTest(local)) return;
            RaycastResult r;
            r.gameObject = &g.GetGameObject();
            r.graphic = &g;
            r.eventCamera = camera;
            r.screenPosition = screenPosition;
            r.sortingLayer = probe.item.layer;
            r.sortingOrder = probe.item.order;
            probe.hits.push_back(r);
        });
        if (topmostOnly && !hits.empty()) {
            results.push_back(hits.back());  // drawn last in its canvas: on top
            return results;
        }
        // Hits were gathered in draw order, back to front, so they are reversed: panel then label
        // becomes label then panel.
        results.insert(results.end(), hits.rbegin(), hits.rend());
    }
    return results;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) { return Raycast(screenPosition, false); }

bool EventSystem::IsPointerOverGameObject() { return !RaycastAll(Input::MousePosition()).empty(); }

void EventSystem::Process() {
    State& s = Get();
    if (!s.enabled) return;
    PointerState& p = s.pointer;
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    const bool cancelled = Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Canceled;
    const Vector2 position = Input::MousePosition();
    // Without a press or a button edge there is nothing to do, so hover is tracked only during a
    // gesture and the raycast is spared on idle frames.
    if (!down && !up && !p.pressed) return;

    if (cancelled && p.pressed) {
        Release(p, nullptr, true);
        return;
    }

    const auto hits = Raycast(position, true);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    PointerEventData& data = p.data;
    data.pointerCurrentRaycast = hit;

    if (down && !p.pressed) {
        data.position = position;
        data.pressPosition = position;
        data.delta = {};
        data.dragging = false;
        data.eligibleForClick = true;
        data.used = false;
        data.pressEventCamera = hits.empty() ? nullptr : hits.front().eventCamera;
        p.lastPosition = position;
        // Set even when nothing was hit, so a press on empty space is followed until its release
        // and a second down is ignored meanwhile.
        p.pressed = true;
        UpdateHover(p, hit);
        GameObject* press = Target<IPointerDownHandler>(hit);
        p.press.Reset(press);
        p.drag.Reset(Target<IDragHandler>(hit));
        Refresh(data, p);
        if (GameObject* drag = p.drag.Get()) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
            Refresh(data, p);
        }
        if (press != nullptr) {
            ExecuteEvents::Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        } else {
            // With no usable down handler the click handler becomes the pressed object, since
            // Release clicks only what is held in `press`.
            p.press.Reset(Target<IPointerClickHandler>(hit));
        }
        Refresh(data, p);
    }

    if (p.pressed && (held || up) && position != p.lastPosition) {
        data.delta = position - p.lastPosition;
        data.position = position;
        p.lastPosition = position;
        UpdateHover(p, hit);
        Refresh(data, p);
        GameObject* drag = p.drag.Get();
        // Distance is measured from the press point, not the last position, so slow movement adds
        // up. With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly
        // 10 pixels away.
        if (drag != nullptr && !data.dragging && (position - data.pressPosition).Magnitude() >= s.dragThreshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
            // Whoever took the drag owns the gesture: a pressed button under it lets go without a click.
            GameObject* press = p.press.Get();
            if (press != nullptr && press != drag) {
                ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data.eligibleForClick = false;
                p.press.Reset();
            }
            Refresh(data, p);
        }
        // The drag target is read again because OnBeginDrag may have cleared it; the frame that
        // begins a drag also sends its first OnDrag.
        if (data.dragging && (drag = p.drag.Get()) != nullptr) {
            ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }

    // Runs after the move step, so movement in the final frame reaches the drag handler before
    // OnEndDrag.
    if (up && p.pressed) {
        data.position = position;
        Release(p, hit, false);
    }
}

}  // namespace engine::ui
