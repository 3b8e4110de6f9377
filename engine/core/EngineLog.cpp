/*
 * Sends engine messages to the installed sink, or to stderr when there is none. The sink is shared
 * between threads, so it is read and replaced under one mutex.
 */
#include "engine/core/EngineLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {
std::mutex g_sinkMutex;
EngineLogSink g_sink;

const char* LevelName(EngineLogLevel level) {
    switch (level) {
        case EngineLogLevel::Info: return "Info";
        case EngineLogLevel::Warning: return "Warning";
        case EngineLogLevel::Error: return "Error";
        case EngineLogLevel::Exception: return "Exception";
    }
    return "?";
}
}  // namespace

void EngineLog(EngineLogLevel level, std::string_view message) {
    EngineLogSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        // Copied so the call below runs without the lock: a sink may then log or replace the sink
        // itself without deadlocking.
        sink = g_sink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    // Without a sink, Info messages are dropped.
    if (level == EngineLogLevel::Info) return;
    std::string line = std::string("[engine ") + LevelName(level) + "] " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

void SetEngineLogSink(EngineLogSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

}  // namespace engine
