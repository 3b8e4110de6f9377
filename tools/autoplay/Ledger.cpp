/*
 * Audits the rewards a played game pays: every change in the inventory's journal is read back from
 * the store on disk and set against the rewards the screens showed. Shown notes a reward as it
 * appears, and Check reads the records committed since the last look, adds them up against the
 * stored balances and hands the payments to Match, which pairs them with showings. A session
 * begins with each start of the game on the same folder, so a payment and its showing may lie on
 * two sides of a kill; the KillNote of the ended session then decides whether a missing showing is
 * excused. The state goes to a JSON file after each change, because the process may be killed at
 * any moment. Finish comes last and turns what is still waiting into faults.
 */
#include "Ledger.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/LifeManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/io/Files.h"

namespace autoplay {

// Payments that no screen is expected to show. An empty currency covers whatever the source pays,
// while a named one excuses that currency alone.
const UnshownSource UNSHOWN_SOURCES[] = {
    {DataScope::INITIAL_INVENTORY_SOURCE, "", "the first-run inventory"},
    // No screen shows lives: their stock only regenerates, in the background. Nothing refills
    // them or grants unlimited ones, so those stay faults.
    {LifeManager::REGEN_SOURCE, "life", "a life regenerates on the clock"},
    {LifeManager::PROGRESS_SOURCE, "life", "lives regenerated while the game was closed"},
    {"hard_word_currency", "", "a coin letter pays as its word lands on the board"},
    {"bonus_level", "", "a bonus level's coin letters pay as their words land"},
    {"daily_dash_progress", "", "the dash counts a won level, it pays nothing"},
    {"daily_dash_expired", "", "a dash day that ended unclaimed pays at the next start, without a popup"},
    {"weekend_event_expired", "", "a weekend that ended unclaimed pays at the next start, without a popup"},
    {"sr_options", "", "the debug panel"},
};

// Both parts have to fit: the regeneration source paying "life" is excused, but the same source
// paying another currency still needs a screen.
bool IsUnshownSource(std::string_view source, std::string_view currency) {
    return std::any_of(std::begin(UNSHOWN_SOURCES), std::end(UNSHOWN_SOURCES), [&](const UnshownSource& s) {
        return s.source == source && (s.currency.empty() || s.currency == currency);
    });
}

// Payments a start may make without a screen because the session before it left them owed. Each
// entry decides from the progress read at the start, before this session could change it, and from
// the amount paid.
const SettledSource SETTLED_AT_START[] = {
    {"level_end_progress_reward",
     "a won level filled the bar, then a kill came before the level's end paid it; the menu pays it as it opens",
     [](const OwedAtStart& owed, int64_t amount) {
         // The bar's length depends on how many bar rewards were collected before. With a length
         // of 10, a stored progress of 10 is owed and 9 is not, and the amount must equal the
         // configured reward; a length of 0 owes nothing.
         const int target = DataScope::ProgressTotalFor(RemoteValues::LevelEndProgressBarObjectives, owed.levelEndCollected);
         return target > 0 && owed.levelEndProgress >= target && amount == RemoteValues::LevelEndProgressBarReward;
     }},
};

namespace {

// What the store on disk holds of the inventory: as a kill at this moment would leave it.
struct StoreSnapshot {
    // False when there is no store file yet, which is not an error: Check then has nothing to
    // compare.
    bool exists = false;
    // Not empty when the rest can't be relied on; Check reports it and compares nothing.
    std::string error;
    std::map<int, int64_t> balances;
    // When each item's unlimited use ends, by item number.
    std::map<int, int64_t> unlimitedEnds;
    // The sequence number the next journal record will get, so committed records are those below
    // it.
    int64_t next = 0;
    // The journal's records as raw text, by slot. A slot is reused once the journal has gone
    // round, so its number alone doesn't tell which record it holds.
    std::map<int64_t, std::string> slots;
    OwedAtStart owed;
};

// Takes the whole text or nothing: "12" gives 12, while "12x", an empty text or a number too large
// for 64 bits gives none. Key suffixes rely on this to reject keys that merely begin like an item
// or a slot.
std::optional<int64_t> ParseNumber(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads the file through its own connection rather than asking the running game, so only committed
// changes count. Failures are returned in the snapshot's error.
StoreSnapshot ReadStore(const std::filesystem::path& path) {
    StoreSnapshot snapshot;
    std::error_code absent;
    if (!std::filesystem::exists(path, absent)) return snapshot;  // nothing committed yet
    snapshot.exists = true;
    sqlite3* db = nullptr;
    // Read-write only so that a log the killed process left can be recovered; nothing is written.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message has to be taken before the handle is closed. SQLite usually gives a handle
        // even when opening fails, and it must be closed too; it is null only when memory ran out,
        // and closing null does nothing.
        snapshot.error = fmt::format("cannot open {0}: {1}", path.string(), db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return snapshot;
    }
    // Waits up to two seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    const std::string progressKey = DataScope::ConfigKey(PlayerConfigKeyConstants::LEVEL_END_PROGRESS_KEY);
    const std::string collectedKey =
        DataScope::ConfigKey(PlayerConfigKeyConstants::LEVEL_END_PROGRESS_REWARD_COLLECTED_COUNT_KEY);
    // One query fetches balances, unlimited ends, journal and bar progress together, so they all
    // come from the same committed state and can be compared with each other.
    const std::string query =
        fmt::format("SELECT key, value FROM prefs WHERE key GLOB 'i_*' OR key GLOB 'InventoryJournal*' OR key IN ('{0}', '{1}')",
                    progressKey, collectedKey);
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        snapshot.error = fmt::format("cannot read {0}: {1}", path.string(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return snapshot;
    }
    const std::string journalKey = DataScope::INVENTORY_JOURNAL_KEY;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // SQLite's text pointer is good only until the next step, so the key and the value are
        // copied.
        const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const unsigned char* raw = sqlite3_column_text(stmt, 1);
        const std::string value(raw ? reinterpret_cast<const char*>(raw) : "");
        // The exact keys are compared before the prefixes, so that a key with a meaning of its own
        // isn't taken for a slot or an item.
        if (key == progressKey || key == collectedKey) {
            (key == progressKey ? snapshot.owed.levelEndProgress : snapshot.owed.levelEndCollected) =
                static_cast<int>(ParseNumber(value).value_or(0));
        } else if (key == DataScope::INVENTORY_JOURNAL_NEXT_KEY) {
            snapshot.next = ParseNumber(value).value_or(0);
        } else if (key.starts_with(journalKey)) {
            if (auto slot = ParseNumber(std::string_view(key).substr(journalKey.size()))) snapshot.slots[*slot] = value;
        } else if (key.starts_with("i_u_")) {
            // These keys also begin with "i_", so they are handled before the balances: "i_u_5" is
            // the unlimited end of item 5, "i_5" its balance.
            if (auto item = ParseNumber(std::string_view(key).substr(4)))
                snapshot.unlimitedEnds[static_cast<int>(*item)] = ParseNumber(value).value_or(0);
        } else if (auto item = ParseNumber(std::string_view(key).substr(2))) {
            snapshot.balances[static_cast<int>(*item)] = ParseNumber(value).value_or(0);
        }
    }
    // The loop also ends on a read error, which would leave a partial snapshot looking like
    // missing records; only SQLITE_DONE means every row was seen.
    if (rc != SQLITE_DONE) snapshot.error = fmt::format("cannot read {0}: {1}", path.string(), sqlite3_errmsg(db));
    // The statement goes first: SQLite refuses to close a connection that still has one open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // A ".pending" file beside the store marks a save that didn't get through, so the rows just
    // read may be behind the game.
    std::filesystem::path pending = path;
    pending += ".pending";
    if (std::filesystem::exists(pending, absent)) snapshot.error = "the store's last save failed: " + pending.string();
    return snapshot;
}

// What a `where` names without the parts that tell one showing from another (" run 2", " #7",
// " frame 1234"): the screen and the day.
std::string RewardOf(std::string_view where) {
    // For example "chest run 2 day 5" becomes "chest day 5" and "chest #7" becomes "chest". Only
    // the mark and its digits are skipped, so a second mark right behind the first is still found
    // by its leading space.
    std::string reward;
    size_t at = 0;
    while (at < where.size()) {
        bool skipped = false;
        for (std::string_view mark : {" run ", " #", " frame "}) {
            if (where.substr(at, mark.size()) != mark) continue;
            size_t end = at + mark.size();
            while (end < where.size() && where[end] >= '0' && where[end] <= '9') ++end;
            if (end == at + mark.size()) continue;  // no number follows: plain text
            at = end;
            skipped = true;
            break;
        }
        if (!skipped) reward += where[at++];
    }
    return reward;
}

// The step a `where` names (" step 3.5": road 3, its fifth step), or empty: a step's reward is
// paid once, whatever screen shows it again.
std::string StepOf(std::string_view where) {
    // "road step 3.5 frame 9" gives "step 3.5". The 6 is the length of " step ", and the result
    // starts one character in, without the leading space.
    const size_t at = where.find(" step ");
    if (at == std::string_view::npos) return {};
    size_t end = at + 6;
    while (end < where.size() && ((where[end] >= '0' && where[end] <= '9') || where[end] == '.')) ++end;
    return end == at + 6 ? std::string() : std::string(where.substr(at + 1, end - at - 1));
}

// An item without a currency name still gets a readable label, such as "item 12", so its fault can
// be told from others.
std::string CurrencyName(int item) {
    const std::string_view name = GetItemCurrencyName(item);
    return name.empty() ? fmt::format("item {0}", item) : std::string(name);
}

}  // namespace

// Dates the records committed since the previous look. If the last look saw 5 as the next number
// and this one at frame 40 sees 8, records 5, 6 and 7 are dated to frame 40.
void KillNote::Seen(int64_t frame, int64_t next) {
    // Records committed before the first look keep no frame: the day's start, as far as is known.
    if (_seen >= 0) {
        // A record that already has a frame keeps it, since emplace doesn't replace an entry.
        for (int64_t seq = _seen; seq < next; ++seq) committedAt.emplace(seq, frame);
    }
    _seen = std::max(_seen, next);
}

// A frame on which the screen wasn't read: it dates new records but leaves the last reading as it
// was.
void KillNote::Frame(int64_t frame, int64_t next) { Seen(frame, next); }

// The next number is kept along with the frame, because it separates the records a reading could
// have shown from those committed after it.
void KillNote::ScreenRead(int64_t frame, int64_t next) {
    Seen(frame, next);
    lastReadFrame = frame;
    nextAtLastRead = next;
}

// Decides whether a kill explains that no screen showed a record. It is excused if the screen
// wasn't read after the commit, or if the kill came within ENTRANCE_FRAMES of it; otherwise the
// screen had its chance.
KillNote::Verdict KillNote::Judge(int64_t seq) const {
    const auto at = committedAt.find(seq);
    const std::string when =
        at != committedAt.end() ? fmt::format("committed at frame {0}", at->second) : std::string("committed as the day began");
    // If the last reading saw 12 as the next number, record 12 came after it and is excused here,
    // while record 11 goes on to the test of its age. A negative number means no reading at all.
    if (nextAtLastRead < 0 || seq >= nextAtLastRead) {
        return {true, lastReadFrame < 0 ? when + ", the screen never read before the kill"
                                        : fmt::format("{0}, after the screen was last read at frame {1}", when, lastReadFrame)};
    }
    // A record without a frame counts from frame 0, which gives it the longest possible time on
    // screen and so the strictest verdict.
    const int64_t committed = at != committedAt.end() ? at->second : 0;
    if (killFrame - committed <= ENTRANCE_FRAMES) {
        return {true, fmt::format("{0}, {1} frames before the kill, as its screen came in", when, killFrame - committed)};
    }
    return {false, fmt::format("{0}, {1} frames before the kill at frame {2}; the screen was read after it, last at frame {3}",
                               when, killFrame - committed, killFrame, lastReadFrame)};
}

// The commits are written as pairs of record and frame, since JSON object keys can't be numbers.
// FromJson reads the same shape.
nlohmann::json KillNote::Json() const {
    nlohmann::json committed = nlohmann::json::array();
    for (const auto& [seq, frame] : committedAt) committed.push_back({seq, frame});
    return {{"kill_frame", killFrame},
            {"last_read_frame", lastReadFrame},
            {"next_at_last_read", nextAtLastRead},
            {"committed", committed}};
}

// Missing fields fall back to a note that saw nothing, with -1 for no reading, and pairs of the
// wrong shape are skipped.
KillNote KillNote::FromJson(const nlohmann::json& json) {
    KillNote note;
    if (!json.is_object()) return note;
    note.killFrame = json.value("kill_frame", int64_t{0});
    note.lastReadFrame = json.value("last_read_frame", int64_t{-1});
    note.nextAtLastRead = json.value("next_at_last_read", int64_t{-1});
    for (const auto& pair : json.value("committed", nlohmann::json::array())) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() && pair[1].is_number_integer())
            note.committedAt[pair[0].get<int64_t>()] = pair[1].get<int64_t>();
    }
    return note;
}

