#pragma once
// The journey's economy ledger. The game keeps every inventory change as a numbered record in its
// own store, committed with the balance it changes; the ledger reads those records from the data
// folder's store as a kill would leave it and holds them against the balances and against what
// the screens showed:
//   - each currency's balance is the sum of its booked changes (and each unlimited item's end is
//     the one its last record set);
//   - every reward a screen showed is booked once; nothing is booked that no screen showed,
//     except the sources in UNSHOWN_SOURCES;
//   - a kill neither doubles a reward (booked before the kill and again after it) nor drops one
//     (shown before the kill, then neither booked nor offered again);
//   - a booking no screen showed before a kill is excused only when the kill cut its showing
//     short: committed after the journey last read the screen, or so shortly before the kill that
//     its screen was still coming in (KillNote, written by the worker as it kills itself). Any
//     other is a fault, unless a screen shows it after the start on the same day;
//   - a reward a kill kept from its screen, which the game pays as it next opens (SETTLED_AT_START),
//     is excused once, and only when the store as the kill left it owed that reward.
// Its state lives in a file of its own beside the data folder, replaced whole on every change,
// so a worker started again on the same folder goes on with it; each start is a new session.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace autoplay {

// Sources the game books with no screen showing the amount, of one currency or (empty) any, and why.
struct UnshownSource {
    std::string_view source;
    std::string_view currency;
    std::string_view why;
};
extern const UnshownSource UNSHOWN_SOURCES[];
bool IsUnshownSource(std::string_view source, std::string_view currency);

// What the store as a kill left it says the game still owes.
struct OwedAtStart {
    int levelEndProgress = 0;  // the level's-end bar: its progress and how often it was collected
    int levelEndCollected = 0;
};
// Rewards earned and committed before a kill but shown only by the screen the kill cut short,
// which the game pays without a screen when it next opens.
struct SettledSource {
    std::string_view source;
    std::string_view why;
    bool (*owed)(const OwedAtStart&, int64_t amount);  // the store at the start owed this amount
};
extern const SettledSource SETTLED_AT_START[];

// What a worker knew of the screen when it killed itself, frames counted from its start of the
// day: when the journey last read the screen and on which frame each inventory-change record was
// first seen committed. The worker keeps it as it plays and writes it beside the data folder just
// before the kill; the next start's ledger takes it in.
struct KillNote {
    // A reward screen comes in over this many frames before the reader can read it: a level's
    // end and the scene change to its result (the daily puzzle's bar pays some 100 frames after
    // its booking), a popup's open, a bar filling. A booking this close to the kill may not have
    // been readable yet.
    static constexpr int64_t ENTRANCE_FRAMES = 600;

    int64_t killFrame = 0;
    int64_t lastReadFrame = -1;              // -1: the screen was not read before the kill
    int64_t nextAtLastRead = -1;             // the records' next number as the screen was last read
    std::map<int64_t, int64_t> committedAt;  // record -> the frame it was first seen committed

    // In the worker: `next` is the records' next number as the game holds it now.
    void Frame(int64_t frame, int64_t next);       // after every frame
    void ScreenRead(int64_t frame, int64_t next);  // whenever the journey reads the screen

    // Whether the kill cut the showing of record `seq` short, and the frames that say so.
    struct Verdict {
        bool excused = false;
        std::string why;
    };
    Verdict Judge(int64_t seq) const;

    static std::optional<KillNote> Load(const std::filesystem::path& path);  // none: absent or damaged
    bool Save(const std::filesystem::path& path) const;
    nlohmann::json Json() const;
    static KillNote FromJson(const nlohmann::json& json);

private:
    void Seen(int64_t frame, int64_t next);
    int64_t _seen = -1;  // the records' next number at the last look
};

class Ledger {
public:
    // store: the game's preference store in the data folder; state: the ledger's own file;
    // killNote: where a worker leaves its KillNote (taken in and removed as the ledger starts).
    Ledger(std::filesystem::path store, std::filesystem::path state, std::filesystem::path killNote = {});

