#pragma once
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Counts every change of what any renderer draws (its own state, not its placement): while it
// holds, with the poses, rects and order, a renderer passed over last frame is unchanged.
struct DrawChanges {
    static void Note() { ++s_count; }
    static uint64_t Count() { return s_count; }
    static inline uint64_t s_count = 1;
};

// A context's world-to-pixel mapping read once, for loops over many points: the same sums as
// DrawContext::ToPixels, which goes through it.
struct PixelMapping {
    const CameraProjection* projection = nullptr;  // nullptr: world units are screen pixels
    float screenHeight = 0.0f;
    Vector2 Apply(Vector3 world) const {
        const Vector2 screen = projection != nullptr ? projection->WorldToScreenPoint(world).XY() : world.XY();
        return {screen.x, screenHeight - screen.y};
    }
    // The corners c - ax + ay, c + ax + ay, c + ax - ay, c - ax - ay of a quad at depth z: what
    // Apply gives for each, four at a time where the machine allows.
    void ApplyToQuad(Vector2 c, Vector2 ax, Vector2 ay, float z, Vector2 out[4]) const;
};

// Where the lanes of a vector do float sums exactly as scalar code does them (no fused
// multiply-adds), the four corners of a quad are mapped at once.
#if defined(__SSE2__) && !defined(__FMA__) && !defined(__FP_FAST_FMAF)
#define LB_QUAD_CORNERS_IN_LANES 1
#endif

// A mapping's sums for quads at one depth, worked out once for many quads there (a particle
// system's pieces share their depth): ApplyToQuad at that depth, to the bit.
class DepthQuadMapping {
public:
    DepthQuadMapping(const PixelMapping& mapping, float z) : _mapping(mapping), _z(z) {
#ifdef LB_QUAD_CORNERS_IN_LANES
        const CameraProjection* projection = mapping.projection;
        const float halfHeight = projection != nullptr ? projection->HalfHeight(z - projection->eye.z) : 1.0f;
        // A flat view maps every point to its middle: left to the plain sums.
        _lanes = halfHeight != 0.0f;
        if (projection != nullptr) {
            _eye = projection->eye.XY();
            _twoHalfWidth = 2.0f * (halfHeight * projection->aspect);
            _twoHalfHeight = 2.0f * halfHeight;
            _pixels = projection->pixels;
        }
#endif
    }
    float Depth() const { return _z; }
    void Apply(Vector2 c, Vector2 ax, Vector2 ay, Vector2 out[4]) const {
#ifdef LB_QUAD_CORNERS_IN_LANES
        if (_lanes) {
            __m128 first, second;
            Corners(c, ax, ay, first, second);
            _mm_storel_pi(reinterpret_cast<__m64*>(&out[0]), first);
            _mm_storeh_pi(reinterpret_cast<__m64*>(&out[1]), first);
            _mm_storel_pi(reinterpret_cast<__m64*>(&out[2]), second);
            _mm_storeh_pi(reinterpret_cast<__m64*>(&out[3]), second);
            return;
        }
#endif
        auto px = [&](Vector2 w) { return _mapping.Apply(Vector3{w.x, w.y, _z}); };
        out[0] = px(c - ax + ay);
        out[1] = px(c + ax + ay);
        out[2] = px(c + ax - ay);
        out[3] = px(c - ax - ay);
    }
    // The same corners straight into a quad's four vertices' positions.
    void ApplyToVertices(Vector2 c, Vector2 ax, Vector2 ay, DrawVertex quad[4]) const {
#ifdef LB_QUAD_CORNERS_IN_LANES
        if (_lanes) {
            __m128 first, second;
            Corners(c, ax, ay, first, second);
            _mm_storel_pi(reinterpret_cast<__m64*>(&quad[0].position), first);
            _mm_storeh_pi(reinterpret_cast<__m64*>(&quad[1].position), first);
            _mm_storel_pi(reinterpret_cast<__m64*>(&quad[2].position), second);
            _mm_storeh_pi(reinterpret_cast<__m64*>(&quad[3].position), second);
            return;
        }
#endif
        Vector2 corners[4];
        Apply(c, ax, ay, corners);
        for (int k = 0; k < 4; ++k) quad[k].position = corners[k];
    }

private:
#ifdef LB_QUAD_CORNERS_IN_LANES
    // Corners 0 and 1, then 2 and 3, as x, y pairs.
    void Corners(Vector2 c, Vector2 ax, Vector2 ay, __m128& first, __m128& second) const {
        // a - b is a + (-b) to the bit, so one vector of signs serves both.
        const __m128 minusFirstLast = _mm_castsi128_ps(_mm_setr_epi32(INT32_MIN, 0, 0, INT32_MIN));
        const __m128 minusLastTwo = _mm_castsi128_ps(_mm_setr_epi32(0, 0, INT32_MIN, INT32_MIN));
        __m128 x = _mm_add_ps(_mm_add_ps(_mm_set1_ps(c.x), _mm_xor_ps(_mm_set1_ps(ax.x), minusFirstLast)),
                              _mm_xor_ps(_mm_set1_ps(ay.x), minusLastTwo));
        __m128 y = _mm_add_ps(_mm_add_ps(_mm_set1_ps(c.y), _mm_xor_ps(_mm_set1_ps(ax.y), minusFirstLast)),
                              _mm_xor_ps(_mm_set1_ps(ay.y), minusLastTwo));
        if (_mapping.projection != nullptr) {
            const __m128 half = _mm_set1_ps(0.5f);
            const __m128 vx = _mm_add_ps(_mm_div_ps(_mm_sub_ps(x, _mm_set1_ps(_eye.x)), _mm_set1_ps(_twoHalfWidth)), half);
            const __m128 vy = _mm_add_ps(_mm_div_ps(_mm_sub_ps(y, _mm_set1_ps(_eye.y)), _mm_set1_ps(_twoHalfHeight)), half);
            x = _mm_add_ps(_mm_set1_ps(_pixels.x), _mm_mul_ps(vx, _mm_set1_ps(_pixels.width)));
            y = _mm_add_ps(_mm_set1_ps(_pixels.y), _mm_mul_ps(vy, _mm_set1_ps(_pixels.height)));
        }
        y = _mm_sub_ps(_mm_set1_ps(_mapping.screenHeight), y);
        first = _mm_unpacklo_ps(x, y);
        second = _mm_unpackhi_ps(x, y);
    }
#endif
    PixelMapping _mapping;
    float _z = 0.0f;
    bool _lanes = false;
    Vector2 _eye;
    float _twoHalfWidth = 1.0f;
    float _twoHalfHeight = 1.0f;
    Rect _pixels;
};