// Gives none for an absent, unreadable or damaged file; JudgeKill then has no note for the session
// and doesn't excuse its records.
std::optional<KillNote> KillNote::Load(const std::filesystem::path& path) {
    std::error_code absent;
    const auto text = std::filesystem::exists(path, absent) ? engine::io::Files::ReadAllText(path) : std::nullopt;
    if (!text) return std::nullopt;
    // With exceptions off, broken text parses to a discarded value, which the object test below
    // turns away.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return FromJson(json);
}

bool KillNote::Save(const std::filesystem::path& path) const { return engine::io::Files::WriteAllText(path, Json().dump()); }

Ledger::Ledger(std::filesystem::path store, std::filesystem::path state, std::filesystem::path killNote)
    : _store(std::move(store)), _state(std::move(state)), _killNote(std::move(killNote)) {
    Load();
}

// Either starts a new ledger or goes on from the saved one as a new session. The state is restored
// before the store is read, because the store's next number becomes the new session's first
// record.
void Ledger::Load() {
    std::error_code absent;
    const auto text = std::filesystem::exists(_state, absent) ? engine::io::Files::ReadAllText(_state) : std::nullopt;
    const nlohmann::json state = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::error_code gone;
    // An absent, unreadable or damaged state all mean a first start: session 0 begins at record 0,
    // so Check covers the journal from its beginning.
    if (!state.is_object()) {
        _sessionStarts = {0};
        Save();
        if (!_killNote.empty()) std::filesystem::remove(_killNote, gone);  // another journey's
        return;
    }
    _next = state.value("next", int64_t{0});
    _sessionStarts = state.value("sessions", std::vector<int64_t>{});
    // Item numbers are kept as text in the file because JSON object keys are strings.
    for (const auto& [item, sum] : state.value("sums", std::map<std::string, int64_t>{})) _sums[std::stoi(item)] = sum;
    for (const auto& [item, end] : state.value("unlimited_ends", std::map<std::string, int64_t>{}))
        _unlimitedEnds[std::stoi(item)] = end;
    for (const auto& entry : state.value("shown", nlohmann::json::array())) {
        _shown.push_back({entry.value("currency", ""), entry.value("amount", int64_t{0}), entry.value("where", ""),
                          entry.value("session", 0), entry.value("booked", int64_t{-1}), entry.value("day", 0)});
    }
    for (const auto& entry : state.value("unseen", nlohmann::json::array())) {
        // An entry without its excused mark counts as excused, so it can't be reported with an
        // empty fault text.
        _unseen.push_back({entry.value("seq", int64_t{-1}), entry.value("currency", ""), entry.value("amount", int64_t{0}),
                           entry.value("session", 0), entry.value("day", 0), entry.value("excused", true),
                           entry.value("fault", "")});
    }
    const nlohmann::json kills = state.value("kills", nlohmann::json::object());
    for (const auto& [session, note] : kills.items()) _kills[std::stoi(session)] = KillNote::FromJson(note);
    _earnedBySource = state.value("earned", std::map<std::string, int64_t>{});
    _unseenBeforeKill = state.value("unseen_before_kill", int64_t{0});
    _unshownBeforeKill = state.value("unshown_before_kill", int64_t{0});
    _settledAtStart = state.value("settled_at_start", int64_t{0});
    // The day the last session reached is kept apart, since SetDay moves _day on while payments
    // from before the kill still belong to the old day.
    _day = _dayBeforeStart = state.value("day", 0);
    // A start on a folder the ledger has seen: a new session, which begins with what the last
    // one committed, and owes what it left unpaid.
    const StoreSnapshot start = ReadStore(_store);
    _sessionStarts.push_back(start.next);
    _owedAtStart = start.owed;
    // What the killed worker knew of its screen, kept with the session it describes.
    if (!_killNote.empty()) {
        // The new session has been added already, so the one the kill ended is the session before
        // it.
        if (std::optional<KillNote> note = KillNote::Load(_killNote)) _kills[Session() - 1] = std::move(*note);
    }
    // Saved before the note's file is removed, so a kill between the two can't lose what the note
    // said. Removing it keeps the next start from taking it for its own.
    Save();
    if (!_killNote.empty()) std::filesystem::remove(_killNote, gone);
}

