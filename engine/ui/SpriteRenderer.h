#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/ui/Color.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

struct DrawContext;
struct PixelFrame;

enum class SpriteDrawMode : uint8_t { Simple = 0, Sliced = 1, Tiled = 2 };

// A sprite placed in the world (board tiles, board background): drawn through the main camera
// at its object's position, rotation and scale, with the sprite's pivot on the position. Its
// size is the sprite's pixel size / pixels-per-unit (Simple) or `Size()` world units (Sliced and
// Tiled: the sprite repeats at its own size from the bottom-left, the last tiles cut; with
// borders the edges stretch and the middle repeats). Sorted with canvases by sorting layer and
// order, then by depth (farther first).
class SpriteRenderer : public Component {
public:
    SpriteRenderer() { AddKindTag(kinds::Sprite); }
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) {
        _sprite = std::move(sprite);
        ++_shapeVersion;
        ++_drawVersion;
        DrawChanges::Note();
    }
    Color GetColor() const { return _color; }
    void SetColor(Color color) {
        _color = color;
        ++_drawVersion;
        DrawChanges::Note();
    }
    void SetAlpha(float alpha) {
        _color.a = alpha;
        ++_drawVersion;
        DrawChanges::Note();
    }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool value) {
        _flipX = value;
        ++_shapeVersion;
        ++_drawVersion;
        DrawChanges::Note();
    }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool value) {
        _flipY = value;
        ++_shapeVersion;
        ++_drawVersion;
        DrawChanges::Note();
    }
    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) {
        _drawMode = mode;
        ++_shapeVersion;
        ++_drawVersion;
        DrawChanges::Note();
    }
    Vector2 Size() const;  // world units: the drawn size before the transform's scale
    void SetSize(Vector2 size) {
        _size = size;
        ++_shapeVersion;
        ++_drawVersion;
        DrawChanges::Note();
    }

    const std::string& SortingLayerName() const { return _sortingLayer.Name(); }
    void SetSortingLayerName(std::string name) { _sortingLayer.SetName(std::move(name)); }
    int SortingLayerIndex() const { return _sortingLayer.Index(); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        _sortingOrder = order;
        SortKeys::NoteChanged();
    }

    // The world-space box around the drawn sprite (zero-size at the position without a sprite).
    Rect Bounds() const;
    // Whether a world point lies on the drawn sprite (rotation and scale honoured).
    bool ContainsWorldPoint(Vector2 world) const;

    void Populate(DrawContext& context);
    // Moves on with every change of what the renderer draws (its transform and the sprite
    // catalogue aside).
    uint64_t DrawVersion() const { return _drawVersion; }
    // The renderer's place in the render system's records of the last frame (its own, so a
    // renderer made later at the same address is never taken for it).
    uint32_t& RecordSlot() { return _recordSlot; }

private:
    void PopulateQuads(DrawContext& context, const PixelFrame& frame, Color color);
    void LocalExtents(Vector2& min, Vector2& max) const;
    void PopulateTiled(DrawContext& context, const PixelFrame& frame, Vector2 min, Vector2 max, Color color);
    void TileArea(DrawContext& context, const PixelFrame& frame, Vector2 min, Vector2 max, Vector2 tile, Vector2 uvMin,
                  Vector2 uvMax, Color color);

    Sprite _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _size{1.0f, 1.0f};
    SortingLayerRef _sortingLayer;
    int _sortingOrder = 0;
    uint64_t _drawVersion = 1;   // counts every change of what is drawn, for the kept run
    uint64_t _shapeVersion = 1;  // counts those but of the colour
    KeptDrawRun _kept;
    uint32_t _recordSlot = UINT32_MAX;
};

}  // namespace engine::ui
