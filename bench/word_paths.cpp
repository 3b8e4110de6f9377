// The board rules on three boards: a 10 x 10 campaign-like board, a large board of the kind the
// content tools ship, and a hostile board of one repeated letter. Each rule benchmark runs the
// service and, where it can finish, the plain reference rules in the same run.
//
// Collect benchmarks time one play-through (every target word collected in level order) with
// manual timing and report the median single collect as "collect_median_us". They time the path
// service's share of a collect alone; the game's whole collect (judgement, tile views, effects)
// against its 2 ms frame goal is bench_gameplay's BM_MoveReleaseToTilesUpdated.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "bench/support/BenchLevels.h"
#include "engine/core/Random.h"
#include "tests/support/ReferenceWordPathService.h"

// Every allocation counted, so a collect's allocations show beside its time. GCC sees the
// replaced delete inlined into free() and takes it for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
int64_t g_allocations = 0;
}  // namespace
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Letters weighted like running text, so boards repeat letters the way real ones do.
constexpr char16_t kLetters[] = u"EEEEEEAAAAAIIIIOOOONNNRRRTTTSSLLUDCMPGBHKY";

void QuietLog() {
    static bool once = [] {
        TavrixLog::SetPersistentDirForTests(std::filesystem::temp_directory_path() / "letterbreak-bench-word-paths");
        TavrixLog::SetFileLoggingActive(false);
        return true;
    }();
    (void)once;
}

using benchlevels::BuildBoard;

const LevelData& NormalBoard() {
    static const LevelData level = BuildBoard(10, 10, 16, 3, 7, 101, kLetters);
    return level;
}
LevelData LargeBoardFallback() { return BuildBoard(8, 8, 14, 3, 7, 404, kLetters); }

const LevelData& LargeBoard() {
    static const LevelData level = BuildBoard(14, 16, 40, 3, 9, 202, kLetters);
    return level;
}
const LevelData& RepeatedLetterBoard() {
    static const LevelData level = [] {
        LevelData l = BuildBoard(10, 10, 0, 3, 3, 303, u"A");
        l.TargetWords->clear();
        for (int length : {4, 6, 8, 10, 12, 14, 16, 20})
            l.TargetWords->push_back({std::u16string(length, u'A'), WordType::Normal});
        return l;
    }();
    return level;
}

// The hostile download the level limits still let in: two letters on a 10 x 10 board and as many
// target words of 6-8 letters as a level may list, so thousands of paths run through each cell.
const LevelData& HostileTwoLetterBoard() {
    static const LevelData level = BuildBoard(10, 10, LevelDataExtensions::MAX_TARGET_WORDS, 6, 8, 505, u"AB");
    return level;
}

