/*
 * Loads, caches, shows and learns from full-screen ads of one type, interstitial or rewarded,
 * fixed at construction. LoadAdUnit records a start time and requests the ad; the mediation
 * callbacks then put the unit into the revenue cache, or lead to a retry, a give-up or a restart.
 * The choice of the ad to show reads that cache, and a display or a failed display takes the unit
 * out again. With incremental logic, closing an ad stores its CPM and hands the best candidate to
 * the ad unit service. Initialize has to come before loading, since it connects the callbacks.
 */
#include "TavrixSDK/Ads/Services/TavrixFullScreenLoader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Ads/Services/TavrixAdsPrefs.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsConstants.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Core/TavrixSdkEvents.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "services/Ads/IAdsMediation.h"

namespace {
constexpr const char* TAG = TavrixAdsConstants::TAG;
constexpr const char* ADS_TAG = "Ads";

void Info(const std::string& message, const char* tag = TAG) { TavrixLog::Log(message, tag, TavrixLogType::Ads); }
// Start times, timeouts and the stale-callback window are all compared on this one clock; mixing
// in another clock would make their differences meaningless.
double RealNow() { return engine::Time::RealtimeSinceStartup(); }
services::IAdsMediation& Mediation() { return services::IAdsMediation::Current(); }

// The revenue the cache and the learning may use: an unusable one counts as unknown.
double UsableRevenue(double revenue) { return TavrixAdsConstants::IsUsableRevenue(revenue) ? revenue : 0.0; }
}  // namespace

TavrixFullScreenLoader::TavrixFullScreenLoader(AdType adType) : _adType(adType) {}

// The routines and event subscriptions hold this object's address, so they have to end before its
// fields go away.
TavrixFullScreenLoader::~TavrixFullScreenLoader() { Reset(); }

// Callers pass the interstitial name, and the rewarded one is derived by swapping the prefix:
// "interstitial_loaded" becomes "rewarded" plus "_loaded". "inter_impression" lacks the full
// prefix and would come out as "rewardedsion", hence its own case. Another name must start with
// "interstitial"; one shorter than those 12 characters makes substr throw.
std::string TavrixFullScreenLoader::EventName(const char* interstitialName) const {
    if (!IsRewarded()) return interstitialName;
    const std::string name = interstitialName;
    if (name == "inter_impression") return "rewarded_impression";
    return "rewarded" + name.substr(std::string("interstitial").size());
}

// The result may be null, so each use in this class tests it before invoking an event.
AdsCallbacks* TavrixFullScreenLoader::Callbacks() const {
    return IsRewarded() ? TavrixAds::RewardedCallbacks() : TavrixAds::InterstitialCallbacks();
}

AdFloorLogicType TavrixFullScreenLoader::FloorLogic() const {
    return IsRewarded() ? TavrixAds::RewardedFloorLogicType : TavrixAds::InterstitialFloorLogicType();
}

int TavrixFullScreenLoader::RetryCount() const {
    return IsRewarded() ? TavrixAds::RewardedIncrementalRetryCount() : TavrixAds::InterstitialIncrementalRetryCount();
}

bool TavrixFullScreenLoader::MediationReady(const std::string& adUnitId) const {
    return IsRewarded() ? Mediation().IsRewardedReady(adUnitId) : Mediation().IsInterstitialReady(adUnitId);
}

void TavrixFullScreenLoader::MediationLoad(const std::string& adUnitId) const {
    if (IsRewarded()) {
        Mediation().LoadRewarded(adUnitId);
    } else {
        Mediation().LoadInterstitial(adUnitId);
    }
}

void TavrixFullScreenLoader::MediationShow(const std::string& adUnitId) const {
    if (IsRewarded()) {
        Mediation().ShowRewarded(adUnitId);
    } else {
        Mediation().ShowInterstitial(adUnitId);
    }
}

// Does nothing when there is no debugger. The state is cast to the enum without a check, so the
// numbers passed by callers have to match the enum's values.
void TavrixFullScreenLoader::MarkMonitor(int state, const std::string& reason, const AdUnit* adUnit, const std::string& adUnitId,
                                         double revenue, bool counts) const {
    if (AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger()) {
        monitor->MarkState(static_cast<AdUnitRuntimeState>(state), reason, adUnit, adUnitId, revenue, counts);
    }
}

