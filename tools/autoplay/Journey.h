#pragma once
// A player's days, played by touch: from an empty data folder, a seeded player goes through the
// game with only what it can touch on the screen (the first-launch language panel, campaign
// levels from the Play button, the daily puzzle from its tile, saga steps from the saga tile,
// the side screens, the back key) while the injected clock moves on day by day, across a
// daylight-saving change. Every fault a player would meet is recorded per day.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Core/LocalizationSystem/SystemLanguage.h"
#include "RewardReader.h"
#include "Supervisor.h"
#include "Touch.h"

class MainPanel;
class SagaJourneyPanel;
namespace engine {
class GameObject;
class ManualClock;
}  // namespace engine

namespace autoplay {

class Ledger;
class Session;

// What one day of the journey did; one JSON line of the report.
struct DayReport {
    int day = 0;
    std::string date;                   // the local date the day was played on
    std::map<std::string, int> played;  // levels by mode: campaign, bonus, daily, saga
    std::map<std::string, int> won;
    std::map<std::string, int64_t> rewards;  // amounts shown, by source
    std::vector<std::string> visits;         // side screens visited
    int kills = 0;                           // kills the day survived
    std::vector<std::string> faults;

    std::string Json() const;
};

struct JourneyContext {  // what a journey routine works with; J2's side screens and J3 read it
    Touch& touch;
    std::mt19937& rng;  // the seeded player
    int day;            // 0-based journey day
    Ledger* ledger;     // null while no ledger runs
    Session& session;
    engine::ManualClock& clock;
    DayReport& report;
    SystemLanguage language;          // the language the player chose
    bool verbose = false;             // screens described where a routine gives up
    RewardReader* rewards = nullptr;  // reads what a claim button's screen offers, as it is tapped

    // A reward the screen showed: counted in the day's report, and told to the ledger.
    void RewardShown(std::string_view currency, int64_t amount, std::string_view where);
    // The same, counted in the report under `source` (the screen) rather than `where` (the one reward).
    void RewardShown(std::string_view currency, int64_t amount, std::string_view where, std::string_view source);
};

// Back to the main menu's home screen with no popup open: the back key and the close buttons a
// player would use, within `maxFrames`. False (and a fault) when the screen never gets there.
bool ReturnHome(JourneyContext& context, int maxFrames = 3000);
// The same, telling a way home that led into a level (a next chapter, a spotlit tile) from one
// that failed (with its fault).
enum class HomeWay { Home, Level, Failed };
HomeWay GoHome(JourneyContext& context, int maxFrames = 3000);
// Whether a level's scene or its in-game panel is coming up.
bool LevelOnItsWay(Session& session);
// With --verbose: what the screen shows now (its state and every button a player can hit).
void DescribeScreen(JourneyContext& context, std::string_view why);
// Taps the first button a player reaches for to go on from what is on screen (claim, collect,
// continue, got it, close, back, home): its answer, or none when the screen shows none of them.
std::optional<bool> TapToGoOn(JourneyContext& context);
// A menu tutorial's spotlit button, tapped when one shows.
std::optional<bool> TapSpotlight(JourneyContext& context);
// The same with the buttons that lead home first (close, hide, back, home).
std::optional<bool> TapHomeward(JourneyContext& context);
// Whether the menu's home screen is shown, settled, with no popup open and its input free.
bool AtHome(Session& session);
// The level-completed screen with its Play button free, no popup over it.
bool AtLevelEnd(Session& session, const Touch& touch);
// The daily puzzle's result screen is open.
bool DailyResultOpen(Session& session);
// A popup, a panel the menu put over its home, or a screen shown in its place.
bool Covered(Session& session);

// ---- side-screen visits ---------------------------------------------------------------------------
// A visit starts and ends on the home screen with no popup open and returns false on a fault
// (recorded in touch.Faults()). Visits register themselves by name (a static registrar in their
// own source), so the journey offers them to the day's plan without knowing them.
using Visit = std::function<bool(JourneyContext&)>;
struct VisitEntry {
    std::string name;
    Visit visit;
    int weight = 1;  // how often a day's plan picks it, relative to the others
};
void RegisterVisit(std::string name, Visit visit, int weight = 1);
const std::vector<VisitEntry>& RegisteredVisits();
// Switching the game's language through its screens; set by whoever builds that visit.
using LanguageChange = std::function<bool(JourneyContext&, SystemLanguage)>;
void RegisterLanguageChange(LanguageChange change);
const LanguageChange& RegisteredLanguageChange();

struct JourneyOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path remoteDir;
    std::filesystem::path dataDir;  // the game's data folder; made empty at the start
    std::filesystem::path report;   // one JSON line per day, then the summary; empty: none
    int days = 3;
    int minLevels = 8;  // campaign levels a day, chosen by the seed between these
    int maxLevels = 12;
    uint32_t seed = 1;
    SystemLanguage language = SystemLanguage::English;
    // Kills: how many the supervisor adds; 0 runs in this process without any.
    int kills = 0;
    // A worker under the supervisor goes on from the progress file beside the data folder (when
    // there is one) and kills itself at its point.
    bool worker = false;
    std::optional<KillPoint> killAt;
    bool verbose = false;
};

