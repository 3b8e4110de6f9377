// Decoding a shipped level: the game's one decoding path (gunzip, UTF-8 text, JSON into the
// record, word-type folding, error handling) against the floor of a raw gunzip plus a JSON parse
// of the same bytes into a generic document. The gap is what the record mapping costs.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "LetterbreakPaths.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"

namespace {

std::filesystem::path ShippedFolder() { return std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "data" / "Levels" / "english"; }

// 1.level is a first campaign board; the largest file is the worst case the game ships.
const std::vector<uint8_t>& ShippedBytes(bool largest) {
    static const std::vector<uint8_t> first =
        engine::io::Files::ReadAllBytes(ShippedFolder() / "1.level").value_or(std::vector<uint8_t>{});
    static const std::vector<uint8_t> biggest = [] {
        std::vector<uint8_t> best;
        for (const auto& file : engine::io::Files::ListFiles(ShippedFolder())) {
            auto bytes = engine::io::Files::ReadAllBytes(file);
            if (bytes && bytes->size() > best.size()) best = std::move(*bytes);
        }
        return best;
    }();
    return largest ? biggest : first;
}

void QuietLog() {
    static const bool once = [] {
        TavrixLog::SetPersistentDirForTests(std::filesystem::temp_directory_path() / "letterbreak-bench-level-decode");
        TavrixLog::SetFileLoggingActive(false);
        return true;
    }();
    (void)once;
}

void ReadLevelFile(benchmark::State& state) {
    QuietLog();
    const auto& bytes = ShippedBytes(state.range(0) != 0);
    if (bytes.empty()) {
        state.SkipWithError("no shipped level found");
        return;
    }
    for (auto _ : state) {
        auto level = LevelCompressionUtility::ReadLevelFile(bytes);
        if (!level) state.SkipWithError("shipped level did not decode");
        benchmark::DoNotOptimize(level);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void RawGunzipAndJsonParse(benchmark::State& state) {
    const auto& bytes = ShippedBytes(state.range(0) != 0);
    if (bytes.empty()) {
        state.SkipWithError("no shipped level found");
        return;
    }
    for (auto _ : state) {
        auto text = engine::io::Gzip::Decompress(bytes);
        if (!text) state.SkipWithError("shipped level did not gunzip");
        auto document = nlohmann::json::parse(text->begin(), text->end());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

}  // namespace

// Argument 0: 1.level; 1: the largest shipped english level.
BENCHMARK(ReadLevelFile)->Arg(0)->Arg(1);
BENCHMARK(RawGunzipAndJsonParse)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