// Starts from empty maps, then subscribes. Both references are kept as plain pointers, so the two
// objects must outlive the loader's use of them. The lambdas capture this, which ties the
// subscriptions to the loader's address until Reset disconnects them.
void TavrixFullScreenLoader::Initialize(TavrixAdsPrefs& prefs, AdUnitService& adUnitService) {
    _tavrixAdsPrefs = &prefs;
    _adUnitService = &adUnitService;
    _loadGate.Initialize();
    _loadStartTimes.clear();
    _failCountBeforeLoad.clear();
    _adRevenueCache.clear();
    _loadGenerations.clear();
    _lastTimeoutRealtime.clear();
    _timeoutRecoverRoutines.clear();
    _timeoutRecoverPending.clear();
    services::MediationFullScreenEvents& events = IsRewarded() ? Mediation().RewardedEvents : Mediation().InterstitialEvents;
    _loadedConnection = events.OnLoaded.Subscribe([this](const std::string& id, const AdInfo& info) { OnLoaded(id, info); });
    _loadFailedConnection =
        events.OnLoadFailed.Subscribe([this](const std::string& id, const AdErrorInfo* error) { OnLoadFailed(id, error); });
    _displayedConnection =
        events.OnDisplayed.Subscribe([this](const std::string& id, const AdInfo& info) { OnDisplayed(id, info); });
    _clickedConnection = events.OnClicked.Subscribe([this](const std::string& id, const AdInfo& info) { OnClicked(id, info); });
    _hiddenConnection = events.OnHidden.Subscribe([this](const std::string& id, const AdInfo& info) { OnHidden(id, info); });
    _displayFailedConnection = events.OnDisplayFailed.Subscribe(
        [this](const std::string& id, const AdErrorInfo* error, const AdInfo& info) { OnDisplayFailed(id, error, info); });
    _revenuePaidConnection =
        events.OnRevenuePaid.Subscribe([this](const std::string& id, const AdInfo& info) { OnRevenuePaid(id, info); });
    // Rewards are subscribed for the rewarded type alone, so OnReceivedReward does not run for an
    // interstitial loader.
    if (IsRewarded()) {
        _rewardConnection = events.OnReceivedReward.Subscribe(
            [this](const std::string& id, const AdReward& reward, const AdInfo& info) { OnReceivedReward(id, reward, info); });
    }
}

// Ends the pending timers and routines before the maps they work on are cleared, then disconnects
// the events so that no later callback refills those maps.
void TavrixFullScreenLoader::Reset() {
    _loadGate.Reset();
    StopAllTimeoutRecovers();
    for (const engine::RoutineHandle& handle : _retryRoutines) TavrixRoutineHost::StopRoutine(handle);
    _retryRoutines.clear();
    _loadStartTimes.clear();
    _failCountBeforeLoad.clear();
    _adRevenueCache.clear();
    _loadGenerations.clear();
    _lastTimeoutRealtime.clear();
    _timeoutRecoverPending.clear();
    _lastSeenAdUnit = nullptr;
    _loadedConnection.Disconnect();
    _loadFailedConnection.Disconnect();
    _displayedConnection.Disconnect();
    _clickedConnection.Disconnect();
    _hiddenConnection.Disconnect();
    _displayFailedConnection.Disconnect();
    _revenuePaidConnection.Disconnect();
    _rewardConnection.Disconnect();
}

// Returns -1.0 for a unit that is not cached, which differs from 0.0, the value stored for a
// cached ad whose revenue is unknown.
double TavrixFullScreenLoader::CachedRevenue(const std::string& adUnitId) const {
    const auto it = _adRevenueCache.find(adUnitId);
    return it != _adRevenueCache.end() ? it->second : -1.0;
}

int TavrixFullScreenLoader::FailCount(const std::string& adUnitId) const {
    const auto it = _failCountBeforeLoad.find(adUnitId);
    return it != _failCountBeforeLoad.end() ? it->second : 0;
}

// An id without any request yet has generation 0; its first request makes it 1.
int TavrixFullScreenLoader::Generation(const std::string& adUnitId) const {
    const auto it = _loadGenerations.find(adUnitId);
    return it != _loadGenerations.end() ? it->second : 0;
}

// ---- load --------------------------------------------------------------------------------------

void TavrixFullScreenLoader::LoadAdUnit(const AdUnit* adUnit) {
    // A load request passes through several gates: a unit that is ready, is already loading, or is
    // held back by the incremental rule leads to no new request.
    if (adUnit == nullptr || adUnit->AdUnitId.empty()) return;
    const std::string& id = adUnit->AdUnitId;
    // An entry can outlive the ad itself. If the mediation no longer has the ad, the entry is
    // dropped here, or the next check would report the unit as ready and block its reload.
    if (_adRevenueCache.contains(id) && !MediationReady(id)) _adRevenueCache.erase(id);
    if (_adRevenueCache.contains(id)) {
        MarkMonitor(2, "already_ready", nullptr, id, CachedRevenue(id), false);
        return;
    }
    if (MediationReady(id)) {
        // The mediation holds an ad that the cache does not know, so it is taken over with revenue
        // 0.0, meaning unknown, instead of being requested again.
        _adRevenueCache[id] = 0.0;
        MarkMonitor(2, "already_ready", nullptr, id, 0.0, false);
        return;
    }
    if (IsLoading(id) || !CheckIncrementalFloorLoadProcess(*adUnit)) return;
    // The start time has to be in place before the request: the timeout handler ignores a unit
    // that is not loading, and OnLoaded computes the load duration from it.
    _loadStartTimes[id] = RealNow();
    MarkMonitor(1, "load_request", adUnit, id, 0.0, true);
    SendEvent(EventName("interstitial_load_request"), {{"ad_unit_id", id}});
    RequestMaxLoad(id);
}

