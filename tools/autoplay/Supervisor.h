#pragma once
// Kills for the journey. A journey worker is a child process on one data folder; at a seeded
// point it kills itself with SIGKILL (raised on itself, so the point is the same on every run with
// the seed) and the supervisor starts it again on the same folder, where the journey goes on from
// its progress file and what the game shows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Ledger.h"

namespace autoplay {

// The stretches where a kill does the most harm: a booking is committed and its screen has not
// shown it yet, or money is on its way.
inline constexpr std::string_view KILL_WINDOWS[] = {
    "level_end",  // a won level's end: its bar, its rewards and its popups on their way
    "ad",         // a stand-in ad on screen, its reward not yet paid
    "order",      // a store order paid and not yet confirmed, or its result on screen
};
// Whether the running game is inside that window now.
bool KillWindowOpen(std::string_view window);

// Where a planned kill falls: `frame` frames into journey day `day`, counted from the worker's
// start of that day; with a `window`, at the first frame from then on that is inside it. A day
// that ends sooner takes it at its end, before its progress is written.
struct KillPoint {
    int day = 0;
    int64_t frame = 0;
    std::string window;  // empty: the frame itself
    bool operator==(const KillPoint&) const = default;
};

// `kills` points spread over `days` days by the seed, in the order they fall: the same seed, the
// same points. Each falls within the first `dayFrames` frames of its day or in the first window
// of its kind that opens after that; the windows take turns with plain frames.
std::vector<KillPoint> PlanKills(uint32_t seed, int kills, int days, int64_t dayFrames = 4000);

// The journey's own progress, in a file beside the data folder (never inside it), replaced whole
// by write and rename: a kill leaves the last one written.
struct JourneyProgress {
    int day = 0;             // the day in play
    int step = 0;            // how many things of the day's plan are done
    int64_t clockUtcMs = 0;  // the injected clock when it was written
    std::string rng;         // the seeded player's state at the day's start
    int kills = 0;           // kills survived; the supervisor adds each
    nlohmann::json journey;  // the journey's own counters (its totals, the day so far)
    bool finished = false;   // the last day is played

    // <data folder>.journey.json, or another file beside the folder (the ledger's).
    static std::filesystem::path PathFor(const std::filesystem::path& dataDir, std::string_view suffix = ".journey.json");
    static std::optional<JourneyProgress> Load(const std::filesystem::path& path);  // none: absent or damaged
    bool Save(const std::filesystem::path& path) const;
};

// Beside the data folder: the KillNote a killed worker leaves its next start.
inline constexpr std::string_view KILL_NOTE_SUFFIX = ".kill.json";

// In a worker: raises SIGKILL on itself when the journey reaches its kill point. It counts the
// frames of its day itself: the game's own frame count starts again at every boot, and a worker
// boots the game afresh each morning. Through the point's day it keeps the ledger's KillNote
// (when the screen was read, when each inventory change was committed) and writes it to
// `note` just before the kill: the tool's own file, the game's files get no warning.
class KillSwitch {
public:
    explicit KillSwitch(std::optional<KillPoint> point = std::nullopt, std::filesystem::path note = {})
        : _point(point), _notePath(std::move(note)) {}
    // Called once for every frame stepped in `day`, and once more with `dayEnd` when the day's
    // plan is played and its progress not yet written.
    void OnFrame(int day, bool dayEnd = false);
    // Called whenever the journey reads the screen in `day`.
    void ScreenRead(int day);
    bool Armed() const { return _point.has_value(); }

    // The point a worker was started with, from its arguments "--kill-day D --kill-frame F
    // [--kill-window W]".
    static std::vector<std::string> Arguments(const KillPoint& point);

private:
    std::optional<KillPoint> _point;
    int64_t _frames = 0;  // frames this worker stepped in the point's day
    std::filesystem::path _notePath;
    KillNote _note;
};

struct SupervisorOptions {
    std::filesystem::path executable;    // the worker program
    std::vector<std::string> arguments;  // its arguments; the next kill point's are added
    std::filesystem::path progress;      // the journey's progress file
    std::vector<KillPoint> kills;        // from PlanKills
};

// Runs the journey's workers one after another on one data folder: each planned kill ends one
// worker and the next starts on the same folder with the next point.
class Supervisor {
public:
    explicit Supervisor(SupervisorOptions options) : _options(std::move(options)) {}
    // The last worker's exit status, or 1 with a fault: a worker that died any other way, a kill
    // that did not come, a journey that ended with kills still planned.
    int Run();
    int KillsSurvived() const { return _killsSurvived; }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    SupervisorOptions _options;
    int _killsSurvived = 0;
    std::vector<std::string> _faults;
};

}  // namespace autoplay
