// One frame of a busy scene: 2,000 objects (100 roots of 20), each with a component that updates,
// and 500 routines spread over every wait kind.
#include <benchmark/benchmark.h>

#include "engine/core/EngineLog.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// Measures the cost of one engine frame on a populated scene. The benchmark function builds object
// trees over a headless backend, starts endless routines on some of their components, and then
// times nothing but the loop's step. Scene, clock and routine counts are reached through static
// calls, so they are shared by whatever runs in the process, and setup must come before the timed
// loop.
class Spinner : public engine::Component {
public:
    void Update() override {
        auto& t = GetTransform();
        t.SetLocalRotationZ(t.LocalRotationZ() + engine::Time::DeltaTime());
    }
};

// Never returns, so the load does not thin out as frames pass. It writes through counter on every
// wake-up, so that int must outlive the routine.
engine::Routine Ticker(int kind, int* counter) {
    for (;;) {
        ++*counter;
        switch (kind % 6) {
            case 0: co_await engine::NextFrame(); break;
            case 1: co_await engine::WaitFrames(3); break;
            case 2: co_await engine::WaitForSeconds(0.1); break;
            case 3: co_await engine::WaitForSecondsRealtime(0.05); break;
            case 4: {
                // Holds every other frame; checked at once, so it must not hold right after a step.
                const int64_t next = engine::Time::FrameCount() + 2;
                // The target is captured by value and stays fixed while waiting: at frame 10 it is
                // 12.
                co_await engine::WaitUntil([next] { return engine::Time::FrameCount() >= next; });
                break;
            }
            default: co_await engine::WaitForEndOfFrame(); break;
        }
    }
}

void BM_FrameStep(benchmark::State& state) {
    // The library may call this function several times while choosing an iteration count, so each
    // call starts from an empty scene and a reset clock.
    engine::Scene::Clear();
    engine::Time::Reset();
    engine::platform::HeadlessConfig config;
    config.fixedStep = 1.0 / 60.0;
    engine::platform::HeadlessBackend backend(config);
    engine::FrameLoop loop(backend);

    std::vector<Spinner*> spinners;
    for (int r = 0; r < 100; ++r) {
        auto& root = engine::GameObject::Create("Root");
        spinners.push_back(&root.AddComponent<Spinner>());
        for (int c = 0; c < 19; ++c) {
            auto& child = engine::GameObject::Create("Child", &root);
            spinners.push_back(&child.AddComponent<Spinner>());
        }
    }
    int counters[500] = {};
    // Indices run 0, 4, ... 1996, giving five routines to each tree of 20. Kinds 0 and 1 get 84
    // routines, the others 83.
    for (int i = 0; i < 500; ++i) spinners[static_cast<size_t>(i) * 4]->StartRoutine(Ticker(i, &counters[i]));
    loop.Step();  // Start hooks out of the way

    for (auto _ : state) loop.Step();

    // Read before the scene is cleared, while the objects still exist.
    state.counters["objects"] = static_cast<double>(engine::Scene::ObjectCount());
    state.counters["routines"] = static_cast<double>(engine::RoutineScheduler::RunningCount());
    engine::Scene::Clear();
}

BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
