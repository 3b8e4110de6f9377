#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class EngineLogLevel { Info, Warning, Error, Exception };

// The engine's own diagnostics. The game installs a sink that copies them into its log; until
// then (and in tools) they go to stderr. Thread-safe.
void EngineLog(EngineLogLevel level, std::string_view message);
inline void EngineWarning(std::string_view message) { EngineLog(EngineLogLevel::Warning, message); }
inline void EngineError(std::string_view message) { EngineLog(EngineLogLevel::Error, message); }

using EngineLogSink = std::function<void(EngineLogLevel, std::string_view)>;
void SetEngineLogSink(EngineLogSink sink);  // an empty sink restores stderr

}  // namespace engine