// The worst shapes the level limits let in: the largest board, target words up to the limit and
// paths up to the per-word and per-level limits. Two letters at random with words of 8 letters...
const LevelData& WorstTwoLetterBoard() {
    static const LevelData level = BuildBoard(LevelDataExtensions::MAX_BOARD_SIDE, LevelDataExtensions::MAX_BOARD_SIDE,
                                              LevelDataExtensions::MAX_TARGET_WORDS, 8, 8, 606, u"AB");
    return level;
}
// ...the same with words up to the longest a word may be...
const LevelData& WorstLongWordBoard() {
    static const LevelData level =
        BuildBoard(LevelDataExtensions::MAX_BOARD_SIDE, LevelDataExtensions::MAX_BOARD_SIDE,
                   LevelDataExtensions::MAX_TARGET_WORDS, 12, LevelDataExtensions::MAX_TARGET_WORD_LENGTH, 707, u"AB");
    return level;
}
// ...with words of 6-8 letters (the gameplay bench's largest board)...
const LevelData& WorstMixedLengthBoard() {
    static const LevelData level = BuildBoard(LevelDataExtensions::MAX_BOARD_SIDE, LevelDataExtensions::MAX_BOARD_SIDE,
                                              LevelDataExtensions::MAX_TARGET_WORDS, 6, 8, 606, u"AB");
    return level;
}
// ...and one letter everywhere with a word of every length up to that, the long ones at the path limit.
const LevelData& WorstOneLetterBoard() {
    static const LevelData level = [] {
        LevelData l = BuildBoard(LevelDataExtensions::MAX_BOARD_SIDE, LevelDataExtensions::MAX_BOARD_SIDE, 0, 3, 3, 808, u"A");
        l.TargetWords->clear();
        for (int length = LevelDataExtensions::MAX_TARGET_WORD_LENGTH; length >= 1; --length) {
            l.TargetWords->push_back({std::u16string(static_cast<size_t>(length), u'A'), WordType::Normal});
        }
        return l;
    }();
    return level;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The levels the game ships: every language's packaged campaign, daily and saga files and the
// remote campaign levels, decoded through the game's own path.
const std::vector<LevelData>& ShippedLevels() {
    static const std::vector<LevelData> levels = [] {
        QuietLog();
        std::vector<LevelData> out;
        for (const auto& e : benchlevels::AllShipped()) out.push_back(e.level);
        std::fprintf(stderr, "shipped levels scanned: %zu\n", out.size());
        return out;
    }();
    return levels;
}

// The shipped level with curtains that has the most cells, then the most target words; a
// curtain holds its cells back from the paths until enough words are collected.
const LevelData& CurtainShippedLevel() {
    static const LevelData level = [] {
        const LevelData* best = nullptr;
        for (const auto& e : benchlevels::AllShipped()) {
            if (!e.level.Obstacles || e.level.Obstacles->empty()) continue;
            if (best == nullptr || std::pair(e.level.Width * e.level.Height, benchlevels::WordCount(e.level)) >
                                       std::pair(best->Width * best->Height, benchlevels::WordCount(*best))) {
                best = &e.level;
            }
        }
        if (best == nullptr) return LargeBoardFallback();
        std::fprintf(stderr, "curtain board: level %d (%d x %d, %zu words, %zu obstacles)\n", best->Id, best->Width, best->Height,
                     benchlevels::WordCount(*best), best->Obstacles->size());
        return *best;
    }();
    return level;
}

// The shipped level with the most cells, then the most target words.
const LevelData& LargestShippedLevel() {
    static const LevelData level = [] {
        const auto& levels = ShippedLevels();
        if (levels.empty()) return LargeBoardFallback();
        return *std::max_element(levels.begin(), levels.end(), [](const LevelData& a, const LevelData& b) {
            return std::pair(a.Width * a.Height, a.TargetWords ? a.TargetWords->size() : 0) <
                   std::pair(b.Width * b.Height, b.TargetWords ? b.TargetWords->size() : 0);
        });
    }();
    return level;
}

std::vector<std::u16string> Words(const LevelData& level) {
    std::vector<std::u16string> words;
    for (const auto& e : *level.TargetWords) words.push_back(e.Word);
    return words;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Plays the level through once per iteration (a new draw seed each time) and reports each
// collect's thread CPU time beside its wall time, so preemption on a loaded machine (wall far
// above CPU) tells apart from real work, with the work and allocations of the costliest one.
void ProfileCollects(benchmark::State& state, const LevelData& level) {
    QuietLog();
    const std::vector<std::u16string> words = Words(level);
    std::vector<double> wall, cpu, allocations;
    int64_t mostWork = 0, mostAllocations = 0;
    size_t paths = 0;
    WordPathService service;
    uint32_t seed = 1;
    for (auto _ : state) {
        const auto& result = service.FindWordPaths(level);
        paths = 0;
        for (const auto& [word, list] : result.PathsByWord()) paths += list->size();
        engine::Random::InitState(seed++);
        std::vector<std::u16string> pending = words;
        double total = 0;
        for (const auto& word : words) {
            pending.erase(pending.begin());
            const int64_t allocationsBefore = g_allocations;
            const double cpuStart = ThreadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            auto affected = service.ConsumeTargetWordUsage(word, pending);
            const auto end = std::chrono::steady_clock::now();
            const double cpuEnd = ThreadCpuSeconds();
            benchmark::DoNotOptimize(affected);
            mostAllocations = std::max(mostAllocations, g_allocations - allocationsBefore);
            allocations.push_back(static_cast<double>(g_allocations - allocationsBefore));
            mostWork = std::max(mostWork, service.LastCollectWork());
            wall.push_back(std::chrono::duration<double>(end - start).count());
            cpu.push_back(cpuEnd - cpuStart);
            total += wall.back();
        }
        state.SetIterationTime(total);
    }
    state.counters["cpu_median_us"] = Median(cpu) * 1e6;
    state.counters["cpu_max_us"] = *std::max_element(cpu.begin(), cpu.end()) * 1e6;
    state.counters["wall_median_us"] = Median(wall) * 1e6;
    state.counters["wall_max_us"] = *std::max_element(wall.begin(), wall.end()) * 1e6;
    state.counters["work_max"] = static_cast<double>(mostWork);
    state.counters["allocs_max"] = static_cast<double>(mostAllocations);
    state.counters["allocs_median"] = Median(allocations);
    state.counters["paths"] = static_cast<double>(paths);
    state.counters["words"] = static_cast<double>(words.size());
}

template <class Service>
void FindPaths(benchmark::State& state, const LevelData& level) {
    QuietLog();
    Service service;
    for (auto _ : state) {
        service.FindWordPaths(level);
        benchmark::ClobberMemory();
    }
    state.counters["goal_ms"] = 2.0;  // a level start's frame
}

template <class Service>
void PlayThrough(benchmark::State& state, const LevelData& level) {
    QuietLog();
    const std::vector<std::u16string> words = Words(level);
    std::vector<double> collects;
    Service service;
    uint32_t seed = 1;
    for (auto _ : state) {
        service.FindWordPaths(level);
        engine::Random::InitState(seed++);
        std::vector<std::u16string> pending = words;
        double total = 0;
        for (const auto& word : words) {
            pending.erase(pending.begin());
            const auto start = std::chrono::steady_clock::now();
            auto affected = service.ConsumeTargetWordUsage(word, pending);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(affected);
            const double seconds = std::chrono::duration<double>(end - start).count();
            collects.push_back(seconds);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    std::nth_element(collects.begin(), collects.begin() + collects.size() / 2, collects.end());
    state.counters["collect_median_us"] = collects[collects.size() / 2] * 1e6;
    state.counters["collect_max_us"] = *std::max_element(collects.begin(), collects.end()) * 1e6;
    state.counters["words"] = static_cast<double>(words.size());
}

// Every shipped level played through once per iteration; the median is over all their collects.
void BM_Collect_AllShippedLevels(benchmark::State& state) {
    QuietLog();
    const auto& levels = ShippedLevels();
    std::vector<double> collects;
    WordPathService service;
    uint32_t seed = 1;
    for (auto _ : state) {
        double total = 0;
        for (const LevelData& level : levels) {
            service.FindWordPaths(level);
            engine::Random::InitState(seed++);
            std::vector<std::u16string> pending = Words(level);
            const std::vector<std::u16string> words = pending;
            for (const auto& word : words) {
                pending.erase(pending.begin());
                const auto start = std::chrono::steady_clock::now();
                auto affected = service.ConsumeTargetWordUsage(word, pending);
                const auto end = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(affected);
                collects.push_back(std::chrono::duration<double>(end - start).count());
                total += collects.back();
            }
        }
        state.SetIterationTime(total);
    }
    if (!collects.empty()) {
        std::nth_element(collects.begin(), collects.begin() + collects.size() / 2, collects.end());
        state.counters["collect_median_us"] = collects[collects.size() / 2] * 1e6;
        state.counters["collect_max_us"] = *std::max_element(collects.begin(), collects.end()) * 1e6;
    }
    state.counters["levels"] = static_cast<double>(levels.size());
}

void BM_FindWordPaths_LargestShipped(benchmark::State& s) { FindPaths<WordPathService>(s, LargestShippedLevel()); }
void BM_FindWordPaths_LargestShipped_Reference(benchmark::State& s) {
    FindPaths<ReferenceWordPathService>(s, LargestShippedLevel());
}
void BM_Collect_LargestShipped(benchmark::State& s) { PlayThrough<WordPathService>(s, LargestShippedLevel()); }
void BM_Collect_LargestShipped_Reference(benchmark::State& s) { PlayThrough<ReferenceWordPathService>(s, LargestShippedLevel()); }

void BM_FindWordPaths_Normal10x10(benchmark::State& s) { FindPaths<WordPathService>(s, NormalBoard()); }
void BM_FindWordPaths_Normal10x10_Reference(benchmark::State& s) { FindPaths<ReferenceWordPathService>(s, NormalBoard()); }
void BM_FindWordPaths_Large(benchmark::State& s) { FindPaths<WordPathService>(s, LargeBoard()); }
void BM_FindWordPaths_Large_Reference(benchmark::State& s) { FindPaths<ReferenceWordPathService>(s, LargeBoard()); }
void BM_FindWordPaths_RepeatedLetter(benchmark::State& s) { FindPaths<WordPathService>(s, RepeatedLetterBoard()); }
// A level start on the worst boards the level limits let in; the goal is a 2 ms frame.
void BM_FindWordPaths_WorstMixedLength(benchmark::State& s) { FindPaths<WordPathService>(s, WorstMixedLengthBoard()); }
void BM_FindWordPaths_WorstTwoLetter(benchmark::State& s) { FindPaths<WordPathService>(s, WorstTwoLetterBoard()); }
void BM_FindWordPaths_WorstLongWords(benchmark::State& s) { FindPaths<WordPathService>(s, WorstLongWordBoard()); }

void BM_Collect_Normal10x10(benchmark::State& s) { PlayThrough<WordPathService>(s, NormalBoard()); }
void BM_Collect_Normal10x10_Reference(benchmark::State& s) { PlayThrough<ReferenceWordPathService>(s, NormalBoard()); }
void BM_Collect_Large(benchmark::State& s) { PlayThrough<WordPathService>(s, LargeBoard()); }
void BM_Collect_Large_Reference(benchmark::State& s) { PlayThrough<ReferenceWordPathService>(s, LargeBoard()); }
void BM_Collect_RepeatedLetter(benchmark::State& s) { PlayThrough<WordPathService>(s, RepeatedLetterBoard()); }
// The maximum is the slowest single collect, so a loaded machine's preemption shows in it; read
// the median beside it.
void BM_Collect_HostileTwoLetter(benchmark::State& s) { PlayThrough<WordPathService>(s, HostileTwoLetterBoard()); }
void BM_Collect_CurtainShipped(benchmark::State& s) { PlayThrough<WordPathService>(s, CurtainShippedLevel()); }

// How far the shipped levels stay inside the limits: the longest target word, the most paths
// and the most path cells (letters over all paths) of one level.
void BM_ShippedLevelShape(benchmark::State& state) {
    const auto& levels = ShippedLevels();
    size_t longestWord = 0, mostPaths = 0, mostPathCells = 0, mostWords = 0;
    WordPathService service;
    for (auto _ : state) {
        for (const LevelData& level : levels) {
            const auto& result = service.FindWordPaths(level);
            size_t paths = 0, cells = 0;
            for (const auto& [word, list] : result.PathsByWord()) {
                longestWord = std::max(longestWord, word.size());
                paths += list->size();
                cells += list->size() * word.size();
            }
            mostPaths = std::max(mostPaths, paths);
            mostPathCells = std::max(mostPathCells, cells);
            mostWords = std::max(mostWords, level.TargetWords ? level.TargetWords->size() : 0);
        }
    }
    state.counters["longest_word"] = static_cast<double>(longestWord);
    state.counters["most_words"] = static_cast<double>(mostWords);
    state.counters["most_paths"] = static_cast<double>(mostPaths);
    state.counters["most_path_cells"] = static_cast<double>(mostPathCells);
}

// The path service's CPU per collect on the levels the reader accepts.
void BM_CollectCpu_HostileTwoLetter(benchmark::State& s) { ProfileCollects(s, HostileTwoLetterBoard()); }
void BM_CollectCpu_WorstTwoLetter(benchmark::State& s) { ProfileCollects(s, WorstTwoLetterBoard()); }
void BM_CollectCpu_WorstLongWords(benchmark::State& s) { ProfileCollects(s, WorstLongWordBoard()); }
void BM_CollectCpu_WorstOneLetter(benchmark::State& s) { ProfileCollects(s, WorstOneLetterBoard()); }
void BM_CollectCpu_RepeatedLetter(benchmark::State& s) { ProfileCollects(s, RepeatedLetterBoard()); }
void BM_CollectCpu_LargestShipped(benchmark::State& s) { ProfileCollects(s, LargestShippedLevel()); }
void BM_CollectCpu_CurtainShipped(benchmark::State& s) { ProfileCollects(s, CurtainShippedLevel()); }

}  // namespace

BENCHMARK(BM_FindWordPaths_Normal10x10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordPaths_Normal10x10_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordPaths_Large)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordPaths_Large_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordPaths_LargestShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordPaths_LargestShipped_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWordPaths_RepeatedLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWordPaths_WorstMixedLength)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FindWordPaths_WorstTwoLetter)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FindWordPaths_WorstLongWords)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Collect_Normal10x10)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collect_Normal10x10_Reference)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collect_Large)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collect_Large_Reference)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collect_LargestShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collect_LargestShipped_Reference)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Collect_AllShippedLevels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect_RepeatedLetter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect_HostileTwoLetter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect_CurtainShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedLevelShape)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectCpu_LargestShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectCpu_CurtainShipped)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectCpu_RepeatedLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CollectCpu_HostileTwoLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CollectCpu_WorstTwoLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CollectCpu_WorstLongWords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CollectCpu_WorstOneLetter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
