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

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

}  // namespace

bool KeptDrawRun::Key::SameAs(const Key& o) const {
    // Floats by their bits: the kept commands must be the very ones a fresh pass would append.
    return version == o.version && sprites == o.sprites && SameBits(frame.origin, o.frame.origin) &&
           SameBits(frame.axisX, o.frame.axisX) && SameBits(frame.axisY, o.frame.axisY) && SameBits(alpha, o.alpha) &&
           clip.enabled == o.clip.enabled && SameBits(clip.x, o.clip.x) && SameBits(clip.y, o.clip.y) &&
           SameBits(clip.width, o.clip.width) && SameBits(clip.height, o.clip.height) && layer == o.layer && order == o.order;
}

KeptDrawRun::Key KeptDrawRun::KeyFor(uint64_t version, const PixelFrame& frame, const DrawContext& context) {
    return Key{version, SpriteRegistry::Generation(), frame, context.alpha, context.clip, context.layer, context.order};
}

bool KeptDrawRun::CachesOn() { return GameObject::CachesEnabled(); }

const CameraProjection& DrawContext::Projection() const {
    if (_projected != camera || !GameObject::CachesEnabled()) {
        _projection = camera->Projection();
        _projected = camera;
    }
    return _projection;
}

Vector2 DrawContext::ToPixels(Vector3 world) const {
    const Vector2 screen = camera != nullptr ? Projection().WorldToScreenPoint(world).XY() : world.XY();
    return {screen.x, screenHeight - screen.y};
}

float DrawContext::PixelsPerUnit(Vector3 world) const {
    if (camera == nullptr) return 1.0f;
    const CameraProjection& projection = Projection();
    const float upp = projection.WorldUnitsPerPixel(world.z - projection.eye.z);
    return upp > 0.0f ? 1.0f / upp : 0.0f;
}

void DrawContext::SetCamera(const Camera* view) {
    camera = view;
    if (view != nullptr) (void)Projection();
}

PixelFrame::PixelFrame(const DrawContext& context, const Transform& transform) {
    const Transform::World world = transform.WorldFrame();
    const Vector3 o = world.Apply(Vector3::Zero());
    const Vector3 x = world.Apply({1.0f, 0.0f, 0.0f});
    const Vector3 y = world.Apply({0.0f, 1.0f, 0.0f});
    origin = context.ToPixels(o);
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

void Graphic::Awake() { (void)GetRectTransform(); }

RectTransform& Graphic::GetRectTransform() const {
    // An object's transform only ever changes into a rect transform, so the one found last
    // holds while the object still has it.
    const Transform* current = &GetGameObject().GetTransform();
    if (current == _rectTransformBase && GameObject::CachesEnabled()) return *_rectTransform;
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (rect == nullptr) rect = &GetGameObject().ReplaceTransform<RectTransform>();
    _rectTransform = rect;
    _rectTransformBase = &GetGameObject().GetTransform();
    return *rect;
}

Canvas* Graphic::GetCanvas() const { return Canvas::FindFor(GetGameObject()); }

void Graphic::SetLayoutDirty() const {
    if (auto* rect = RectTransform::Of(GetGameObject())) rect->MarkLayoutDirty();
}

bool Graphic::HitTest(Vector2 localPoint) const {
    const Rect r = GetRectTransform().GetRect();
    return localPoint.x >= r.XMin() && localPoint.x <= r.XMax() && localPoint.y >= r.YMin() && localPoint.y <= r.YMax();
}

void Graphic::AddLocalQuad(DrawContext& context, const PixelFrame& frame, const std::string& sprite, Vector2 localMin,
                           Vector2 localMax, Vector2 uvMin, Vector2 uvMax, Color color, uint32_t sourceId) {
    if (localMax.x <= localMin.x || localMax.y <= localMin.y) return;
    const Vector2 corners[4] = {frame.Apply({localMin.x, localMax.y}), frame.Apply({localMax.x, localMax.y}),
                                frame.Apply({localMax.x, localMin.y}), frame.Apply({localMin.x, localMin.y})};
    const Vector2 uvs[4] = {
        {uvMin.x, 1.0f - uvMax.y}, {uvMax.x, 1.0f - uvMax.y}, {uvMax.x, 1.0f - uvMin.y}, {uvMin.x, 1.0f - uvMin.y}};
    context.list->AddQuad(sprite, corners, uvs, DrawColor::From(color), context.clip, context.layer, context.order, sourceId);
}

}  // namespace engine::ui
