/*
 * Declares the common base of TavrixInterstitial and TavrixRewarded, which choose the ad kind
 * through the constructor and forward their public calls to the protected LoadAdUnit,
 * IsAdUnitReady and ShowAdUnit. There is no single record per ad unit: its state is spread over
 * several maps and sets keyed by ad unit id. In the inline queries the presence of a key is itself
 * the answer, as with loading, cached or recovery pending. Code that adds or removes an entry
 * therefore changes what the monitor and tests see.
 */
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TavrixSDK/Ads/Utility/AdUnit.h"
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsLoadGate.h"
#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

// Forward declarations are enough for AdUnitService and TavrixAdsPrefs, since this header uses
// them as pointers and references and never by value.
class AdUnitService;
class TavrixAdsPrefs;
struct AdsCallbacks;

// The per-unit machine of one full-screen ad kind (interstitial or rewarded): requests with an
// answer time-out and a recovery after it, retries with back-off on game time, giving up a
// floored unit and restarting the kind, the revenue cache of ready units, the show, and learning
// the incremental index from closed ads. All state is per ad unit id, since several units load
// at once. Time-outs and recoveries wait on real time, retries and restarts on game time.
// Main thread, except the arrival of revenue.
class TavrixFullScreenLoader {
public:
    // Explicit, so that a bare AdType does not convert silently into a loader.
    explicit TavrixFullScreenLoader(AdType adType);
    virtual ~TavrixFullScreenLoader();
    // A copy would duplicate the event connections, routine handles and per-unit maps, leaving two
    // machines with state for the same ad units.
    TavrixFullScreenLoader(const TavrixFullScreenLoader&) = delete;
    TavrixFullScreenLoader& operator=(const TavrixFullScreenLoader&) = delete;

    void Initialize(TavrixAdsPrefs& prefs, AdUnitService& adUnitService);
    void Reset();

    std::string GetHighValueAdRevenueAdUnitId(const std::string& highFloorAdUnitId);
    const AdUnit* GetHighValueAdUnitIdOnIncrementalLogic(const AdUnit* incrementalAdUnit);
    bool TryDeferLoad(std::function<void()> action);
    void SendEvent(const std::string& name, const AnalyticsParameters& parameters);
    // The main-thread half of a paid impression (the facade marshals it here).
    void HandleRevenuePaid(const std::string& adUnitId, const AdInfo& info);

    // ---- state, for the monitor and tests ----
    bool IsLoading(const std::string& adUnitId) const { return _loadStartTimes.contains(adUnitId); }
    // Tests for the key and not the amount, so a unit stored with revenue 0 still counts as
    // cached. It does not ask the mediation service whether the ad is still ready.
    bool IsCached(const std::string& adUnitId) const { return _adRevenueCache.contains(adUnitId); }
    double CachedRevenue(const std::string& adUnitId) const;
    int FailCount(const std::string& adUnitId) const;
    int Generation(const std::string& adUnitId) const;
    bool IsRecoverPending(const std::string& adUnitId) const { return _timeoutRecoverPending.contains(adUnitId); }
    // Null until a unit has been recorded. The pointer is borrowed, so it must not be used after
    // the owner of the AdUnit has released it.
    const AdUnit* LastSeenAdUnit() const { return _lastSeenAdUnit; }
    // Hands out the loader's own gate by reference, so changes made by the caller act on this
    // loader.
    TavrixAdsLoadGate& LoadGate() { return _loadGate; }

protected:
    void LoadAdUnit(const AdUnit* adUnit);
    bool IsAdUnitReady(const AdUnit* adUnit);
    void ShowAdUnit(const AdUnit* adUnit);

private:
    // A two-way choice: a type other than Rewarded is handled as interstitial here and in Kind,
    // Banner included.
    bool IsRewarded() const { return _adType == AdType::Rewarded; }
    const char* Kind() const { return IsRewarded() ? "rewarded" : "interstitial"; }
    std::string EventName(const char* interstitialName) const;
    AdsCallbacks* Callbacks() const;
    AdFloorLogicType FloorLogic() const;
    int RetryCount() const;
    bool MediationReady(const std::string& adUnitId) const;
    void MediationLoad(const std::string& adUnitId) const;
    void MediationShow(const std::string& adUnitId) const;

