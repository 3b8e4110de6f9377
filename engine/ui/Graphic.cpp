/*
 * Maps transforms and quads from world units to draw-list pixels and decides whether a renderer's
 * kept commands still hold. A DrawContext reads its camera's projection and names it with a stamp,
 * and PixelFrame pushes a transform's origin and unit axes through that mapping.
 * KeptDrawRun::Refresh compares stamps first and maps again only when one differs or is zero.
 * Graphic finds or creates its object's rect transform and appends quads through such a frame.
 * Projection stamps come from one unlocked static table, so they must be requested from a single
 * thread.
 */
#include "engine/ui/Graphic.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

namespace {

// Differs from == in two cases: 0.0f and -0.0f count as different, and a NaN equals itself when
// its bits match.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

}  // namespace

namespace {

bool SameProjection(const CameraProjection& a, const CameraProjection& b) {
    return SameBits(a.eye.x, b.eye.x) && SameBits(a.eye.y, b.eye.y) && SameBits(a.eye.z, b.eye.z) &&
           SameBits(a.pixels.x, b.pixels.x) && SameBits(a.pixels.y, b.pixels.y) && SameBits(a.pixels.width, b.pixels.width) &&
           SameBits(a.pixels.height, b.pixels.height) && SameBits(a.aspect, b.aspect) && a.orthographic == b.orthographic &&
           SameBits(a.orthographicSize, b.orthographicSize) && SameBits(a.tanHalfFieldOfView, b.tanHalfFieldOfView);
}

// The same stamp for the same projection while it stays among the last few seen (a frame
// draws through one or two cameras); stamps 1 and below are left for the overlay.
uint64_t StampOf(const CameraProjection& projection) {
    struct Seen {
        CameraProjection projection;
        uint64_t stamp = 0;
    };
    // Slots are overwritten in turn, and stamp 0 marks an empty one. An evicted projection returns
    // under a fresh number, so the cost is a needless remap, not two mappings sharing a stamp.
    static Seen seen[4];
    static uint64_t next = 2;
    static size_t oldest = 0;
    for (const Seen& s : seen) {
        if (s.stamp != 0 && SameProjection(s.projection, projection)) return s.stamp;
    }
    Seen& slot = seen[oldest];
    oldest = (oldest + 1) % 4;
    slot.projection = projection;
    slot.stamp = next++;
    return slot.stamp;
}

}  // namespace

const CameraProjection& DrawContext::Projection() const {
    // With caches off the camera is read on every call. Clearing the stamp here keeps a new
    // reading from going by the old one's name.
    if (_projected != camera || !GameObject::CachesEnabled()) {
        _projection = camera->Projection();
        _projected = camera;
        _projectionStamp = 0;
    }
    return _projection;
}

uint64_t DrawContext::NameMapping() const {
    if (!GameObject::CachesEnabled()) return 0;
    if (camera == nullptr) return 1;  // overlay: world units are pixels
    // Must come before the stamp test, since Projection() zeroes the stamp when the camera has
    // changed.
    const CameraProjection& projection = Projection();
    if (_projectionStamp == 0) _projectionStamp = StampOf(projection);
    return _projectionStamp;
}

// Runs both blocks without an early return, so everything stored is current for the next frame
// even when the first block already found a change. Draw hands _frame to populate afterwards, so
// it has to be up to date by then.
bool KeptDrawRun::Refresh(const DrawContext& context, uint64_t version, const Transform& transform) {
    bool same = true;
    const uint64_t world = transform.WorldStamp();
    const uint64_t mapping = context.MappingStamp();
    // Pixels flip at the screen height, so it is part of the mapping too.
    if (world == 0 || mapping == 0 || world != _frameWorld || mapping != _frameMapping || &transform != _frameTransform ||
        !SameBits(context.screenHeight, _frameHeight)) {
        // A new stamp alone does not discard the run: if the frame maps to the same bits, the kept
        // commands still stand.
        const PixelFrame frame(context, transform);
        // Floats by their bits: the kept commands must be the very ones a fresh pass would append.
        if (!SameBits(frame.origin, _frame.origin) || !SameBits(frame.axisX, _frame.axisX) ||
            !SameBits(frame.axisY, _frame.axisY)) {
            _frame = frame;
            same = false;
        }
        _frameTransform = &transform;
        _frameWorld = world;
        _frameMapping = mapping;
        _frameHeight = context.screenHeight;
    }
    const uint64_t sprites = SpriteRegistry::Generation();
    const DrawClip& clip = context.clip;
    if (version != _version || sprites != _sprites || !SameBits(context.alpha, _alpha) || clip.enabled != _clip.enabled ||
        !SameBits(clip.x, _clip.x) || !SameBits(clip.y, _clip.y) || !SameBits(clip.width, _clip.width) ||
        !SameBits(clip.height, _clip.height) || context.layer != _layer || context.order != _order) {
        _version = version;
        _sprites = sprites;
        _alpha = context.alpha;
        _clip = clip;
        _layer = context.layer;
        _order = context.order;
        same = false;
    }
    return same;
}

