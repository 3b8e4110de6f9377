#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Camera;
class Canvas;

// The one sorting order of everything drawn, shared by the renderer and the pointer raycasts.
// Items sort by: overlay canvases after everything else; then sorting layer; then order in
// layer; then distance from the camera (farther first; camera canvases at their plane
// distance); then scene order (depth first, siblings in order). Engine-internal.
class RenderOrder {
public:
    enum class Kind : uint8_t { Canvas = 0, Sprite = 1, Particles = 2, WorldText = 3 };

    struct Item {
        Kind kind = Kind::Canvas;
        Component* component = nullptr;
        bool overlay = false;
        int layer = 0;
        int order = 0;
        float depth = 0.0f;
        uint32_t sequence = 0;
        // The canvas a world renderer sits under (its pixel space when that is an overlay); null
        // for canvases and for renderers outside any. Not a sort key.
        Canvas* host = nullptr;
    };

    // Everything drawable this frame, back to front. The list is the collection's own and holds
    // until the next call.
    static const std::vector<Item>& Collect();
    // Moves on whenever Collect's list is made anew.
    static uint64_t Generation();

    // Walks a canvas's graphics in draw order with the alpha, clip and raycast state of each.
    struct GraphicVisit {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;
        DrawClip clip;  // pixels, top-left origin
        bool blocksRaycasts = true;
        bool interactable = true;
        const std::vector<const RectTransform*>* masks = nullptr;  // enclosing masks, outermost first
    };
    static void WalkCanvas(Canvas& canvas, const DrawContext& base, const std::function<void(GraphicVisit&)>& visit);

    // The camera a canvas draws through (nullptr: overlay pixels).
    static Camera* CanvasCamera(Canvas& canvas);
};

}  // namespace engine::ui
