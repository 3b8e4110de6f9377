#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/ScopeTransferData.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "tests/support/TempDir.h"

// Collects the log's console lines of one test on a freshly started log; nothing is written to
// disk. Named apart from LogCapture: two classes of one name in one test program clash.
class FreshLogCapture {
public:
    FreshLogCapture() {
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(ProgramTempDir());
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
    }
    ~FreshLogCapture() {
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
    }

    int Count(std::string_view text) const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(
            std::count_if(_lines.begin(), _lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

// A fresh scene, routine table and frame clock per test; Frame() runs the routine phases the
// frame loop would.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
        TavrixCrashlytics::ResetForTests();
    }
    void TearDown() override {
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
        TavrixCrashlytics::ResetForTests();
    }

    static void Frame(double seconds = 1.0 / 60.0) {
        engine::Time::BeginFrame(seconds);
        engine::RoutineScheduler::RunFrame();
        engine::RoutineScheduler::RunEndOfFrame();
        engine::Scene::FlushDestroyed();
        engine::RoutineScheduler::Compact();
    }
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    FreshLogCapture log;
};

// The smallest concrete scope: members are created by the tests themselves.
class TestScope : public BaseScope {
public:
    explicit TestScope(BaseScope* parent = nullptr) : BaseScope(parent) {}
    TestScope(BaseScope* parent, std::string name) : BaseScope(parent, std::move(name)) {}

    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override {
        (void)data;
        co_return;
    }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool pauseStatus) override { (void)pauseStatus; }
};