// Lets at most one incremental floor unit be loading or cached when a new one asks to load. Units
// of other floor types pass at once, as does everything while no ad unit service is set. The
// unit's own entry counts too, so a reload has to remove its old start time first.
bool TavrixFullScreenLoader::CheckIncrementalFloorLoadProcess(const AdUnit& adUnit) const {
    if (adUnit.AdUnitFloorType != AdUnitFloorType::IncrementalFloor || _adUnitService == nullptr) return true;
    for (const auto& [id, start] : _loadStartTimes) {
        const AdUnit* loading = _adUnitService->GetAdUnitData(id);
        if (loading != nullptr && loading->AdUnitFloorType == AdUnitFloorType::IncrementalFloor) {
            Info("An incremental floor ad unit is already loading: " + id);
            return false;
        }
    }
    for (const auto& [id, revenue] : _adRevenueCache) {
        const AdUnit* cached = _adUnitService->GetAdUnitData(id);
        if (cached != nullptr && cached->AdUnitFloorType == AdUnitFloorType::IncrementalFloor) {
            Info("An incremental floor ad unit is already loaded: " + id);
            return false;
        }
    }
    return true;
}

// A missing entry is created as 0 and then raised, so attempts count 1, 2, 3 for each id.
int TavrixFullScreenLoader::StartNewLoadAttempt(const std::string& adUnitId) { return ++_loadGenerations[adUnitId]; }

bool TavrixFullScreenLoader::IsCurrentLoadAttempt(const std::string& adUnitId, int generation) const {
    return Generation(adUnitId) == generation;
}

// Shared by first loads, which come through LoadAdUnit, and by retries, which call it directly and
// so keep the original start time and failure count.
void TavrixFullScreenLoader::RequestMaxLoad(const std::string& adUnitId) {
    const int generation = StartNewLoadAttempt(adUnitId);
    // The timer is armed before the load call, so an answer that arrives during that call finds a
    // timer to stop. It carries its generation: if a retry has made attempt 2 current, a timer
    // left from attempt 1 is ignored.
    _loadGate.StartLoadTimeout(adUnitId, [this, generation](const std::string& id) { OnLoadTimeout(id, generation); });
    MediationLoad(adUnitId);
}

void TavrixFullScreenLoader::OnLoadTimeout(const std::string& adUnitId, int generation) {
    if (!IsCurrentLoadAttempt(adUnitId, generation) || !IsLoading(adUnitId)) return;
    Info(fmt::format("{0} load timed out for ad unit: {1}", IsRewarded() ? "Rewarded" : "Interstitial", adUnitId));
    // From here until the recovery runs, a load failure of this unit counts as late and is
    // ignored, so the timed-out request cannot also start a retry. The start time stays in its map
    // meanwhile, which keeps other incremental units from loading.
    _timeoutRecoverPending.insert(adUnitId);
    _lastTimeoutRealtime[adUnitId] = RealNow();
    MarkMonitor(5, "timeout", nullptr, adUnitId, 0.0, true);
    SendEvent(EventName("interstitial_load_timeout"), {{"ad_unit_id", adUnitId}});
    StartTimeoutRecover(adUnitId);
}

void TavrixFullScreenLoader::StartTimeoutRecover(const std::string& adUnitId) {
    // Stopping the earlier routine first keeps at most one recovery per unit; otherwise its handle
    // would be overwritten and could no longer be stopped.
    StopTimeoutRecover(adUnitId);
    engine::Routine routine = RecoverAfterLoadTimeout(adUnitId);
    const engine::RoutineHandle handle = TavrixRoutineHost::StartRoutine(std::move(routine));
    if (handle.IsValid()) _timeoutRecoverRoutines[adUnitId] = handle;
}

void TavrixFullScreenLoader::StopTimeoutRecover(const std::string& adUnitId) {
    const auto it = _timeoutRecoverRoutines.find(adUnitId);
    if (it == _timeoutRecoverRoutines.end()) return;
    // The handle is copied out because erasing the entry invalidates the iterator.
    const engine::RoutineHandle handle = it->second;
    _timeoutRecoverRoutines.erase(it);
    TavrixRoutineHost::StopRoutine(handle);
}

