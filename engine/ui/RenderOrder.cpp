#include "engine/ui/RenderOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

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
// is kept until the scene's structure generation moves on. Sort keys are read again only when
// something they come from moved: a sort key itself, a depth, the layer list or the main camera.
struct WalkEntry {
    RenderOrder::Kind kind = RenderOrder::Kind::Canvas;
    Component* component = nullptr;
    bool insideCanvas = false;
    // The keys last read and whether it drew as an item of its own then.
    bool drawn = false;
    RenderOrder::Item keys;
    float z = 0.0f;
    uint64_t zStamp = 0;  // the world frame z was read from
    Canvas* host = nullptr;
    bool copied = false;  // taken over from the walk before, keys and all
};

// The walk of the scene in scene order. `host` is the canvas Canvas::FindFor gives for the
// parent (null above any): the first canvas on the nearest object that has one, if that one is
// enabled. Worked out on the way down rather than climbing from every renderer.
//
// A subtree with no change marked since the last walk, walked under the same canvas context,
// gives what it gave then: its stretch of the last walk's output is copied over, with the keys
// read for it. Each object keeps where its stretch lay relative to its parent's, so a copied
// subtree's insides stay where they were relative to it.
struct SceneWalker {
    std::vector<WalkEntry>& out;
    const std::vector<WalkEntry>& last;
    uint64_t walk = 0;

    // `parentLast`: where the parent's stretch lay in the last walk's output (-1: nowhere known);
    // `parentLaidOut`: the walk that last laid the parent's children out.
    void Walk(GameObject& object, bool insideCanvas, Canvas* host, int64_t parentLast, uint64_t parentLaidOut,
              size_t parentBegin) {
        GameObject::WalkRecord& record = object.Walked();
        const size_t first = out.size();
        const bool known = parentLast >= 0 && record.placed != 0 && record.placed == parentLaidOut;
        const int64_t lastAt = known ? parentLast + static_cast<int64_t>(record.offset) : -1;
        record.placed = walk;
        record.offset = static_cast<uint32_t>(first - parentBegin);
        if (lastAt >= 0 && record.changed != walk && record.context == host && record.flag == insideCanvas) {
            const auto from = last.begin() + lastAt;
            const size_t at = out.size();
            out.insert(out.end(), from, from + record.count);
            for (size_t i = at; i < out.size(); ++i) out[i].copied = true;
            return;
        }
        const uint64_t laidOutBefore = record.laidOut;
        record.laidOut = walk;
        record.context = host;
        record.flag = insideCanvas;
        record.count = 0;
        if (!object.ActiveInHierarchy()) return;
        // One pass over the components: the object's first canvas, met after some of its renderers,
        // becomes their host too.
        bool sawCanvas = false;
        auto world = [&](RenderOrder::Kind kind, Component& c) {
            out.push_back({kind, &c, insideCanvas, false, {}, 0.0f, 0, host, false});
        };
        object.ForEachComponent([&](Component& c) {
            const uint32_t tags = c.KindTags();
            if ((tags & kinds::Canvas) != 0 && !sawCanvas) {
                sawCanvas = true;
                if (c.IsEnabled()) {
                    host = static_cast<Canvas*>(&c);
                    for (size_t i = first; i < out.size(); ++i) {
                        if (out[i].kind != RenderOrder::Kind::Canvas) out[i].host = host;
                    }
                }
            }
            if (tags == 0 || !c.IsEnabled()) return;
            if ((tags & kinds::Canvas) != 0) {
                out.push_back({RenderOrder::Kind::Canvas, &c, insideCanvas, false, {}, 0.0f, 0, nullptr, false});
                insideCanvas = true;
            } else if ((tags & kinds::Sprite) != 0) {
                world(RenderOrder::Kind::Sprite, c);
            } else if ((tags & kinds::Particles) != 0) {
                world(RenderOrder::Kind::Particles, c);
            } else if ((tags & kinds::Text) != 0 && !insideCanvas) {
                world(RenderOrder::Kind::WorldText, c);
            }
        });
        for (int i = 0; i < object.ChildCount(); ++i) {
            Walk(object.GetChild(i), insideCanvas, host, lastAt, laidOutBefore, first);
        }
        record.count = static_cast<uint32_t>(out.size() - first);
    }
};

