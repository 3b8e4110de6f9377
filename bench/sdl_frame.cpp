// One drawn frame of a busy screen: 80 letter tiles with their counts, 10 running tweens and a
// looping particle burst, updated by the frame loop and drawn by the SDL renderer into an
// offscreen software target (the window's size, and the phone's full size). Reports the median
// frame time and its share of the 60 fps budget. Beside it, the game's own heaviest shipped
// campaign level while the finger drags, drawn the same way; goals 4 ms a frame at the window's
// size and 16 ms at the phone's. The software renderer redraws only what changed, so the level
// is also drawn whole every frame: the cost of a frame in which all of the screen changes.
// Each level bench checks its last frame against every command drawn whole (differing_pixels,
// goal 0) and reports the share of the screen's pixels left undrawn under opaque copies. The
// goal holds for every frame: level benches give the slowest frame (max_ms, its index
// slowest_frame) and frames_over_goal beside the median, and the slowest frame's page faults
// (slowest_frame_faults: memory first touched costs the kernel's time, which no instruction
// count shows) and CPU time (slowest_frame_cpu_ms; max_cpu_ms the most any frame spent, which a
// loaded machine does not inflate as it does the wall clock); with LB_BENCH_FRAME_LOG set they
// print every frame's time, CPU time (and the kernel's share of it), faults and glyph textures.
#include <benchmark/benchmark.h>

#ifdef LETTERBREAK_HAS_SDL
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LB_DUMP_FRAME() CALLGRIND_DUMP_STATS
#else
#define LB_DUMP_FRAME() ((void)0)
#endif

#include "bench/support/GameplayBench.h"
#include "engine/core/EngineLog.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/sdl/SdlFontMetrics.h"
#include "engine/platform/sdl/SdlMemory.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Color;
using engine::ui::RectTransform;
using Layout = engine::platform::sdl::SdlOffscreen::Layout;

constexpr double BUDGET_MS = 1000.0 / 60.0;

