#pragma once
#include "engine/scene/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Camera;

// The state of the pointer as an event reports it. Positions are screen pixels, origin
// bottom-left (engine::Input's convention).
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;                       // since the last event of this pointer
    Vector2 pressPosition;               // where it went down
    GameObject* pointerEnter = nullptr;  // the raycast hit's object
    GameObject* pointerPress = nullptr;  // the object that took the press, or null
    GameObject* pointerDrag = nullptr;   // the object that takes drags, or null
    GameObject* pointerCurrentRaycast = nullptr;
    Camera* pressEventCamera = nullptr;  // camera of the pressed canvas (null: overlay)
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled time of the last click
    bool used = false;       // a handler may set it; only informational
};

// Implement these on a component to receive pointer events for its object. An event goes to
// the first object, from the hit upwards, that has a handler of that kind; every enabled
// handler component on that object gets it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// Told at press time when the object is the one that would take a drag (a scroll view stops
// its inertia here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