// The world z an item sorts by, read again only when its transform's world frame is new.
float WorldZ(const Component& c, WalkEntry& e) {
    const Transform& t = c.GetGameObject().GetTransform();
    const uint64_t stamp = t.WorldStamp();
    if (stamp == 0 || stamp != e.zStamp) {
        e.z = t.Position().z;
        e.zStamp = stamp;
    }
    return e.z;
}

// The entry's sort keys as they are now; false when it draws as no item of its own (a nested
// canvas that sorts with its root).
bool ReadKeys(WalkEntry& e, float cameraZ, RenderOrder::Item& item) {
    Component& c = *e.component;
    item.kind = e.kind;
    item.component = &c;
    item.overlay = false;
    switch (e.kind) {
        case RenderOrder::Kind::Canvas: {
            auto& canvas = static_cast<Canvas&>(c);
            if (!canvas.IsRootCanvas() && !canvas.OverrideSorting()) return false;
            Canvas& root = canvas.RootCanvas();
            item.layer = canvas.SortingLayerIndex();
            item.order = canvas.SortingCanvas().SortingOrder();
            Camera* camera = RenderOrder::CanvasCamera(canvas);
            item.overlay = camera == nullptr;
            if (root.GetRenderMode() == RenderMode::ScreenSpaceCamera && camera != nullptr) {
                item.depth = root.PlaneDistance();
            } else {
                item.depth = WorldZ(c, e) - cameraZ;
            }
            return true;
        }
        case RenderOrder::Kind::Sprite: {
            auto& sprite = static_cast<SpriteRenderer&>(c);
            item.layer = sprite.SortingLayerIndex();
            item.order = sprite.SortingOrder();
            item.depth = WorldZ(c, e) - cameraZ;
            return true;
        }
        case RenderOrder::Kind::Particles: {
            auto& particles = static_cast<ParticleSystem&>(c);
            // Inside an overlay canvas the effect draws with the overlays, over everything.
            Canvas* host = e.insideCanvas ? e.host : nullptr;
            item.overlay = host != nullptr && RenderOrder::CanvasCamera(*host) == nullptr;
            item.layer = particles.SortingLayerIndex();
            item.order = particles.SortingOrder();
            item.depth = WorldZ(c, e) - cameraZ;
            return true;
        }
        case RenderOrder::Kind::WorldText: {
            auto& text = static_cast<Text&>(c);
            item.layer = text.SortingLayerIndex();
            item.order = text.SortingOrder();
            item.depth = WorldZ(c, e) - cameraZ;
            return true;
        }
    }
    return false;
}

bool SameKeys(const RenderOrder::Item& a, const RenderOrder::Item& b) {
    // Depths by their bits, so a NaN depth matches itself.
    return a.overlay == b.overlay && a.layer == b.layer && a.order == b.order &&
           std::bit_cast<uint32_t>(a.depth) == std::bit_cast<uint32_t>(b.depth);
}

bool DrawsBefore(const RenderOrder::Item& a, const RenderOrder::Item& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
}

// Items of one overlay flag, layer and order: most of a scene shares a few of these, and within
// one the depths are mostly all the same.
struct Bucket {
    bool overlay = false;
    int layer = 0;
    int order = 0;
    size_t count = 0;
    size_t at = 0;
    bool operator<(const Bucket& b) const {
        if (overlay != b.overlay) return !overlay;
        if (layer != b.layer) return layer < b.layer;
        return order < b.order;
    }
};

// The stable sort by DrawsBefore of items listed in scene order, as a stable spread into their
// buckets (in the buckets' order) and a stable sort by depth only in buckets whose depths differ.
struct SortLists {
    std::vector<Bucket> buckets;
    std::vector<uint32_t> which;    // each item's bucket
    std::vector<uint32_t> byOrder;  // buckets in draw order
    std::vector<RenderOrder::Item> spare;
    // Open addressing from a bucket's keys to its index (-1: free), at most half full: a scene
    // has tens of buckets and its items take turns between them.
    std::vector<int32_t> table;
};

size_t BucketHash(bool overlay, int layer, int order) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(layer)) << 33) ^
                         (static_cast<uint64_t>(static_cast<uint32_t>(order)) << 1) ^ (overlay ? 1u : 0u);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
}