void TavrixFullScreenLoader::StopAllTimeoutRecovers() {
    for (const auto& [id, handle] : _timeoutRecoverRoutines) TavrixRoutineHost::StopRoutine(handle);
    _timeoutRecoverRoutines.clear();
}

// Gives a late answer some time to arrive, then either takes an ad that has become ready or loads
// the unit afresh. The id is taken by value because the coroutine outlives the caller's string.
engine::Routine TavrixFullScreenLoader::RecoverAfterLoadTimeout(std::string adUnitId) {
    co_await engine::WaitForSecondsRealtime(TavrixAdsConstants::AD_LOAD_TIMEOUT_RECOVER_DELAY);
    // The routine removes its own handle first, so a callback raised by the reload below does not
    // find it and stop the routine that is still running.
    _timeoutRecoverRoutines.erase(adUnitId);
    _timeoutRecoverPending.erase(adUnitId);
    const bool taken = TryTakeReadyAdUnit(adUnitId);
    // Has to happen before LoadAdUnit. With the old start time still present, an incremental unit
    // would find itself in the loading map and refuse its own reload.
    _loadStartTimes.erase(adUnitId);
    if (taken || _adUnitService == nullptr) co_return;
    if (const AdUnit* unit = _adUnitService->GetAdUnitData(adUnitId)) LoadAdUnit(unit);
}

// A cached entry is accepted without asking the mediation; a ready ad that is not cached is added
// with unknown revenue. False means that the unit needs a new load.
bool TavrixFullScreenLoader::TryTakeReadyAdUnit(const std::string& adUnitId) {
    if (_adRevenueCache.contains(adUnitId)) return true;
    if (!MediationReady(adUnitId)) return false;
    _adRevenueCache[adUnitId] = 0.0;
    MarkMonitor(2, "already_ready", nullptr, adUnitId, 0.0, false);
    return true;
}

// Brings the cache in line with the mediation in both directions: an entry without a ready ad is
// removed, and a ready ad without an entry is added with 0.0. A revenue already cached is kept.
bool TavrixFullScreenLoader::IsCachedAndMaxReady(const std::string& adUnitId) {
    const bool ready = MediationReady(adUnitId);
    if (!ready) {
        _adRevenueCache.erase(adUnitId);
    } else if (!_adRevenueCache.contains(adUnitId)) {
        _adRevenueCache[adUnitId] = 0.0;
    }
    return ready;
}

// Run before each choice, so that an ad the mediation has dropped cannot win with its old revenue.
void TavrixFullScreenLoader::PruneExpiredRevenueCache() {
    std::erase_if(_adRevenueCache, [this](const auto& entry) { return !MediationReady(entry.first); });
}

// A failure counts as late while a recovery is pending, or shortly after a load that began at or
// after the last timeout, since it may still belong to the timed-out request. With a timeout at
// 130 s and a new load at 133 s, a failure at 134 s is ignored if the window is at least 1 s.
// Without a recorded timeout or start time the failure is taken as real.
bool TavrixFullScreenLoader::ShouldIgnoreLateLoadFailure(const std::string& adUnitId) const {
    if (_timeoutRecoverPending.contains(adUnitId)) return true;
    const auto timeout = _lastTimeoutRealtime.find(adUnitId);
    const auto start = _loadStartTimes.find(adUnitId);
    if (timeout == _lastTimeoutRealtime.end() || start == _loadStartTimes.end()) return false;
    return start->second >= timeout->second && RealNow() - start->second <= TavrixAdsConstants::AD_STALE_CALLBACK_WINDOW;
}

// ---- mediation events ----------------------------------------------------------------------------

void TavrixFullScreenLoader::OnLoaded(const std::string& adUnitId, const AdInfo& info) {
    _loadGate.StopLoadTimeout(adUnitId);
    StopTimeoutRecover(adUnitId);
    // The stopped recovery can no longer clear this mark, and a mark left behind would make later
    // real failures look late.
    _timeoutRecoverPending.erase(adUnitId);
    double loadDuration = 0.0;
    if (const auto start = _loadStartTimes.find(adUnitId); start != _loadStartTimes.end()) {
        // Retries keep the first start time, so the duration spans all of them and their waits. A
        // load started at 100 s that fails once and succeeds at 106 s reports 6 s and a failure
        // count of 1.
        loadDuration = RealNow() - start->second;
        _loadStartTimes.erase(start);
    }
    int failCount = 0;
    if (const auto fails = _failCountBeforeLoad.find(adUnitId); fails != _failCountBeforeLoad.end()) {
        failCount = fails->second;
        _failCountBeforeLoad.erase(fails);
    }
    // Stored under the id even when the revenue is unusable, because the entry itself is what
    // marks the unit as ready.
    _adRevenueCache[adUnitId] = UsableRevenue(info.Revenue);
    MarkMonitor(2, "loaded_callback", nullptr, adUnitId, UsableRevenue(info.Revenue), true);
    AnalyticsParameters parameters = AdInformationParameters(adUnitId, info);
    // "load_duration" and "load_fail_count" go after "network_name".
    parameters.insert(parameters.begin() + 4, {"load_fail_count", failCount});
    parameters.insert(parameters.begin() + 4, {"load_duration", static_cast<float>(loadDuration)});
    SendEvent(EventName("interstitial_loaded"), parameters);
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdLoadedEvent.Invoke(adUnitId, info);
}