// What a graphic needs to append itself to the frame's draw list.
struct DrawContext {
    DrawList* list = nullptr;
    const Camera* camera = nullptr;  // nullptr: world units are screen pixels (overlay canvas)
    float screenHeight = 0.0f;       // pixels, to flip to the list's top-left origin
    float alpha = 1.0f;              // canvas-group alpha of the current object
    DrawClip clip;                   // current mask, pixels
    int layer = 0;
    int order = 0;

    // Points the context at a camera and reads its mapping now (nullptr: overlay pixels).
    void SetCamera(const Camera* view);
    // A world point in draw-list pixels (top-left origin).
    Vector2 ToPixels(Vector3 world) const;
    // The mapping ToPixels applies, for many points (valid while the context keeps its camera).
    PixelMapping Mapping() const { return {camera != nullptr ? &Projection() : nullptr, screenHeight}; }
    // Screen pixels per world unit around a world point (uniform).
    float PixelsPerUnit(Vector3 world) const;
    // Names the mapping ToPixels applies: equal stamps, equal mappings (0: none to name).
    uint64_t MappingStamp() const {
        // Named once per camera the context is pointed at; every renderer of a frame asks.
        if (_projectionStamp != 0 && _projected == camera && camera != nullptr && GameObject::CachesEnabled()) {
            return _projectionStamp;
        }
        return NameMapping();
    }

private:
    uint64_t NameMapping() const;
    // The camera's mapping, read on first use for each camera the context is pointed at. A
    // context lives for one pass over the scene, during which no camera moves.
    const CameraProjection& Projection() const;
    mutable const Camera* _projected = nullptr;
    mutable CameraProjection _projection;
    mutable uint64_t _projectionStamp = 0;
};