    bool CheckIncrementalFloorLoadProcess(const AdUnit& adUnit) const;
    void RequestMaxLoad(const std::string& adUnitId);
    int StartNewLoadAttempt(const std::string& adUnitId);
    // The generation goes along with the id, as in OnLoadTimeout, because the id alone cannot tell
    // an earlier attempt on a unit from the present one.
    bool IsCurrentLoadAttempt(const std::string& adUnitId, int generation) const;
    void OnLoadTimeout(const std::string& adUnitId, int generation);
    void StartTimeoutRecover(const std::string& adUnitId);
    void StopTimeoutRecover(const std::string& adUnitId);
    void StopAllTimeoutRecovers();
    // Takes the id by value, as the retry and restart routines do, because a routine can go on
    // after the caller's string is gone.
    engine::Routine RecoverAfterLoadTimeout(std::string adUnitId);
    bool IsCachedAndMaxReady(const std::string& adUnitId);
    bool TryTakeReadyAdUnit(const std::string& adUnitId);
    void PruneExpiredRevenueCache();
    bool ShouldIgnoreLateLoadFailure(const std::string& adUnitId) const;
    void ScheduleRetry(const std::string& adUnitId, int attempt, double delay);
    void ScheduleRestart(const std::string& adUnitId, double delay);
    engine::Routine RetryRoutine(std::string adUnitId, int attempt, double delay);
    engine::Routine RestartRoutine(std::string adUnitId, double delay);
    void LogWalk(const std::vector<std::pair<std::string, double>>& walked) const;
    // The parameters follow those of AdUnitStateDebugger::MarkState in the same order. The state
    // is a plain int here, so this header does not need the debugger's enumeration.
    void MarkMonitor(int state, const std::string& reason, const AdUnit* adUnit, const std::string& adUnitId, double revenue,
                     bool counts) const;

    void OnLoaded(const std::string& adUnitId, const AdInfo& info);
    // The error comes as a pointer and can be null, unlike the AdInfo references, so it needs a
    // check before its fields are read.
    void OnLoadFailed(const std::string& adUnitId, const AdErrorInfo* error);
    void OnDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnClicked(const std::string& adUnitId, const AdInfo& info);
    void OnHidden(const std::string& adUnitId, const AdInfo& info);
    void OnDisplayFailed(const std::string& adUnitId, const AdErrorInfo* error, const AdInfo& info);
    void OnRevenuePaid(const std::string& adUnitId, const AdInfo& info);
    void OnReceivedReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);

    AdType _adType;
    TavrixAdsPrefs* _tavrixAdsPrefs = nullptr;
    AdUnitService* _adUnitService = nullptr;
    TavrixAdsLoadGate _loadGate;
    // IsLoading reads this map by key, so an entry left behind would keep reporting its unit as
    // loading.
    std::map<std::string, double> _loadStartTimes;
    std::map<std::string, int> _failCountBeforeLoad;
    std::map<std::string, double> _adRevenueCache;
    std::map<std::string, int> _loadGenerations;
    std::map<std::string, double> _lastTimeoutRealtime;
    std::map<std::string, engine::RoutineHandle> _timeoutRecoverRoutines;
    // Kept apart from the routine handles: IsRecoverPending looks here and not in
    // _timeoutRecoverRoutines.
    std::set<std::string> _timeoutRecoverPending;
    std::vector<engine::RoutineHandle> _retryRoutines;  // retries and restarts, stopped by Reset
    const AdUnit* _lastSeenAdUnit = nullptr;
    // The connection types repeat the argument lists of the handlers above, so a changed handler
    // signature has to be matched here too.
    engine::Event<const std::string&, const AdInfo&>::Connection _loadedConnection;
    engine::Event<const std::string&, const AdErrorInfo*>::Connection _loadFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _displayedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _clickedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _hiddenConnection;
    engine::Event<const std::string&, const AdErrorInfo*, const AdInfo&>::Connection _displayFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _revenuePaidConnection;
    engine::Event<const std::string&, const AdReward&, const AdInfo&>::Connection _rewardConnection;
};
