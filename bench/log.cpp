// The log's two costs: what one call costs the thread that logs (format + enqueue), and how many
// lines a second the background writer puts into the file.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "TavrixSDK/Log/TavrixLog.h"

namespace {

class LogFolder {
public:
    LogFolder() {
        char pattern[] = "/tmp/bench-log-XXXXXX";
        _dir = mkdtemp(pattern);
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::EnsureStarted();
    }
    ~LogFolder() {
        TavrixLog::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

private:
    std::filesystem::path _dir;
};

const std::string kMessage = "Word collected: PLANET at (3, 4), usage counts updated";

void BM_LogCallOnCallerThread(benchmark::State& state) {
    LogFolder folder;
    for (auto _ : state) TavrixLog::Log(kMessage, "CollectManager");
    state.SetItemsProcessed(state.iterations());
    TavrixLog::Flush();
}
BENCHMARK(BM_LogCallOnCallerThread)->Iterations(200000);

void BM_DroppedLogCall(benchmark::State& state) {
    LogFolder folder;
    for (auto _ : state) TavrixLog::Log(kMessage, "");  // empty tag: dropped before any work
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DroppedLogCall);

// Lines per second from the first Log of a batch until Flush has them in the file.
void BM_WriterThroughput(benchmark::State& state) {
    LogFolder folder;
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) TavrixLog::Log(kMessage, "CollectManager");
        TavrixLog::Flush();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_WriterThroughput)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