// A transform's local plane mapped to draw-list pixels, computed once per object (affine:
// exact for overlay and orthographic views).
struct PixelFrame {
    Vector2 origin;
    Vector2 axisX;  // pixels per local unit along local x
    Vector2 axisY;
    PixelFrame() = default;
    PixelFrame(const DrawContext& context, const Transform& transform);
    Vector2 Apply(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    float ScaleX() const { return axisX.Magnitude(); }
    float ScaleY() const { return axisY.Magnitude(); }
    // Rotation of local x on screen, degrees clockwise.
    float AngleDegrees() const;
};

// What one renderer appended to the last frame's list, kept to append again while nothing it
// draws from changed: its own state (`version`, which the renderer counts up on each change),
// the sprite catalogue, its placement on screen and the context's alpha, clip and order.
class KeptDrawRun {
public:
    // Appends the kept run when nothing it came from changed (or, when the list keeps the last
    // frame and the run lies where it did, passes over it), else calls populate(frame) with the
    // transform's pixel frame and keeps what it appended. A run is only kept when it starts
    // commands of its own (else it merged into someone else's last command and would not replay
    // the same).
    // `shape` (0: none) counts the renderer's changes other than of colour, for Recolour.
    template <class Populate>
    void Draw(DrawContext& context, uint32_t sourceId, uint64_t version, const Transform& transform, Populate&& populate,
              uint64_t shape = 0) {
        DrawList& list = *context.list;
        const bool keep = CachesOn() && list.StartsFresh(sourceId);
        const bool same = Refresh(context, version, transform);
        if (keep && _valid && same) {
            const bool inPlace = _list == &list && _build + 1 == list.Build() && list.Retain(_at, _size);
            if (!inPlace) {
                _at = list.End();
                list.Append(_run);
            }
            _list = &list;
            _build = list.Build();
            return;
        }
        const DrawList::Mark mark = list.End();
        populate(static_cast<const PixelFrame&>(_frame));
        _valid = keep;
        _shape = shape;
        if (keep) {
            list.CopySince(mark, _run);
            _size = {_run.commands.size(), _run.vertices.size(), _run.indices.size(), _run.glyphs.size()};
            _at = mark;
            _list = &list;
            _build = list.Build();
        }
    }

    // The check every unchanged renderer takes each frame, before any work of its own: when the
    // list keeps the last frame, the run lay just here in it and nothing it was made from moved
    // (the same tests Draw makes, read without mapping anything), passes over the run and says
    // so. False (nothing done) otherwise: Draw then does the whole of it.
    bool KeepInPlace(const DrawContext& context, uint32_t sourceId, uint64_t version, const Transform& transform) {
        DrawList& list = *context.list;
        if (!_valid || _list != &list || _build + 1 != list.Build() || version != _version || &transform != _frameTransform) {
            return false;
        }
        const uint64_t world = transform.WorldStamp();
        if (world == 0 || world != _frameWorld) return false;
        const uint64_t mapping = context.MappingStamp();
        if (mapping == 0 || mapping != _frameMapping || !SameFloat(context.screenHeight, _frameHeight)) return false;
        if (SpriteRegistry::Generation() != _sprites || !SameFloat(context.alpha, _alpha) || context.layer != _layer ||
            context.order != _order || !SameClip(context.clip, _clip)) {
            return false;
        }
        if (!list.StartsFresh(sourceId) || !list.Retain(_at, _size)) return false;
        _build = list.Build();
        return true;
    }

