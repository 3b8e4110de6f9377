#pragma once
// The gameplay tests' and benchmarks' shared start: the whole application scope started
// headless on an empty persistent folder, without opening a scene, so a test can build a
// gameplay scope of its own level on it. Every member the gameplay scene reaches is the real one.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ApplicationScope/ApplicationScope.h"
#include "tests/support/HeadlessDevice.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/GameplayScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"

namespace testsupport {

class GameplayTestApp {
public:
    // dir: the persistent folder (created; the caller removes it). The device is an English
    // phone in the US. finishedTutorials: the stored tutorial steps say every gameplay
    // tutorial was done, so hand-made boards take any word and no tutorial holds the board.
    explicit GameplayTestApp(const std::filesystem::path& dir, bool captureLog = true, bool finishedTutorials = true) {
        std::filesystem::create_directories(dir);
        // A finger left down by an earlier test in the process would swallow the first touch.
        engine::Input::Reset();
        PrepareHeadlessDevice(dir);
        if (finishedTutorials) StoreFinishedTutorials();
        if (captureLog) {
            TavrixLog::SetDisplayLoggingActive(true);
            TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
                std::lock_guard lock(_mutex);
                _lines.emplace_back(line);
            });
        }
        _backend = std::make_unique<engine::platform::HeadlessBackend>();
        _loop = std::make_unique<engine::FrameLoop>(*_backend);

        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::ui::Camera>();
        engine::GameObject& host = engine::GameObject::Create("TestHost");
        engine::GameObject::DontDestroyOnLoad(host);
        _host = &host.AddComponent<engine::Component>();

        ApplicationScope::SetOpensFirstSceneForTests(false);
        _app = std::make_unique<ApplicationScope>();
        engine::GameObject::DontDestroyOnLoad(_app->Container());
        _host->StartRoutine(LocalizationSystem::Initialize());
        _started = false;
        auto start = [](ApplicationScope* app, bool* started) -> engine::Routine {
            co_await app->Initialize(nullptr);
            *started = true;
        };
        _host->StartRoutine(start(_app.get(), &_started));
        StepUntil([this] { return _started; }, 2000);
    }

    ~GameplayTestApp() {
        _scope.reset();
        _loop->Shutdown();
        _app.reset();
        ApplicationScope::SetOpensFirstSceneForTests(true);
        engine::io::Prefs::Close();
        _loop.reset();
        _backend.reset();
        engine::Scene::Clear();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::Device::Reset();
        engine::Input::Reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
    }

    bool IsStarted() const { return _started; }
    ApplicationScope& App() const { return *_app; }
    engine::platform::HeadlessBackend& Backend() const { return *_backend; }
    engine::FrameLoop& Loop() const { return *_loop; }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _loop->Step();
    }

    template <class F>
    bool StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        return done();
    }

    // Runs the routine on a host object until it ends (at most maxFrames frames).
    bool RunRoutine(engine::Routine routine, int maxFrames = 600) {
        bool ended = false;
        auto wrapper = [](engine::Routine inner, bool* done) -> engine::Routine {
            co_await std::move(inner);
            *done = true;
        };
        _host->StartRoutine(wrapper(std::move(routine), &ended));
        return StepUntil([&ended] { return ended; }, maxFrames);
    }

    // A gameplay scope of the mode on the application scope, initialised (its own level is
    // handed to StartGame by the test). Replaces the previous one, resetting it first.
    GameplayScope& CreateGameplayScope(GameMode mode) {
        ResetGameplayScope();
        _scope = std::make_unique<GameplayScope>(_app.get(), mode);
        _scope->SetDependencies(_app->GetDataScope(), _app->GetResourcesScope());
        RunRoutine(_scope->Initialize(nullptr));
        return *_scope;
    }

    GameplayScope* Scope() const { return _scope.get(); }

    void ResetGameplayScope() {
        if (_scope != nullptr && _scope->HasContainer()) RunRoutine(_scope->Reset());
        _scope.reset();
    }

    bool Logged(std::string_view part) {
        TavrixLog::Flush();
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    static void StoreFinishedTutorials() {
        namespace Keys = PlayerConfigKeyConstants;
        const std::pair<int, int> steps[] = {
            {Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 3},
            {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, 2},
            {Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY, 2},
            {Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, 2},
            {Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3},
            {Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, 2},
            {Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, 2},
        };
        for (const auto& [key, value] : steps) engine::io::Prefs::SetInt("c_" + std::to_string(key), value);
        engine::io::Prefs::Save();
    }

    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    std::unique_ptr<ApplicationScope> _app;
    std::unique_ptr<GameplayScope> _scope;
    engine::Component* _host = nullptr;
    bool _started = false;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace testsupport