void TavrixFullScreenLoader::OnLoadFailed(const std::string& adUnitId, const AdErrorInfo* error) {
    _loadGate.StopLoadTimeout(adUnitId);
    if (ShouldIgnoreLateLoadFailure(adUnitId)) {
        Info(fmt::format("Ignoring late {0} load failure after timeout: {1}", Kind(), adUnitId));
        return;
    }
    // A failure does not cancel an ad that is already there. Returning here leaves the failure
    // count alone, and listeners are not told of the failure.
    if (_adRevenueCache.contains(adUnitId) || MediationReady(adUnitId)) {
        Info(fmt::format("Ignoring {0} load failure because ad unit is already ready: {1}", Kind(), adUnitId));
        return;
    }
    StopTimeoutRecover(adUnitId);
    const int attempt = ++_failCountBeforeLoad[adUnitId];
    MarkMonitor(5, ErrorCodeName(error), nullptr, adUnitId, 0.0, true);
    // The exponent stops at 5, so the waits run 2, 4, 8, 16 and 32 s and then stay at 32 s.
    const double delay = std::pow(2.0, std::min(5, attempt));
    SendEvent(EventName("interstitial_load_failed"), {{"ad_unit_id", adUnitId},
                                                      {"error_code", ErrorCodeName(error)},
                                                      {"error_message", ErrorMessage(error)},
                                                      {"ad_load_failure_info", ErrorLoadFailureInfo(error)},
                                                      {"mediated_network_error_message", ErrorMediatedNetworkMessage(error)},
                                                      {"retry_attempt", attempt},
                                                      {"retry_delay", delay}});
    const AdUnit* unit = _adUnitService != nullptr ? _adUnitService->GetAdUnitData(adUnitId) : nullptr;
    // Without data for the unit its floor type is unknown, so the retry limit cannot be applied
    // and the unit is simply tried again.
    if (unit == nullptr) {
        ScheduleRetry(adUnitId, attempt, delay);
    } else {
        // With a retry count of 2, failures 1 and 2 lead to a retry and failure 3 gives up. A unit
        // without a floor does not give up, however often it fails.
        const bool giveUp = attempt > RetryCount() && unit->AdUnitFloorType != AdUnitFloorType::NoFloor;
        bool restart = false;
        if (giveUp && IsIncrementalLogic(FloorLogic())) {
            // Picks the cached unit with the highest CPM as the base of the next incremental
            // search. If nothing is cached, or no revenue is above zero, the service receives an
            // empty id and 0.0.
            std::string bestId;
            double bestCpm = 0.0;
            for (const auto& [id, revenue] : _adRevenueCache) {
                const double cpm = revenue * TavrixAdsConstants::CPM_IMPRESSION_MULTIPLIER;
                if (cpm > bestCpm) {
                    bestCpm = cpm;
                    bestId = id;
                }
            }
            if (IsRewarded()) {
                _adUnitService->SetIncrementalRewardedAdUnitData(bestId, bestCpm);
            } else {
                _adUnitService->SetIncrementalInterstitialAdUnitData(bestId, bestCpm);
            }
            restart = true;
        }
        bool handled = false;
        // Two incremental units may be in the loading map at once; the one that started later
        // keeps the search, and the older one does not schedule another retry.
        if (unit->AdUnitFloorType == AdUnitFloorType::IncrementalFloor) {
            const auto start = _loadStartTimes.find(adUnitId);
            if (start != _loadStartTimes.end()) {
                const double startTime = start->second;
                for (const auto& [id, otherStart] : _loadStartTimes) {
                    // Skips the unit itself and those that started earlier or at the same moment,
                    // so an equal start time does not count as newer.
                    if (id == adUnitId || otherStart <= startTime) continue;
                    const AdUnit* other = _adUnitService->GetAdUnitData(id);
                    if (other != nullptr && other->AdUnitFloorType == AdUnitFloorType::IncrementalFloor) {
                        handled = true;
                        break;
                    }
                }
                if (handled) {
                    // A newer incremental unit took over the search: this one is dropped.
                    _loadStartTimes.erase(adUnitId);
                    _failCountBeforeLoad.erase(adUnitId);
                    if (restart) ScheduleRestart(adUnitId, delay);
                }
            } else {
                // The missing start time is reported but does not end the handling: the unit still
                // goes on to the retry or give-up step below.
                TavrixCrashlytics::SendNonFatalLog(
                    fmt::format("Load start time not found for ad unit: {0} during {1} load failure handling.", adUnitId, Kind()),
                    true);
            }
        }
        if (!handled) {
            if (!giveUp) {
                // The start time and the failure count stay in place, so the unit still counts as
                // loading during the wait and the next failure continues the count.
                ScheduleRetry(adUnitId, attempt, delay);
            } else {
                // Giving up forgets the unit: its start time no longer blocks other incremental
                // units, and a later load counts failures from 1 again.
                _loadStartTimes.erase(adUnitId);
                _failCountBeforeLoad.erase(adUnitId);
                if (restart) ScheduleRestart(adUnitId, delay);
            }
        }
    }
    // Listeners are called last, when the maps and the scheduled work are settled, so a listener
    // that calls back into the loader meets a consistent state.
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdLoadFailedEvent.Invoke(adUnitId, error);
}

