#include "engine/ui/RenderSystem.h"

#include <optional>

#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RenderOrder.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

struct State {
    Event<>::Connection inputHook;
    Event<>::Connection renderHook;
    bool installed = false;
    DrawList list;
    uint64_t built = 0;
    std::optional<Color> clearColor;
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

void RenderSystem::BuildFrame() {
    State& s = Get();
    DrawList& list = s.list;
    // What lies where it lay last frame and has not changed is not written again.
    if (GameObject::CachesEnabled()) {
        list.BeginKeeping();
    } else {
        list.Clear();
    }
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
    for (const RenderOrder::Item& item : RenderOrder::Collect()) {
        context.layer = item.layer;
        context.order = item.order;
        context.alpha = 1.0f;
        context.clip = DrawClip{};
        if (item.kind == RenderOrder::Kind::Canvas) {
            auto& canvas = static_cast<Canvas&>(*item.component);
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
        const Camera* view = item.host != nullptr ? RenderOrder::CanvasCamera(*item.host) : main;
        if (item.host == nullptr && main == nullptr) continue;
        if (view != context.camera) context.SetCamera(view);
        switch (item.kind) {
            case RenderOrder::Kind::Sprite: static_cast<SpriteRenderer*>(item.component)->Populate(context); break;
            case RenderOrder::Kind::Particles: static_cast<ParticleSystem*>(item.component)->Populate(context); break;
            case RenderOrder::Kind::WorldText: static_cast<Text*>(item.component)->Populate(context); break;
            case RenderOrder::Kind::Canvas: break;
        }
    }
    list.Finish();
    s.built++;
}

}  // namespace engine::ui
