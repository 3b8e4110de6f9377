#include "engine/ui/RenderSystem.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderOrder.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// What a world renderer appended at one place of the order in the last build, and what it was
// made from: while all of it holds, the list keeps it where it lies and the renderer is not
// asked again. The renderer's own kept run stays behind as it was; the next time it is asked
// it appends that run anew, which gives the same commands.
struct Slot {
    const Component* component = nullptr;  // null: nothing recorded
    const Transform* transform = nullptr;
    uint64_t version = 0;
    uint64_t world = 0;
    uint64_t mapping = 0;
    uint64_t build = 0;
    int layer = 0;
    int order = 0;
    DrawList::Mark at;
    DrawList::Mark end;
};

// The renderer's draw version while what it draws holds apart from its transform and the
// context; 0 while it must be asked (a text to lay out again, a particle effect).
uint64_t SteadyVersion(const RenderOrder::Item& item) {
    switch (item.kind) {
        case RenderOrder::Kind::Sprite: return static_cast<const SpriteRenderer*>(item.component)->DrawVersion();
        case RenderOrder::Kind::WorldText: {
            const auto* text = static_cast<const Text*>(item.component);
            return text->LayoutHolds() ? text->DrawVersion() : 0;
        }
        case RenderOrder::Kind::Particles:
        case RenderOrder::Kind::Canvas: return 0;
    }
    return 0;
}

// The renderer's draw version as it is, for the record: what a text laid out by then is in
// it, and whether that layout still holds is asked when the record is used.
uint64_t DrawVersionOf(const RenderOrder::Item& item) {
    switch (item.kind) {
        case RenderOrder::Kind::Sprite: return static_cast<const SpriteRenderer*>(item.component)->DrawVersion();
        case RenderOrder::Kind::WorldText: return static_cast<const Text*>(item.component)->DrawVersion();
        case RenderOrder::Kind::Particles:
        case RenderOrder::Kind::Canvas: return 0;
    }
    return 0;
}

// Whether the renderer at this place of the order would append just what it did in the last
// build: the same renderer, order, version, world frame and mapping to pixels.
bool Unchanged(const Slot& slot, const RenderOrder::Item& item, uint64_t build, uint64_t mapping) {
    if (slot.component != item.component || slot.build + 1 != build || slot.layer != item.layer || slot.order != item.order ||
        slot.mapping != mapping || slot.version == 0 || SteadyVersion(item) != slot.version) {
        return false;
    }
    const Transform& transform = item.component->GetGameObject().GetTransform();
    const uint64_t world = transform.WorldStamp();
    return &transform == slot.transform && world != 0 && world == slot.world;
}

// What every record went by, taken at the end of a build: while all of it holds at the next,
// nothing a world renderer draws or where it lies has changed, and a record made or passed over
// in the last build needs no checking.
struct Quiet {
    uint64_t poses = 0, draws = 0, rects = 0, metrics = 0, order = 0, mapping = 0, structure = 0;
    bool operator==(const Quiet&) const = default;
};

Quiet QuietNow(uint64_t mapping) {
    return {Transform::PoseChanges(),         DrawChanges::Count(),      RectTransform::RectGeneration(),
            FontMetrics::Generation(),        RenderOrder::Generation(), mapping,
            GameObject::StructureGeneration()};
}

// What the renderer went by, read after it drew (a text lays out as it draws).
void Record(Slot& slot, const RenderOrder::Item& item, const DrawList::Mark& at, const DrawList::Mark& end, uint64_t build,
            uint64_t mapping) {
    const Transform& transform = item.component->GetGameObject().GetTransform();
    slot.component = item.component;
    slot.transform = &transform;
    slot.version = DrawVersionOf(item);
    slot.world = transform.WorldStamp();
    slot.mapping = mapping;
    slot.build = build;
    slot.layer = item.layer;
    slot.order = item.order;
    slot.at = at;
    slot.end = end;
}

// Where a world renderer keeps its place among the records; null for the kinds never passed over.
uint32_t* RecordSlotOf(const RenderOrder::Item& item) {
    switch (item.kind) {
        case RenderOrder::Kind::Sprite: return &static_cast<SpriteRenderer*>(item.component)->RecordSlot();
        case RenderOrder::Kind::WorldText: return &static_cast<Text*>(item.component)->RecordSlot();
        case RenderOrder::Kind::Particles:
        case RenderOrder::Kind::Canvas: return nullptr;
    }
    return nullptr;
}

