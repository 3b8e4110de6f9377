/*
 * Gives tests an engine stepped by game time and a log they can search. Console lines reach the
 * fixture through a sink that captures it, so TearDown takes the sink away before the members it
 * writes to are destroyed. A derived fixture that overrides SetUp or TearDown has to call these
 * versions as well.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/tween/Tweens.h"

// An engine fixture whose log goes to memory and whose data folder is a temp dir, with the
// shared random source seeded so the praise picks repeat.
class ExpressionFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _dir = std::filesystem::temp_directory_path() /
               ("lb_expressions_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        engine::io::Files::SetPersistentDir(_dir);
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            // LogHas takes the same mutex, so a line may arrive from another thread during a
            // search.
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        engine::Tweens::Clear();
        // Reseeded for each test, so the draws do not depend on which tests ran before.
        engine::Random::InitState(12345u);
    }
    void TearDown() override {
        engine::Tweens::Clear();
        EngineFixture::TearDown();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::io::Files::SetPersistentDir({});
        // With an error code the removal cannot throw, so a leftover file does not break the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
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
    std::filesystem::path _dir;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};
