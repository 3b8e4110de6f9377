#pragma once
// Plays one shipped level through the whole game, headless, as a player would: a fresh data
// folder, the real start-up, the level entered the way its mode is entered, each target word
// dragged over the tiles' screen positions through the scripted pointer, the win and the return
// to the menu. Anything that keeps a player from finishing is reported as a fault.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/LocalizationSystem/SystemLanguage.h"

class ApplicationScope;
class GameplayScope;
class MainMenuScope;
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

enum class PlayMode { Campaign, Bonus, Daily, Saga };

const char* ToName(PlayMode mode);
bool ParseMode(const std::string& text, PlayMode& mode);

struct LevelCase {
    SystemLanguage language = SystemLanguage::English;
    PlayMode mode = PlayMode::Campaign;
    // Campaign and bonus: the 1-based campaign index; daily: the 0-based list position; saga:
    // the 0-based level pool position.
    int index = 0;
    int sagaListId = 0;  // which saga level list feeds the pool
};

struct LevelResult {
    LevelCase level;
    int levelId = -1;
    bool won = false;
    int64_t frames = 0;  // from the level's start to the win
    int words = 0;       // target words dragged
    std::vector<std::string> faults;
    std::vector<std::string> logTail;  // the last log lines of a level with faults
};

// What a language ships, as the game itself reads it at start-up.
struct Catalog {
    int campaignLength = 0;
    std::vector<int> bonusIndexes;  // campaign indexes that play as bonus levels
    int dailyLength = 0;
    int sagaPoolLength[2] = {0, 0};  // per saga list id
};

struct PlayerOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path remoteDir;  // content laid out as the hosts serve it; empty: packaged levels only
    std::filesystem::path workDir;    // fresh data folders are made below it
};

class AutoPlayer {
public:
    explicit AutoPlayer(PlayerOptions options);
    ~AutoPlayer();

    Catalog Discover(SystemLanguage language);
    LevelResult Play(const LevelCase& level);

private:
    bool Boot(const LevelCase& level, std::vector<std::string>& faults);
    void Shutdown();
    template <class F>
    bool StepUntil(F done, int maxFrames);
    void Step();

    GameplayScope* Gameplay() const;
    MainMenuScope* Menu() const;
    bool LevelRunning() const;
    bool MenuReady() const;

    bool SettleMenu();  // the menu's entry popups closed, its flow over and its taps free
    bool OpenSagaStepFromTheMenu(std::vector<std::string>& faults);
    bool EnterLevel(const LevelCase& level, std::vector<std::string>& faults);
    void PlayLevel(LevelResult& result);
    bool WaitForBoard(std::vector<std::string>& faults);
    bool Drag(const std::vector<engine::Vector2>& points);
    bool Tap(engine::Vector2 point);

    PlayerOptions _options;
    std::unique_ptr<testsupport::TestHttpServer> _server;
    std::unique_ptr<engine::ManualClock> _clock;
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
    std::filesystem::path _dataDir;
    std::vector<std::string> _errorLines;
    std::deque<std::string> _logTail;
    std::vector<std::string> _shownPopups;  // queued since the last drag began
    int64_t _frames = 0;
    int _runCounter = 0;
};

}  // namespace autoplay
