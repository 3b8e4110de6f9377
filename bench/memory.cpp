// Memory over levels played in a row: the heap in use (malloc's own count) and the resident set
// after each of 100 levels, every target word collected and the board left to settle, in one
// gameplay scene as a player moving from level to level keeps it. The 100 levels are played
// twice. Effect pools grow to the most effects that were in flight at once, which the first
// pass reaches level by level (some 40 levels in); a second pass of the same levels needs
// nothing new, so what it adds is kept per level: that is the figure (goal: flat, 0 bytes a
// level). The first pass's growth over its last 90 levels is printed beside it.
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
    // Pools keep what the largest board needed; playing it first fills the board's own pools
    // to their top (the effect pools follow the words' timing instead: the second pass).
    const auto largest = std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        return a.level.Width * a.level.Height < b.level.Width * b.level.Height;
    });
    for (auto _ : state) {
        benchgameplay::Fixture fixture(*largest);
        heap.clear(), rss.clear();
        for (int pass = 0; pass < 2; ++pass) {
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
    }
    const std::vector<double> firstHeap(heap.begin(), heap.begin() + static_cast<long>(levels.size()));
    const std::vector<double> firstRss(rss.begin(), rss.begin() + static_cast<long>(levels.size()));
    const double firstHeapSlope = SlopePerLevel(firstHeap, kWarmUp), firstRssSlope = SlopePerLevel(firstRss, kWarmUp);
    const double heapSlope = SlopePerLevel(heap, levels.size()), rssSlope = SlopePerLevel(rss, levels.size());
    state.counters["heap_per_level_B"] = heapSlope;
    state.counters["rss_per_level_B"] = rssSlope;
    state.counters["first_pass_heap_per_level_B"] = firstHeapSlope;
    state.counters["first_pass_rss_per_level_B"] = firstRssSlope;
    state.counters["heap_end_MB"] = heap.back() / 1e6;
    state.counters["goal_B"] = 0;
    state.SetLabel(std::to_string(levels.size()) + " campaign levels from " + levels.front().name + " after " + largest->name);
    std::fprintf(stderr, "heap %+.0f B/level, RSS %+.0f B/level over the second pass of levels 1..%zu (goal: flat)\n", heapSlope,
                 rssSlope, levels.size());
    std::fprintf(stderr, "first pass, pools filling: heap %+.0f B/level, RSS %+.0f B/level over levels %d..%zu\n", firstHeapSlope,
                 firstRssSlope, kWarmUp + 1, levels.size());
}

BENCHMARK(BM_LevelsInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
