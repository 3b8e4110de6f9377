// One frame of a full gameplay screen: an 8 x 10 board of tiles (sprite, letter, usage count),
// a camera canvas with top and bottom bars, labels and buttons, and a particle burst that keeps
// restarting. Measures the frame step: updates, layout, draw-list build.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/EngineLog.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The cast holds because CreateWith makes the object with a RectTransform as its transform. The
// size is a delta: it is the full size while both anchors are at one point, and is added to the
// parent's span on an axis where they are apart.
ui::RectTransform& Rect(const std::string& name, GameObject* parent, Vector2 size) {
    auto& object = GameObject::CreateWith<ui::RectTransform>(name, parent);
    auto& rect = static_cast<ui::RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    return rect;
}

// A burst that plays again whenever it has died out, like tile breaks during a run of words.
class Rebursting : public engine::Component {
public:
    // There is no null check, so the object must also carry a ParticleSystem. Without the replay
    // the burst would die out early in the run and later frames would have less to update and
    // draw.
    void Update() override {
        auto* particles = GetGameObject().GetComponent<ui::ParticleSystem>();
        if (!particles->IsAlive()) particles->Play();
    }
};

// Builds into the current scene without clearing it, so the caller empties the scene first.
// Sprites are registered before the renderers that name them, and the camera exists before the
// canvas that takes its address.
void BuildScene() {
    ui::SpriteRecipe plate;
    plate.shape = ui::SpriteShape::RoundedRect;
    plate.radius = 24;
    // The 32-unit borders enclose the corner radius of 24, so slicing keeps the round corners
    // unstretched and stretches only the 128 - 2 * 32 = 64 units between them.
    ui::SpriteRegistry::Register("tile", {128, 128}, plate, {32, 32, 32, 32});
    ui::SpriteRecipe spark;
    spark.shape = ui::SpriteShape::Circle;
    ui::SpriteRegistry::Register("spark", {32, 32}, spark);

    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<ui::Camera>();
    // The orthographic size is half the view's height, so the camera sees 20 units from top to
    // bottom, enough for all ten rows.
    camera.SetOrthographicSize(10);

    auto& board = GameObject::Create("Board");
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 8; ++x) {
            auto& cell = GameObject::Create("cell", &board);
            // Centres the columns on x = 0 and shifts the rows down by 1. Tiles are 1 wide at a
            // pitch of 1.1, which leaves gaps of 0.1; their centres run from -3.85 to 3.85 across
            // and from -5.95 to 3.95 upwards.
            cell.GetTransform().SetPosition({(x - 3.5f) * 1.1f, (y - 4.5f) * 1.1f - 1.0f, 0});
            auto& tile = cell.AddComponent<ui::SpriteRenderer>();
            tile.SetSprite("tile");
            tile.SetDrawMode(ui::SpriteDrawMode::Sliced);
            tile.SetSize({1, 1});
            tile.SetSortingLayerName("Board");
            auto& letterRect = Rect("letter", &cell, {1, 1});
            auto& letter = letterRect.GetGameObject().AddComponent<ui::Text>();
            letter.SetFontSize(0.6f);
            letter.SetAlignment(ui::TextAlignment::Center);
            // x + y is at most 7 + 9 = 16, so the board shows the letters A to Q.
            letter.SetText(std::string(1, static_cast<char>('A' + (x + y) % 26)));
            letter.SetSortingLayerName("Board");
            letter.SetSortingOrder(1);
            auto& countRect = Rect("count", &cell, {0.4f, 0.3f});
            countRect.SetAnchoredPosition({0.3f, -0.3f});
            auto& count = countRect.GetGameObject().AddComponent<ui::Text>();
            count.SetFontSize(0.25f);
            // Gives counts from 1 to 5; x = 3, y = 4 gives 12 % 5 + 1 = 3.
            count.SetText(std::to_string((x * y) % 5 + 1));
            count.SetSortingLayerName("Board");
            count.SetSortingOrder(2);
        }
    }

    auto& canvasObject = GameObject::CreateWith<ui::RectTransform>("Panel", nullptr);
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvasObject.AddComponent<ui::CanvasScaler>();
    canvas.SetRenderMode(ui::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    // With the camera at z = -10, the canvas plane lies at z = -4, between the camera and the
    // board at z = 0.
    canvas.SetPlaneDistance(6);
    canvas.SetSortingLayerName("Panel");
    for (int bar = 0; bar < 2; ++bar) {
        auto& barRect = Rect(bar == 0 ? "top" : "bottom", &canvasObject, {0, 155});
        // The anchors span the parent's full width, so the width delta of 0 makes the bar as wide
        // as the canvas. Anchor and pivot share the same y, so the top bar hangs down from the
        // upper edge and the bottom bar stands on the lower one.
        barRect.SetAnchors({0, bar == 0 ? 1.0f : 0.0f}, {1, bar == 0 ? 1.0f : 0.0f});
        barRect.SetPivot({0.5f, bar == 0 ? 1.0f : 0.0f});
        barRect.GetGameObject().AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.3f, 0.9f});
        auto& row = barRect.GetGameObject().AddComponent<ui::HorizontalLayoutGroup>();
        row.SetSpacing(20);
        row.SetPadding({30, 30, 20, 20});
        // Four buttons of 200 and three gaps of 20 take 860 units of the row, before padding.
        for (int b = 0; b < 4; ++b) {
            auto& button = Rect("button", &barRect.GetGameObject(), {200, 110});
            auto& image = button.GetGameObject().AddComponent<ui::Image>();
            image.SetSprite("tile");
            image.SetType(ui::ImageType::Sliced);
            auto& label = Rect("label", &button.GetGameObject(), {200, 110}).GetGameObject().AddComponent<ui::Text>();
            label.SetAutoSize(true);
            label.SetFontSizeMin(20);
            label.SetFontSizeMax(48);
            label.SetAlignment(ui::TextAlignment::Center);
            // The sprite and colour tags make the label rich text, and auto sizing has to fit it
            // between 20 and 48. The amounts are 250, 500, 750 and 1000.
            label.SetText("<sprite=0> <color=#FFD700>" + std::to_string(250 * (b + 1)) + "</color>");
        }
    }

    auto& burst = GameObject::Create("Burst");
    auto& particles = burst.AddComponent<ui::ParticleSystem>();
    particles.SetParticleSprite("spark");
    particles.SetBursts({{0.0f, 40}});
    particles.SetDuration(0.6f);
    // All 40 particles start at time 0 and live at most 0.6 s, so a burst is over after about 36
    // frames and the timed frames cover every stage of it.
    particles.SetStartLifetime(0.4f, 0.6f);
    particles.SetGravity({0, -9.8f});
    particles.SetSortingLayerName("UIEffects");
    burst.AddComponent<Rebursting>();
}

void BM_UiFrame(benchmark::State& state) {
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    engine::Scene::Clear();
    engine::Time::Reset();
    engine::platform::HeadlessConfig config;
    // A fixed step moves the scene on by 1/60 s a frame however long the frame really took, so
    // machine speed does not change what is animated.
    config.fixedStep = 1.0 / 60.0;
    engine::platform::HeadlessBackend backend(config);
    engine::FrameLoop loop(backend);
    BuildScene();
    // The first frame runs untimed, so one-time work on the new scene stays out of the result.
    loop.Step();

    for (auto _ : state) loop.Step();

    // These counts describe the last frame stepped, so they vary with the stage the burst had
    // reached. They are read while the scene still stands.
    const auto& list = ui::RenderSystem::CurrentDrawList();
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["glyphs"] = static_cast<double>(list.glyphs.size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    engine::Scene::Clear();
    engine::SetEngineLogSink({});
}

// The console shows only the aggregates, while a file output keeps each of the seven repetitions.
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