// After a change of the scene's structure the order has new places: each renderer's record
// follows it from its old place (which the renderer itself names, so one destroyed and another
// made at its address is not confused with it).
void MoveRecords(std::vector<Slot>& slots, std::vector<Slot>& spare, const std::vector<RenderOrder::Item>& items) {
    spare.swap(slots);
    slots.assign(items.size(), Slot{});
    for (size_t i = 0; i < items.size(); ++i) {
        uint32_t* place = RecordSlotOf(items[i]);
        if (place == nullptr) continue;
        const uint32_t was = *place;
        *place = static_cast<uint32_t>(i);
        if (was < spare.size() && spare[was].component == items[i].component) slots[i] = spare[was];
    }
}

// Hands a stretch passed over to the list, which may move it up; false when the list does not
// hold it. `from` becomes where it now lies.
bool Close(DrawList& list, DrawList::Mark& from, const DrawList::Mark& to) {
    return list.Retain(
        from, {to.commands - from.commands, to.vertices - from.vertices, to.indices - from.indices, to.glyphs - from.glyphs});
}

// Moves the records of a stretch the list took somewhere else along with it (unsigned sums wrap
// as signed shifts would).
void MoveSlots(std::vector<Slot>& slots, size_t first, size_t last, const DrawList::Mark& was, const DrawList::Mark& now) {
    if (was == now) return;
    const DrawList::Mark shift{now.commands - was.commands, now.vertices - was.vertices, now.indices - was.indices,
                               now.glyphs - was.glyphs};
    for (size_t i = first; i < last; ++i) {
        Slot& slot = slots[i];
        if (slot.component == nullptr) continue;
        slot.at = DrawList::Add(slot.at, shift);
        slot.end = DrawList::Add(slot.end, shift);
    }
}

