// Memory over levels played in a row: the heap in use (malloc's own count) and the resident set
// after each of 100 levels, every target word collected and the board left to settle, in one
// gameplay scene as a player moving from level to level keeps it. Reports the growth per level
// over the last 90 levels (the largest board, played first, and the first ten fill pools and
// caches). Goal: flat, 0 bytes a level.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/support/GameplayBench.h"

namespace {

constexpr int kLevels = 100;
constexpr int kWarmUp = 10;

double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

double RssBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Least-squares slope of y over its index, from `from` on.
double SlopePerLevel(const std::vector<double>& y, size_t from) {
    const size_t n = y.size() - from;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = from; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x, sy += y[i], sxx += x * x, sxy += x * y[i];
    }
    const double d = static_cast<double>(n) * sxx - sx * sx;
    return d == 0 ? 0 : (static_cast<double>(n) * sxy - sx * sy) / d;
}

void BM_LevelsInARow(benchmark::State& state) {
    std::vector<benchgameplay::BenchLevel> levels;
    for (const auto& e : benchlevels::AllShipped()) {
        if (e.kind == benchlevels::Kind::Campaign && levels.size() < static_cast<size_t>(kLevels)) {
            levels.push_back(benchgameplay::FromShipped(&e));
        }
    }
    std::vector<double> heap, rss;
    // Pools keep what the largest board needed; playing it first fills them to their top, so
    // what grows after is kept per level, not a pool growing with the boards.
    const auto largest = std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        return a.level.Width * a.level.Height < b.level.Width * b.level.Height;
    });
    for (auto _ : state) {
        benchgameplay::Fixture fixture(*largest);
        heap.clear(), rss.clear();
        for (const auto& next : levels) {
            fixture.Play(next);
            for (const auto& word : *next.level.TargetWords) {
                const auto path = fixture.PathOf(word.Word);
                if (path.empty() || path.front() == nullptr) continue;
                fixture.scope->GetCollectManager().SelectionComplete(path);
                for (int i = 0; i < 10; ++i) fixture.loop.Step();
            }
            for (int i = 0; i < 60; ++i) fixture.loop.Step();
            heap.push_back(HeapBytes());
            rss.push_back(RssBytes());
        }
    }
    const double heapSlope = SlopePerLevel(heap, kWarmUp), rssSlope = SlopePerLevel(rss, kWarmUp);
    state.counters["heap_per_level_B"] = heapSlope;
    state.counters["rss_per_level_B"] = rssSlope;
    state.counters["heap_end_MB"] = heap.back() / 1e6;
    state.counters["goal_B"] = 0;
    state.SetLabel(std::to_string(levels.size()) + " campaign levels from " + levels.front().name + " after " + largest->name);
    std::fprintf(stderr, "heap %+.0f B/level, RSS %+.0f B/level over levels %d..%zu (goal: flat)\n", heapSlope, rssSlope,
                 kWarmUp + 1, levels.size());
}

BENCHMARK(BM_LevelsInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