// Writes the whole state anew each time. The field names must stay those that Load reads, as Load
// replaces a missing one with a default without complaint.
void Ledger::Save() const {
    nlohmann::json shown = nlohmann::json::array();
    for (const ShownReward& s : _shown) {
        shown.push_back({{"currency", s.currency},
                         {"amount", s.amount},
                         {"where", s.where},
                         {"session", s.session},
                         {"booked", s.bookedSeq},
                         {"day", s.day}});
    }
    nlohmann::json unseen = nlohmann::json::array();
    for (const Unseen& u : _unseen) {
        unseen.push_back({{"seq", u.seq},
                          {"currency", u.currency},
                          {"amount", u.amount},
                          {"session", u.session},
                          {"day", u.day},
                          {"excused", u.excused},
                          {"fault", u.fault}});
    }
    nlohmann::json kills = nlohmann::json::object();
    for (const auto& [session, note] : _kills) kills[std::to_string(session)] = note.Json();
    std::map<std::string, int64_t> sums, ends;
    for (const auto& [item, sum] : _sums) sums[std::to_string(item)] = sum;
    for (const auto& [item, end] : _unlimitedEnds) ends[std::to_string(item)] = end;
    const nlohmann::json state = {{"next", _next},
                                  {"sessions", _sessionStarts},
                                  {"sums", sums},
                                  {"unlimited_ends", ends},
                                  {"shown", shown},
                                  {"unseen", unseen},
                                  {"kills", kills},
                                  {"earned", _earnedBySource},
                                  {"unseen_before_kill", _unseenBeforeKill},
                                  {"unshown_before_kill", _unshownBeforeKill},
                                  {"settled_at_start", _settledAtStart},
                                  {"day", _day}};
    engine::io::Files::WriteAllText(_state, state.dump());
}