struct State {
    Event<>::Connection inputHook;
    Event<>::Connection renderHook;
    bool installed = false;
    DrawList list;
    uint64_t built = 0;
    std::optional<Color> clearColor;
    std::vector<Slot> slots;  // by place in the order
    std::vector<Slot> spareSlots;
    // The sprite catalogue, screen height and scene structure the slots were made under.
    uint64_t sprites = 0;
    int screenHeight = -1;
    uint64_t structure = 0;
    Quiet quiet;
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void RenderSystem::Install() {
    State& s = Get();
    if (s.installed) return;
    s.installed = true;
    s.inputHook = FrameLoop::AddSystem(FramePhase::Input, [] { EventSystem::Process(); });
    s.renderHook = FrameLoop::AddSystem(FramePhase::Render, [] { BuildFrame(); });
}

void RenderSystem::Uninstall() {
    State& s = Get();
    s.inputHook.Disconnect();
    s.renderHook.Disconnect();
    s.installed = false;
}

bool RenderSystem::IsInstalled() { return Get().installed; }

const DrawList& RenderSystem::CurrentDrawList() { return Get().list; }

uint64_t RenderSystem::BuiltFrames() { return Get().built; }

void RenderSystem::SetClearColor(Color color) { Get().clearColor = color; }

namespace {
int g_transparentSpriteAsks = 0;
}

void RenderSystem::AskTransparentSprites(bool ask) {
    g_transparentSpriteAsks = std::max(0, g_transparentSpriteAsks + (ask ? 1 : -1));
}

void RenderSystem::BuildFrame() {
    State& s = Get();
    DrawList& list = s.list;
    // What lies where it lay last frame and has not changed is not written again.
    if (GameObject::CachesEnabled()) {
        list.BeginKeeping();
    } else {
        list.Clear();
    }
    list.offersTransparentSprites = g_transparentSpriteAsks > 0;
    list.screenWidth = Screen::Width();
    list.screenHeight = Screen::Height();
    Camera* main = Camera::Main();
    list.clearColor = s.clearColor ? *s.clearColor : (main != nullptr ? main->BackgroundColor() : Color::Black());

    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled()) canvas->UpdateRootRect();
    }
    LayoutRebuilder::RebuildAll();

    DrawContext context;
    context.list = &list;
    context.screenHeight = static_cast<float>(list.screenHeight);
    const bool keeping = GameObject::CachesEnabled();
    const bool steady = keeping && s.sprites == SpriteRegistry::Generation() && s.screenHeight == list.screenHeight;
    s.sprites = SpriteRegistry::Generation();
    s.screenHeight = list.screenHeight;
    const std::vector<RenderOrder::Item>& items = RenderOrder::Collect();
    // A renderer added or destroyed moves the others' places in the order.
    if (s.structure != GameObject::StructureGeneration() || s.slots.size() != items.size()) {
        MoveRecords(s.slots, s.spareSlots, items);
    }
    s.structure = GameObject::StructureGeneration();
    // Unchanged world renderers that follow each other in the order and in the last frame's list
    // are passed over as one stretch, handed to the list when something else comes (which moves
    // it up when something before it changed). Should the list not take it, the order is walked
    // again from the stretch's start, asking every renderer up to where the stretch ended.
    const bool passing = steady;
    size_t askUntil = 0;
    bool open = false;
    size_t openedAt = 0;
    DrawList::Mark from, to;
    const uint64_t build = list.Build();
    // Renderers outside any canvas draw through the main camera; its mapping named once.
    context.SetCamera(main);
    const uint64_t mainMapping = main != nullptr ? context.MappingStamp() : 0;
    const size_t count = items.size();
    const bool quiet = passing && mainMapping != 0 && QuietNow(mainMapping) == s.quiet;
    auto close = [&](size_t index) {
        open = false;
        const DrawList::Mark was = from;
        if (!Close(list, from, to)) {
            askUntil = index;
            return false;
        }
        MoveSlots(s.slots, openedAt, index, was, from);
        return true;
    };
    for (size_t index = 0; index <= count; ++index) {
        const bool end = index == count;
        const RenderOrder::Item* item = end ? nullptr : &items[index];
        if (passing && index >= askUntil && !end && item->kind != RenderOrder::Kind::Canvas && item->host == nullptr &&
            mainMapping != 0 && list.Keeping()) {
            Slot& slot = s.slots[index];
            const bool unchanged = quiet ? slot.component == item->component && slot.build + 1 == build && slot.version != 0
                                         : Unchanged(slot, *item, build, mainMapping);
            if (unchanged) {
                if (open && slot.at == to) {
                    to = slot.end;
                    slot.build = build;
                    continue;
                }
                if (open && !close(index)) {
                    index = openedAt - 1;
                    continue;
                }
                if (list.Keeping() && list.StartsFresh(item->component->InstanceId())) {
                    open = true, openedAt = index, from = slot.at, to = slot.end;
                    slot.build = build;
                    continue;
                }
            }
        }
        if (open && !close(index)) {
            index = openedAt - 1;
            continue;
        }
        if (end) break;
        context.layer = item->layer;
        context.order = item->order;
        context.alpha = 1.0f;
        context.clip = DrawClip{};
        if (item->kind == RenderOrder::Kind::Canvas) {
            auto& canvas = static_cast<Canvas&>(*item->component);
            context.SetCamera(RenderOrder::CanvasCamera(canvas));
            RenderOrder::WalkCanvas(canvas, context, [&](RenderOrder::GraphicVisit& visit) {
                if (visit.alpha <= 0.0f) return;
                DrawContext local = context;
                local.alpha = visit.alpha;
                local.clip = visit.clip;
                if (local.clip.enabled && (local.clip.width <= 0.0f || local.clip.height <= 0.0f)) return;
                visit.graphic->Populate(local);
            });
            continue;
        }
        // World renderers draw through the main camera; one placed inside an overlay canvas
        // (an effect on a popup) lives in that canvas's pixel space instead. Pointing the
        // context at the camera it already has would change nothing.
        const Camera* view = item->host != nullptr ? RenderOrder::CanvasCamera(*item->host) : main;
        if (item->host == nullptr && main == nullptr) continue;
        if (view != context.camera) context.SetCamera(view);
        const DrawList::Mark at = list.End();
        switch (item->kind) {
            case RenderOrder::Kind::Sprite: static_cast<SpriteRenderer*>(item->component)->Populate(context); break;
            case RenderOrder::Kind::Particles: static_cast<ParticleSystem*>(item->component)->Populate(context); break;
            case RenderOrder::Kind::WorldText: static_cast<Text*>(item->component)->Populate(context); break;
            case RenderOrder::Kind::Canvas: break;
        }
        Slot& slot = s.slots[index];
        slot.component = nullptr;
        // Only what drew through the main camera is passed over later.
        if (keeping && item->host == nullptr) {
            Record(slot, *item, at, list.End(), build, mainMapping);
            if (uint32_t* place = RecordSlotOf(*item)) *place = static_cast<uint32_t>(index);
        }
    }
    list.Finish();
    s.quiet = keeping ? QuietNow(mainMapping) : Quiet{};
    s.built++;
}

}  // namespace engine::ui
