/*
 * Points the log and file layer at a fresh temp directory for the life of one object and collects
 * each console line in memory. The constructor installs a sink that appends under a mutex, and the
 * readers take the same mutex. The destructor detaches the sink, which holds this object's
 * address, before the directory is deleted.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"

// Log console captured (colour tags included, no time stamps), files in a temp folder.
class SdkLogCapture {
public:
    SdkLogCapture() {
        char pattern[] = "/tmp/tavrixsdk-XXXXXX";
        _dir = mkdtemp(pattern);
        engine::io::Files::SetPersistentDir(_dir);
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        TavrixLog::SetDisplayLoggingActive(true);
    }
    ~SdkLogCapture() {
        TavrixLog::ResetForTests();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        engine::io::Files::SetPersistentDir({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    std::vector<std::string> Lines() {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }
    bool Contains(const std::string& line) {
        // Walks the copy that Lines() returns, so the non-recursive mutex is already free here;
        // locking it around this loop would deadlock.
        for (const auto& l : Lines()) {
            if (l == line) return true;
        }
        return false;
    }
    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};
