#pragma once
// One run of the whole game headless, as the automatic players drive it: a content host for the
// remote files, an injected clock that moves only when told, the headless backend and its frame
// loop, and the game's log read line by line for errors. The data folder is the caller's: a
// session starts on it and leaves it as the game left it.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ApplicationScope;
class GameplayScope;
class MainMenuScope;
class UIManager;
namespace engine {
class FrameLoop;
class ManualClock;
struct Vector2;
namespace platform {
class HeadlessBackend;
}
}  // namespace engine
namespace testsupport {
class TestHttpServer;
}

namespace autoplay {

class Session {
public:
    // remoteDir: content laid out as the hosts serve it; empty plays packaged content only.
    Session(std::filesystem::path assetsDir, std::filesystem::path remoteDir);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- lifecycle ----------------------------------------------------------------------------------
    // Opens the preference store of dataDir as a fresh device would, runs `prepare` (preferences a
    // case starts from), starts the game and steps until its first scene is shown.
    bool Boot(const std::filesystem::path& dataDir, const std::function<void()>& prepare, std::vector<std::string>& faults);
    void Shutdown();  // the game stopped and its store closed; the data folder stays
    bool Running() const { return _app != nullptr; }
    int Boots() const { return _boots; }  // starts so far: tells one run of the game from the next

    // ---- frames -------------------------------------------------------------------------------------
    void Step();
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    int64_t Frames() const { return _frames; }
    void ResetFrames() { _frames = 0; }
    // The finger, through the backend's scripted pointer: the events are queued and the frames
    // stepped until every one was delivered.
    bool TapAt(engine::Vector2 point);
    bool DragThrough(const std::vector<engine::Vector2>& points);  // down, a move a frame, up
    // Called after every frame (the touch driver's screen reading, a kill point).
    void SetAfterFrame(std::function<void()> afterFrame) { _afterFrame = std::move(afterFrame); }

    // ---- the game -----------------------------------------------------------------------------------
    ApplicationScope* App() const { return _app; }
    GameplayScope* Gameplay() const;
    MainMenuScope* Menu() const;
    UIManager* UI() const;
    bool LevelRunning() const;  // a level's board is up and its game started
    bool MenuReady() const;     // the main menu is shown and no scene is opening
    engine::ManualClock& Clock() { return *_clock; }
    engine::platform::HeadlessBackend& Backend() { return *_backend; }
    testsupport::TestHttpServer* Host() { return _server.get(); }

    // ---- the log ------------------------------------------------------------------------------------
    const std::vector<std::string>& ErrorLines() const { return _errorLines; }
    void ClearErrorLines() { _errorLines.clear(); }
    // The error lines so far as faults, each distinct line once with how often it came; cleared.
    std::vector<std::string> TakeLogFaults();
    const std::deque<std::string>& LogTail() const { return _logTail; }
    // Popups queued since the last call to ClearShownPopups.
    const std::vector<std::string>& ShownPopups() const { return _shownPopups; }
    void ClearShownPopups() { _shownPopups.clear(); }
    // Every log line, as plain text, to a listener (null: none).
    void SetLogListener(std::function<void(std::string_view)> listener) { _logListener = std::move(listener); }

    // A console line without its colour tags, on one line.
    static std::string PlainLine(std::string_view line);
    // Whether a log line is a fault a player would meet (an error, exception, assert or a popup
    // passed over), leaving out the lines the game logs as errors by design.
    static bool IsErrorLine(std::string_view line);

private:
    std::filesystem::path _assetsDir;
    std::unique_ptr<testsupport::TestHttpServer> _server;
    std::unique_ptr<engine::ManualClock> _clock;
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
    std::vector<std::string> _errorLines;
    std::deque<std::string> _logTail;
    std::vector<std::string> _shownPopups;
    std::function<void()> _afterFrame;
    std::function<void(std::string_view)> _logListener;
    int64_t _frames = 0;
    int _boots = 0;
};

}  // namespace autoplay
