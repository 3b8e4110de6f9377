/*
 * Gives each content test a clean engine, its own temporary folders and a frame loop it steps by
 * hand. SetUp points process-wide state (log, files, bundle cache, settings) at the fixture's
 * folders and buffers, and TearDown undoes that before they are destroyed, so a derived fixture
 * that overrides either must call the base version. Run drives a routine to its end through the
 * loop, while captured log lines gather behind a mutex for LogCount to search.
 */
#pragma once
// Shared by the content tests: a headless frame loop (so HTTP requests advance), a captured log,
// and throw-away assets, persistent and cache folders.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/AssetSystem/Services/VorelFileService.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Bundle.h"
#include "engine/io/BundleCache.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"

namespace contenttest {

using ScratchDir = TempDir;

// Converts byte for byte with no terminator added; empty text gives an empty vector.
inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Zip bytes of the given name -> text assets.
inline std::vector<uint8_t> PackBundle(const std::vector<std::pair<std::string, std::string>>& assets) {
    std::vector<engine::io::Bundle::Asset> packed;
    for (const auto& [name, text] : assets) packed.emplace_back(name, Bytes(text));
    return engine::io::Bundle::Pack(packed).value();
}

inline std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Empty on purpose: StartRoutine needs a component to run on, and Run attaches this one.
class Runner : public engine::Component {};

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
        TavrixCrashlytics::ResetForTests();
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_persistent.Path());
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        // The sink captures this fixture, so TearDown must remove it before the buffer and mutex
        // go. The lock keeps a line logged from another thread from racing with LogCount.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        engine::io::Files::SetAssetsDir(_assets.Path());
        engine::io::Files::SetPersistentDir(_persistent.Path());
        engine::io::BundleCache::Shared().SetRoot(_persistent.Path() / "BundleCache");
        // TearDown names the same three keys; a key added here must be added there too, or its
        // variable stays set for later tests.
        for (const char* key : {"primary_content_host", "fallback_content_host", "ip_lookup_host"}) SetSetting(key, "");
        // Comes last, so the manager is reset with the folders and settings of this test already
        // in place.
        AssetBundleManager::ResetForTests();
    }
    void TearDown() override {
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        for (const char* key : {"primary_content_host", "fallback_content_host", "ip_lookup_host"}) {
            ::unsetenv(engine::io::Settings::EnvironmentName(key).c_str());
        }
        // One reload after all the variables are gone, so the settings drop the values this test
        // gave them.
        engine::io::Settings::Reload();
        engine::io::Files::SetAssetsDir({});
        engine::io::Files::SetPersistentDir({});
        engine::io::BundleCache::Shared().SetRoot({});
        // SetUp does not set this; the call clears an override that a single test may have made.
        VorelFileService::SetAndroidVariantsForTests(std::nullopt);
        AssetBundleManager::ResetForTests();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        TavrixCrashlytics::ResetForTests();
    }

    // Goes through the process environment, replacing an existing value, and reloads so the change
    // takes effect at once. A test that sets a key outside TearDown's list must unset it itself.
    static void SetSetting(const char* key, const std::string& value) {
        ::setenv(engine::io::Settings::EnvironmentName(key).c_str(), value.c_str(), 1);
        engine::io::Settings::Reload();
    }

    // Starts the routine on a fresh object and steps frames (with a little real time, as the
    // servers answer in real time) until it ends.
    void Run(engine::Routine routine) {
        auto& object = engine::GameObject::Create("runner");
        Runner& runner = object.AddComponent<Runner>();
        // Shared rather than a local flag: if the wait gives up, the routine may still be alive
        // after Run returns and must not write to a dead stack variable.
        auto done = std::make_shared<bool>(false);
        runner.StartRoutine(Finish(std::move(routine), done));
        FramesUntil([done] { return *done; });
        ASSERT_TRUE(*done) << "the routine did not end";
    }
    // Gives up silently after 3000 frames, at least three seconds of real time given the 1 ms
    // sleeps, so callers must check the outcome themselves. A condition that already holds steps
    // no frame.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            _loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _loop.Step();
    }

    int LogCount(std::string_view text) const {
        // Flushed before the lock is taken: the sink locks the same mutex, so flushing while
        // holding it could deadlock. The count is of matching lines, so a line containing the text
        // twice counts once.
        TavrixLog::Flush();
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& line : _lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    const std::filesystem::path& AssetsDir() const { return _assets.Path(); }
    void WritePackagedBundle(const std::string& relativePath, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(engine::io::Files::WriteAllBytes(_assets.Path() / "AssetResources" / relativePath, bytes));
    }

private:
    // Takes the routine by value so that it lives in this coroutine's own frame; the flag is set
    // only once the awaited routine has completed.
    static engine::Routine Finish(engine::Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    ScratchDir _assets;
    ScratchDir _persistent;
    // Must stay declared before the loop, which is built from it and is destroyed first.
    engine::platform::HeadlessBackend _backend{Config()};
    engine::FrameLoop _loop{_backend};
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace contenttest