void TavrixFullScreenLoader::ScheduleRetry(const std::string& adUnitId, int attempt, double delay) {
    engine::Routine routine = RetryRoutine(adUnitId, attempt, delay);
    const engine::RoutineHandle handle = TavrixRoutineHost::StartRoutine(std::move(routine));
    // The handle is kept so that Reset can stop the wait; otherwise the routine could resume after
    // the loader is gone.
    if (handle.IsValid()) _retryRoutines.push_back(handle);
}

void TavrixFullScreenLoader::ScheduleRestart(const std::string& adUnitId, double delay) {
    engine::Routine routine = RestartRoutine(adUnitId, delay);
    const engine::RoutineHandle handle = TavrixRoutineHost::StartRoutine(std::move(routine));
    if (handle.IsValid()) _retryRoutines.push_back(handle);
}

// Repeats the request for the same unit without going through LoadAdUnit, whose loading check
// would turn it away while the start time is still recorded.
engine::Routine TavrixFullScreenLoader::RetryRoutine(std::string adUnitId, int attempt, double delay) {
    co_await engine::WaitForSeconds(delay);
    Info(IsRewarded() ? fmt::format("Loading rewarded: {0} Retry Attempt: {1}", adUnitId, attempt)
                      : fmt::format("Loading interstitial ad unit: {0} Retry Attempt: {1}", adUnitId, attempt),
         ADS_TAG);
    RequestMaxLoad(adUnitId);
}

// Unlike a retry, this starts the load process again through TavrixAds, so the unit to load is
// chosen anew; the id is used for the log line alone.
engine::Routine TavrixFullScreenLoader::RestartRoutine(std::string adUnitId, double delay) {
    co_await engine::WaitForSeconds(delay);
    Info(IsRewarded() ? "Starting new rewarded load process. Loading rewarded ad unit: " + adUnitId
                      : "Starting new interstitial load process. Loading interstitial ad unit: " + adUnitId,
         ADS_TAG);
    if (IsRewarded()) {
        TavrixAds::LoadRewarded();
    } else {
        TavrixAds::LoadInterstitial();
    }
}

// ---- readiness and choice ------------------------------------------------------------------------

bool TavrixFullScreenLoader::IsAdUnitReady(const AdUnit* adUnit) {
    // Both branches give the same answer and differ in what they log. A null unit or an empty id
    // is not ready. The check can also change the cache, through IsCachedAndMaxReady.
    if (IsRewarded()) {
        if (adUnit == nullptr || adUnit->AdUnitId.empty()) return false;
        Info("Checking if rewarded ad is ready for ad unit: " + adUnit->AdUnitId, ADS_TAG);
        return IsCachedAndMaxReady(adUnit->AdUnitId);
    }
    if (adUnit == nullptr) {
        Info("IsInterstitialReady: adUnit is null", ADS_TAG);
        return false;
    }
    if (adUnit->AdUnitId.empty()) {
        Info("IsInterstitialReady: adUnit.AdUnitId is null or empty. FloorType=" + AdUnitFloorTypeName(adUnit->AdUnitFloorType),
             ADS_TAG);
        return false;
    }
    const bool ready = IsCachedAndMaxReady(adUnit->AdUnitId);
    Info(fmt::format("IsInterstitialReady: adUnit={0}, FloorType={1}, cacheReady={2}", adUnit->AdUnitId,
                     AdUnitFloorTypeName(adUnit->AdUnitFloorType), TavrixLog::BoolText(ready)),
         ADS_TAG);
    return ready;
}

void TavrixFullScreenLoader::LogWalk(const std::vector<std::pair<std::string, double>>& walked) const {
    std::string line;
    for (const auto& [id, revenue] : walked) line += fmt::format("ad_unit: {0} revenue: {1} ", id, revenue);
    Info(line);
}

