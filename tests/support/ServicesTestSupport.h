/*
 * Gives service tests a fixture that rebuilds the shared engine, log and analytics state around
 * each test. SetUp first points storage at a temp directory and fixes both clocks, then hooks the
 * log, and last builds the data scope and the service scope on top. The log sink fills a list that
 * the query methods read under one mutex. TearDown takes the scopes down first, then clears the
 * global state they ran on.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"

// A bare scope that only hosts the services under test.
class ServicesTestScope final : public BaseScope {
public:
    ServicesTestScope() : BaseScope(nullptr, "ServicesTestScope") {}
    // The co_return makes the body a coroutine that finishes without ever waiting.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
};

// An empty preference store and data scope, a pinned wall clock, a scripted real-time clock and
// the log's console captured.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Files::SetPersistentDir(_dir);
        engine::io::Prefs::Close();
        engine::io::Prefs::DeleteAll();
        engine::Scene::Clear();
        engine::Time::Reset();
        // Reads the member at each call, so a test moves real time by assigning to realtime: from
        // 100.0 to 105.0 is five seconds on.
        engine::Time::SetRealtimeSource([this] { return realtime; });
        clock.SetLocal({2026, 12, 20, 10, 0, 0, 0});

        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        // Hooked up before the scopes are built, so console lines logged while they start are
        // captured too.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        TavrixAnalytics::ResetForTests();

        dataScope = std::make_unique<DataScope>(nullptr);
        dataScope->SetSelectedLanguageProvider([] { return std::string("english"); });
        dataScope->InitializeManagers();
        scope = std::make_unique<ServicesTestScope>();
        // Passes a raw pointer while the fixture keeps ownership, which is why TearDown resets
        // scope before dataScope.
        scope->SetDependencies(dataScope.get(), nullptr);
        scope->CreateService(statistics);
    }

    void TearDown() override {
        scope.reset();
        dataScope.reset();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        TavrixAnalytics::ResetForTests();
        // Drops the lambda that captured this fixture, which is destroyed soon after.
        engine::Time::SetRealtimeSource({});
        engine::Time::Reset();
        engine::Scene::Clear();
        engine::io::Prefs::DeleteAll();
        engine::io::Files::SetPersistentDir({});
    }

    // Needs the whole line to match: after "abc" is captured, Logged("ab") is false but
    // LoggedContaining("ab") is true.
    bool Logged(const std::string& line) const {
        std::lock_guard lock(_mutex);
        for (const auto& l : _lines) {
            if (l == line) return true;
        }
        return false;
    }

    bool LoggedContaining(std::string_view part) const {
        std::lock_guard lock(_mutex);
        for (const auto& l : _lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> LogLines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

    engine::ManualClock clock;
    engine::ScopedClock clockScope{clock};
    double realtime = 100.0;
    std::unique_ptr<DataScope> dataScope;
    std::unique_ptr<ServicesTestScope> scope;
    PlayerStatisticsService* statistics = nullptr;

private:
    TempDir _tempDir;
    // Must stay declared after _tempDir, since members initialise in declaration order.
    std::filesystem::path _dir = _tempDir.Path();
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};