    // When only colours changed since the run was made (its shape, placement and context but
    // the alpha all as they were): `paint(run)` writes the new colours into the kept run and
    // says whether they fit it as drawing it again would, and the list's copy takes them.
    // False (nothing in the list changed) otherwise: Draw then does the whole of it.
    template <class Paint>
    bool Recolour(const DrawContext& context, uint32_t sourceId, uint64_t version, uint64_t shape, const Transform& transform,
                  Paint&& paint) {
        DrawList& list = *context.list;
        if (!CachesOn() || !_valid || shape == 0 || shape != _shape || _list != &list || _build + 1 != list.Build() ||
            &transform != _frameTransform) {
            return false;
        }
        const uint64_t world = transform.WorldStamp();
        if (world == 0 || world != _frameWorld) return false;
        const uint64_t mapping = context.MappingStamp();
        if (mapping == 0 || mapping != _frameMapping || !SameFloat(context.screenHeight, _frameHeight)) return false;
        if (SpriteRegistry::Generation() != _sprites || context.layer != _layer || context.order != _order ||
            !SameClip(context.clip, _clip) || !list.StartsFresh(sourceId)) {
            return false;
        }
        if (!paint(_run)) {
            _valid = false;  // partly painted: drawn whole
            return false;
        }
        if (list.Retain(_at, _size)) {
            list.Repaint(_at, _run);
        } else {
            _at = list.End();
            list.Append(_run);
        }
        _version = version;
        _alpha = context.alpha;
        _build = list.Build();
        return true;
    }

private:
    static bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    static bool SameClip(const DrawClip& a, const DrawClip& b) {
        return a.enabled == b.enabled && SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.width, b.width) &&
               SameFloat(a.height, b.height);
    }
    static bool CachesOn() { return GameObject::CachesEnabled(); }
    // Brings what the run is made from up to date (the pixel frame mapped again only when the
    // transform's world frame or the context's mapping is new); true when all of it is as it was.
    bool Refresh(const DrawContext& context, uint64_t version, const Transform& transform);

    bool _valid = false;
    DrawRun _run;
    // Where the run went in which build of which list.
    const DrawList* _list = nullptr;
    uint64_t _build = 0;
    DrawList::Mark _at;
    DrawList::Mark _size;  // the run's, for Retain
    // What the run was made from.
    uint64_t _version = 0;
    uint64_t _shape = 0;
    uint64_t _sprites = 0;
    float _alpha = 0.0f;
    DrawClip _clip;
    int _layer = 0;
    int _order = 0;
    PixelFrame _frame;
    const Transform* _frameTransform = nullptr;
    uint64_t _frameWorld = 0;
    uint64_t _frameMapping = 0;
    float _frameHeight = 0.0f;
};

// The base of everything a canvas draws (Image, Text). It lives on an object with a
// RectTransform (created on demand when the object has a plain one) and draws itself into its
// rectangle. Graphics that are RaycastTarget catch pointer events for their object and its
// parents (EventSystem).
class Graphic : public Component, public ILayoutElement {
public:
    Graphic();

    Color GetColor() const { return _color; }
    void SetColor(Color color) {
        _color = color;
        DrawChanges::Note();
    }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) {
        _color.a = alpha;
        DrawChanges::Note();
    }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    void Awake() override;
    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;  // nearest canvas above, nullptr when not under one

    // Whether a point in the rectangle's local space hits the graphic (its rectangle by default).
    virtual bool HitTest(Vector2 localPoint) const;
    // Appends the graphic's commands. Called by the renderer for active, enabled graphics.
    virtual void Populate(DrawContext& context) = 0;

    // Appends an axis-aligned quad of the local rectangle with the given uvs, through the
    // rectangle's transform (rotation and scale included).
    // uvs are over the sprite with v up (0 = bottom), as sprite borders are measured.
    static void AddLocalQuad(DrawContext& context, const PixelFrame& frame, const std::string& sprite, Vector2 localMin,
                             Vector2 localMax, Vector2 uvMin, Vector2 uvMax, Color color, uint32_t sourceId);

protected:
    // What the graphic tells layout (its preferred size) changed: marks the layouts reading it.
    void SetLayoutDirty() const;

    Color _color = Color::White();
    bool _raycastTarget = true;

private:
    mutable RectTransform* _rectTransform = nullptr;
    mutable const Transform* _rectTransformBase = nullptr;  // the object's transform it was found as
};

}  // namespace engine::ui