RectTransform& MakeRect(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
    auto& object = GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::ui::Text& AddText(GameObject& parent, const std::string& content, Vector2 position, Vector2 size, float fontSize,
                          Color color) {
    auto& text = MakeRect("Text", parent, position, size).GetGameObject().AddComponent<engine::ui::Text>();
    text.SetText(content);
    text.SetFontSize(fontSize);
    text.SetFontWeight(700);
    text.SetColor(color);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(false);
    return text;
}

void BuildScene() {
    using engine::ui::SpriteRecipe;
    using engine::ui::SpriteShape;
    SpriteRecipe tile;
    tile.shape = SpriteShape::RoundedRect;
    tile.fill = Color::FromBytes(255, 244, 220);
    tile.secondary = Color::FromBytes(176, 122, 60);
    tile.radius = 30;
    tile.outline = 7;
    engine::ui::SpriteRegistry::Register("bench_tile", {128, 128}, tile, {40, 40, 40, 40});
    SpriteRecipe spark;
    spark.shape = SpriteShape::Circle;
    engine::ui::SpriteRegistry::Register("bench_spark", {32, 32}, spark);
    SpriteRecipe sky;
    sky.shape = SpriteShape::Gradient;
    sky.fill = Color::FromBytes(27, 42, 74);
    sky.secondary = Color::FromBytes(91, 60, 136);
    engine::ui::SpriteRegistry::Register("bench_sky", {64, 256}, sky);

    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::ui::Camera>().SetOrthographicSize(10);

    auto& canvasObject = GameObject::CreateWith<RectTransform>("Canvas", nullptr);
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingLayerName("Board");
    canvas.UpdateRootRect();
    auto& skyRect = MakeRect("Sky", canvasObject, {0, 0}, {10, 10});
    skyRect.Stretch();
    skyRect.GetGameObject().AddComponent<engine::ui::Image>().SetSprite("bench_sky");

    // 8 x 10 tiles filling the phone screen.
    const char* letters = "ABCDEFGHIJKLMNOPRSTUVYZÇĞİÖŞÜПРИВЕТ";
    std::vector<std::string> glyphs;
    for (const char* p = letters; *p != '\0';) {
        const int n = (static_cast<unsigned char>(*p) >= 0xC0) ? 2 : 1;
        glyphs.emplace_back(p, static_cast<size_t>(n));
        p += n;
    }
    int index = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 8; ++column, ++index) {
            const Vector2 centre{(static_cast<float>(column) - 3.5f) * 140.0f, (4.5f - static_cast<float>(row)) * 230.0f};
            auto& rect = MakeRect("Tile", canvasObject, centre, {130, 130});
            auto& image = rect.GetGameObject().AddComponent<engine::ui::Image>();
            image.SetSprite("bench_tile");
            image.SetType(engine::ui::ImageType::Sliced);
            AddText(rect.GetGameObject(), glyphs[static_cast<size_t>(index) % glyphs.size()], {0, -4}, {120, 110}, 76,
                    Color::FromBytes(90, 58, 26));
            AddText(rect.GetGameObject(), std::to_string(index % 3 + 1), {44, 44}, {40, 40}, 28, Color::FromBytes(226, 73, 59));
            if (index % 8 == 3 && index / 8 < 10) {
                engine::Tweens::Scale(rect, 1.15f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
            }
        }
    }
    // Two more tweens: a fading and a moving tile.
    engine::Tweens::Scale(canvasObject.GetTransform(), 1.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);

    auto& burstObject = GameObject::Create("Burst");
    auto& burst = burstObject.AddComponent<engine::ui::ParticleSystem>();
    burst.SetParticleSprite("bench_spark");
    burst.SetSortingLayerName("UIEffects");
    burst.SetLoop(true);
    burst.SetDuration(1.0f);
    burst.SetStartLifetime(0.6f, 1.0f);
    burst.SetStartSpeed(2.0f, 6.0f);
    burst.SetStartSize(0.2f, 0.5f);
    burst.SetStartColor(Color::FromBytes(255, 224, 102));
    burst.SetGravity({0, -6});
    burst.SetBursts({{0.0f, 80}});
    burst.SetMaxParticles(200);
    burst.SetRandomSeed(7);
    burst.Play();
}

