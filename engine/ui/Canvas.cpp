/*
 * Keeps one list of the enabled canvases and fits each root canvas's rectangle to the screen.
 * UpdateRootRect does the fitting: it takes the scale factor from the object's scaler, sizes the
 * rectangle by it, then places it in screen pixels or in front of the camera. OnEnable,
 * ForceUpdateCanvases and the setters that affect the fit all lead there. Sorting, root and event
 * camera are worked out by climbing the parents with FindFor at each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

namespace {

std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

Canvas::Canvas() {
    AddKindTag(kinds::Canvas);
    RenderSystem::Install();
}

// Covers a canvas destroyed while still listed, as the list holds bare pointers; erasing an absent
// one does nothing.
Canvas::~Canvas() { std::erase(Canvases(), this); }

void Canvas::Awake() { (void)GetRectTransform(); }

void Canvas::OnEnable() {
    if (std::find(Canvases().begin(), Canvases().end(), this) == Canvases().end()) Canvases().push_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() { std::erase(Canvases(), this); }

const std::vector<Canvas*>& Canvas::AllCanvases() { return Canvases(); }

void Canvas::ForceUpdateCanvases() {
    // A copy, so a canvas enabled or disabled during the loop cannot invalidate the iteration.
    // Layout runs after it, on the new root sizes.
    const std::vector<Canvas*> canvases = Canvases();
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled()) canvas->UpdateRootRect();
    }
    LayoutRebuilder::ForceRebuildAll();
}

Canvas* Canvas::FindFor(const GameObject& object) { return static_cast<Canvas*>(object.NearestEnabledWithTag(kinds::Canvas)); }

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    SortKeys::NoteChanged();
    UpdateRootRect();
}

Camera* Canvas::WorldCamera() const { return _camera.Get(); }

void Canvas::SetWorldCamera(Camera* camera) {
    _camera.Reset(camera);
    SortKeys::NoteChanged();
    UpdateRootRect();
}

void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    SortKeys::NoteChanged();
    UpdateRootRect();
}

void Canvas::SetSortingLayerName(std::string name) { _sortingLayer.SetName(std::move(name)); }

// A nested canvas's own layer counts only when it overrides sorting. The const_cast is there
// because SortingCanvas returns a mutable reference; nothing is modified.
int Canvas::SortingLayerIndex() const {
    const Canvas& sorting = const_cast<Canvas*>(this)->SortingCanvas();
    return sorting._sortingLayer.Index();
}

void Canvas::SetScaleFactor(float factor) {
    // UpdateRootRect divides by the factor, so it must stay above 0. An enabled scaler on the
    // object replaces the value at the next refit.
    if (factor <= 0.0f) return;
    _scaleFactor = factor;
    UpdateRootRect();
}

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent, since from its own object it could find this canvas itself.
    const GameObject* parent = GetGameObject().Parent();
    return parent == nullptr || FindFor(*parent) == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (const GameObject* o = GetGameObject().Parent(); o != nullptr;) {
        Canvas* above = FindFor(*o);
        if (above == nullptr) break;
        root = above;
        o = above->GetGameObject().Parent();
    }
    return *root;
}

// Climbs until a canvas overrides sorting or has none above it: with C inside B inside A and B
// overriding, C sorts with B.
Canvas& Canvas::SortingCanvas() {
    if (_overrideSorting) return *this;
    const GameObject* parent = GetGameObject().Parent();
    Canvas* above = parent != nullptr ? FindFor(*parent) : nullptr;
    return above != nullptr ? above->SortingCanvas() : *this;
}

RectTransform& Canvas::GetRectTransform() {
    if (auto* rect = RectTransform::Of(GetGameObject())) return *rect;
    return GetGameObject().ReplaceTransform<RectTransform>();
}

Camera* Canvas::EventCamera() {
    Canvas& root = RootCanvas();
    switch (root._renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.WorldCamera();
        case RenderMode::WorldSpace: return root.WorldCamera() != nullptr ? root.WorldCamera() : Camera::Main();
    }
    return nullptr;
}

void Canvas::UpdateRootRect() {
    if (_renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    // Every root canvas runs this every frame: the scaler is found by its kind tag.
    CanvasScaler* scaler = nullptr;
    GetGameObject().ForEachComponent([&scaler](Component& c) {
        if (scaler == nullptr && (c.KindTags() & kinds::CanvasScaler) != 0) scaler = static_cast<CanvasScaler*>(&c);
    });
    if (scaler != nullptr && scaler->IsEnabled()) {
        const float factor =
            scaler->ComputeScaleFactor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        // A factor of 0 or less is refused and the last good one stays, as the size below is
        // divided by it.
        if (factor > 0.0f) _scaleFactor = factor;
    }
    RectTransform& rect = GetRectTransform();
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    // With both anchors at one point the size delta is the whole size. A 585 x 1266 screen at
    // factor 0.5 gives 1170 x 2532 units.
    rect.SetAnchors(Vector2::Zero(), Vector2::Zero());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({w / _scaleFactor, h / _scaleFactor});

    Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
    Vector3 position;
    float scale = _scaleFactor;
    if (camera != nullptr) {
        const Rect pixels = camera->PixelRect();
        const Vector3 eye = camera->GetTransform().Position();
        position = camera->ScreenToWorldPoint({pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, _planeDistance});
        position.z = eye.z + _planeDistance;
        // World units per pixel times pixels per canvas unit: an orthographic size of 5 over 1000
        // pixels is 0.01, so factor 2 gives 0.02.
        scale = camera->WorldUnitsPerPixel(_planeDistance) * _scaleFactor;
    } else {
        position = {w * 0.5f, h * 0.5f, 0.0f};
    }
    if (rect.RotationZ() != 0.0f) rect.SetRotationZ(0.0f);
    if (rect.Position() != position) rect.SetPosition(position);
    const Transform* parent = rect.Parent();
    const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
    // Cancels the parent's scale, so 0.5 under a parent scaled by 2 becomes 0.25 locally; a parent
    // scale of 0 leaves the value undivided.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    const Vector3 local{divide(scale, parentScale.x), divide(scale, parentScale.y), 1.0f};
    if (rect.LocalScale() != local) rect.SetLocalScale(local);
}

}  // namespace engine::ui