// The last session that starts at or before the record. With starts 0, 12 and 12, record 11
// belongs to session 0 and record 12 to session 2: session 1 was killed before it committed
// anything.
int Ledger::SessionOf(int64_t seq) const {
    int session = 0;
    for (size_t i = 0; i < _sessionStarts.size(); ++i) {
        if (_sessionStarts[i] <= seq) session = static_cast<int>(i);
    }
    return session;
}

// A session without a note gets no excuse, so its unshown records wait as possible faults.
KillNote::Verdict Ledger::JudgeKill(int session, int64_t seq) const {
    const auto note = _kills.find(session);
    if (note == _kills.end()) return {false, "before a kill its worker left no note of"};
    return note->second.Judge(seq);
}

// Check runs again and again over the same state, so a fault with the same text is passed on only
// the first time.
void Ledger::Report(std::vector<std::string>& faults, std::string fault) {
    if (_reported.insert(fault).second) faults.push_back(std::move(fault));
}

// Also decides how long Match waits: payments left from before a start are settled once the day
// differs from theirs.
void Ledger::SetDay(int day) {
    _day = day;
    Save();
}

// Saved at once, because a kill may follow before the next Check. The -1 means that no booking is
// paired with it yet.
void Ledger::Shown(std::string_view currency, int64_t amount, std::string_view where) {
    _shown.push_back({std::string(currency), amount, std::string(where), Session(), -1, _day});
    Save();
}