// Returns the id of the cached unit with the highest revenue, or an empty string when the cache is
// empty. On equal revenues the first one walked stays.
std::string TavrixFullScreenLoader::GetHighValueAdRevenueAdUnitId(const std::string& highFloorAdUnitId) {
    PruneExpiredRevenueCache();
    std::vector<std::pair<std::string, double>> walked;
    std::string best;
    // Starts below the 0.0 that stands for unknown revenue, so a unit of unknown revenue can still
    // be chosen when nothing better is cached.
    double bestRevenue = -2.0;
    for (const auto& [id, revenue] : _adRevenueCache) {
        walked.emplace_back(id, revenue);
        // The high floor unit wins at once if its revenue is unknown, even against a known one:
        // with 0.0 for it and 0.02 for another, it is returned. With a known 0.01 it competes
        // normally and loses to 0.02.
        if (id == highFloorAdUnitId && revenue == 0.0) {
            LogWalk(walked);
            return id;
        }
        if (revenue > bestRevenue) {
            bestRevenue = revenue;
            best = id;
        }
    }
    LogWalk(walked);
    return best;
}

// After a no-floor ad was shown, a cached incremental unit is preferred whatever its revenue:
// first the one passed in, then another one found in the cache. In other cases, or if none is
// found, the cached unit with the highest revenue is taken. Null means that nothing usable is
// cached.
const AdUnit* TavrixFullScreenLoader::GetHighValueAdUnitIdOnIncrementalLogic(const AdUnit* incrementalAdUnit) {
    PruneExpiredRevenueCache();
    const bool incrementalCached = incrementalAdUnit != nullptr && _adRevenueCache.contains(incrementalAdUnit->AdUnitId);
    const bool lastWasNoFloor = _lastSeenAdUnit != nullptr && _lastSeenAdUnit->AdUnitFloorType == AdUnitFloorType::NoFloor;
    if (!IsRewarded()) {
        Info(fmt::format("Incremental ad loaded: {0} Last seen ad unit is no floor: {1}", TavrixLog::BoolText(incrementalCached),
                         TavrixLog::BoolText(lastWasNoFloor)));
    }
    if (lastWasNoFloor && _adUnitService != nullptr) {
        if (incrementalCached) return incrementalAdUnit;
        for (const auto& [id, revenue] : _adRevenueCache) {
            const AdUnit* unit = _adUnitService->GetAdUnitData(id, AdUnitFloorType::IncrementalFloor);
            if (unit != nullptr) return unit;
        }
    }
    const AdUnit* best = nullptr;
    double bestRevenue = -2.0;
    std::vector<std::pair<std::string, double>> walked;
    for (const auto& [id, revenue] : _adRevenueCache) {
        const AdUnit* unit = _adUnitService != nullptr ? _adUnitService->GetAdUnitData(id) : nullptr;
        // A cached id that the service does not know cannot be returned as a unit, so it is left
        // out of the comparison and of the log.
        if (unit == nullptr) continue;
        walked.emplace_back(id, revenue);
        if (revenue > bestRevenue) {
            bestRevenue = revenue;
            best = unit;
        }
    }
    LogWalk(walked);
    return best;
}

bool TavrixFullScreenLoader::TryDeferLoad(std::function<void()> action) { return _loadGate.TryDeferLoad(std::move(action)); }

void TavrixFullScreenLoader::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
    TavrixSdkEvents::SendAnalyticsEvent(name, parameters);
}

// ---- show and its outcome ------------------------------------------------------------------------

void TavrixFullScreenLoader::ShowAdUnit(const AdUnit* adUnit) {
    if (adUnit == nullptr || adUnit->AdUnitId.empty()) return;
    SendEvent(EventName("interstitial_request"), {{"ad_unit_id", adUnit->AdUnitId}});
    // The pointer itself is kept and read at the next incremental choice, so the unit has to stay
    // alive until another one is shown or Reset runs.
    _lastSeenAdUnit = adUnit;
    MarkMonitor(3, "show_request", adUnit, adUnit->AdUnitId, 0.0, false);
    MediationShow(adUnit->AdUnitId);
}

