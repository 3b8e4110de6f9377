#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TavrixSDK/Ads/Utility/AdUnit.h"
#include "engine/scene/WeakRef.h"

class AdUnitStateDebuggerOverlay;

enum class AdUnitRuntimeState : int32_t {
    Unknown = 0,
    Searching = 1,
    Loaded = 2,
    Showing = 3,
    Hidden = 4,
    LoadFailed = 5,
    DisplayFailed = 6,
};

// One ad unit under one floor type, as the loaders last reported it.
struct AdUnitRuntimeInfo {
    std::string AdUnitId;
    ::AdType AdType = ::AdType::Interstitial;
    AdUnitFloorType FloorType = AdUnitFloorType::NoFloor;
    double CpmThreshold = 0.0;
    AdUnitRuntimeState State = AdUnitRuntimeState::Unknown;
    int LoadedCount = 0;
    int ShowCount = 0;
    int LoadFailCount = 0;
    int DisplayFailCount = 0;
    double LastRevenue = 0.0;
    float CurrentSearchStartTime = -1.0f;  // real time; -1 without a running search
};

// Development tool: records per ad unit what the loaders report, keeps two rolling logs and
// shows them in the "Ads Monitor" window. Every entry takes one lock, so reports may come from
// any thread; the window is created, shown and hidden on the main thread.
class AdUnitStateDebugger {
public:
    static constexpr size_t MAX_RECENT_EVENT_COUNT = 120;
    static constexpr size_t MAX_SHOWN_AD_HISTORY_COUNT = 40;

    ~AdUnitStateDebugger();

    void Initialize();  // also creates the window object "AdUnitsDebugOverlay"
    void Reset();       // clears and destroys the window
    void Clear();
    void ShowOverlay();
    void HideOverlay();
    bool IsOverlayOpen() const;
    AdUnitStateDebuggerOverlay* GetOverlay() const;

    void RegisterAdUnit(const AdUnit* adUnit);
    void UpsertRemoteIncrementalAdUnit(AdType adType, const std::string& adUnitId, double cpmThreshold);
    void LogConfigEvent(const std::string& message);
    void MarkState(AdUnitRuntimeState state, const std::string& reason, const AdUnit* adUnit, const std::string& adUnitId,
                   double revenue, bool incrementCount);

    // ---- reads for the window ----
    int GetAdUnitCount(AdType adType) const;
    std::string GetAlignedHeader(AdType adType) const;
    std::string GetAlignedLine(AdType adType, int lineIndex) const;
    std::string GetSearchingAdUnits(AdType adType) const;
    std::string GetRecentEventsLatestFirst(int maxCount) const;
    std::string GetLastShownAdsLatestFirst(int maxCount) const;
    std::optional<AdUnitRuntimeInfo> GetRuntimeInfo(const std::string& adUnitId, AdUnitFloorType floorType) const;

    // ---- readable forms ----
    static std::string ReadableState(AdUnitRuntimeState state);
    static std::string ReadableFloor(AdUnitFloorType floorType);
    static std::string AdTypeTag(AdType adType);
    static std::string ShortId(const std::string& adUnitId);
    static std::string FloorValue(double cpmThreshold);
    static std::string ReadableReason(const std::string& reason);

private:
    static std::string RuntimeKey(const std::string& adUnitId, AdUnitFloorType floorType);
    AdUnitRuntimeInfo& Lookup(const AdUnit* adUnit, const std::string& adUnitId, bool marksActivity);
    AdUnitRuntimeInfo& GetOrCreate(const std::string& key, const std::string& adUnitId, AdUnitFloorType floorType);
    std::vector<const AdUnitRuntimeInfo*> SortedRows(AdType adType) const;
    std::vector<std::vector<std::string>> TableCells(AdType adType) const;
    std::vector<size_t> ColumnWidths(const std::vector<std::vector<std::string>>& cells) const;
    void AddEvent(const AdUnitRuntimeInfo& info, const std::string& line);
    void AddStateLine(const AdUnitRuntimeInfo& info, const std::string& reason);
    static double Now();

    mutable std::mutex _syncRoot;
    std::map<std::string, AdUnitRuntimeInfo> _runtimeInfos;
    std::map<std::string, std::vector<std::string>> _runtimeKeysByAdUnitId;
    std::map<std::string, std::string> _lastActiveRuntimeKeyByAdUnitId;
    std::deque<std::string> _recentEvents;
    std::deque<std::string> _lastShownAdEvents;
    engine::WeakRef<AdUnitStateDebuggerOverlay> _overlay;
};