// The index of the bucket with the item's keys, a new one at the end when none has them.
size_t FindOrAddBucket(const RenderOrder::Item& item, SortLists& lists) {
    std::vector<Bucket>& buckets = lists.buckets;
    std::vector<int32_t>& table = lists.table;
    auto same = [&](const Bucket& b) { return b.overlay == item.overlay && b.layer == item.layer && b.order == item.order; };
    size_t mask = table.size() - 1;
    for (size_t h = BucketHash(item.overlay, item.layer, item.order) & mask;; h = (h + 1) & mask) {
        const int32_t b = table[h];
        if (b >= 0 && same(buckets[static_cast<size_t>(b)])) return static_cast<size_t>(b);
        if (b >= 0) continue;
        const size_t added = buckets.size();
        buckets.push_back({item.overlay, item.layer, item.order, 0, 0});
        table[h] = static_cast<int32_t>(added);
        if (2 * buckets.size() > table.size()) {
            table.assign(2 * table.size(), -1);
            mask = table.size() - 1;
            for (size_t i = 0; i < buckets.size(); ++i) {
                size_t at = BucketHash(buckets[i].overlay, buckets[i].layer, buckets[i].order) & mask;
                while (table[at] >= 0) at = (at + 1) & mask;
                table[at] = static_cast<int32_t>(i);
            }
        }
        return added;
    }
}

void SortInPlace(std::vector<RenderOrder::Item>& items, SortLists& lists) {
    std::vector<Bucket>& buckets = lists.buckets;
    std::vector<uint32_t>& which = lists.which;
    std::vector<RenderOrder::Item>& spare = lists.spare;
    buckets.clear();
    lists.table.assign(64, -1);
    which.resize(items.size());
    size_t last = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const RenderOrder::Item& item = items[i];
        auto same = [&](const Bucket& b) { return b.overlay == item.overlay && b.layer == item.layer && b.order == item.order; };
        if (buckets.empty() || !same(buckets[last])) last = FindOrAddBucket(item, lists);
        ++buckets[last].count;
        which[i] = static_cast<uint32_t>(last);
    }
    {
        std::vector<uint32_t>& byOrder = lists.byOrder;
        byOrder.resize(buckets.size());
        for (size_t b = 0; b < buckets.size(); ++b) byOrder[b] = static_cast<uint32_t>(b);
        std::sort(byOrder.begin(), byOrder.end(), [&](uint32_t a, uint32_t b) { return buckets[a] < buckets[b]; });
        size_t at = 0;
        for (uint32_t b : byOrder) {
            buckets[b].at = at;
            at += buckets[b].count;
        }
    }
    spare.resize(items.size());
    for (Bucket& b : buckets) b.count = b.at;  // each bucket's next place
    for (size_t i = 0; i < items.size(); ++i) spare[buckets[which[i]].count++] = items[i];
    items.swap(spare);
    for (const Bucket& b : buckets) {
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(b.at);
        const auto end = items.begin() + static_cast<std::ptrdiff_t>(b.count);
        const bool even = std::all_of(first, end, [&](const RenderOrder::Item& item) { return !(item.depth != first->depth); });
        if (!even) std::stable_sort(first, end, DrawsBefore);
    }
}

