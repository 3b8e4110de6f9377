/*
 * Isolates a test from the process-wide state that persistence code writes to. Setup points files
 * and the log at a temporary folder, empties the preferences and the scene, resets the static
 * services and then installs callbacks that copy log lines and data scope events into the fixture.
 * Teardown removes those callbacks and resets the same statics, so a derived fixture should call
 * this setup before its own and this teardown after its own.
 */
#pragma once
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"
#include "DataScope/DataScopeAnalytics.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"

// A private persistent folder, an empty in-memory preference store, captured log lines and
// analytics events, and remote values at their built-in defaults.
class PersistenceTest : public ::testing::Test {
protected:
    struct SentEvent {
        std::string name;
        AnalyticsParameters parameters;
    };

    void SetUp() override {
        engine::io::Files::SetPersistentDir(_dir);
        engine::io::Prefs::Close();
        engine::io::Prefs::DeleteAll();
        engine::Scene::Clear();

        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        // The callback holds a pointer to this fixture, so teardown has to remove it. The lock
        // lets lines arrive from another thread while a test reads them.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        TavrixAnalytics::ResetForTests();
        TavrixCrashlytics::ResetForTests();
        DataScopeAnalytics::SetObserverForTests([this](const std::string& name, const AnalyticsParameters& p) {
            events.push_back({name, p});
        });

        RemoteValues::ResetForTests();
        // The service object lives only for this call; the defaults it applies stay behind in the
        // static RemoteValues.
        RemoteConfigService defaults;
        defaults.Initialize();
        // Drops the lines that setup itself caused, so that Logged starts from zero.
        ClearLog();
    }

    void TearDown() override {
        DataScopeAnalytics::SetObserverForTests({});
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        TavrixAnalytics::ResetForTests();
        TavrixCrashlytics::ResetForTests();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::io::Prefs::DeleteAll();
        engine::io::Files::SetPersistentDir({});
        RemoteValues::ResetForTests();
    }

    // A data scope as the application builds it, its first run done.
    std::unique_ptr<DataScope> MakeDataScope(bool initialize = true) {
        auto scope = std::make_unique<DataScope>(nullptr);
        // The provider reads the member at each call, so a test can change the language after
        // building the scope. The scope must not outlive the fixture.
        scope->SetSelectedLanguageProvider([this] { return language; });
        if (initialize) scope->InitializeManagers();
        return scope;
    }

    int Logged(std::string_view text) const {
        std::lock_guard lock(_mutex);
        // Counts lines, not occurrences: one line that holds the text twice adds 1.
        return static_cast<int>(
            std::count_if(_lines.begin(), _lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void ClearLog() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }

    const std::filesystem::path& Dir() const { return _dir; }

    std::string language = "english";
    std::vector<SentEvent> events;

private:
    TempDir _tempDir;
    // Initialised from the member above, so the two must stay in this order.
    std::filesystem::path _dir = _tempDir.Path();
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};
