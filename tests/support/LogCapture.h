#pragma once
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "TavrixSDK/Log/TavrixLog.h"
#include "tests/support/TempDir.h"

// Collects the log's console lines for one test; the log file stays off and out of home while
// it lives, and both switches are as they were after it.
class LogCapture {
public:
    LogCapture() {
        static std::once_flag once;
        std::call_once(once, [] { TavrixLog::SetPersistentDirForTests(ProgramTempDir()); });
        // Reading the switches starts the log, so only once its folder is set.
        _wasDisplaying = TavrixLog::DisplayLoggingActive();
        _wasWritingFile = TavrixLog::FileLoggingActive();
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        TavrixLog::SetDisplayLoggingActive(true);
    }
    ~LogCapture() {
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::SetDisplayLoggingActive(_wasDisplaying);
        TavrixLog::SetFileLoggingActive(_wasWritingFile);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const {
        std::lock_guard lock(_mutex);
        return std::any_of(_lines.begin(), _lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    bool _wasDisplaying = false;
    bool _wasWritingFile = false;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};
