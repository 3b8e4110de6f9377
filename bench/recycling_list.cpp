// One frame of a 10,000-row recycling list scrolling at a brisk finger's pace (60 units a frame,
// wrapping back to the top at the end): the content move, the recycle and re-binding of the rows
// that left the view, and the frame's layout and draw-list build. Counters: the cells alive and
// the rows bound per frame.
#include <string>

#include <benchmark/benchmark.h>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "engine/core/EngineLog.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// below valid.
ui::RectTransform& Rect(const std::string& name, GameObject* parent, Vector2 size) {
    auto& object = GameObject::CreateWith<ui::RectTransform>(name, parent);
    auto& rect = static_cast<ui::RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    return rect;
}

class Row final : public engine::Component, public ICell {
public:
    // Not owned. MakeRow sets it, and SetCell uses it without a null check.
    ui::Text* label = nullptr;
};

class Rows final : public IQuellanDataSource {
public:
    int GetItemCount() override { return 10000; }
    // The cast holds because the prototype and every cell the factory makes come from MakeRow,
    // which adds a Row. Indices start at 0 and labels at 1, so index 9999 reads "Row 10000".
    void SetCell(ICell& cell, int index) override {
        static_cast<Row&>(cell).label->SetText("Row " + std::to_string(index + 1));
        ++binds;
    }
    long binds = 0;
};

ui::RectTransform& MakeRow(GameObject& parent) {
    ui::RectTransform& rect = Rect("Cell", &parent, {600, 110});
    rect.GetGameObject().AddComponent<ui::Image>().SetSprite("row");
    ui::RectTransform& labelRect = Rect("Label", &rect.GetGameObject(), {500, 80});
    auto& label = labelRect.GetGameObject().AddComponent<ui::Text>();
    label.SetFontSize(44);
    label.SetAlignment(ui::TextAlignment::Center);
    rect.GetGameObject().AddComponent<Row>().label = &label;
    return rect;
}

void BM_RecyclingListScrollFrame(benchmark::State& state) {
    // Silences the engine log during the run; the empty sink set at the end undoes it.
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    engine::Scene::Clear();
    engine::Time::Reset();
    engine::platform::HeadlessConfig config;
    config.fixedStep = 1.0 / 60.0;
    engine::platform::HeadlessBackend backend(config);
    engine::FrameLoop loop(backend);
    ui::SpriteRecipe plate;
    plate.shape = ui::SpriteShape::RoundedRect;
    plate.radius = 24;
    ui::SpriteRegistry::Register("row", {128, 128}, plate, {32, 32, 32, 32});

    auto& canvasObject = GameObject::CreateWith<ui::RectTransform>("Canvas", nullptr);
    canvasObject.AddComponent<ui::Canvas>().UpdateRootRect();
    canvasObject.AddComponent<ui::CanvasScaler>();
    ui::RectTransform& view = Rect("List", &canvasObject, {640, 1400});
    view.GetGameObject().AddComponent<ui::Image>().SetRaycastTarget(true);
    ui::RectTransform& content = Rect("Content", &view.GetGameObject(), {640, 1400});
    ui::RectTransform& prototype = MakeRow(view.GetGameObject());
    // The list is given a pointer to this local, so the scene is cleared at the end of the
    // function while rows still exists.
    Rows rows;
    auto& list = view.GetGameObject().AddComponent<Quellan>();
    list.SetContent(&content);
    list.SetViewport(&view);
    list.SetPrototypeCell(&prototype, [](GameObject& parent) -> ui::RectTransform& { return MakeRow(parent); });
    list.SetMovementType(ui::MovementType::Unrestricted);
    list.Initialize(&rows);
    // Two untimed frames let the list settle, and the binds of the first fill are kept out through
    // bindsAtStart.
    loop.Step();
    loop.Step();

    long frames = 0;
    const long bindsAtStart = rows.binds;
    for (auto _ : state) {
        // Goes back to the top 20 rows before the end, with the clock paused. At 110 units a row
        // the 1400-unit view spans about 13 rows, so it has not run past the last one.
        if (list.GetFirstVisibleIndex() >= 9980) {
            state.PauseTiming();
            list.ReloadData();
            loop.Step();
            loop.Step();
            state.ResumeTiming();
        }
        // 60 units against a 110-unit row brings a new row into view about every 1.8 frames, or
        // roughly 0.55 binds a frame if rows sit edge to edge.
        content.SetAnchoredPosition(content.AnchoredPosition() + Vector2{0, 60});
        loop.Step();
        ++frames;
    }
    state.counters["cells"] = static_cast<double>(content.GetGameObject().ChildCount());
    // Guards the division when no frame was timed.
    state.counters["binds_per_frame"] =
        frames > 0 ? static_cast<double>(rows.binds - bindsAtStart) / static_cast<double>(frames) : 0.0;
    engine::Scene::Clear();
    engine::SetEngineLogSink({});
}
// The console shows only the aggregates of the five repetitions; each repetition builds its scene
// anew.
BENCHMARK(BM_RecyclingListScrollFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