// Reads the records since the last call, then compares sums with balances. It has to run at rest,
// when what the screen showed is also committed, or Match takes the showing for an unpaid one.
std::vector<std::string> Ledger::Check() {
    std::vector<std::string> faults;
    const StoreSnapshot store = ReadStore(_store);
    if (!store.error.empty()) Report(faults, "ledger: " + store.error);
    // _next stays where it was, so the records are read by a later call once the store can be
    // read.
    if (!store.exists || !store.error.empty()) return faults;

    std::vector<Booking> bookings;
    if (store.next < _next) {
        Report(faults, fmt::format("ledger: the store's records went back from {0} to {1}: committed changes were undone", _next,
                                   store.next));
    }
    // The journal holds a bounded number of records. If it held 100 and the next number were 250,
    // the oldest one left would be 150, and a ledger that had read up to 120 would have lost 120
    // to 149.
    const int64_t oldest = std::max<int64_t>(0, store.next - DataScope::INVENTORY_JOURNAL_CAPACITY);
    // Records lost to the journal's bound leave the sums unknown: said once, then taken from the
    // balances so the checks go on.
    const bool overwritten = _next < oldest;
    if (overwritten) {
        Report(faults, fmt::format("ledger: records {0} to {1} were overwritten before they were read", _next, oldest - 1));
        _next = oldest;
    }
    for (int64_t seq = _next; seq < store.next; ++seq) {
        // With 100 slots, records 7 and 107 share slot 7, so the number inside the record is
        // compared as well.
        const auto slot = store.slots.find(seq % DataScope::INVENTORY_JOURNAL_CAPACITY);
        const auto record = slot != store.slots.end() ? InventoryJournalRecord::FromText(slot->second) : std::nullopt;
        if (!record || record->Seq != seq) {
            Report(faults, fmt::format("ledger: record {0} is missing or damaged", seq));
            continue;
        }
        if (record->IsUnlimited()) {
            _unlimitedEnds[record->Item] = *record->UnlimitedEnd;
        } else {
            // Each record starts from the balance the ones before it left: a gap is a change
            // the game made without a record.
            const int64_t before = _sums[record->Item];
            if (!overwritten && record->InitialAmount != before) {
                Report(faults, fmt::format("ledger: {0} record {1} ({2}) starts from {3}, the records before it come to {4}",
                                           record->Currency, seq, record->Source, record->InitialAmount, before));
            }
            // Goes on from the record's own starting balance instead of the ledger's sum, so one
            // gap is reported once and not again at each later record of the item.
            _sums[record->Item] = record->InitialAmount + record->Amount;
        }
        if (record->Amount > 0) {
            // Earnings are totalled for all sources, while only those a screen should show go on
            // to Match.
            _earnedBySource[record->Source + " " + record->Currency] += record->Amount;
            if (!IsUnshownSource(record->Source, record->Currency))
                bookings.push_back({seq, record->Currency, record->Amount, record->Source});
        }
    }
    // If the store went back, the higher number stays, so records already counted aren't booked a
    // second time.
    _next = std::max(_next, store.next);

    Match(bookings, faults);
    if (overwritten) {
        _sums.clear();
        for (const auto& [item, balance] : store.balances) _sums[item] = balance;
    }

    // Items from both sides are compared, so a balance without records and records without a
    // balance both come out.
    std::set<int> items;
    for (const auto& [item, sum] : _sums) items.insert(item);
    for (const auto& [item, balance] : store.balances) items.insert(item);
    for (int item : items) {
        const auto balance = store.balances.find(item);
        // An item without a stored balance counts as 0, which agrees with records that come to
        // nothing.
        const int64_t stored = balance != store.balances.end() ? balance->second : 0;
        if (stored != _sums[item]) {
            Report(faults, fmt::format("ledger: {0} balance is {1}, its booked changes come to {2}", CurrencyName(item), stored,
                                       _sums[item]));
        }
    }
    for (const auto& [item, end] : store.unlimitedEnds) {
        const auto booked = _unlimitedEnds.find(item);
        if (booked == _unlimitedEnds.end() || booked->second != end) {
            Report(faults, fmt::format("ledger: unlimited {0} ends at {1}, its records at {2}", CurrencyName(item), end,
                                       booked == _unlimitedEnds.end() ? std::string("none") : std::to_string(booked->second)));
        }
    }
    Save();
    return faults;
}

