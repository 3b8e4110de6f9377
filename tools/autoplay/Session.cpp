/*
 * Runs the game in-process, boot after boot, on a headless device. Boot tears down the previous
 * run, opens the store, hooks the log, then builds the backend, the loop and the loading scene.
 * Step moves all of it on by one frame, and the taps, drags and waits go through it. Log lines
 * come in through a sink that fills the error list, the tail and the popup list. Shutdown takes
 * this apart in an order that lets the loop stop while its store and clock still exist.
 */
#include "Session.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/HostReplies.h"
#include "tests/support/TestHttpServer.h"

namespace autoplay {

namespace {

constexpr int START_FRAMES = 6000;  // start-up and the loading screen's minimum stay
constexpr size_t LOG_TAIL_LINES = 25;

}  // namespace

// The server and the clock last as long as the session, across boots. Without a remote folder
// there is no server, which Boot and Step test for.
Session::Session(std::filesystem::path assetsDir, std::filesystem::path remoteDir) : _assetsDir(std::move(assetsDir)) {
    if (!remoteDir.empty()) {
        _server = std::make_unique<testsupport::TestHttpServer>();
        _server->ServeDirectory("/cdn", remoteDir);
        ::setenv(engine::io::Settings::EnvironmentName("primary_content_host").c_str(), _server->Url("/cdn").c_str(), 1);
        engine::io::Settings::Reload();
    }
    _clock = std::make_unique<engine::ManualClock>();
    engine::Clock::SetCurrent(_clock.get());
}

Session::~Session() {
    Shutdown();
    // Comes after Shutdown, so the loop stops with its clock still set, and before the members go,
    // so no pointer to a destroyed clock stays behind.
    engine::Clock::SetCurrent(nullptr);
}

std::string Session::PlainLine(std::string_view line) {
    std::string text(line);
    // An opening tag varies in length, so it is cut from "<color=" through the next '>':
    // "<color=red>Low</color>" ends as "Low". A tag with no '>' stays in the text, and the break
    // keeps the loop from finding it forever.
    for (size_t at = text.find("<color="); at != std::string::npos; at = text.find("<color=")) {
        const size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        text.erase(at, end - at + 1);
    }
    for (size_t at = text.find("</color>"); at != std::string::npos; at = text.find("</color>")) text.erase(at, 8);
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The exceptions are tested first because their lines also carry the "[Error][" mark that the last
// test accepts.
bool Session::IsErrorLine(std::string_view line) {
    // A remote level is first looked for among the packaged files; not finding it there is
    // logged as an error by design and is how every level past the packaged ones is found.
    if (line.find("[Error][FileOperations]: File Not Exist: HTTP/1.1 404 Not Found") != std::string_view::npos) return false;
    // The player has no remote values file, so every launch's fetch fails and the built-in
    // defaults stay; and a user property set before the analytics service answers is held and
    // sent once it does. Both are logged as errors by design.
    if (line.find("[Error][RemoteConfig]: Remote data fetch failed: ") != std::string_view::npos) return false;
    if (line.find("[Error][Firebase]: Firebase is not initialized. Cannot set user property.") != std::string_view::npos)
        return false;
    // A popup passed over without a word to the player is a dead end, whatever its level.
    if (line.find("has no view and is skipped") != std::string_view::npos) return true;
    return line.find("[Error][") != std::string_view::npos || line.find("[Exception][") != std::string_view::npos ||
           line.find("[Assert][") != std::string_view::npos;
}

std::vector<std::string> Session::TakeLogFaults() {
    // Searched in order rather than sorted, so faults keep the order they first came in: A, B, A
    // gives "log (2 times): A", then "log: B".
    std::vector<std::pair<std::string, int>> distinct;
    for (std::string& line : _errorLines) {
        auto it = std::find_if(distinct.begin(), distinct.end(), [&](const auto& entry) { return entry.first == line; });
        if (it == distinct.end()) {
            distinct.emplace_back(std::move(line), 1);
        } else {
            ++it->second;
        }
    }
    _errorLines.clear();
    std::vector<std::string> faults;
    for (const auto& [line, count] : distinct) {
        faults.push_back(count == 1 ? "log: " + line : fmt::format("log ({0} times): {1}", count, line));
    }
    return faults;
}

// On false the reason has been added to faults, and whatever was built by then stays until the
// next Shutdown or Boot. A failed start still raises the boot count.
bool Session::Boot(const std::filesystem::path& dataDir, const std::function<void()>& prepare, std::vector<std::string>& faults) {
    Shutdown();
    _frames = 0;
    ++_boots;
    if (!testsupport::PrepareHeadlessDevice(dataDir)) {
        faults.push_back("the preference store could not be opened");
        return false;
    }
    if (!_assetsDir.empty()) engine::io::Files::SetAssetsDir(_assetsDir);
    engine::net::NetworkStatus::SetSimulated(_server != nullptr ? std::optional<bool>(true) : std::optional<bool>(false));
    // The store is open but no scene is built yet, so the game starts on the values set here.
    if (prepare) prepare();
    engine::io::Prefs::Save();

    // Cleared here and not in Shutdown, so the lines of a finished run, those of its shutdown
    // included, can be read until the next boot.
    _errorLines.clear();
    _logTail.clear();
    _shownPopups.clear();
    // Set before the loading scene is built, to catch start-up's own lines. It captures this
    // session, so Shutdown has to remove it.
    TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
        // The saga pool reads its lists one after another until one is missing: the read that
        // finds the end fails and is logged, by design, right after the last list was read.
        const bool endOfSagaLists = line.find("Streaming Assets Message: HTTP/1.1 404 Not Found") != std::string_view::npos &&
                                    !_logTail.empty() && _logTail.back().find("File read is completed:") != std::string::npos &&
                                    _logTail.back().find("saga_journey_level_list_") != std::string::npos;
        // The check above takes the tail's last entry as the previous line, so the current one may
        // join the tail only at the end.
        std::string plain = PlainLine(line);
        if (IsErrorLine(line) && !endOfSagaLists) _errorLines.push_back(plain);
        constexpr std::string_view QUEUED = "Popup added to queue: ";
        if (const size_t at = line.find(QUEUED); at != std::string_view::npos) {
            const std::string_view rest = line.substr(at + QUEUED.size());
            // The name ends at the first space, or with the line if there is none.
            _shownPopups.emplace_back(rest.substr(0, rest.find(' ')));
        }
        // The listener gets a view of a string that is moved into the tail next; to keep the text
        // it must copy it.
        if (_logListener) _logListener(plain);
        _logTail.push_back(std::move(plain));
        if (_logTail.size() > LOG_TAIL_LINES) _logTail.pop_front();
    });
    TavrixLog::SetDisplayLoggingActive(true);
    _backend = std::make_unique<engine::platform::HeadlessBackend>();
    _loop = std::make_unique<engine::FrameLoop>(*_backend);
    _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
    if (_app == nullptr) {
        faults.push_back("start-up built no application scope");
        return false;
    }
    if (!StepUntil([&] { return LevelRunning() || MenuReady(); }, START_FRAMES)) {
        faults.push_back("start-up never opened a scene");
        return false;
    }
    return true;
}

