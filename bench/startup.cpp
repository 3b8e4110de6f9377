// Headless cold start: from building the loading scene with an empty persistent folder to the
// first scene shown. The loading bar keeps the first scene back for 0.5 s of game time, which
// the fixed 60 Hz step turns into 30-odd frames; what is measured is the work in those frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "LoadingScope/LoadingManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"

namespace {

void BM_ColdStartToFirstScene(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / ("letterbreak_bench_startup_" + std::to_string(::getpid()));
    engine::net::NetworkStatus::SetSimulated(false);
    int run = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = root / std::to_string(run++);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::Application::Reset();
        engine::io::Files::SetPersistentDir(dir);
        engine::io::Prefs::OpenDefault();
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(dir);
        LocalizationSystem::ResetForTests();
        FirebaseManager::ResetForTests();
        engine::platform::HeadlessBackend backend;
        engine::FrameLoop loop(backend);
        state.ResumeTiming();

        ApplicationScope* app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        int64_t stepped = 0;
        while ((app->ActiveScope() == nullptr || app->IsSceneOpening()) && stepped < 5000) {
            loop.Step();
            ++stepped;
        }
        frames = stepped;

        state.PauseTiming();
        loop.Shutdown();
        TavrixLog::ResetForTests();
        engine::io::Prefs::Close();
        state.ResumeTiming();
    }
    state.counters["frames_to_first_scene"] = static_cast<double>(frames);
    std::filesystem::remove_all(root);
    engine::net::NetworkStatus::SetSimulated(std::nullopt);
}

BENCHMARK(BM_ColdStartToFirstScene)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
