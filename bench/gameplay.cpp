// The gameplay scene in a level: one headless frame while the player drags, and one whole move
// from the release of a target word to the tiles updated (judgement, coins, usage counts,
// breaks, tile views, flights started). Each runs on the heaviest shipped level of each mode
// (most cells, then most target words, over every language and the remote levels), played in
// its own mode, on a 7 x 7 saga level, on the shipped level with curtains, on the largest
// board the level reader accepts and (the collect and the level start) on its one-letter
// board. Each names its level in the label and prints its goal.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <time.h>

#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "bench/support/GameplayBench.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderOrder.h"
#include "engine/ui/RenderSystem.h"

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

// An accepted board that loads a collect and a level start harder than that one: one letter
// everywhere and a word of every length up to the longest a word may be, the long ones at the
// path limit. Its first collect (the longest word) plays out over twice the frames of that
// board's, and every word fits the objective area, so its level start also builds and fades in
// the words' slots.
BenchLevel AcceptedOneLetter() {
    const int side = LevelDataExtensions::MAX_BOARD_SIDE;
    BenchLevel b{benchlevels::BuildBoard(side, side, 0, 3, 3, 808, u"A"), GameMode::Campaign, ""};
    for (int length = LevelDataExtensions::MAX_TARGET_WORD_LENGTH; length >= 1; --length) {
        b.level.TargetWords->push_back({std::u16string(static_cast<size_t>(length), u'A'), WordType::Normal});
    }
    b.name = "accepted " + std::to_string(side) + "x" + std::to_string(side) + " one letter, " +
             std::to_string(benchlevels::WordCount(b.level)) + " words";
    return b;
}

// A built board must be one the level reader lets in, or its figure bounds nothing.
BenchLevel Accepted(BenchLevel b) {
    if (auto reason = LevelDataExtensions::FindUnplayableReason(b.level)) throw std::runtime_error(*reason);
    return b;
}

enum Which { kCampaign = 0, kDaily, kSaga, kSaga7, kCurtain, kAccepted, kAcceptedOneLetter };

const BenchLevel& LevelFor(int which) {
    static const std::vector<BenchLevel> levels = [] {
        std::vector<BenchLevel> out;
        out.push_back(FromShipped(benchlevels::Heaviest(benchlevels::Kind::Campaign)));
        out.push_back(FromShipped(benchlevels::Heaviest(benchlevels::Kind::Daily)));
        out.push_back(FromShipped(benchlevels::Heaviest(benchlevels::Kind::Saga)));
        out.push_back(SagaSevenBySeven());
        out.push_back(CurtainLevel());
        out.push_back(Accepted(AcceptedLargest()));
        out.push_back(Accepted(AcceptedOneLetter()));
        return out;
    }();
    return levels.at(static_cast<size_t>(which));
}

// One drag frame, apart so a profiler can count just these (callgrind --toggle-collect=*DragFrame*).
[[gnu::noinline]] void DragFrame(benchgameplay::Fixture& fixture, engine::Vector2 at) {
    fixture.backend.PointerMove(at);
    fixture.loop.Step();
}

// The board has come in and settled, as while a player looks for a word, and the finger is down
// on the first word's first tile; returns where it pressed.
engine::Vector3 PressFirstTileOfSettledBoard(benchgameplay::Fixture& fixture) {
    for (int i = 0; i < 120; ++i) fixture.loop.Step();
    const engine::Vector3 a = engine::ui::Camera::Main()->WorldToScreenPoint(
        fixture.scope->GetGridManager().GetLetterWorldPosition(*fixture.PathOf(fixture.FirstWord()).front()));
    fixture.backend.PointerDown({a.x, a.y});
    fixture.loop.Step();
    return a;
}

