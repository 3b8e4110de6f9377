#pragma once
#include <vector>

#include "engine/scene/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the graphic's object
    Graphic* graphic = nullptr;
    Camera* eventCamera = nullptr;  // null for overlay canvases
    Vector2 screenPosition;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

// Turns the primary pointer of engine::Input into pointer events on UI handlers, once a frame
// (the Input phase hook that RenderSystem installs). The target is the topmost raycast-target
// graphic under the pointer in draw order, skipping inactive objects, disabled graphics, those
// outside an enclosing Mask and those under a canvas group that does not block raycasts.
//
// Sequence per press: Down (to the first handler up from the hit) -> Drag once the pointer
// moved more than DragThreshold pixels (BeginDrag, Drag..., EndDrag on release) -> Up to the
// pressed object -> Click when released over the same click handler and no other object took
// the drag. Enter/Exit follow the hovered hierarchy; a release also exits (touch pointers leave).
// A cancelled pointer gets Up and EndDrag, never Click. Handlers under a canvas group that is not
// interactable get nothing. Main thread only.
class EventSystem {
public:
    static void Process();  // reads engine::Input for this frame
    static bool Enabled();
    static void SetEnabled(bool enabled);  // off: no events; a held press is cancelled
    static float DragThreshold();          // pixels, default 10
    static void SetDragThreshold(float pixels);

    // Every raycast target under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // Whether the pointer is over a raycast target now.
    static bool IsPointerOverGameObject();
    // The object currently pressed by the primary pointer, or null.
    static GameObject* CurrentPressed();
    static void Reset();  // forget pointer state (tests, scene switches)
};

}  // namespace engine::ui