// Asked only for payments made in the current session. The source is remembered once accepted, so
// a second payment from it needs a screen like any other.
bool Ledger::SettlesWhatAKillLeftOwed(const Booking& booking) {
    // Only a start after a kill owes anything, and each owed reward is paid once.
    if (Session() == 0 || _settled.count(booking.source) != 0) return false;
    for (const SettledSource& settled : SETTLED_AT_START) {
        if (settled.source != booking.source || !settled.owed(_owedAtStart, booking.amount)) continue;
        _settled.insert(booking.source);
        return true;
    }
    return false;
}

// Pairs payments with showings in a fixed order: new payments look for a showing, later showings
// look for payments left from before a kill, new pairs are tested for double payment, and the
// showings still alone are judged. Each step relies on the bookedSeq values set by the ones before
// it.
void Ledger::Match(const std::vector<Booking>& bookings, std::vector<std::string>& faults) {
    const int session = Session();
    std::vector<size_t> newlyBooked;
    for (const Booking& booking : bookings) {
        const int bookedIn = SessionOf(booking.seq);
        // The reward shown in the session that booked it; else one shown before a kill that the
        // next start paid. A reward shown after its booking's session never matches it.
        std::optional<size_t> match;
        for (int pass = 0; pass < 2 && !match; ++pass) {
            // The earliest free showing wins, and each is used once: two payments of 10 coins need
            // two showings of 10 coins.
            for (size_t i = 0; i < _shown.size() && !match; ++i) {
                const ShownReward& s = _shown[i];
                if (s.bookedSeq >= 0 || s.currency != booking.currency || s.amount != booking.amount) continue;
                // If 10 coins were shown in both session 0 and session 1, a payment booked in
                // session 1 takes the showing of session 1; the older one is tried only in the
                // second pass.
                if (pass == 0 ? s.session == bookedIn : s.session < bookedIn) match = i;
            }
        }
        if (match) {
            _shown[*match].bookedSeq = booking.seq;
            newlyBooked.push_back(*match);
        } else if (bookedIn < session) {
            // Committed before a kill and shown by no screen: excused when the kill cut its
            // showing short. The screen may still show it after the start (a saga step's badge
            // rises as the road opens again); one that is neither is a fault once its day is over.
            const KillNote::Verdict verdict = JudgeKill(bookedIn, booking.seq);
            if (verdict.excused) {
                ++_unseenBeforeKill;
                std::printf("journey: ledger: +%lld %s from \"%s\" (record %lld), booked as a kill came, %s\n",
                            static_cast<long long>(booking.amount), booking.currency.c_str(), booking.source.c_str(),
                            static_cast<long long>(booking.seq), verdict.why.c_str());
            }
            // Kept even when excused, so that a showing after the start finds its payment instead
            // of being reported as unpaid. The fault text is made now, while the verdict is at
            // hand, and used only if the day ends without a showing.
            _unseen.push_back({booking.seq, booking.currency, booking.amount, bookedIn, _dayBeforeStart, verdict.excused,
                               verdict.excused ? std::string()
                                               : fmt::format("ledger: booked before a kill with no screen showing it: +{0} {1} "
                                                             "from \"{2}\" (record {3}, day {4}), {5}",
                                                             booking.amount, booking.currency, booking.source, booking.seq,
                                                             _dayBeforeStart, verdict.why)});
        } else if (SettlesWhatAKillLeftOwed(booking)) {
            ++_settledAtStart;
        } else {
            Report(faults, fmt::format("ledger: booked with no screen showing it: +{0} {1} from \"{2}\" (record {3})",
                                       booking.amount, booking.currency, booking.source, booking.seq));
        }
    }
    // A showing after a start pairs with a booking the kill kept from its screen: the same day,
    // currency and amount, made in an earlier session, each booking once.
    std::erase_if(_unseen, [&](const Unseen& u) {
        // The wait lasts for the day the kill fell in. When the day has moved on, an excused entry
        // is dropped silently and any other becomes a fault.
        if (u.day == _day) return false;
        if (!u.excused) ReportUnshown(faults, u);
        return true;
    });
    for (size_t i = 0; i < _shown.size(); ++i) {
        ShownReward& s = _shown[i];
        if (s.bookedSeq >= 0 || s.session != session || s.day != _day) continue;
        const auto unseen = std::find_if(_unseen.begin(), _unseen.end(), [&](const Unseen& u) {
            return u.session < s.session && u.currency == s.currency && u.amount == s.amount;
        });
        if (unseen == _unseen.end()) continue;
        // An excused payment was already announced when it was found, so only the unexcused kind
        // gets a line here.
        if (!unseen->excused) {
            std::printf("journey: ledger: record %lld, booked before a kill, is shown after the start at \"%s\"\n",
                        static_cast<long long>(unseen->seq), s.where.c_str());
        }
        // Now it counts as booked, so the test for double payment below covers it and the last
        // loop doesn't call it unpaid.
        s.bookedSeq = unseen->seq;
        newlyBooked.push_back(i);
        _unseen.erase(unseen);
    }
    // Two booked showings of the same place, or of the same step under different places, mean one
    // reward was paid twice. Earlier pairs stay in _shown so that a new one can be compared with
    // them.
    for (size_t i : newlyBooked) {
        const ShownReward& s = _shown[i];
        for (size_t j = 0; j < _shown.size(); ++j) {
            const ShownReward& other = _shown[j];
            const bool sameStep = !StepOf(s.where).empty() && StepOf(other.where) == StepOf(s.where);
            if (j == i || other.bookedSeq < 0 || (other.where != s.where && !sameStep)) continue;
            // When both are new, the pair comes up from either side; it is reported only from the
            // later one.
            if (std::find(newlyBooked.begin(), newlyBooked.end(), j) != newlyBooked.end() && j > i) continue;  // said once
            Report(faults, fmt::format("ledger: \"{0}\" booked twice{1}: +{2} {3} (records {4} and {5})", s.where,
                                       other.session != s.session ? " across a kill" : "", s.amount, s.currency,
                                       std::min(other.bookedSeq, s.bookedSeq), std::max(other.bookedSeq, s.bookedSeq)));
        }
    }
    std::vector<ShownReward> kept;
    for (const ShownReward& s : _shown) {
        if (s.bookedSeq >= 0) {
            kept.push_back(s);
        } else if (s.session == session && ReplaysABookedStep(s)) {
            std::printf("journey: ledger: \"%s\" shows again a step's reward booked and shown before a kill\n", s.where.c_str());
        } else if (s.session == session) {
            // Not kept after this: a payment that arrived later would find no showing and be
            // reported in its turn, which is why Check waits for rest.
            Report(faults, fmt::format("ledger: shown but not booked: +{0} {1} at \"{2}\"", s.amount, s.currency, s.where));
        } else {
            // Shown before a kill: settled once the game offers it again and books it. The new
            // showing is told apart by its run, its count or its frame; the reward is the same.
            const bool offeredAgain = std::any_of(_shown.begin(), _shown.end(), [&](const ShownReward& other) {
                return other.bookedSeq >= 0 && other.session > s.session && other.currency == s.currency &&
                       other.amount == s.amount && RewardOf(other.where) == RewardOf(s.where);
            });
            // Still open, so it is carried into the next Check; Finish reports it if the game
            // never offers the reward again.
            if (!offeredAgain) kept.push_back(s);
        }
    }
    _shown = std::move(kept);
}

