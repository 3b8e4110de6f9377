#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/tween/Tweens.h"
#include "support/TempDir.h"

// An engine fixture whose log goes to memory and whose data folder is a temp dir, with the
// shared random source seeded so the praise picks repeat.
class ExpressionFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::io::Files::SetPersistentDir(_dir);
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        engine::Tweens::Clear();
        engine::Random::InitState(12345u);
    }
    void TearDown() override {
        engine::Tweens::Clear();
        EngineFixture::TearDown();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::io::Files::SetPersistentDir({});
    }
    // Frames of 1/60 s until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool LogHas(std::string_view part) {
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    TempDir _tempDir;
    std::filesystem::path _dir = _tempDir.Path();
    std::mutex _mutex;
    std::vector<std::string> _lines;
};