void RunFrames(benchmark::State& state, int width, int height) {
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    engine::Scene::Clear();
    engine::Time::Reset();
    engine::platform::HeadlessConfig config;
    config.fixedStep = 1.0 / 60.0;
    engine::platform::HeadlessBackend backend(config);
    engine::FrameLoop loop(backend);
    if (auto metrics = engine::platform::sdl::SdlFontMetrics::Create()) engine::ui::FontMetrics::Install(std::move(metrics));
    engine::ui::RenderSystem::Install();
    std::string error;
    auto target = engine::platform::sdl::SdlOffscreen::Create(width, height, &error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildScene();
    for (int i = 0; i < 5; ++i) {  // textures and glyphs made before timing
        loop.Step();
        target->Draw(engine::ui::RenderSystem::CurrentDrawList());
    }

    std::vector<double> times;
    std::vector<double> drawTimes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.Step();
        const auto drawStart = std::chrono::steady_clock::now();
        target->Draw(engine::ui::RenderSystem::CurrentDrawList());
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        drawTimes.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double frameMedian = median(times);
    state.counters["median_ms"] = frameMedian;
    state.counters["draw_median_ms"] = median(drawTimes);
    state.counters["budget_share"] = frameMedian / BUDGET_MS;
    state.counters["commands"] = static_cast<double>(engine::ui::RenderSystem::CurrentDrawList().commands.size());
    state.counters["glyphs"] = static_cast<double>(target->Stats().glyphs);
    loop.Shutdown();
    target.reset();
    engine::ui::FontMetrics::Install(nullptr);
    engine::Scene::Clear();
    engine::SetEngineLogSink({});
}

// The desktop window's size (90% of a 1024-pixel-high display).
void BM_SdlFrameWindow(benchmark::State& state) { RunFrames(state, 426, 922); }
// The phone's own resolution, drawn one to one.
void BM_SdlFramePhone(benchmark::State& state) { RunFrames(state, 1170, 2532); }

// A level bench's quiet log, real font metrics and offscreen target; null, with the bench
// skipped, when SDL cannot make the target.
std::unique_ptr<engine::platform::sdl::SdlOffscreen> OpenLevelTarget(benchmark::State& state, int width, int height,
                                                                     Layout layout = Layout::Rgba) {
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    if (auto metrics = engine::platform::sdl::SdlFontMetrics::Create()) engine::ui::FontMetrics::Install(std::move(metrics));
    std::string error;
    auto target = engine::platform::sdl::SdlOffscreen::Create(width, height, &error, layout);
    if (!target) state.SkipWithError(error.c_str());
    return target;
}

void CloseLevelTarget(std::unique_ptr<engine::platform::sdl::SdlOffscreen>& target) {
    target.reset();
    engine::ui::FontMetrics::Install(nullptr);
    engine::SetEngineLogSink({});
}

// The target's pixels against the SDL renderer drawing every command of the current list whole:
// leaving covered drawing out and blending straight into the pixels must not change one. -1 when
// the reference cannot be made.
int64_t DifferingPixels(const engine::platform::sdl::SdlOffscreen& target, int width, int height, Layout layout = Layout::Rgba) {
    auto reference = engine::platform::sdl::SdlOffscreen::Create(width, height, nullptr, layout);
    if (!reference) return -1;
    reference->SetSkipsCovered(false);
    reference->Draw(engine::ui::RenderSystem::CurrentDrawList());
    const engine::platform::sdl::RgbaImage a = target.ReadPixels();
    const engine::platform::sdl::RgbaImage b = reference->ReadPixels();
    int64_t differing = 0;
    for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
        // The window's spare byte is not part of the picture (X11 shows 24 bits).
        differing += std::memcmp(a.pixels.data() + i, b.pixels.data() + i, layout == Layout::WindowRgb ? 3 : 4) != 0;
    }
    return differing;
}

// Page faults of this thread so far: a frame that first touches new memory pays for each.
double MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// This thread's time in the kernel so far (system calls, page faults): part of its CPU time
// that no instruction count shows.
double ThreadSystemMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) * 1000.0 + static_cast<double>(usage.ru_stime.tv_usec) / 1000.0;
}

// This thread's CPU time so far: beside the wall clock it tells a frame that worked long from
// one the machine's other work held up.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// One timed frame's wall time, CPU time and page faults.
struct FrameSample {
    double wallMs = 0, cpuMs = 0, faults = 0, systemMs = 0;
    size_t glyphTextures = 0;  // the renderer's after the frame
};
class FrameMeter {
public:
    void Start() {
        faults_ = MinorFaults();
        system_ = ThreadSystemMs();
        cpu_ = ThreadCpuMs();
        start_ = std::chrono::steady_clock::now();
    }
    FrameSample Stop() const {
        const auto end = std::chrono::steady_clock::now();
        return {std::chrono::duration<double, std::milli>(end - start_).count(), ThreadCpuMs() - cpu_, MinorFaults() - faults_,
                ThreadSystemMs() - system_};
    }

private:
    std::chrono::steady_clock::time_point start_;
    double cpu_ = 0, faults_ = 0, system_ = 0;
};

// The median and the slowest frame against the goal, and how many frames missed it (the goal
// holds for every frame, not only the typical one). `slowest_frame` is the slowest one's index.
void ReportFrames(benchmark::State& state, const std::vector<double>& times, double goalMs) {
    state.counters["goal_ms"] = goalMs;
    if (times.empty()) return;
    const auto slowest = std::max_element(times.begin(), times.end());
    state.counters["max_ms"] = *slowest;
    state.counters["slowest_frame"] = static_cast<double>(slowest - times.begin());
    state.counters["frames_over_goal"] =
        static_cast<double>(std::count_if(times.begin(), times.end(), [&](double t) { return t > goalMs; }));
    std::vector<double> sorted = times;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
}