void Session::Shutdown() {
    if (_loop != nullptr) {
        _loop->Shutdown();
        // The store closes only after the loop has shut down, so it is still open for anything
        // written on the way out.
        engine::io::Prefs::Close();
        // The loop was built on a reference to the backend, so it goes first.
        _loop.reset();
        _backend.reset();
    }
    _app = nullptr;
    engine::Scene::Clear();
    TavrixLog::SetConsoleSinkForTests(nullptr);
    TavrixLog::ResetForTests();
    engine::Device::Reset();
    engine::net::NetworkStatus::SetSimulated(std::nullopt);
}

void Session::Step() {
    // The content host answers before the next frame, as it would within a phone's frame.
    if (_server != nullptr) testsupport::AwaitHostReplies(*_server);
    _loop->Step();
    ++_frames;
    // The frame is already counted here, so Frames() includes it.
    if (_afterFrame) _afterFrame();
}

// The condition is asked before each step, so one that already holds costs no frame, and once more
// after the last step.
bool Session::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

bool Session::TapAt(engine::Vector2 point) {
    _backend->Tap(point);
    return StepUntil([&] { return _backend->PendingFrames() == 0; }, 10);
}

bool Session::DragThrough(const std::vector<engine::Vector2>& points) {
    if (points.empty()) return false;
    _backend->PointerDown(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        _backend->NextFrame();
        _backend->PointerMove(points[i]);
    }
    _backend->NextFrame();
    _backend->PointerUp(points.back());
    // Three points queue three frame breaks: one before each of the two moves and one before the
    // release. The limit grows with the path and leaves 200 frames to spare.
    return StepUntil([&] { return _backend->PendingFrames() == 0; }, static_cast<int>(points.size()) + 200);
}

GameplayScope* Session::Gameplay() const { return _app != nullptr ? dynamic_cast<GameplayScope*>(_app->ActiveScope()) : nullptr; }

MainMenuScope* Session::Menu() const { return _app != nullptr ? dynamic_cast<MainMenuScope*>(_app->ActiveScope()) : nullptr; }

UIManager* Session::UI() const { return _app != nullptr ? _app->GetDependencyInjector().GetDependency<UIManager>() : nullptr; }

bool Session::LevelRunning() const {
    GameplayScope* scope = Gameplay();
    // A scope can only come from a non-null _app, so the null test on it covers both.
    return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
}

bool Session::MenuReady() const { return Menu() != nullptr && !_app->IsSceneOpening() && Menu()->IsShown(); }

}  // namespace autoplay