class Journey {
public:
    explicit Journey(JourneyOptions options);
    ~Journey();

    // Plays every day; returns the process exit status (1 when any day has a fault).
    int Run();

    // ---- the parts of a day (public for the routines that need them) -----------------------------
    bool FirstLaunch(JourneyContext& context);        // the language panel and the first level
    bool PlayCampaignLevel(JourneyContext& context);  // from the Play button through the level's end
    bool PlayDailyPuzzle(JourneyContext& context);    // from its menu tile through its result panel
    bool PlaySagaStep(JourneyContext& context);       // from the saga tile through the road

private:
    struct State;
    void WriteRemoteValues();
    bool StartGame(std::vector<std::string>& faults);
    void MoveClockTo(int day);
    bool PlayDay(int day, DayReport& report);
    void CollectFaults(DayReport& report);

    std::optional<std::string> RunningMode() const;  // campaign, bonus, daily or saga
    bool PlayRunningLevel(JourneyContext& context);  // the board to its win, then the level's end
    bool FinishLevel(JourneyContext& context);
    bool Settled() const;  // no scene opening, the menu's input free
    bool CloseTopmost(JourneyContext& context, std::string_view where);
    bool TapMenuTile(JourneyContext& context, engine::GameObject* tile, std::string_view name);
    MainPanel* Home() const;
    SagaJourneyPanel* Road() const;                      // the saga road when it is open
    std::string StepOf(const std::string& where) const;  // " step ROAD.STEP" for the road's badge
    bool RoadReady() const;
    bool ToHome(JourneyContext& context);  // home, through any level the way leads into
    bool DailyTileShown() const;
    bool SagaTileShown() const;

    bool Begin();                          // a fresh install, or the progress a killed worker left
    void SaveProgress(DayReport& report);  // takes the faults found so far into the report
    void CheckLedger();                    // at rest: the ledger's faults join the day's

    JourneyOptions _options;
    std::unique_ptr<Session> _session;
    std::unique_ptr<Touch> _touch;
    std::mt19937 _rng;
    std::unique_ptr<State> _state;
    JourneyProgress _progress;
    std::unique_ptr<Ledger> _ledger;
    KillSwitch _kill;
    bool _resumed = false;               // this worker went on from a killed one's progress
    RewardReader _rewards;               // what the screens show as paid, told to the day's context
    JourneyContext* _context = nullptr;  // the day being played
    int64_t _rewardsSeen = 0;
    bool _watchEveryFrame = false;  // the screen read every frame (a level's end)
};

}  // namespace autoplay
