/*
 * Turns a world-placed sprite into textured quads, and answers where it lies for bounds and point
 * tests. LocalExtents gives the local box that drawing, Bounds and ContainsWorldPoint start from,
 * so the three agree. Populate tries the cheap ways first: keep the last run, then repaint it, and
 * only then rebuild through PopulateQuads, which chooses one quad, a three-by-three grid or tiles.
 * Those shortcuts rest on the version counters that the setters move.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderSystem.h"

namespace engine::ui {

// Simple mode ignores _size: 200 pixels at 100 pixels per unit give 2 world units. The other modes
// return _size even without a sprite, so callers test the sprite themselves.
Vector2 SpriteRenderer::Size() const {
    if (_drawMode != SpriteDrawMode::Simple) return _size;
    if (!_sprite) return {};
    return _sprite.Size() / _sprite.PixelsPerUnit();
}

// The pivot lies on the local origin: a 2 x 1 box with pivot (0.5, 0) runs from (-1, 0) to (1, 1).
void SpriteRenderer::LocalExtents(Vector2& min, Vector2& max) const {
    const Vector2 size = Size();
    const Vector2 pivot = _sprite.Pivot();
    min = {-pivot.x * size.x, -pivot.y * size.y};
    max = min + size;
}

Rect SpriteRenderer::Bounds() const {
    const Transform& t = GetTransform();
    if (!_sprite) {
        const Vector3 p = t.Position();
        return {p.x, p.y, 0.0f, 0.0f};
    }
    Vector2 min, max;
    LocalExtents(min, max);
    // One look-up of the world frame for the four corners (each as TransformPoint maps it).
    const Transform::World frame = t.WorldFrame();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // Starting from the first corner rather than from zero keeps the world origin out of the box
    // of a sprite that lies away from it.
    bool first = true;
    for (Vector2 c : {min, Vector2{min.x, max.y}, max, Vector2{max.x, min.y}}) {
        const Vector3 w = frame.Apply(c);
        if (first) {
            x0 = x1 = w.x, y0 = y1 = w.y, first = false;
        } else {
            x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Tested in local space, where a rotated sprite is a plain box again; points on the edge count as
// inside.
bool SpriteRenderer::ContainsWorldPoint(Vector2 world) const {
    if (!_sprite) return false;
    Vector2 min, max;
    LocalExtents(min, max);
    const Vector2 local = GetTransform().InverseTransformPoint(Vector3{world.x, world.y, GetTransform().Position().z}).XY();
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

void SpriteRenderer::Populate(DrawContext& context) {
    if (!_sprite) return;
    Color color = _color;
    color.a *= context.alpha;
    if (color.a <= 0.0f) {
        // A fully faded sprite adds no quads but is still reported to the list by name.
        context.list->AddTransparentSprite(_sprite.Name());
        return;
    }
    const Transform& transform = GetTransform();
    // Once the frame has written something nothing further on is kept: straight to drawing.
    if (context.list->Keeping() && _kept.KeepInPlace(context, InstanceId(), _drawVersion, transform)) return;
    // A fade or tint: every vertex takes the one colour, nothing else is drawn again.
    if (_kept.Recolour(context, InstanceId(), _drawVersion, _shapeVersion, transform, [&](DrawRun& run) {
            const DrawColor painted = DrawColor::From(color);
            for (DrawVertex& v : run.vertices) v.color = painted;
            return true;
        })) {
        return;
    }
    // SetColor and SetAlpha move the draw version but not the shape version; passing both tells a
    // tint from a change of shape.
    _kept.Draw(
        context, InstanceId(), _drawVersion, transform, [&](const PixelFrame& frame) { PopulateQuads(context, frame, color); },
        _shapeVersion);
}

void SpriteRenderer::PopulateQuads(DrawContext& context, const PixelFrame& frame, Color color) {
    Vector2 min, max;
    LocalExtents(min, max);
    const uint32_t id = InstanceId();
    // Flipping mirrors the picture inside its box; the corners stay, so Bounds and the point test
    // are unaffected.
    auto uvX = [&](float u) { return _flipX ? 1.0f - u : u; };
    auto uvY = [&](float v) { return _flipY ? 1.0f - v : v; };
    const SpriteBorder b = _sprite.Border();
    const Vector2 px = _sprite.Size();
    if (_drawMode == SpriteDrawMode::Tiled && b.IsZero() && px.x > 0.0f && px.y > 0.0f) {
        PopulateTiled(context, frame, min, max, color);
        return;
    }
    // A sprite of zero pixel size must also leave here, because the grid below divides by that
    // size.
    if (_drawMode == SpriteDrawMode::Simple || b.IsZero() || px.x <= 0.0f || px.y <= 0.0f) {
        Graphic::AddLocalQuad(context, frame, _sprite.Name(), min, max, {uvX(0), uvY(0)}, {uvX(1), uvY(1)}, color, id);
        return;
    }
    // Sliced; tiled sprites with borders keep stretched edges and repeat their middle.
    const float ppu = _sprite.PixelsPerUnit();
    float l = b.left / ppu, r = b.right / ppu, bt = b.bottom / ppu, tp = b.top / ppu;
    const Vector2 size = max - min;
    // Borders too wide for the box shrink in proportion until they meet: 3 and 1 in a width of 2
    // give k = 0.5, so 1.5 and 0.5 with an empty middle.
    if (l + r > size.x && l + r > 0) {
        const float k = size.x / (l + r);
        l *= k, r *= k;
    }
    if (bt + tp > size.y && bt + tp > 0) {
        const float k = size.y / (bt + tp);
        bt *= k, tp *= k;
    }
    const float xs[4] = {min.x, min.x + l, max.x - r, max.x};
    const float ys[4] = {min.y, min.y + bt, max.y - tp, max.y};
    // The texture cuts use the unshrunk pixel borders, so squeezed corners still show their whole
    // part of the picture.
    const float us[4] = {0.0f, b.left / px.x, 1.0f - b.right / px.x, 1.0f};
    const float vs[4] = {0.0f, b.bottom / px.y, 1.0f - b.top / px.y, 1.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && _drawMode == SpriteDrawMode::Tiled) {
                const Vector2 tile{(px.x - b.left - b.right) / ppu, (px.y - b.bottom - b.top) / ppu};
                TileArea(context, frame, {xs[1], ys[1]}, {xs[2], ys[2]}, tile, {us[1], vs[1]}, {us[2], vs[2]}, color);
                continue;
            }
            Graphic::AddLocalQuad(context, frame, _sprite.Name(), {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]},
                                  {uvX(us[x]), uvY(vs[y])}, {uvX(us[x + 1]), uvY(vs[y + 1])}, color, id);
        }
    }
}

void SpriteRenderer::PopulateTiled(DrawContext& context, const PixelFrame& frame, Vector2 min, Vector2 max, Color color) {
    TileArea(context, frame, min, max, _sprite.Size() / _sprite.PixelsPerUnit(), {0, 0}, {1, 1}, color);
}

void SpriteRenderer::TileArea(DrawContext& context, const PixelFrame& frame, Vector2 min, Vector2 max, Vector2 tile,
                              Vector2 uvMin, Vector2 uvMax, Color color) {
    constexpr int MAX_TILES = 4096;  // a tiny sprite over a huge area must not flood the list
    const Vector2 area = max - min;
    if (tile.x <= 0.0f || tile.y <= 0.0f || area.x <= 0.0f || area.y <= 0.0f) return;
    // The slack stops rounding from adding a sliver: 3.00001 tiles give 3 columns, 3.2 give 4.
    const int cols = static_cast<int>(std::ceil(area.x / tile.x - 1e-4f));
    const int rows = static_cast<int>(std::ceil(area.y / tile.y - 1e-4f));
    auto uvX = [&](float u) { return _flipX ? 1.0f - u : u; };
    auto uvY = [&](float v) { return _flipY ? 1.0f - v : v; };
    // Multiplied in 64 bits so the product can't overflow. Past the limit, as with 100 x 50 tiles,
    // one stretched quad covers the area.
    if (static_cast<int64_t>(cols) * rows > MAX_TILES) {
        Graphic::AddLocalQuad(context, frame, _sprite.Name(), min, max, {uvX(uvMin.x), uvY(uvMin.y)},
                              {uvX(uvMax.x), uvY(uvMax.y)}, color, InstanceId());
        return;
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const Vector2 p0{min.x + x * tile.x, min.y + y * tile.y};
            // With tiles 1 wide over an area of 2.5, the third runs from 2 to 2.5 and takes half
            // the texture range.
            const Vector2 p1{std::min(p0.x + tile.x, max.x), std::min(p0.y + tile.y, max.y)};
            // The last row and column show only as much of the tile as fits.
            const Vector2 uv1{uvMin.x + (uvMax.x - uvMin.x) * (p1.x - p0.x) / tile.x,
                              uvMin.y + (uvMax.y - uvMin.y) * (p1.y - p0.y) / tile.y};
            Graphic::AddLocalQuad(context, frame, _sprite.Name(), p0, p1, {uvX(uvMin.x), uvY(uvMin.y)}, {uvX(uv1.x), uvY(uv1.y)},
                                  color, InstanceId());
        }
    }
}

}  // namespace engine::ui
