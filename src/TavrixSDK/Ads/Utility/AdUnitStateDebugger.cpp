/*
 * Records what the ad loaders report about each ad unit and turns the records into text for a
 * monitor window. RegisterAdUnit and UpsertRemoteIncrementalAdUnit fill in the configuration of a
 * row, MarkState moves the row through its states and writes the logs, and the Get methods format
 * rows and logs on demand. A row is identified by ad unit id plus floor type, so one id can have
 * several rows. The public methods that touch this data take _syncRoot, while the private helpers
 * expect it to be held already, because the mutex is not recursive and a second lock on the same
 * thread would hang.
 */
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace {
constexpr const char* HEADERS[] = {"AdUnitId(Last8)", "FloorType", "CPMValue", "Status", "Loaded", "Shown", "Failed"};
// Starting widths for the columns. Both arrays and the rows built by TableCells must have
// COLUMN_COUNT entries in the same order, since the formatting loops index them all with one
// counter.
constexpr size_t LEAST_WIDTHS[] = {15, 9, 8, 6, 6, 5, 6};
constexpr size_t COLUMN_COUNT = 7;

std::string Pad(const std::string& text, size_t width) {
    // Longer text is returned uncut. The comparison also keeps the unsigned subtraction from
    // wrapping to a huge length. "abc" at width 5 gains two spaces.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string JoinLatestFirst(const std::deque<std::string>& lines, int maxCount, const char* emptyText) {
    // Checked before the empty log, so the placeholder text appears only if the caller asked for
    // at least one line.
    if (maxCount <= 0) return "";
    if (lines.empty()) return emptyText;
    std::string text;
    int taken = 0;
    // New lines are added at the back, so walking backwards puts the latest first: with a, b, c
    // stored and maxCount 2 the result is c, then b.
    for (auto it = lines.rbegin(); it != lines.rend() && taken < maxCount; ++it, ++taken) {
        if (!text.empty()) text += '\n';
        text += *it;
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Appends first and trims from the front afterwards, so the newest line survives. With a limit of
// 120, the 121st line drops the oldest.
void PushBounded(std::deque<std::string>& queue, std::string line, size_t limit) {
    queue.push_back(std::move(line));
    while (queue.size() > limit) queue.pop_front();
}
}  // namespace

AdUnitStateDebugger::~AdUnitStateDebugger() {
    // The window was created with a reference to this object and may outlive it, so the tie is cut
    // here. The weak reference gives null if the window is already gone.
    if (AdUnitStateDebuggerOverlay* overlay = _overlay.Get()) overlay->Unbind();
}

AdUnitStateDebuggerOverlay* AdUnitStateDebugger::GetOverlay() const { return _overlay.Get(); }

double AdUnitStateDebugger::Now() { return engine::Time::RealtimeSinceStartup(); }

void AdUnitStateDebugger::Initialize() {
    {
        // The lock covers just the clearing and is released before the window is created. Create
        // receives this object, and a read from there would otherwise block on the same mutex.
        std::lock_guard lock(_syncRoot);
        _runtimeInfos.clear();
        _runtimeKeysByAdUnitId.clear();
        _lastActiveRuntimeKeyByAdUnitId.clear();
        _recentEvents.clear();
        _lastShownAdEvents.clear();
    }
    // A repeated Initialize empties the data but keeps a window that still exists.
    if (_overlay.Get() == nullptr) _overlay.Reset(&AdUnitStateDebuggerOverlay::Create(*this));
}

void AdUnitStateDebugger::Reset() {
    Clear();
    if (AdUnitStateDebuggerOverlay* overlay = _overlay.Get()) {
        // Unbinding comes before destruction, so the window no longer refers to this object while
        // its game object is being removed.
        overlay->Unbind();
        engine::GameObject::Destroy(overlay->GetGameObject());
    }
    _overlay.Reset();
}

void AdUnitStateDebugger::Clear() {
    std::lock_guard lock(_syncRoot);
    _runtimeInfos.clear();
    _runtimeKeysByAdUnitId.clear();
    _lastActiveRuntimeKeyByAdUnitId.clear();
    _recentEvents.clear();
    _lastShownAdEvents.clear();
    // Written after the logs are emptied, so the event log holds this one line instead of showing
    // its placeholder.
    PushBounded(_recentEvents, "Cleared all ad unit states", MAX_RECENT_EVENT_COUNT);
}

void AdUnitStateDebugger::ShowOverlay() {
    if (AdUnitStateDebuggerOverlay* overlay = _overlay.Get()) overlay->SetWindowOpen(true);
}

void AdUnitStateDebugger::HideOverlay() {
    if (AdUnitStateDebuggerOverlay* overlay = _overlay.Get()) overlay->SetWindowOpen(false);
}

bool AdUnitStateDebugger::IsOverlayOpen() const {
    const AdUnitStateDebuggerOverlay* overlay = _overlay.Get();
    return overlay != nullptr && overlay->IsWindowOpen();
}

std::string AdUnitStateDebugger::RuntimeKey(const std::string& adUnitId, AdUnitFloorType floorType) {
    // For example, id "abc" under IncrementalFloor gives "abc|3", separate from "abc|0" for the
    // same id without a floor.
    return adUnitId + "|" + std::to_string(static_cast<int>(floorType));
}

AdUnitRuntimeInfo& AdUnitStateDebugger::GetOrCreate(const std::string& key, const std::string& adUnitId,
                                                    AdUnitFloorType floorType) {
    auto it = _runtimeInfos.find(key);
    if (it != _runtimeInfos.end()) return it->second;
    AdUnitRuntimeInfo info;
    info.AdUnitId = adUnitId;
    info.FloorType = floorType;
    // Runs only for a new row, so each key is listed once per id, in order of first appearance.
    // Lookup relies on that order when it takes the front key.
    _runtimeKeysByAdUnitId[adUnitId].push_back(key);
    // References into a std::map stay valid when other rows are inserted, so callers may keep
    // using this one while they hold the lock.
    return _runtimeInfos.emplace(key, info).first->second;
}

// Finds the row a report belongs to. With an AdUnit the floor type is known and the key is exact.
// With only an id, the row last marked active wins, then the first row created for that id, and
// failing both a new NoFloor row is made.
AdUnitRuntimeInfo& AdUnitStateDebugger::Lookup(const AdUnit* adUnit, const std::string& adUnitId, bool marksActivity) {
    if (adUnit != nullptr) {
        const std::string key = RuntimeKey(adUnit->AdUnitId, adUnit->AdUnitFloorType);
        AdUnitRuntimeInfo& info = GetOrCreate(key, adUnit->AdUnitId, adUnit->AdUnitFloorType);
        // Remembers which floor type is in use, so a later callback that carries only the id
        // reaches the same row. After a search on "abc|3", a loaded report for "abc" updates
        // "abc|3" even if "abc|0" was created first.
        if (marksActivity) _lastActiveRuntimeKeyByAdUnitId[adUnit->AdUnitId] = key;
        return info;
    }
    if (const auto active = _lastActiveRuntimeKeyByAdUnitId.find(adUnitId); active != _lastActiveRuntimeKeyByAdUnitId.end()) {
        if (auto it = _runtimeInfos.find(active->second); it != _runtimeInfos.end()) return it->second;
    }
    if (const auto keys = _runtimeKeysByAdUnitId.find(adUnitId); keys != _runtimeKeysByAdUnitId.end() && !keys->second.empty()) {
        if (auto it = _runtimeInfos.find(keys->second.front()); it != _runtimeInfos.end()) return it->second;
    }
    return GetOrCreate(RuntimeKey(adUnitId, AdUnitFloorType::NoFloor), adUnitId, AdUnitFloorType::NoFloor);
}

void AdUnitStateDebugger::RegisterAdUnit(const AdUnit* adUnit) {
    if (adUnit == nullptr || adUnit->AdUnitId.empty()) return;
    std::lock_guard lock(_syncRoot);
    // Registering a known unit again refreshes its configuration and leaves its state, counts and
    // last revenue alone.
    AdUnitRuntimeInfo& info =
        GetOrCreate(RuntimeKey(adUnit->AdUnitId, adUnit->AdUnitFloorType), adUnit->AdUnitId, adUnit->AdUnitFloorType);
    info.AdType = adUnit->AdType;
    info.FloorType = adUnit->AdUnitFloorType;
    info.CpmThreshold = adUnit->CpmThreshold;
}

void AdUnitStateDebugger::UpsertRemoteIncrementalAdUnit(AdType adType, const std::string& adUnitId, double cpmThreshold) {
    if (adUnitId.empty()) return;
    std::lock_guard lock(_syncRoot);
    // The key is fixed to IncrementalFloor, so an id also registered under another floor type
    // keeps that row unchanged. A later call with a new threshold overwrites the old one in place.
    AdUnitRuntimeInfo& info =
        GetOrCreate(RuntimeKey(adUnitId, AdUnitFloorType::IncrementalFloor), adUnitId, AdUnitFloorType::IncrementalFloor);
    info.AdType = adType;
    info.FloorType = AdUnitFloorType::IncrementalFloor;
    info.CpmThreshold = cpmThreshold;
}

void AdUnitStateDebugger::LogConfigEvent(const std::string& message) {
    if (message.empty()) return;
    std::lock_guard lock(_syncRoot);
    // Configuration lines belong to no row, so they bypass AddEvent and carry no ad type tag. They
    // still share the 120-line limit with the unit events.
    PushBounded(_recentEvents, fmt::format("{0:.1f}s | [Config] {1}", Now(), message), MAX_RECENT_EVENT_COUNT);
}

void AdUnitStateDebugger::AddEvent(const AdUnitRuntimeInfo& info, const std::string& line) {
    PushBounded(_recentEvents, AdTypeTag(info.AdType) + " " + line, MAX_RECENT_EVENT_COUNT);
}

void AdUnitStateDebugger::AddStateLine(const AdUnitRuntimeInfo& info, const std::string& reason) {
    AddEvent(info, fmt::format("{0:.1f}s | {1} | {2} | {3}", Now(), ShortId(info.AdUnitId), ReadableState(info.State),
                               ReadableReason(reason)));
}

void AdUnitStateDebugger::MarkState(AdUnitRuntimeState state, const std::string& reason, const AdUnit* adUnit,
                                    const std::string& adUnitId, double revenue, bool incrementCount) {
    // The id inside the AdUnit takes precedence. The separate id matters only when no AdUnit is
    // given.
    const std::string id = adUnit != nullptr ? adUnit->AdUnitId : adUnitId;
    if (id.empty()) return;
    std::lock_guard lock(_syncRoot);
    // Searching and Showing are the states that choose the active row. The other reports follow
    // that choice, so a late callback does not redirect the ones after it.
    const bool marksActivity = state == AdUnitRuntimeState::Searching || state == AdUnitRuntimeState::Showing;
    AdUnitRuntimeInfo& info = Lookup(adUnit, id, marksActivity);
    const double now = Now();
    auto endSearch = [&info] { info.CurrentSearchStartTime = -1.0f; };
    switch (state) {
        // Serves as a plain revenue update: state, counts and search time stay as they are, and no
        // line is logged.
        case AdUnitRuntimeState::Unknown: info.LastRevenue = revenue; return;
        case AdUnitRuntimeState::Searching:
            // A search takes its type, floor and threshold from the unit, so without one the state
            // and start time are not touched.
            if (adUnit == nullptr) return;
            info.AdType = adUnit->AdType;
            info.FloorType = adUnit->AdUnitFloorType;
            info.CpmThreshold = adUnit->CpmThreshold;
            info.State = AdUnitRuntimeState::Searching;
            info.CurrentSearchStartTime = static_cast<float>(now);
            AddStateLine(info, reason);
            return;
        case AdUnitRuntimeState::Loaded: {
            info.State = AdUnitRuntimeState::Loaded;
            if (incrementCount) ++info.LoadedCount;
            info.LastRevenue = revenue;
            // A start time below zero means no search is running, so a load reported without one
            // goes straight to the plain state line.
            if (info.CurrentSearchStartTime >= 0.0f) {
                // The start time is stored as float and can round to slightly above the double
                // value of now, so the difference is held at zero or more. A search begun at 10.0
                // and loaded at 12.5 took 2.50s.
                const double searched = std::max(0.0, now - info.CurrentSearchStartTime);
                endSearch();
                // Only this exact reason gives the detailed line, so the reporting side must use
                // the same text. Revenue is per impression and CPM per thousand, so 0.012 is shown
                // as 12.00. Other reasons also end the search but get the plain line.
                if (reason == "loaded_callback") {
                    AddEvent(info, fmt::format("{0:.1f}s | Found | Id {1} | FloorValue {2} | CPM {3:.2f} | Search {4:.2f}s", now,
                                               info.AdUnitId, FloorValue(info.CpmThreshold), revenue * 1000.0, searched));
                    return;
                }
            }
            AddStateLine(info, reason);
            return;
        }
        case AdUnitRuntimeState::Showing:
            // A show reported by id alone keeps the type, floor and threshold the row already has.
            if (adUnit != nullptr) {
                info.AdType = adUnit->AdType;
                info.FloorType = adUnit->AdUnitFloorType;
                info.CpmThreshold = adUnit->CpmThreshold;
            }
            info.State = AdUnitRuntimeState::Showing;
            // Without counting, the state and event log still change, but neither the show count
            // nor the shown-ad history does. FoundCPM comes from the revenue stored by an earlier
            // report, not from the revenue passed with this one.
            if (incrementCount) {
                ++info.ShowCount;
                PushBounded(_lastShownAdEvents,
                            fmt::format("{0:.1f}s | {1} | Id {2} | FloorCPM {3} | FoundCPM {4:.2f}", now, AdTypeTag(info.AdType),
                                        info.AdUnitId, FloorValue(info.CpmThreshold), info.LastRevenue * 1000.0),
                            MAX_SHOWN_AD_HISTORY_COUNT);
            }
            AddStateLine(info, reason);
            return;
        case AdUnitRuntimeState::Hidden:
        case AdUnitRuntimeState::LoadFailed:
        case AdUnitRuntimeState::DisplayFailed:
            // The three endings share one path: each stops the search and logs a line. Hidden has
            // no counter, so incrementCount makes no difference to it.
            info.State = state;
            if (incrementCount && state == AdUnitRuntimeState::LoadFailed) ++info.LoadFailCount;
            if (incrementCount && state == AdUnitRuntimeState::DisplayFailed) ++info.DisplayFailCount;
            endSearch();
            AddStateLine(info, reason);
            return;
    }
}

// Returns pointers into _runtimeInfos, so they may be used only under the lock and before the map
// is cleared.
std::vector<const AdUnitRuntimeInfo*> AdUnitStateDebugger::SortedRows(AdType adType) const {
    std::vector<const AdUnitRuntimeInfo*> rows;
    for (const auto& [key, info] : _runtimeInfos) {
        if (info.AdType == adType) rows.push_back(&info);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AdUnitRuntimeInfo* a, const AdUnitRuntimeInfo* b) {
        // Highest threshold first, then the lower floor type number, then the id. With thresholds
        // 5, 12 and 12, both 12s lead, and of those NoFloor stands before HighFloor.
        if (a->CpmThreshold != b->CpmThreshold) return a->CpmThreshold > b->CpmThreshold;
        if (a->FloorType != b->FloorType) return static_cast<int>(a->FloorType) < static_cast<int>(b->FloorType);
        return a->AdUnitId < b->AdUnitId;
    });
    return rows;
}

std::vector<std::vector<std::string>> AdUnitStateDebugger::TableCells(AdType adType) const {
    std::vector<std::vector<std::string>> cells;
    for (const AdUnitRuntimeInfo* info : SortedRows(adType)) {
        // The cell order has to match HEADERS. The last column adds load and display failures
        // together.
        cells.push_back({ShortId(info->AdUnitId), ReadableFloor(info->FloorType), FloorValue(info->CpmThreshold),
                         ReadableState(info->State), std::to_string(info->LoadedCount), std::to_string(info->ShowCount),
                         std::to_string(info->LoadFailCount + info->DisplayFailCount)});
    }
    return cells;
}

std::vector<size_t> AdUnitStateDebugger::ColumnWidths(const std::vector<std::vector<std::string>>& cells) const {
    std::vector<size_t> widths(std::begin(LEAST_WIDTHS), std::end(LEAST_WIDTHS));
    for (size_t c = 0; c < COLUMN_COUNT; ++c) widths[c] = std::max(widths[c], std::string(HEADERS[c]).size());
    for (const auto& row : cells) {
        // The longest cell sets the width of its column: "Incremental" has 11 characters and
        // widens FloorType from 9 to 11.
        for (size_t c = 0; c < COLUMN_COUNT; ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    return widths;
}

int AdUnitStateDebugger::GetAdUnitCount(AdType adType) const {
    std::lock_guard lock(_syncRoot);
    return static_cast<int>(SortedRows(adType).size());
}

std::string AdUnitStateDebugger::GetAlignedHeader(AdType adType) const {
    std::lock_guard lock(_syncRoot);
    // Widths come from the whole table, as in GetAlignedLine, so header and lines match as long as
    // the rows do not change between the calls.
    const auto widths = ColumnWidths(TableCells(adType));
    std::string line;
    for (size_t c = 0; c < COLUMN_COUNT; ++c) line += (c > 0 ? " | " : "") + Pad(HEADERS[c], widths[c]);
    return line;
}

std::string AdUnitStateDebugger::GetAlignedLine(AdType adType, int lineIndex) const {
    std::lock_guard lock(_syncRoot);
    const auto cells = TableCells(adType);
    // The lock is released between GetAdUnitCount and this call, so rows may have gone meanwhile.
    // An index outside the table gives an empty string.
    if (lineIndex < 0 || lineIndex >= static_cast<int>(cells.size())) return "";
    const auto widths = ColumnWidths(cells);
    std::string line;
    for (size_t c = 0; c < COLUMN_COUNT; ++c) line += (c > 0 ? " | " : "") + Pad(cells[lineIndex][c], widths[c]);
    return line;
}

std::string AdUnitStateDebugger::GetSearchingAdUnits(AdType adType) const {
    std::lock_guard lock(_syncRoot);
    std::string text;
    for (const AdUnitRuntimeInfo* info : SortedRows(adType)) {
        // Both tests matter: a Showing report leaves the start time as it was, so the time alone
        // would not prove that a search is running.
        if (info->State != AdUnitRuntimeState::Searching || info->CurrentSearchStartTime < 0.0f) continue;
        if (!text.empty()) text += '\n';
        text += fmt::format("{0} | {1} | searching for {2:.1f}s", ShortId(info->AdUnitId), ReadableFloor(info->FloorType),
                            std::max(0.0, Now() - info->CurrentSearchStartTime));
    }
    return text.empty() ? "No ad units currently searching." : text;
}

std::string AdUnitStateDebugger::GetRecentEventsLatestFirst(int maxCount) const {
    std::lock_guard lock(_syncRoot);
    return JoinLatestFirst(_recentEvents, maxCount, "No ad unit events yet.");
}

std::string AdUnitStateDebugger::GetLastShownAdsLatestFirst(int maxCount) const {
    std::lock_guard lock(_syncRoot);
    return JoinLatestFirst(_lastShownAdEvents, maxCount, "No shown ads yet.");
}

std::optional<AdUnitRuntimeInfo> AdUnitStateDebugger::GetRuntimeInfo(const std::string& adUnitId,
                                                                     AdUnitFloorType floorType) const {
    std::lock_guard lock(_syncRoot);
    // Needs the exact id and floor type, without the fallbacks of Lookup, and creates no row. The
    // result is a copy, so the caller can read it after the lock is released.
    const auto it = _runtimeInfos.find(RuntimeKey(adUnitId, floorType));
    if (it == _runtimeInfos.end()) return std::nullopt;
    return it->second;
}

std::string AdUnitStateDebugger::ReadableState(AdUnitRuntimeState state) {
    switch (state) {
        case AdUnitRuntimeState::Searching: return "Searching";
        case AdUnitRuntimeState::Loaded: return "Loaded";
        case AdUnitRuntimeState::Showing: return "Showing";
        case AdUnitRuntimeState::Hidden: return "Hidden";
        case AdUnitRuntimeState::LoadFailed: return "LoadFailed";
        case AdUnitRuntimeState::DisplayFailed: return "DisplayFailed";
        // Unknown has no text of its own and is shown as "NotLoaded", as a row is before its first
        // state report.
        default: return "NotLoaded";
    }
}

std::string AdUnitStateDebugger::ReadableFloor(AdUnitFloorType floorType) {
    switch (floorType) {
        case AdUnitFloorType::NoFloor: return "NoFloor";
        case AdUnitFloorType::HighFloor: return "HighFloor";
        case AdUnitFloorType::IncrementalFloor: return "Incremental";
        default: return "UnknownFloor";
    }
}

std::string AdUnitStateDebugger::AdTypeTag(AdType adType) {
    switch (adType) {
        case AdType::Interstitial: return "[Interstitial]";
        case AdType::Rewarded: return "[Rewarded]";
        case AdType::Banner: return "[Banner]";
        default: return "[Unknown]";
    }
}

std::string AdUnitStateDebugger::ShortId(const std::string& adUnitId) {
    if (adUnitId.empty()) return "unknown";
    // Keeps the last eight characters, so "abcdefghijkl" becomes "efghijkl". Shorter ids stay
    // whole, and two ids with the same ending look alike in the table.
    return adUnitId.size() <= 8 ? adUnitId : adUnitId.substr(adUnitId.size() - 8);
}

std::string AdUnitStateDebugger::FloorValue(double cpmThreshold) {
    // Two decimals first, then the zeros at the end and a bare point are dropped: 12.50 becomes
    // "12.5" and 100.00 becomes "100". The point stops the trimming, so zeros of the whole number
    // remain.
    std::string text = fmt::format("{0:.2f}", cpmThreshold);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative value such as -0.001 rounds to "-0.00" and is trimmed to "-0", which is
    // shown as "0".
    return text == "-0" ? "0" : text;
}

std::string AdUnitStateDebugger::ReadableReason(const std::string& reason) {
    if (reason.empty()) return "-";
    std::string text = reason;
    bool startOfWord = true;
    for (char& c : text) {
        // Separators become spaces and the next other character is raised, so "loaded_callback"
        // reads "Loaded Callback". Letters inside a word keep their case.
        if (c == '_' || c == '-') {
            c = ' ';
            startOfWord = true;
        } else if (startOfWord) {
            // The cast to unsigned char is required, because std::toupper is undefined for
            // negative values other than EOF, which a plain char can hold.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            startOfWord = false;
        }
    }
    return text;
}