void TavrixFullScreenLoader::OnDisplayed(const std::string& adUnitId, const AdInfo& info) {
    // The ad is used up once displayed. Removing its entry lets the unit be loaded again and keeps
    // it out of the comparison made when the ad closes.
    _adRevenueCache.erase(adUnitId);
    MarkMonitor(3, "displayed_callback", nullptr, adUnitId, 0.0, true);
    SendEvent(EventName("inter_impression"), AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdDisplayedEvent.Invoke(adUnitId, info);
}

void TavrixFullScreenLoader::OnClicked(const std::string& adUnitId, const AdInfo& info) {
    SendEvent(EventName("interstitial_clicked"), AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdClickedEvent.Invoke(adUnitId, info);
}

void TavrixFullScreenLoader::OnDisplayFailed(const std::string& adUnitId, const AdErrorInfo* error, const AdInfo& info) {
    // An ad that failed to display is no longer offered either, so its entry goes just as after a
    // display.
    _adRevenueCache.erase(adUnitId);
    MarkMonitor(6, ErrorCodeName(error), nullptr, adUnitId, 0.0, true);
    SendEvent(EventName("interstitial_display_failed"), AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdDisplayFailedEvent.Invoke(adUnitId, error, info);
}

void TavrixFullScreenLoader::OnHidden(const std::string& adUnitId, const AdInfo& info) {
    _loadGate.MarkWatched();
    MarkMonitor(4, "hidden_callback", nullptr, adUnitId, 0.0, true);
    SendEvent(EventName("interstitial_hidden"), AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdHiddenEvent.Invoke(adUnitId, info);
    // What follows is learning for the next load and applies to incremental logic alone; the event
    // and the listeners above are served in either case.
    if (!IsIncrementalLogic(FloorLogic()) || _tavrixAdsPrefs == nullptr || _adUnitService == nullptr) return;
    try {
        // A revenue the network could not state teaches nothing: no CPM is stored, no index moves.
        if (!TavrixAdsConstants::IsUsableRevenue(info.Revenue)) {
            TavrixLog::WarningLog(fmt::format("Ignored an unusable revenue of a closed {0} ad: {1}", Kind(), adUnitId), TAG);
            return;
        }
        const double cpm = info.Revenue * TavrixAdsConstants::CPM_IMPRESSION_MULTIPLIER;
        // The closed ad is the first candidate, and a cached one replaces it if its CPM is
        // strictly higher. After closing an ad of 0.01 with one of 0.02 cached, the service gets
        // the cached id with its CPM, while the preferences below store the CPM of the closed ad.
        std::string bestId = adUnitId;
        double bestCpm = cpm;
        for (const auto& [id, revenue] : _adRevenueCache) {
            const double cachedCpm = revenue * TavrixAdsConstants::CPM_IMPRESSION_MULTIPLIER;
            if (cachedCpm > bestCpm) {
                bestCpm = cachedCpm;
                bestId = id;
            }
        }
        _tavrixAdsPrefs->SetLastSeenIncrementalCpm(_adType, cpm);
        _tavrixAdsPrefs->SetLastCpmValue(_adType, cpm);
        if (IsRewarded()) {
            _adUnitService->SetIncrementalRewardedAdUnitData(bestId, bestCpm);
        } else {
            _adUnitService->SetIncrementalInterstitialAdUnitData(bestId, bestCpm);
        }
    } catch (const std::exception& exception) {
        SendEvent(EventName("interstitial_incremental_logic_exception"),
                  {{"ad_unit_id", adUnitId}, {"error_message", std::string(exception.what())}});
    }
}

void TavrixFullScreenLoader::OnRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    // May run on the network's thread: only the attribution relay runs here.
    if (!TavrixAdsConstants::IsUsableRevenue(info.Revenue)) {
        TavrixLog::WarningLog(fmt::format("Ignored an unusable {0} revenue for ad unit {1}", Kind(), adUnitId), TAG);
        return;
    }
    TavrixAnalytics::SendAdRevenue(adUnitId, info.NetworkName, info.Placement, info.Revenue);
    // The lambda copies the type, the id and the info and does not capture this, so the queued
    // call stays valid even if the loader is gone when it runs.
    const AdType adType = _adType;
    TavrixMainThreadDispatcher::RunOnMainThread(
        [adType, adUnitId, info] { TavrixAds::DispatchRevenuePaid(adType, adUnitId, info); });
}

// Holds the part that touches the monitor, the analytics event and the listeners. The revenue is
// passed on as it is, since OnRevenuePaid has already dropped unusable values.
void TavrixFullScreenLoader::HandleRevenuePaid(const std::string& adUnitId, const AdInfo& info) {
    MarkMonitor(0, "revenue_paid", nullptr, adUnitId, info.Revenue, true);
    SendEvent(EventName("interstitial_ad_revenue_paid"), AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdRevenuePaidEvent.Invoke(adUnitId, info);
}

void TavrixFullScreenLoader::OnReceivedReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& info) {
    // The name is written out because this event has no interstitial counterpart from which
    // EventName could derive it.
    SendEvent("rewarded_received_reward", AdInformationParameters(adUnitId, info));
    if (AdsCallbacks* callbacks = Callbacks()) callbacks->OnAdReceivedRewardEvent.Invoke(adUnitId, reward, info);
}