struct CollectCache {
    std::vector<WalkEntry> entries;
    std::vector<WalkEntry> lastEntries;  // the walk before, while the next walk copies from it
    uint64_t lastWalk = 0;
    uint64_t generation = 0;
    bool valid = false;
    // What the keys were last read under.
    uint64_t keys = 0;
    uint64_t depths = 0;
    uint64_t layers = 0;
    const Camera* main = nullptr;
    uint32_t cameraZ = 0;
    std::vector<RenderOrder::Item> sorted;
    uint64_t made = 1;
    SortLists lists;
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

uint64_t RenderOrder::Generation() { return Cache().made; }

const std::vector<RenderOrder::Item>& RenderOrder::Collect() {
    CollectCache& cache = Cache();
    const bool cached = GameObject::CachesEnabled();
    bool changed = !cached || !cache.valid;
    if (changed || cache.generation != GameObject::StructureGeneration()) {
        cache.entries.swap(cache.lastEntries);
        cache.entries.clear();
        // With the caches off every subtree is walked, and still recorded for the next walk.
        SceneWalker walker{cache.entries, cache.lastEntries, GameObject::TakeWalk()};
        const int64_t rootsLast = cached && cache.lastWalk != 0 ? 0 : -1;
        for (GameObject* root : Scene::GetRootObjects()) walker.Walk(*root, false, nullptr, rootsLast, cache.lastWalk, 0);
        cache.lastWalk = walker.walk;
        cache.generation = GameObject::StructureGeneration();
        changed = true;
    }
    Camera* main = Camera::Main();
    const float cameraZ = main != nullptr ? main->GetTransform().Position().z : 0.0f;
    const uint64_t keys = SortKeys::Generation();
    const uint64_t depths = Transform::DepthGeneration();
    const uint64_t layers = SortingLayers::Generation();
    if (!changed && keys == cache.keys && depths == cache.depths && layers == cache.layers && main == cache.main &&
        std::bit_cast<uint32_t>(cameraZ) == cache.cameraZ) {
        return cache.sorted;
    }
    // Keys change only with these; while none moved, a copied entry's keys are the ones read.
    const bool steady = cached && cache.valid && keys == cache.keys && depths == cache.depths && layers == cache.layers &&
                        main == cache.main && std::bit_cast<uint32_t>(cameraZ) == cache.cameraZ;
    cache.keys = keys;
    cache.depths = depths;
    cache.layers = layers;
    cache.main = main;
    cache.cameraZ = std::bit_cast<uint32_t>(cameraZ);
    // Keys read fresh; while every one is as it was, so is the order.
    RenderOrder::Item item;
    for (WalkEntry& e : cache.entries) {
        if (steady && e.copied) continue;
        if (!cached) e.zStamp = 0;
        const bool drawn = ReadKeys(e, cameraZ, item);
        if (drawn != e.drawn || (drawn && !SameKeys(item, e.keys))) {
            e.drawn = drawn;
            e.keys = item;
            changed = true;
        }
    }
    if (!changed) return cache.sorted;
    ++cache.made;
    cache.sorted.clear();
    uint32_t sequence = 0;
    for (const WalkEntry& e : cache.entries) {
        if (!e.drawn) continue;
        cache.sorted.push_back(e.keys);
        cache.sorted.back().sequence = sequence++;
        cache.sorted.back().host = e.host;
    }
    SortInPlace(cache.sorted, cache.lists);
    cache.valid = cached;
    return cache.sorted;
}

namespace {

// The walker's lists, kept between walks so a frame's walks allocate nothing; one set per
// walk in progress (a visit could start another).
struct WalkLists {
    std::vector<const RectTransform*> masks;
    std::vector<Graphic*> graphics;
};

struct CanvasWalker {
    const DrawContext& base;
    const std::function<void(RenderOrder::GraphicVisit&)>& visit;
    Canvas& canvas;
    std::vector<const RectTransform*>& masks;
    std::vector<Graphic*>& graphics;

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
        bool sawCanvas = false, sawMask = false;
        // Snapshot of the graphics taken in the same pass, as a visit may touch the object;
        // children are walked after it is used up.
        graphics.clear();
        object.ForEachComponent([&](Component& c) {
            const uint32_t tags = c.KindTags();
            if ((tags & kinds::Canvas) != 0 && !sawCanvas) sawCanvas = true, nested = static_cast<Canvas*>(&c);
            if ((tags & kinds::Mask) != 0 && !sawMask) sawMask = true, mask = static_cast<Mask*>(&c);
            if ((tags & kinds::Graphic) != 0) graphics.push_back(static_cast<Graphic*>(&c));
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
    static std::vector<std::unique_ptr<WalkLists>> lists;
    static size_t walking = 0;
    if (walking == lists.size()) lists.push_back(std::make_unique<WalkLists>());
    WalkLists& mine = *lists[walking];
    mine.masks.clear();
    mine.graphics.clear();
    ++walking;
    struct Leave {
        size_t& walking;
        ~Leave() { --walking; }
    } leave{walking};
    CanvasWalker walker{base, visit, canvas, mine.masks, mine.graphics};
    // Groups above a nested canvas still count.
    float alpha = 1.0f;
    bool blocks = true, interactable = true;
    if (GameObject* parent = canvas.GetGameObject().Parent()) {
        const CanvasGroup::Effect effect = CanvasGroup::EffectOn(*parent);
        alpha = effect.alpha;
        blocks = effect.blocksRaycasts;
        interactable = effect.interactable;
    }
    walker.Walk(canvas.GetGameObject(), alpha, blocks, interactable, DrawClip{}, true);
}

}  // namespace engine::ui
