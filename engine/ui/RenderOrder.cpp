#include "engine/ui/RenderOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// What the scene walk finds, in scene order: the renderers that may draw, with the canvas
// context the walk saw. It only changes with the hierarchy, activity or enabled flags, so it
// is kept until the scene's structure generation moves on; sort keys are read every frame.
struct WalkEntry {
    RenderOrder::Kind kind = RenderOrder::Kind::Canvas;
    Component* component = nullptr;
    bool insideCanvas = false;
};

void WalkScene(GameObject& object, bool insideCanvas, std::vector<WalkEntry>& out) {
    if (!object.ActiveInHierarchy()) return;
    object.ForEachComponent([&](Component& c) {
        const uint32_t tags = c.KindTags();
        if (tags == 0 || !c.IsEnabled()) return;
        if ((tags & kinds::Canvas) != 0) {
            out.push_back({RenderOrder::Kind::Canvas, &c, insideCanvas});
            insideCanvas = true;
        } else if ((tags & kinds::Sprite) != 0) {
            out.push_back({RenderOrder::Kind::Sprite, &c, insideCanvas});
        } else if ((tags & kinds::Particles) != 0) {
            out.push_back({RenderOrder::Kind::Particles, &c, insideCanvas});
        } else if ((tags & kinds::Text) != 0 && !insideCanvas) {
            out.push_back({RenderOrder::Kind::WorldText, &c, insideCanvas});
        }
    });
    for (int i = 0; i < object.ChildCount(); ++i) WalkScene(object.GetChild(i), insideCanvas, out);
}

struct Collector {
    std::vector<RenderOrder::Item>& items;
    uint32_t sequence = 0;
    float cameraZ = 0.0f;

    void Add(RenderOrder::Kind kind, Component& component, int layer, int order, float worldZ, bool overlay = false) {
        RenderOrder::Item item;
        item.overlay = overlay;
        item.kind = kind;
        item.component = &component;
        item.layer = layer;
        item.order = order;
        item.depth = worldZ - cameraZ;
        item.sequence = sequence++;
        items.push_back(item);
    }

    void Add(const WalkEntry& e) {
        Component& c = *e.component;
        switch (e.kind) {
            case RenderOrder::Kind::Canvas: {
                auto& canvas = static_cast<Canvas&>(c);
                if (canvas.IsRootCanvas() || canvas.OverrideSorting()) AddCanvas(canvas);
                break;
            }
            case RenderOrder::Kind::Sprite: {
                auto& sprite = static_cast<SpriteRenderer&>(c);
                Add(e.kind, sprite, sprite.SortingLayerIndex(), sprite.SortingOrder(), c.GetTransform().Position().z);
                break;
            }
            case RenderOrder::Kind::Particles: {
                auto& particles = static_cast<ParticleSystem&>(c);
                // Inside an overlay canvas the effect draws with the overlays, over everything.
                Canvas* host = e.insideCanvas ? Canvas::FindFor(c.GetGameObject()) : nullptr;
                const bool overlay = host != nullptr && RenderOrder::CanvasCamera(*host) == nullptr;
                Add(e.kind, particles, particles.SortingLayerIndex(), particles.SortingOrder(), c.GetTransform().Position().z,
                    overlay);
                break;
            }
            case RenderOrder::Kind::WorldText: {
                auto& text = static_cast<Text&>(c);
                Add(e.kind, text, text.SortingLayerIndex(), text.SortingOrder(), c.GetTransform().Position().z);
                break;
            }
        }
    }

    void AddCanvas(Canvas& canvas) {
        Canvas& root = canvas.RootCanvas();
        RenderOrder::Item item;
        item.kind = RenderOrder::Kind::Canvas;
        item.component = &canvas;
        item.layer = canvas.SortingLayerIndex();
        item.order = canvas.SortingCanvas().SortingOrder();
        Camera* camera = RenderOrder::CanvasCamera(canvas);
        item.overlay = camera == nullptr;
        if (root.GetRenderMode() == RenderMode::ScreenSpaceCamera && camera != nullptr) {
            item.depth = root.PlaneDistance();
        } else {
            item.depth = canvas.GetTransform().Position().z - cameraZ;
        }
        item.sequence = sequence++;
        items.push_back(item);
    }
};

bool SameItem(const RenderOrder::Item& a, const RenderOrder::Item& b) {
    // Depths by their bits, so a NaN depth matches itself.
    return a.kind == b.kind && a.component == b.component && a.overlay == b.overlay && a.layer == b.layer && a.order == b.order &&
           std::bit_cast<uint32_t>(a.depth) == std::bit_cast<uint32_t>(b.depth) && a.sequence == b.sequence;
}

struct CollectCache {
    std::vector<WalkEntry> entries;
    uint64_t generation = 0;
    std::vector<RenderOrder::Item> inSceneOrder;  // this call's items before sorting
    std::vector<RenderOrder::Item> lastInSceneOrder;
    std::vector<RenderOrder::Item> sorted;
};

CollectCache& Cache() {
    static CollectCache cache;
    return cache;
}

}  // namespace

Camera* RenderOrder::CanvasCamera(Canvas& canvas) {
    Canvas& root = canvas.RootCanvas();
    switch (root.GetRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.WorldCamera();
        case RenderMode::WorldSpace: return root.WorldCamera() != nullptr ? root.WorldCamera() : Camera::Main();
    }
    return nullptr;
}

