#pragma once
// Shared by the fuzz targets: the game log and the engine's diagnostics go nowhere, so that
// millions of rejected inputs neither flood the terminal nor write files.
#include <filesystem>
#include <string>
#include <string_view>

#include "TavrixSDK/Log/TavrixLog.h"

namespace fuzzsupport {

// Once per process, before the first input; `name` keeps each target's scratch folder apart.
inline void Quiet(const std::string& name) {
    static bool done = false;
    if (done) return;
    done = true;
    TavrixLog::SetPersistentDirForTests(std::filesystem::temp_directory_path() / ("letterbreak-fuzz-" + name));
    TavrixLog::SetFileLoggingActive(false);
    TavrixLog::SetDisplayLoggingActive(false);
    // Engine warnings reach the console through the log's console, even with display logging off.
    TavrixLog::SetConsoleSinkForTests([](std::string_view) {});
}

}  // namespace fuzzsupport