// Beside the wall-clock figures: the slowest frame's CPU time and page faults (max_cpu_ms, the
// slowest in CPU, with slowest_cpu_frame; slowest_frame_faults, the wall-clock slowest's); with
// LB_BENCH_FRAME_LOG set, every frame's.
void ReportSamples(benchmark::State& state, const std::vector<FrameSample>& samples) {
    if (samples.empty()) return;
    const auto byWall = std::max_element(samples.begin(), samples.end(),
                                         [](const FrameSample& a, const FrameSample& b) { return a.wallMs < b.wallMs; });
    const auto byCpu = std::max_element(samples.begin(), samples.end(),
                                        [](const FrameSample& a, const FrameSample& b) { return a.cpuMs < b.cpuMs; });
    state.counters["slowest_frame_faults"] = byWall->faults;
    state.counters["slowest_frame_cpu_ms"] = byWall->cpuMs;
    state.counters["max_cpu_ms"] = byCpu->cpuMs;
    state.counters["slowest_cpu_frame"] = static_cast<double>(byCpu - samples.begin());
    if (std::getenv("LB_BENCH_FRAME_LOG") != nullptr) {
        for (size_t i = 0; i < samples.size(); ++i) {
            std::fprintf(stderr, "frame %zu %.3f ms, cpu %.3f ms (kernel %.3f), %.0f page faults, %zu glyph textures\n", i,
                         samples[i].wallMs, samples[i].cpuMs, samples[i].systemMs, samples[i].faults, samples[i].glyphTextures);
        }
    }
}

// `whole`: every frame drawn whole, as when all of the screen changes (a scroll, a fade).
void RunLevelFrames(benchmark::State& state, int width, int height, double goalMs, bool whole = false) {
    auto target = OpenLevelTarget(state, width, height);
    if (!target) return;
    {
        const benchgameplay::BenchLevel level = benchgameplay::FromShipped(benchlevels::Heaviest(benchlevels::Kind::Campaign));
        benchgameplay::Fixture fixture(level);
        const engine::Vector3 a = engine::ui::Camera::Main()->WorldToScreenPoint(
            fixture.scope->GetGridManager().GetLetterWorldPosition(*fixture.PathOf(fixture.FirstWord()).front()));
        fixture.backend.PointerDown({a.x, a.y});
        // Past the board's fade-in (its own bench below), so every timed frame shows the level at rest.
        for (int i = 0; i < 60; ++i) {
            fixture.loop.Step();
            target->Draw(engine::ui::RenderSystem::CurrentDrawList());
        }
        std::vector<double> times;
        std::vector<FrameSample> samples;
        double redrawn = 0.0;
        double covered = 0.0;
        float wobble = 0.0f;
        FrameMeter meter;
        for (auto _ : state) {
            wobble = wobble > 0.0f ? -1.0f : 1.0f;
            fixture.backend.PointerMove({a.x + wobble, a.y});
            meter.Start();
            fixture.loop.Step();
            if (whole) target->Invalidate();
            target->Draw(engine::ui::RenderSystem::CurrentDrawList());
            samples.push_back(meter.Stop());
            times.push_back(samples.back().wallMs);
            redrawn += static_cast<double>(target->Stats().redrawnPixels);
            covered += static_cast<double>(target->Stats().coveredPixels);
        }
        const int64_t differing = DifferingPixels(*target, width, height);
        ReportFrames(state, times, goalMs);
        ReportSamples(state, samples);
        state.counters["redrawn_share"] =
            times.empty() ? 0.0 : redrawn / static_cast<double>(times.size()) / (static_cast<double>(width) * height);
        state.counters["covered_share"] =
            times.empty() ? 0.0 : covered / static_cast<double>(times.size()) / (static_cast<double>(width) * height);
        state.counters["differing_pixels"] = static_cast<double>(differing);
        state.counters["commands"] = static_cast<double>(engine::ui::RenderSystem::CurrentDrawList().commands.size());
        state.SetLabel(level.name);
    }
    CloseLevelTarget(target);
}

