#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

class Camera;
class RectTransform;

enum class RenderMode : uint8_t {
    ScreenSpaceOverlay = 0,  // drawn over everything, world units = screen pixels
    ScreenSpaceCamera = 1,   // fills the camera's view at `PlaneDistance` in front of it
    WorldSpace = 2,          // a rectangle placed in the world like any object
};

// The root of a tree of UI graphics. A root canvas drives its own RectTransform: in the screen
// modes it is sized to the screen divided by the scale factor and placed so one canvas unit is
// 1/scaleFactor pixels (the object's rect transform is created on demand). A canvas below
// another canvas draws with its root unless it overrides sorting.
//
// Within a canvas, graphics draw in hierarchy order (parents before children, siblings in
// order); the canvas as a whole takes its place among canvases and world sprites by sorting
// layer and order. Camera canvases without a camera behave as overlay canvases.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    Camera* WorldCamera() const;  // null when unset or destroyed
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);

    const std::string& SortingLayerName() const { return _sortingLayer.Name(); }
    void SetSortingLayerName(std::string name);
    int SortingLayerIndex() const;  // SortingLayers::IndexOf of the effective layer
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        _sortingOrder = order;
        SortKeys::NoteChanged();
    }
    bool OverrideSorting() const { return _overrideSorting; }  // nested canvases only
    void SetOverrideSorting(bool value) {
        _overrideSorting = value;
        SortKeys::NoteChanged();
    }

    // Canvas units per screen pixel inverse: 1 canvas unit = ScaleFactor() pixels (screen modes).
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // The canvas whose sorting this one draws with (itself when root or overriding).
    Canvas& SortingCanvas();
    RectTransform& GetRectTransform();
    // The camera a screen point must go through for this canvas (nullptr for overlay).
    Camera* EventCamera();

    // Refits a root canvas to the screen, its scaler and its camera. Called every frame before
    // drawing and before pointer raycasts; call it after changing the screen in tests.
    void UpdateRootRect();

    // Refits every root canvas and runs all layout now (sizes are then current before drawing).
    static void ForceUpdateCanvases();
    // Every enabled canvas on an active object, in no particular order.
    static const std::vector<Canvas*>& AllCanvases();
    // The nearest canvas at or above an object; nullptr if none.
    static Canvas* FindFor(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    WeakRef<Camera> _camera;
    float _planeDistance = 100.0f;
    SortingLayerRef _sortingLayer;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
};

}  // namespace engine::ui