Vector2 DrawContext::ToPixels(Vector3 world) const { return Mapping().Apply(world); }

void PixelMapping::ApplyToQuad(Vector2 c, Vector2 ax, Vector2 ay, float z, Vector2 out[4]) const {
    DepthQuadMapping(*this, z).Apply(c, ax, ay, out);
}

float DrawContext::PixelsPerUnit(Vector3 world) const {
    if (camera == nullptr) return 1.0f;
    const CameraProjection& projection = Projection();
    // Depth is taken relative to the eye. At 0.02 world units per pixel the result is 50; a result
    // of zero or less yields 0 instead of a division.
    const float upp = projection.WorldUnitsPerPixel(world.z - projection.eye.z);
    return upp > 0.0f ? 1.0f / upp : 0.0f;
}

void DrawContext::SetCamera(const Camera* view) {
    camera = view;
    // Reads the projection now instead of at the first mapped point. With caches on, setting the
    // same camera again keeps the earlier reading.
    if (view != nullptr) (void)Projection();
}

PixelFrame::PixelFrame(const DrawContext& context, const Transform& transform) {
    const Transform::World world = transform.WorldFrame();
    const Vector3 o = world.Apply(Vector3::Zero());
    const Vector3 x = world.Apply({1.0f, 0.0f, 0.0f});
    const Vector3 y = world.Apply({0.0f, 1.0f, 0.0f});
    origin = context.ToPixels(o);
    // Subtracting the origin leaves pure directions that Apply can scale and add. On an overlay
    // 600 pixels high, an unrotated object at (100, 50) with scale 2 gets origin (100, 550), axisX
    // (2, 0) and axisY (0, -2).
    axisX = context.ToPixels(x) - origin;
    axisY = context.ToPixels(y) - origin;
}

float PixelFrame::AngleDegrees() const {
    // Pixels have y down, so atan2 of the local x axis is already clockwise on screen.
    return std::atan2(axisX.y, axisX.x) * 180.0f / std::numbers::pi_v<float>;
}

Graphic::Graphic() {
    AddKindTag(kinds::Graphic);
    RenderSystem::Install();
}

// Called for its side effect: a plain transform is replaced here, ahead of the first draw or hit
// test.
void Graphic::Awake() { (void)GetRectTransform(); }

RectTransform& Graphic::GetRectTransform() const {
    // An object's transform only ever changes into a rect transform, so the one found last
    // holds while the object still has it.
    const Transform* current = &GetGameObject().GetTransform();
    if (current == _rectTransformBase && GameObject::CachesEnabled()) return *_rectTransform;
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (rect == nullptr) rect = &GetGameObject().ReplaceTransform<RectTransform>();
    _rectTransform = rect;
    // Read again because the replacement above may have made `current` stale; the cache test
    // compares against this pointer.
    _rectTransformBase = &GetGameObject().GetTransform();
    return *rect;
}

Canvas* Graphic::GetCanvas() const { return Canvas::FindFor(GetGameObject()); }

void Graphic::SetLayoutDirty() const {
    // Uses the lookup that creates nothing, so an object still on a plain transform is left as it
    // is.
    if (auto* rect = RectTransform::Of(GetGameObject())) rect->MarkLayoutDirty();
}

bool Graphic::HitTest(Vector2 localPoint) const {
    const Rect r = GetRectTransform().GetRect();
    // All four edges count as inside, so two rectangles that touch both hit on their shared edge.
    return localPoint.x >= r.XMin() && localPoint.x <= r.XMax() && localPoint.y >= r.YMin() && localPoint.y <= r.YMax();
}

void Graphic::AddLocalQuad(DrawContext& context, const PixelFrame& frame, const std::string& sprite, Vector2 localMin,
                           Vector2 localMax, Vector2 uvMin, Vector2 uvMax, Color color, uint32_t sourceId) {
    // Empty or inverted rectangles append nothing.
    if (localMax.x <= localMin.x || localMax.y <= localMin.y) return;
    const Vector2 corners[4] = {frame.Apply({localMin.x, localMax.y}), frame.Apply({localMax.x, localMax.y}),
                                frame.Apply({localMax.x, localMin.y}), frame.Apply({localMin.x, localMin.y})};
    // Corners run top left, top right, bottom right, bottom left, and v is flipped to match: a v
    // range of 0.25 to 1 becomes 0 at the top corners and 0.75 at the bottom ones.
    const Vector2 uvs[4] = {
        {uvMin.x, 1.0f - uvMax.y}, {uvMax.x, 1.0f - uvMax.y}, {uvMax.x, 1.0f - uvMin.y}, {uvMin.x, 1.0f - uvMin.y}};
    context.list->AddQuad(sprite, corners, uvs, DrawColor::From(color), context.clip, context.layer, context.order, sourceId);
}

}  // namespace engine::ui
