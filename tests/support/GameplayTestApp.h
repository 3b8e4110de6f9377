#pragma once
// The gameplay tests' and benchmarks' shared start: the whole application scope started
// headless on an empty persistent folder, without opening a scene, so a test can build a
// gameplay scope of its own level on it. Every member the gameplay scene reaches is the real one.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GridManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/SdkTestState.h"

namespace testsupport {

// A hand-made level: rows bottom first, every word Normal unless named in hard.
inline LevelData MakeBoardLevel(int width, int height, std::u16string letters, std::vector<std::u16string> targets,
                                std::vector<std::u16string> extras = {}, std::vector<std::u16string> hard = {}, int id = 77) {
    LevelData level;
    level.Id = id;
    level.Width = width;
    level.Height = height;
    level.Letters = std::move(letters);
    level.TargetWords.emplace();
    for (auto& word : targets) {
        const bool isHard = std::find(hard.begin(), hard.end(), word) != hard.end();
        level.TargetWords->emplace_back(std::move(word), isHard ? WordType::Hard : WordType::Normal);
    }
    level.ExtraWords.emplace();
    for (auto& word : extras) level.ExtraWords->emplace_back(std::move(word), WordType::Normal);
    return level;
}

class GameplayTestApp {
public:
    // dir: the persistent folder (created; the caller removes it). The device is an English
    // phone in the US. finishedTutorials: the stored tutorial steps say every gameplay
    // tutorial was done, so hand-made boards take any word and no tutorial holds the board.
    explicit GameplayTestApp(const std::filesystem::path& dir, bool captureLog = true, bool finishedTutorials = true) {
        std::filesystem::create_directories(dir);
        // A finger left down by an earlier test in the process would swallow the first touch.
        engine::Input::Reset();
        ResetSdkState();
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
        ResetSdkState();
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

    // The tile at a cell of the current scope's board; null when there is none.
    WordLetter* Tile(int x, int y) const {
        WordLetter* letter = nullptr;
        if (_scope != nullptr) _scope->GetGridManager().TryGetWordLetterAtCell({x, y}, letter);
        return letter;
    }
    // Where a tile stands on the screen, as a finger would touch it.
    engine::Vector2 LetterScreenPosition(const WordLetter& letter) const {
        const engine::Vector3 world = _scope->GetGridManager().GetLetterWorldPosition(letter);
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    engine::Vector2 TileScreenPosition(int x, int y) const { return LetterScreenPosition(*Tile(x, y)); }
    // A finger down on the first point, one move per further point, a frame each, then up (unless
    // release is false); every queued frame runs, then one more.
    void DragThrough(const std::vector<engine::Vector2>& points, bool release = true) {
        _backend->PointerDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            _backend->NextFrame();
            _backend->PointerMove(points[i]);
        }
        if (release) {
            _backend->NextFrame();
            _backend->PointerUp(points.back());
        }
        while (_backend->PendingFrames() > 0) _loop->Step();
        _loop->Step();
    }
    void Drag(const std::vector<Vorel2Int>& cells, bool release = true) {
        std::vector<engine::Vector2> points;
        for (const Vorel2Int& cell : cells) points.push_back(TileScreenPosition(cell.X, cell.Y));
        DragThrough(points, release);
    }
    void DragLetters(const std::vector<WordLetter*>& letters) {
        std::vector<engine::Vector2> points;
        for (const WordLetter* letter : letters) points.push_back(LetterScreenPosition(*letter));
        DragThrough(points);
    }

    void ResetGameplayScope() {
        if (_scope != nullptr && _scope->HasContainer()) RunRoutine(_scope->Reset());
        _scope.reset();
    }
    // The scope goes without its Reset, as when its owner is torn down mid-level.
    void DestroyGameplayScope() { _scope.reset(); }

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
        // clang-format off
        const std::pair<int, int> steps[] = {
            {Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 3},
            {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, 2},
            {Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY, 2},
            {Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, 2},
            {Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3},
            {Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, 2},
            {Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, 2},
        };
        // clang-format on
        for (const auto& [key, value] : steps) engine::io::Prefs::SetInt("c_" + std::to_string(key), value);
        engine::io::Prefs::Save();
    }

    ProcessStateGuard _processState;  // goes last, after the application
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