bool Ledger::ReplaysABookedStep(const ShownReward& shown) const {
    // The road plays a won step again when a kill came before it had stored the step as shown
    // (the rest of its animation cut short): its badge shows the reward again, paying nothing.
    const std::string step = StepOf(shown.where);
    // The place itself may differ between the two showings, so the step, the currency and the
    // amount are compared. The paid showing must come from an earlier session, because a repeat
    // within one session isn't explained by a kill.
    return !step.empty() && std::any_of(_shown.begin(), _shown.end(), [&](const ShownReward& other) {
        return other.bookedSeq >= 0 && other.session < shown.session && other.currency == shown.currency &&
               other.amount == shown.amount && StepOf(other.where) == step;
    });
}

// Used both when a payment's day is over and at the end of the journey, so the count and the fault
// always go together.
void Ledger::ReportUnshown(std::vector<std::string>& faults, const Unseen& unseen) {
    ++_unshownBeforeKill;
    Report(faults, unseen.fault);
}

// Checks once more, so that the last records can still pair up, and then stops waiting: unexcused
// payments are reported without the day having to end.
std::vector<std::string> Ledger::Finish() {
    std::vector<std::string> faults = Check();
    for (const Unseen& u : _unseen) {
        if (!u.excused) ReportUnshown(faults, u);
    }
    std::erase_if(_unseen, [](const Unseen& u) { return !u.excused; });
    // Check has already dealt with this session's showings when it could read the store, so those
    // left unpaid here were shown before a kill.
    for (const ShownReward& s : _shown) {
        if (s.bookedSeq >= 0) continue;
        Report(faults, fmt::format("ledger: dropped across a kill: +{0} {1} shown at \"{2}\" before a kill, never booked nor "
                                   "offered again",
                                   s.amount, s.currency, s.where));
    }
    Save();
    return faults;
}

}  // namespace autoplay