// One frame of a level's start, apart so a profiler can count just these
// (callgrind --toggle-collect=*FadeFrame*). With LB_BENCH_DUMP_FRAMES set, callgrind writes each
// frame's counts to a file of its own, so the slowest frame can be read apart.
[[gnu::noinline]] void FadeFrame(benchgameplay::Fixture& fixture, engine::platform::sdl::SdlOffscreen& target) {
    fixture.loop.Step();
    target.Draw(engine::ui::RenderSystem::CurrentDrawList());
}
void DumpFrameForProfiler() {
    static const bool dumps = std::getenv("LB_BENCH_DUMP_FRAMES") != nullptr;
    if (dumps) LB_DUMP_FRAME();
}

constexpr int FADE_FRAMES = 40;

// The frames right after a level starts, while the board fades in: every frame its panel and
// tiles are drawn in another colour, so most of the screen changes (the level is started again
// every `FADE_FRAMES` frames, untimed). Median of the frames that drew most of the screen
// again, and the slowest frame (the first, which also makes the level's textures, unless
// `warmFades` fades were played untimed first). The first fade's frames are checked against
// every command drawn whole (differing_pixels, the most in any one frame; goal 0).
// `quietFrames`: frames of an unchanging screen drawn first, as the menu's are before the first
// level (the renderer prepares its font styles ahead in such frames).
void RunLevelStartFrames(benchmark::State& state, int width, int height, double goalMs, int warmFades = 0,
                         Layout layout = Layout::Rgba, int quietFrames = 0) {
    using engine::platform::sdl::SdlMemory;
    // The window's allocator and its reserve, touched ahead as while the menu shows
    // (LB_BENCH_NO_RESERVE: without the reserve, for a figure before and after).
    const bool reserve = std::getenv("LB_BENCH_NO_RESERVE") == nullptr;
    SdlMemory::Install();
    if (reserve) SdlMemory::StartReserve(SdlMemory::ReserveFor(width, height));
    auto target = OpenLevelTarget(state, width, height, layout);
    if (!target) return;
    const engine::ui::DrawList quiet;
    for (int i = 0; i < quietFrames; ++i) target->Draw(quiet);
    {
        const benchgameplay::BenchLevel level = benchgameplay::FromShipped(benchlevels::Heaviest(benchlevels::Kind::Campaign));
        benchgameplay::Fixture fixture(level);
        SdlMemory::AwaitReserve();
        for (int i = 0; i < warmFades * FADE_FRAMES; ++i) {
            if (i % FADE_FRAMES == 0) fixture.Play(level);
            fixture.loop.Step();
            target->Draw(engine::ui::RenderSystem::CurrentDrawList());
        }
        std::vector<double> times;
        std::vector<FrameSample> samples;
        std::vector<double> changed;
        FrameMeter meter;
        int64_t differing = 0;
        int frame = 0;
        for (auto _ : state) {
            if (frame % FADE_FRAMES == 0) {
                state.PauseTiming();
                fixture.Play(level);
                state.ResumeTiming();
            }
            meter.Start();
            FadeFrame(fixture, *target);
            samples.push_back(meter.Stop());
            samples.back().glyphTextures = target->Stats().glyphTextures;
            times.push_back(samples.back().wallMs);
            DumpFrameForProfiler();
            if (target->Stats().redrawnPixels * 2 > int64_t{width} * height) changed.push_back(times.back());
            if (frame < FADE_FRAMES && differing >= 0) {
                state.PauseTiming();
                differing = std::max(differing, DifferingPixels(*target, width, height, layout));
                state.ResumeTiming();
            }
            ++frame;
        }
        ReportFrames(state, times, goalMs);
        ReportSamples(state, samples);
        std::sort(changed.begin(), changed.end());
        state.counters["median_ms"] = changed.empty() ? 0.0 : changed[changed.size() / 2];
        state.counters["changed_frames"] = static_cast<double>(changed.size());
        state.counters["differing_pixels"] = static_cast<double>(differing);
        state.SetLabel(level.name);
    }
    CloseLevelTarget(target);
    SdlMemory::StartReserve(0);
}

