// Cold start, three ways:
//  - the real game binary in a window (the display in DISPLAY) as a fresh process, to its first
//    frame drawn: the figure a player of the desktop build sees. The bench keeps a connection of
//    its own to the display meanwhile, as a desktop's other clients do: an X server left without
//    clients resets itself (compiles its keymap again, among other things), which the next start
//    would wait for and which no player's start pays;
// and headless, to the first scene shown:
//  - the real game binary as a fresh process (exec, dynamic linking, static set-up, assets,
//    sounds, the loading scene's frames) with an empty data folder: the figure a player sees;
//  - in this process, from building the loading scene to the first scene (repeated starts here
//    share whatever the first one built and cached, so this is the scene work alone).
// The loading bar keeps the first scene back for 0.5 s of game time, which the fixed 60 Hz
// step turns into 30-odd frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "LetterbreakPaths.h"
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

extern "C" char** environ;

namespace {

constexpr double kFreshProcessGoalMs = 60.0;
constexpr double kWindowFirstFrameGoalMs = 60.0;

// The build's game binary, or LETTERBREAK_BENCH_APP (another build's, to compare in one run).
std::string AppPath() {
    const char* other = std::getenv("LETTERBREAK_BENCH_APP");
    return other != nullptr && *other != '\0' ? other : LETTERBREAK_APP_PATH;
}

// Runs the game binary headless until its first scene; wall time in ms, or a negative value.
double TimeOneProcess(const std::filesystem::path& dataDir) {
    const std::string binary = AppPath();
    const std::string data = dataDir.string();
    std::vector<std::string> args{binary, "--headless", "--quit-at-first-scene", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times `timeOne` on a fresh, empty data folder each iteration and reports the median against
// the goal; stops at the first run that fails.
template <class TimeOne>
void TimeFreshProcesses(benchmark::State& state, const char* rootName, TimeOne timeOne, const char* failure, const char* label,
                        double goalMs) {
    const auto root = std::filesystem::temp_directory_path() / (std::string(rootName) + std::to_string(::getpid()));
    std::vector<double> times;
    int run = 0;
    for (auto _ : state) {
        const auto dir = root / std::to_string(run++);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const double ms = timeOne(dir);
        if (ms < 0.0) {
            state.SkipWithError(failure);
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::filesystem::remove_all(root);
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["goal_ms"] = goalMs;
    std::fprintf(stderr, "%s: median %.1f ms over %zu runs (goal <= %.0f ms)\n", label, median, times.size(), goalMs);
}

void BM_FreshProcessToFirstScene(benchmark::State& state) {
    TimeFreshProcesses(state, "letterbreak_bench_fresh_", TimeOneProcess, "the game binary did not reach its first scene",
                       "fresh process to first scene", kFreshProcessGoalMs);
}

BENCHMARK(BM_FreshProcessToFirstScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Runs the game binary in a window for one frame; wall time in ms from the spawn to the line it
// prints once that frame is drawn (before it shuts down), or a negative value.
double TimeOneWindowProcess(const std::filesystem::path& dataDir) {
    const std::string binary = AppPath();
    const std::string data = dataDir.string();
    std::vector<std::string> args{binary, "--frames", "1", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return -1.0;
    }
    std::string text;
    double ms = -1.0;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        if (ms < 0.0 && text.find("frames in a window") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    ::close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return ms;
}

// A connection to the display in DISPLAY for as long as it lives, through Xlib looked up at run
// time (the bench links no X library); none when Xlib is missing or the display refuses.
class DisplayConnection {
public:
    DisplayConnection() {
        _xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (_xlib == nullptr) return;
        auto open = reinterpret_cast<void* (*)(const char*)>(::dlsym(_xlib, "XOpenDisplay"));
        _close = reinterpret_cast<int (*)(void*)>(::dlsym(_xlib, "XCloseDisplay"));
        if (open != nullptr && _close != nullptr) _display = open(nullptr);
    }
    ~DisplayConnection() {
        if (_display != nullptr) _close(_display);
        if (_xlib != nullptr) ::dlclose(_xlib);
    }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    bool Open() const { return _display != nullptr; }

private:
    void* _xlib = nullptr;
    void* _display = nullptr;
    int (*_close)(void*) = nullptr;
};

void BM_WindowProcessToFirstFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display (set DISPLAY, e.g. to an Xvfb server)");
        return;
    }
    const DisplayConnection held;
    if (!held.Open())
        std::fprintf(stderr, "note: no connection of the bench's own to the display; each start may wait for its reset\n");
    state.counters["display_held"] = held.Open() ? 1 : 0;
    TimeFreshProcesses(state, "letterbreak_bench_window_", TimeOneWindowProcess,
                       "the game binary did not draw its first frame in a window", "window process to first frame",
                       kWindowFirstFrameGoalMs);
}

BENCHMARK(BM_WindowProcessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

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
        // The build's own assets, as the game binary finds them beside itself.
        engine::io::Files::SetAssetsDir(LETTERBREAK_TEST_ASSETS_DIR);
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
    state.counters["goal_ms"] = kFreshProcessGoalMs;
    std::filesystem::remove_all(root);
    engine::net::NetworkStatus::SetSimulated(std::nullopt);
}

BENCHMARK(BM_ColdStartToFirstScene)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