const std::vector<RenderOrder::Item>& RenderOrder::Collect() {
    CollectCache& cache = Cache();
    const bool cached = GameObject::CachesEnabled();
    if (!cached || cache.generation != GameObject::StructureGeneration()) {
        cache.entries.clear();
        for (GameObject* root : Scene::GetRootObjects()) WalkScene(*root, false, cache.entries);
        cache.generation = cached ? GameObject::StructureGeneration() : 0;
    }
    cache.inSceneOrder.clear();
    Collector collector{cache.inSceneOrder};
    Camera* main = Camera::Main();
    collector.cameraZ = main != nullptr ? main->GetTransform().Position().z : 0.0f;
    for (const WalkEntry& e : cache.entries) collector.Add(e);
    // Unchanged keys since the last call: last call's order still holds.
    auto& items = cache.inSceneOrder;
    if (cached &&
        std::equal(items.begin(), items.end(), cache.lastInSceneOrder.begin(), cache.lastInSceneOrder.end(), SameItem)) {
        return cache.sorted;
    }
    cache.lastInSceneOrder = items;
    cache.sorted = items;
    std::stable_sort(cache.sorted.begin(), cache.sorted.end(), [](const Item& a, const Item& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    if (!cached) cache.lastInSceneOrder.clear();
    return cache.sorted;
}

namespace {

struct CanvasWalker {
    const DrawContext& base;
    const std::function<void(RenderOrder::GraphicVisit&)>& visit;
    Canvas& canvas;
    std::vector<const RectTransform*> masks;
    std::vector<Graphic*> graphics;

    DrawClip Intersect(const DrawClip& clip, const RectTransform& rect) const {
        const auto corners = rect.GetWorldCorners();
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 p = base.ToPixels(corners[i]);
            if (i == 0) {
                x0 = x1 = p.x, y0 = y1 = p.y;
            } else {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
        }
        if (clip.enabled) {
            x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y);
            x1 = std::min(x1, clip.x + clip.width), y1 = std::min(y1, clip.y + clip.height);
        }
        return DrawClip{true, x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    void Walk(GameObject& object, float alpha, bool blocks, bool interactable, DrawClip clip, bool isRoot) {
        if (!object.ActiveInHierarchy()) return;
        // One pass for the first canvas and mask and every group, as the typed lookups would.
        Canvas* nested = nullptr;
        Mask* mask = nullptr;
        bool sawCanvas = false, sawMask = false, hasGraphic = false;
        object.ForEachComponent([&](Component& c) {
            const uint32_t tags = c.KindTags();
            if ((tags & kinds::Canvas) != 0 && !sawCanvas) sawCanvas = true, nested = static_cast<Canvas*>(&c);
            if ((tags & kinds::Mask) != 0 && !sawMask) sawMask = true, mask = static_cast<Mask*>(&c);
            if ((tags & kinds::Graphic) != 0) hasGraphic = true;
            if ((tags & kinds::CanvasGroup) != 0 && c.IsEnabled()) {
                auto& group = static_cast<CanvasGroup&>(c);
                if (group.IgnoreParentGroups()) {
                    alpha = group.Alpha(), blocks = group.BlocksRaycasts(), interactable = group.Interactable();
                } else {
                    alpha *= group.Alpha(), blocks = blocks && group.BlocksRaycasts();
                    interactable = interactable && group.Interactable();
                }
            }
        });
        if (!isRoot && nested != nullptr && nested->IsEnabled() && nested->OverrideSorting()) {
            return;  // drawn as its own item
        }
        if (mask != nullptr && !mask->IsEnabled()) mask = nullptr;
        const bool drawOwn = mask == nullptr || mask->ShowMaskGraphic();
        // Snapshot, as a visit may touch the object; children are walked after it is used up.
        graphics.clear();
        if (hasGraphic) {
            object.ForEachComponent([&](Component& c) {
                if ((c.KindTags() & kinds::Graphic) != 0) graphics.push_back(static_cast<Graphic*>(&c));
            });
        }
        for (Graphic* graphic : graphics) {
            if (!graphic->IsEnabled()) continue;
            RenderOrder::GraphicVisit v;
            v.graphic = graphic;
            v.alpha = drawOwn ? alpha : 0.0f;
            v.clip = clip;
            v.blocksRaycasts = blocks;
            v.interactable = interactable;
            v.masks = &masks;
            visit(v);
        }
        auto* rect = mask != nullptr ? RectTransform::Of(object) : nullptr;
        const bool pushed = mask != nullptr && rect != nullptr;
        if (pushed) {
            clip = Intersect(clip, *rect);
            masks.push_back(rect);
        }
        for (int i = 0; i < object.ChildCount(); ++i) Walk(object.GetChild(i), alpha, blocks, interactable, clip, false);
        if (pushed) masks.pop_back();
    }
};

}  // namespace

void RenderOrder::WalkCanvas(Canvas& canvas, const DrawContext& base, const std::function<void(GraphicVisit&)>& visit) {
    CanvasWalker walker{base, visit, canvas, {}, {}};
    // Groups above a nested canvas still count.
    float alpha = 1.0f;
    bool blocks = true, interactable = true;
    if (GameObject* parent = canvas.GetGameObject().Parent()) {
        alpha = CanvasGroup::EffectiveAlpha(*parent);
        blocks = CanvasGroup::IsBlockingRaycasts(*parent);
        interactable = CanvasGroup::IsInteractable(*parent);
    }
    walker.Walk(canvas.GetGameObject(), alpha, blocks, interactable, DrawClip{}, true);
}

}  // namespace engine::ui
