// The gameplay scene in a level: one headless frame while the player drags, and one whole move
// from the release of a target word to the tiles updated (judgement, coins, usage counts,
// breaks, tile views, flights started). Each runs on the heaviest shipped level of each mode
// (most cells, then most target words, over every language and the remote levels), played in
// its own mode, on a 7 x 7 saga level, on the shipped level with curtains, and on the largest
// board the level reader accepts. Each names its level in the label and prints its goal.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <time.h>

#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "bench/support/GameplayBench.h"

namespace {

using benchgameplay::BenchLevel;
using benchgameplay::FromShipped;

constexpr double kFrameGoalMs = 0.1;
constexpr double kMoveGoalMs = 2.0;

// The first 7 x 7 saga level.
BenchLevel SagaSevenBySeven() {
    for (const auto& e : benchlevels::AllShipped()) {
        if (e.kind == benchlevels::Kind::Saga && e.level.Width == 7 && e.level.Height == 7) return FromShipped(&e);
    }
    throw std::runtime_error("no shipped 7 x 7 saga level found");
}

// The shipped level with curtains that has the most cells, then the most words.
BenchLevel CurtainLevel() {
    const benchlevels::ShippedLevel* best = nullptr;
    for (const auto& e : benchlevels::AllShipped()) {
        if (!e.level.Obstacles || e.level.Obstacles->empty()) continue;
        if (best == nullptr || std::pair(e.level.Width * e.level.Height, benchlevels::WordCount(e.level)) >
                                   std::pair(best->level.Width * best->level.Height, benchlevels::WordCount(best->level))) {
            best = &e;
        }
    }
    return FromShipped(best);
}

// The largest board the reader accepts: the widest side, every target word it may list, two
// letters so thousands of paths cross each cell.
BenchLevel AcceptedLargest() {
    const int side = LevelDataExtensions::MAX_BOARD_SIDE;
    BenchLevel b{benchlevels::BuildBoard(side, side, LevelDataExtensions::MAX_TARGET_WORDS, 6, 8, 606, u"AB"), GameMode::Campaign,
                 ""};
    b.name = "accepted " + std::to_string(side) + "x" + std::to_string(side) + " " +
             std::to_string(benchlevels::WordCount(b.level)) + " words";
    return b;
}

enum Which { kCampaign = 0, kDaily, kSaga, kSaga7, kCurtain, kAccepted };

const BenchLevel& LevelFor(int which) {
    static const std::vector<BenchLevel> levels = [] {
        std::vector<BenchLevel> out;
        out.push_back(FromShipped(benchlevels::Heaviest(benchlevels::Kind::Campaign)));
        out.push_back(FromShipped(benchlevels::Heaviest(benchlevels::Kind::Daily)));
        out.push_back(FromShipped(benchlevels::Heaviest(benchlevels::Kind::Saga)));
        out.push_back(SagaSevenBySeven());
        out.push_back(CurtainLevel());
        out.push_back(AcceptedLargest());
        return out;
    }();
    return levels.at(static_cast<size_t>(which));
}

void BM_FrameStepDuringLevel(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    const engine::Vector3 a = engine::ui::Camera::Main()->WorldToScreenPoint(
        fixture.scope->GetGridManager().GetLetterWorldPosition(*fixture.PathOf(fixture.FirstWord()).front()));
    fixture.backend.PointerDown({a.x, a.y});
    fixture.loop.Step();
    float wobble = 0.0f;
    for (auto _ : state) {
        // The finger rests on the first tile and trembles: a hit test and a drag step per frame.
        wobble = wobble > 0.0f ? -1.0f : 1.0f;
        fixture.backend.PointerMove({a.x + wobble, a.y});
        fixture.loop.Step();
    }
    state.counters["tiles"] = fixture.level.Width * fixture.level.Height;
    state.counters["goal_ms"] = kFrameGoalMs;
    state.SetLabel(fixture.bench.name);
}
// Goal: a median frame <= 0.1 ms. Times in milliseconds, as the goal is.
BENCHMARK(BM_FrameStepDuringLevel)
    ->DenseRange(kCampaign, kAccepted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Steps `frames` frames; the most CPU any one of them took, in ms.
double CostliestFrameMs(engine::FrameLoop& loop, int frames) {
    double most = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double start = ThreadCpuMs();
        loop.Step();
        most = std::max(most, ThreadCpuMs() - start);
    }
    return most;
}

void BM_MoveReleaseToTilesUpdated(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    std::vector<double> after;
    for (auto _ : state) {
        state.PauseTiming();
        // The last move's letters land first, so no flight piles up across iterations; the new
        // board then comes in and settles, as it has before a player can drag a word.
        for (int i = 0; i < 40; ++i) fixture.loop.Step();
        fixture.StartLevel();
        for (int i = 0; i < 60; ++i) fixture.loop.Step();
        const std::vector<WordLetter*> selection = fixture.PathOf(fixture.FirstWord());
        state.ResumeTiming();
        // The release and the rest of its frame.
        fixture.scope->GetCollectManager().SelectionComplete(selection);
        fixture.loop.Step();
        benchmark::DoNotOptimize(selection.front()->UsageCount());
        state.PauseTiming();
        // The frames that play the collect out (breaks, effects, counts) count against the goal too.
        after.push_back(CostliestFrameMs(fixture.loop, 10));
        state.ResumeTiming();
    }
    std::sort(after.begin(), after.end());
    state.counters["after_frame_median_ms"] = after.empty() ? 0.0 : after[after.size() / 2];
    state.counters["goal_ms"] = kMoveGoalMs;
    state.SetLabel(fixture.bench.name);
}
// Goal: the release's frame and each frame after it <= 2 ms. Fixed iterations: each one also
// starts a level and lands the last move's letters, untimed, which costs far more.
BENCHMARK(BM_MoveReleaseToTilesUpdated)
    ->DenseRange(kCampaign, kAccepted)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The frame in which a level starts (the old board returned, the new one built), and the
// costliest of the frames that follow while the board comes in; CPU time.
void BM_LevelStartFrame(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    std::vector<double> starts, after;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 40; ++i) fixture.loop.Step();
        state.ResumeTiming();
        const double start = ThreadCpuMs();
        fixture.StartLevel();
        fixture.loop.Step();
        starts.push_back(ThreadCpuMs() - start);
        state.PauseTiming();
        after.push_back(CostliestFrameMs(fixture.loop, 60));
        state.ResumeTiming();
    }
    std::sort(starts.begin(), starts.end());
    std::sort(after.begin(), after.end());
    state.counters["start_frame_median_ms"] = starts.empty() ? 0.0 : starts[starts.size() / 2];
    state.counters["after_frame_median_ms"] = after.empty() ? 0.0 : after[after.size() / 2];
    state.counters["goal_ms"] = kMoveGoalMs;
    state.SetLabel(fixture.bench.name);
}
// Goal: every such frame <= 2 ms.
BENCHMARK(BM_LevelStartFrame)->DenseRange(kCampaign, kAccepted)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
