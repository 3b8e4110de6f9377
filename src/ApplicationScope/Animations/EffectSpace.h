#pragma once
#include "engine/scene/Vector3.h"

namespace engine {
class Transform;
}

// Board pieces live in camera world units, overlay canvases in screen pixels. A flight between
// the two goes through the screen: these map a transform's position (or a length measured at it)
// into the space of the object that flies. Without a camera the spaces are taken as one.
class EffectSpace {
public:
    static engine::Vector3 ToScreen(const engine::Transform& transform, engine::Vector3 worldPoint);
    static engine::Vector3 FromScreen(const engine::Transform& space, engine::Vector3 screenPoint);
    // Where `source` stands, seen from `space` (its world coordinates there). z stays the space's.
    static engine::Vector3 PositionIn(const engine::Transform& space, const engine::Transform& source);
    // `length` world units measured at `source`, in `space`'s world units.
    static float LengthIn(const engine::Transform& space, const engine::Transform& source, float length);

private:
    static float PixelsPerUnit(const engine::Transform& transform);
};