void BM_SdlFrameLevelWindowStart(benchmark::State& state) { RunLevelStartFrames(state, 426, 922, 4.0); }
void BM_SdlFrameLevelPhoneStart(benchmark::State& state) { RunLevelStartFrames(state, 1170, 2532, 16.0); }
// Exactly one fade at phone size after one untimed, for instruction counts under a profiler.
void BM_SdlFrameLevelPhoneOneFade(benchmark::State& state) { RunLevelStartFrames(state, 1170, 2532, 16.0, 1); }
void BM_SdlFrameLevelWindowOneFade(benchmark::State& state) { RunLevelStartFrames(state, 426, 922, 4.0, 1); }
// The same in the X11 window's own layout (no alpha: untextured quads are kept and blended
// there too, and the spare byte is left as the renderer leaves it).
void BM_SdlFrameLevelPhoneOneFadeRgb888(benchmark::State& state) {
    RunLevelStartFrames(state, 1170, 2532, 16.0, 1, Layout::WindowRgb);
}
void BM_SdlFrameLevelWindowOneFadeRgb888(benchmark::State& state) {
    RunLevelStartFrames(state, 426, 922, 4.0, 1, Layout::WindowRgb);
}
// The very first fade, its textures all made as it plays (the first level after a start).
void BM_SdlFrameLevelPhoneFirstFade(benchmark::State& state) { RunLevelStartFrames(state, 1170, 2532, 16.0); }
void BM_SdlFrameLevelWindowFirstFade(benchmark::State& state) { RunLevelStartFrames(state, 426, 922, 4.0); }
// The same after the menu's quiet frames (its own textures not made: they are the level's here).
void BM_SdlFrameLevelWindowFirstFadeAfterQuiet(benchmark::State& state) {
    RunLevelStartFrames(state, 426, 922, 4.0, 0, Layout::Rgba, 10);
}

void BM_SdlFrameLevelWindow(benchmark::State& state) { RunLevelFrames(state, 426, 922, 4.0); }
void BM_SdlFrameLevelPhone(benchmark::State& state) { RunLevelFrames(state, 1170, 2532, 16.0); }
void BM_SdlFrameLevelWindowWhole(benchmark::State& state) { RunLevelFrames(state, 426, 922, 4.0, true); }
void BM_SdlFrameLevelPhoneWhole(benchmark::State& state) { RunLevelFrames(state, 1170, 2532, 16.0, true); }

BENCHMARK(BM_SdlFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelPhone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFramePhone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelWindowWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelPhoneWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelWindowStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelPhoneStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlFrameLevelPhoneOneFade)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);
BENCHMARK(BM_SdlFrameLevelWindowOneFade)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);
BENCHMARK(BM_SdlFrameLevelPhoneOneFadeRgb888)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);
BENCHMARK(BM_SdlFrameLevelWindowOneFadeRgb888)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);
BENCHMARK(BM_SdlFrameLevelPhoneFirstFade)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);
BENCHMARK(BM_SdlFrameLevelWindowFirstFade)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);
BENCHMARK(BM_SdlFrameLevelWindowFirstFadeAfterQuiet)->Unit(benchmark::kMillisecond)->Iterations(FADE_FRAMES);

}  // namespace
#endif

BENCHMARK_MAIN();
