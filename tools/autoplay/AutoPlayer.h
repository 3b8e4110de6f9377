#pragma once
// Plays one shipped level through the whole game, headless, as a player would: a fresh data
// folder, the real start-up, the level entered the way its mode is entered, each target word
// dragged over the tiles' screen positions through the scripted pointer, the win and the return
// to the menu. Anything that keeps a player from finishing is reported as a fault.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/LocalizationSystem/SystemLanguage.h"

class ApplicationScope;
class GameplayScope;
class MainMenuScope;
namespace engine {
struct Vector2;
}

namespace autoplay {

class Session;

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
    int64_t Frames() const;

    GameplayScope* Gameplay() const;
    MainMenuScope* Menu() const;
    bool LevelRunning() const;
    bool MenuReady() const;

    bool SettleMenu();  // the menu's entry popups closed, its flow over and its taps free
    bool OpenSagaStepFromTheMenu(std::vector<std::string>& faults);
    bool EnterLevel(const LevelCase& level, std::vector<std::string>& faults);
    void PlayLevel(LevelResult& result);
    bool Tap(engine::Vector2 point);

    PlayerOptions _options;
    std::unique_ptr<Session> _session;
    ApplicationScope* _app = nullptr;  // the session's, while it runs
    std::filesystem::path _dataDir;
    int _runCounter = 0;
};

}  // namespace autoplay