void BM_FrameStepDuringLevel(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    const engine::Vector3 a = PressFirstTileOfSettledBoard(fixture);
    float wobble = 0.0f;
    // The pressed tile's own animation plays out first: the frames counted are the held ones.
    for (int i = 0; i < 60; ++i) {
        wobble = wobble > 0.0f ? -1.0f : 1.0f;
        fixture.backend.PointerMove({a.x + wobble, a.y});
        fixture.loop.Step();
    }
    for (auto _ : state) {
        // The finger rests on the first tile and trembles: a hit test and a drag step per frame.
        wobble = wobble > 0.0f ? -1.0f : 1.0f;
        DragFrame(fixture, {a.x + wobble, a.y});
    }
    state.counters["tiles"] = fixture.level.Width * fixture.level.Height;
    const auto& list = engine::ui::RenderSystem::CurrentDrawList();
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["glyphs"] = static_cast<double>(list.glyphs.size());
    state.counters["items"] = static_cast<double>(engine::ui::RenderOrder::Collect().size());
    state.counters["goal_ms"] = kFrameGoalMs;
    state.SetLabel(fixture.bench.name);
}
// Goal: a median frame <= 0.1 ms. Times in milliseconds, as the goal is.
BENCHMARK(BM_FrameStepDuringLevel)
    ->DenseRange(kCampaign, kAccepted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor of a drag frame: the quads and glyphs that frame drew, written into a vertex buffer
// (each vertex through its object's pixel frame, six indices a quad, each glyph's pen through
// its frame, one record a command) and nothing else: no scene, no sorting, no checks. The
// frame's goal is within 3x of this floor's instructions (callgrind --toggle-collect=*FloorPass*).
struct FloorCommand {
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0, firstGlyph = 0, glyphCount = 0;
    engine::ui::DrawKind kind = engine::ui::DrawKind::Mesh;
    int texture = 0;
    engine::ui::DrawClip clip;
};
struct FloorBuffers {
    std::vector<engine::ui::DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<engine::ui::DrawGlyph> glyphs;
    std::vector<FloorCommand> commands;
};

// Buffers sized once for the frame's totals; the pass writes them through plain pointers.
[[gnu::noinline]] void FloorPass(const engine::ui::DrawList& source, const engine::ui::PixelFrame& frame, FloorBuffers& out) {
    engine::ui::DrawVertex* vertex = out.vertices.data();
    uint32_t* index = out.indices.data();
    engine::ui::DrawGlyph* glyph = out.glyphs.data();
    FloorCommand* command = out.commands.data();
    const engine::ui::DrawVertex* vertices = source.vertices.data();
    const engine::ui::DrawGlyph* glyphs = source.glyphs.data();
    for (const engine::ui::DrawCommand& c : source.commands) {
        FloorCommand& fc = *command++;
        fc.kind = c.kind;
        fc.texture = static_cast<int>(c.sprite.size());
        fc.clip = c.clip;
        if (c.kind == engine::ui::DrawKind::Mesh) {
            fc.firstVertex = static_cast<uint32_t>(vertex - out.vertices.data());
            fc.firstIndex = static_cast<uint32_t>(index - out.indices.data());
            for (uint32_t v = c.firstVertex; v + 3 < c.firstVertex + c.vertexCount; v += 4) {
                const auto base = static_cast<uint32_t>(vertex - out.vertices.data());
                for (uint32_t k = 0; k < 4; ++k) {
                    const engine::ui::DrawVertex& in = vertices[v + k];
                    *vertex++ = {frame.Apply(in.position), in.uv, in.color};
                }
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) *index++ = base + i;
            }
            fc.vertexCount = static_cast<uint32_t>(vertex - out.vertices.data()) - fc.firstVertex;
            fc.indexCount = static_cast<uint32_t>(index - out.indices.data()) - fc.firstIndex;
        } else {
            fc.firstGlyph = static_cast<uint32_t>(glyph - out.glyphs.data());
            for (uint32_t g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g) {
                *glyph = glyphs[g];
                glyph->origin = frame.Apply(glyph->origin);
                ++glyph;
            }
            fc.glyphCount = c.glyphCount;
        }
    }
}

