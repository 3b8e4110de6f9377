// Preference store: one frame's worth of heavy writing, 1,000 keys set and saved in one commit.
#include "engine/io/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

void BM_PrefsSetAndSave1000(benchmark::State& state) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and dir can
    // be taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "lb-bench-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    if (!engine::io::Prefs::Open(dir / "prefs.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys;
    // Built ahead of the timed loop, so the key strings, c_2000 to c_2999, cost the measurement
    // nothing.
    for (int i = 0; i < 1000; ++i) keys.push_back("c_" + std::to_string(2000 + i));

    int round = 0;
    for (auto _ : state) {
        // A new round number changes every value, so no save repeats the last one: key index 7
        // gets 8 in round 1 and 9 in round 2. The type depends on the index alone, giving 100
        // texts, 100 floats and 800 integers each round.
        ++round;
        for (int i = 0; i < 1000; ++i) {
            // A mix like the game's: mostly counters, some texts and floats.
            if (i % 10 == 0)
                engine::io::Prefs::SetString(keys[i], "{\"round\":" + std::to_string(round) + "}");
            else if (i % 10 == 1)
                engine::io::Prefs::SetFloat(keys[i], static_cast<float>(round) * 0.5f);
            else
                engine::io::Prefs::SetInt(keys[i], round + i);
        }
        if (!engine::io::Prefs::Save()) state.SkipWithError("save failed");
    }
    // The store is closed before the folder that holds its file is removed.
    engine::io::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSetAndSave1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