    // A reward the screen showed, read from the screen by the routine that saw it: currency as the
    // game names it ("coin", "hint", "firework", "life", "daily_dash_currency",
    // "end_game_journey_currency", "unlimited_life" in seconds). `where` names the one reward
    // (the day, the level, the step): a `where` booked twice is a doubled reward. Its parts
    // " run N", " #N" and " frame N" tell showings apart: a reward shown before a kill is offered
    // again when, after it, one of the same screen and day, currency and amount is booked. A
    // " step ROAD.STEP" names a saga step's reward, booked once: shown again after a kill that
    // cut the road's animation short, it is the road playing the step again, not a payment.
    void Shown(std::string_view currency, int64_t amount, std::string_view where);
    // Reads the game's new inventory-change records and the balances; returns the faults found
    // since the last call (balance != sum of booked changes, a shown reward not booked once, a
    // booking no screen showed, a kill that doubled or dropped one). Call it at rest: every
    // reward the routine saw is collected and no popup is open.
    std::vector<std::string> Check();
    // Check, then what only the journey's end can tell: rewards shown before a kill that were
    // never booked nor offered again.
    std::vector<std::string> Finish();

    // The journey's day now playing: a booking a kill kept from its screen pairs only with a
    // showing of the same day.
    void SetDay(int day);

    int Session() const { return static_cast<int>(_sessionStarts.size()) - 1; }  // 0 before any restart
    int64_t RecordsRead() const { return _next; }
    // Earned amounts by "source currency" ("fortune_wheel_reward coin"), for the reports.
    const std::map<std::string, int64_t>& EarnedBySource() const { return _earnedBySource; }
    // Bookings committed just before a kill whose screen the routine had not read yet.
    int64_t UnseenBeforeKill() const { return _unseenBeforeKill; }
    // Bookings no screen showed that were committed long enough before a kill for a screen to
    // show them: faults, unless a screen shows them after the start on the same day.
    int64_t UnshownBeforeKill() const { return _unshownBeforeKill; }
    // Rewards a kill kept from their screen that the game paid as it opened again.
    int64_t SettledAtStart() const { return _settledAtStart; }

private:
    struct ShownReward {
        std::string currency;
        int64_t amount = 0;
        std::string where;
        int session = 0;
        int64_t bookedSeq = -1;  // the record that booked it
        int day = 0;
    };
    struct Booking {
        int64_t seq;
        std::string currency;
        int64_t amount;
        std::string source;
    };

    void Load();
    void Save() const;
    int SessionOf(int64_t seq) const;
    void Match(const std::vector<Booking>& bookings, std::vector<std::string>& faults);
    bool SettlesWhatAKillLeftOwed(const Booking& booking);
    bool ReplaysABookedStep(const ShownReward& shown) const;
    void Report(std::vector<std::string>& faults, std::string fault);
    KillNote::Verdict JudgeKill(int session, int64_t seq) const;
    struct Unseen;
    void ReportUnshown(std::vector<std::string>& faults, const Unseen& unseen);

    std::filesystem::path _store;
    std::filesystem::path _state;
    std::filesystem::path _killNote;
    int64_t _next = 0;                      // the next record to read
    std::vector<int64_t> _sessionStarts;    // the store's next record number when each session began
    std::map<int, KillNote> _kills;         // per session ended by a kill: its worker's note
    std::map<int, int64_t> _sums;           // per item: the booked changes
    std::map<int, int64_t> _unlimitedEnds;  // per item: the end its last record set
    std::vector<ShownReward> _shown;        // pending, and booked ones (kept for doubles)
    // Booked before a kill, read after it, no showing yet: the screen may still show it.
    struct Unseen {
        int64_t seq;
        std::string currency;
        int64_t amount;
        int session;
        int day;
        bool excused;  // the kill cut its showing short; else a fault unless a screen shows it now
        std::string fault;
    };
    std::vector<Unseen> _unseen;
    int _day = 0;
    int _dayBeforeStart = 0;  // the day the last session was playing when it ended
    std::map<std::string, int64_t> _earnedBySource;
    int64_t _unseenBeforeKill = 0;
    int64_t _unshownBeforeKill = 0;
    int64_t _settledAtStart = 0;
    OwedAtStart _owedAtStart;         // what this session began owing; only a start after a kill owes
    std::set<std::string> _settled;   // the sources of SETTLED_AT_START this session has paid
    std::set<std::string> _reported;  // standing faults (a balance off) are said once
};

}  // namespace autoplay