void BM_DrawListFloor(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    const engine::Vector3 a = PressFirstTileOfSettledBoard(fixture);
    for (int i = 0; i < 60; ++i) {
        fixture.backend.PointerMove({a.x + (i % 2 == 0 ? 1.0f : -1.0f), a.y});
        fixture.loop.Step();
    }
    const engine::ui::DrawList source = engine::ui::RenderSystem::CurrentDrawList();
    engine::ui::PixelFrame frame;
    frame.axisX = {1.0f, 0.0f};
    frame.axisY = {0.0f, 1.0f};
    benchmark::DoNotOptimize(frame);
    FloorBuffers out;
    out.vertices.resize(source.vertices.size());
    out.indices.resize(source.vertices.size() / 4 * 6);
    out.glyphs.resize(source.glyphs.size());
    out.commands.resize(source.commands.size());
    for (auto _ : state) {
        FloorPass(source, frame, out);
        benchmark::DoNotOptimize(out.vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["commands"] = static_cast<double>(out.commands.size());
    state.counters["vertices"] = static_cast<double>(out.vertices.size());
    state.counters["glyphs"] = static_cast<double>(out.glyphs.size());
    state.SetLabel(fixture.bench.name);
}
// The drag frame's goal is 3x this (instructions, as callgrind counts them).
BENCHMARK(BM_DrawListFloor)->DenseRange(kCampaign, kAccepted)->Unit(benchmark::kMillisecond);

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

// One of the first frames of the fade, apart so a profiler can count just it
// (BENCH_COUNT=FadeFrame1 .. FadeFrame8): these draw the tiles for the first time.
constexpr int kFadeFramesApart = 8;
[[gnu::noinline]] double FadeFrame(engine::FrameLoop& loop, int index) {
    static constexpr const char* kNames[kFadeFramesApart] = {"FadeFrame1", "FadeFrame2", "FadeFrame3", "FadeFrame4",
                                                             "FadeFrame5", "FadeFrame6", "FadeFrame7", "FadeFrame8"};
    const benchcount::CountedFrames counted(kNames[index]);
    return CostliestFrameMs(loop, 1);
}

// The frames after the build that fade the board in, apart so a profiler can count just these
// (BENCH_COUNT=FadeFrames, bench/support/CountedFrames.h); the costliest one's CPU ms.
[[gnu::noinline]] double FadeFrames(benchgameplay::Fixture& fixture) {
    const benchcount::CountedFrames counted("FadeFrames");
    double most = 0.0;
    for (int i = 0; i < kFadeFramesApart; ++i) most = std::max(most, FadeFrame(fixture.loop, i));
    return std::max(most, CostliestFrameMs(fixture.loop, 60 - kFadeFramesApart));
}

// The release of a word and the rest of its frame, apart so a profiler can count just these
// (BENCH_COUNT=ReleaseFrame, bench/support/CountedFrames.h).
[[gnu::noinline]] void ReleaseFrame(benchgameplay::Fixture& fixture, const std::vector<WordLetter*>& selection) {
    const benchcount::CountedFrames counted("ReleaseFrame");
    fixture.scope->GetCollectManager().SelectionComplete(selection);
    fixture.loop.Step();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Max(const std::vector<double>& values) { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }

// The frames that play a collect out after its release: while the collect holds the interface
// (the letters fly to their words, the counts pop, the broken tiles' effects play) and a second
// beyond, so the last effects end inside. Apart so a profiler can count just these
// (BENCH_COUNT=CollectFrames). Returns the costliest frame's CPU ms; `frames`
// is how many were stepped.
[[gnu::noinline]] double CollectFrames(benchgameplay::Fixture& fixture, int& frames) {
    constexpr int kMostFrames = 600;
    constexpr int kFramesBeyond = 60;
    const benchcount::CountedFrames counted("CollectFrames");
    double most = 0.0;
    frames = 0;
    while (frames < kMostFrames && InputLock::GameplayUIInputLock().IsLocked()) {
        most = std::max(most, CostliestFrameMs(fixture.loop, 1));
        ++frames;
    }
    most = std::max(most, CostliestFrameMs(fixture.loop, kFramesBeyond));
    frames += kFramesBeyond;
    return most;
}

void BM_MoveReleaseToTilesUpdated(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    std::vector<double> release, after, worst;
    int collectFrames = 0;
    double ruleWork = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // The new board comes in and settles, as it has before a player can drag a word (the
        // last move played out inside its own timing).
        fixture.StartLevel();
        for (int i = 0; i < 60; ++i) fixture.loop.Step();
        const std::vector<WordLetter*> selection = fixture.PathOf(fixture.FirstWord());
        state.ResumeTiming();
        const double start = ThreadCpuMs();
        ReleaseFrame(fixture, selection);
        release.push_back(ThreadCpuMs() - start);
        benchmark::DoNotOptimize(selection.front()->UsageCount());
        ruleWork = static_cast<double>(fixture.scope->GetWordPathService().LastCollectWork());
        state.PauseTiming();
        // The frames that play the collect out (breaks, effects, counts) count against the goal too.
        after.push_back(CollectFrames(fixture, collectFrames));
        worst.push_back(std::max(release.back(), after.back()));
        state.ResumeTiming();
    }
    state.counters["release_frame_median_ms"] = Median(release);
    state.counters["after_frame_median_ms"] = Median(after);
    state.counters["worst_frame_median_ms"] = Median(worst);
    state.counters["worst_frame_max_ms"] = Max(worst);
    state.counters["collect_frames"] = collectFrames;
    // What the breaking rules looked at in the last collect.
    state.counters["rule_work"] = ruleWork;
    state.counters["goal_ms"] = kMoveGoalMs;
    state.SetLabel(fixture.bench.name);
}
// Goal: the release's frame and each frame after it <= 2 ms: worst_frame_* against goal_ms.
// Fixed iterations: each one also starts a level and lands the last move's letters, untimed,
// which costs far more.
BENCHMARK(BM_MoveReleaseToTilesUpdated)
    ->DenseRange(kCampaign, kAcceptedOneLetter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A level start as the scene plays it, from the old board returned (its own frame) to the new
// one come in: the frames while the word paths are searched (on their worker, whose own time is not a frame's)
// and the tiles' views taken a share a frame, the frame that builds the board, and the frames
// that fade it in; main-thread CPU time of each.
void BM_LevelStartFrame(benchmark::State& state) {
    benchgameplay::Fixture fixture(LevelFor(static_cast<int>(state.range(0))));
    std::vector<double> returned, build, after, worst, count;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 40; ++i) fixture.loop.Step();
        state.ResumeTiming();
        const std::vector<double> frames = fixture.StartLevelFrames(ThreadCpuMs);
        state.PauseTiming();
        count.push_back(static_cast<double>(frames.size()));
        returned.push_back(frames.front());
        build.push_back(frames.back());
        after.push_back(FadeFrames(fixture));
        worst.push_back(std::max(Max(frames), after.back()));
        state.ResumeTiming();
    }
    state.counters["start_frames_median"] = Median(count);
    state.counters["return_frame_median_ms"] = Median(returned);
    state.counters["build_frame_median_ms"] = Median(build);
    state.counters["after_frame_median_ms"] = Median(after);
    state.counters["worst_frame_median_ms"] = Median(worst);
    state.counters["worst_frame_max_ms"] = Max(worst);
    state.counters["goal_ms"] = kMoveGoalMs;
    state.SetLabel(fixture.bench.name);
}
// Goal: every such frame <= 2 ms: worst_frame_* against goal_ms.
BENCHMARK(BM_LevelStartFrame)->DenseRange(kCampaign, kAcceptedOneLetter)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
