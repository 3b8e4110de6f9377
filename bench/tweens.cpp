// Stepping 1,000 running tweens for one frame: transform moves, scales and a few sequences, as a
// busy screen of flying coins and pulsing tiles would have. Reported as the median of repeats.
#include "engine/tween/Tweens.h"

#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/EngineLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

// Both clears come first because the benchmark library may call the benchmark several times in one
// process, to settle the iteration count and for each repetition; leftovers of an earlier call
// would add to the load.
void BuildTweens(std::vector<engine::GameObject*>& objects) {
    engine::Scene::Clear();
    engine::Tweens::Clear();
    objects.clear();
    for (int i = 0; i < 800; ++i) {
        auto& object = engine::GameObject::Create("tile");
        objects.push_back(&object);
        auto& t = object.GetTransform();
        // Even tiles move and odd ones scale, 400 of each, all looping so that none finishes while
        // frames are timed.
        if (i % 2 == 0) {
            engine::Tweens::LocalMove(t, {1.0f, 2.0f, 0.0f}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
        } else {
            engine::Tweens::Scale(t, 1.25f, 0.55f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    // 50 sequences of four tweens each: 200 more tweens.
    for (int i = 0; i < 50; ++i) {
        auto& t = objects[static_cast<size_t>(i)]->GetTransform();
        engine::Sequence seq = engine::Tweens::CreateSequence();
        // The rotate is joined to the move and runs beside it, so one round lasts 0.2 + 0.2 + 0.2
        // = 0.6 s, or 36 frames of 1/60 s.
        seq.Append(engine::Tweens::LocalMoveX(t, 1.0f, 0.2f))
            .Join(engine::Tweens::LocalRotate(t, 90.0f, 0.2f))
            .Append(engine::Tweens::ScaleX(t, 0.5f, 0.2f))
            .Append(engine::Tweens::ScaleY(t, 0.5f, 0.2f))
            .AppendCallback([] {})
            .SetLoops(-1, engine::LoopType::Restart);
    }
}

void BM_StepThousandTweens(benchmark::State& state) {
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    std::vector<engine::GameObject*> objects;
    BuildTweens(objects);
    constexpr float FRAME = 1.0f / 60.0f;
    // Building stays outside the timed loop. Each pass goes on from where the last one left the
    // tweens.
    for (auto _ : state) {
        engine::Tweens::Step(FRAME, FRAME);
    }
    // Read before the clear below, which would leave nothing to count.
    state.counters["tweens"] = engine::Tweens::ActiveCount();
    engine::Tweens::Clear();
    engine::Scene::Clear();
    engine::SetEngineLogSink({});
}

BENCHMARK(BM_StepThousandTweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Starting and finishing short tweens: creation and freeing cost, 100 a frame.
void BM_StartAndFinishTweens(benchmark::State& state) {
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    engine::Tweens::Clear();
    float value = 0.0f;
    for (auto _ : state) {
        // Each tween lasts 0.01 s and the step is 0.02 s, so a single step finishes the whole
        // hundred and the next pass starts with none left over.
        for (int i = 0; i < 100; ++i) {
            engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.01f);
        }
        engine::Tweens::Step(0.02f, 0.02f);
    }
    benchmark::DoNotOptimize(value);
    // The tweens' callbacks hold a reference to the local value, so none may outlive this
    // function.
    engine::Tweens::Clear();
    engine::SetEngineLogSink({});
}

BENCHMARK(BM_StartAndFinishTweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
