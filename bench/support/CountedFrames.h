// Instruction counts of chosen frames alone. A profiler's toggle on a function goes wrong once a
// routine started inside it resumes later (it counts the frames after as inside), so the frames
// a bench marks count themselves: run under
//   BENCH_COUNT=<name> valgrind --tool=callgrind --collect-atstart=no <bench> ...
// and only the frames marked <name> are collected. Outside valgrind this does nothing.
#pragma once
#include <cstdlib>
#include <cstring>

#include <valgrind/callgrind.h>

namespace benchcount {

class CountedFrames {
public:
    explicit CountedFrames(const char* name) : _on(Wanted(name)) {
        if (_on) CALLGRIND_TOGGLE_COLLECT;
    }
    ~CountedFrames() {
        if (_on) CALLGRIND_TOGGLE_COLLECT;
    }
    CountedFrames(const CountedFrames&) = delete;
    CountedFrames& operator=(const CountedFrames&) = delete;

private:
    static bool Wanted(const char* name) {
        if (RUNNING_ON_VALGRIND == 0) return false;
        const char* wanted = std::getenv("BENCH_COUNT");
        return wanted != nullptr && std::strcmp(wanted, name) == 0;
    }
    bool _on;
};

}  // namespace benchcount
