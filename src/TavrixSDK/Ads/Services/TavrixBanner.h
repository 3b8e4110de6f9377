/*
 * Keeps the state of a banner between calls from the ad layer and the callbacks of the mediation
 * service. The public methods ask for work by ad unit, while the private event and timeout
 * handlers receive the outcome by ad unit id. The load gate, the attempt count and the retry
 * handle serve both sides, so a change to one path has to leave them consistent for the other.
 */
#pragma once
#include <string>

#include "TavrixSDK/Ads/Utility/AdUnit.h"
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsLoadGate.h"
#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "engine/routine/Routine.h"

class AdUnitService;
class TavrixAdsPrefs;

// The one bottom banner: created, loaded, shown and hidden through the mediation service; a load
// without an answer within 30 s recreates it, a failed one is retried with back-off (2 s doubling
// up to 64 s), all on real time. Main thread, except the arrival of revenue.
class TavrixBanner {
public:
    ~TavrixBanner();

    void Initialize(TavrixAdsPrefs& prefs, AdUnitService& adUnitService);
    void Reset();

    void CreateBanner(const AdUnit& adUnit);
    void LoadBanner(const AdUnit& adUnit);
    void RequestMaxLoad(const std::string& adUnitId);
    void DestroyBanner(const AdUnit& adUnit);
    void ShowBanner(const AdUnit& adUnit);
    void HideBanner(const AdUnit& adUnit);
    void SetBannerBackgroundColor(const AdUnit& adUnit, float r, float g, float b, float a);
    services::MediationRect GetBannerLayout(const AdUnit& adUnit) const;
    void StopRetryLoad();
    void SendEvent(const std::string& name, const AnalyticsParameters& parameters);
    void HandleBannerRevenuePaid(const std::string& adUnitId, const AdInfo& info);

    int RetryAttempt() const { return _retryAttempt; }
    bool HasScheduledRetry() const { return _retryLoadRoutine.IsValid(); }
    TavrixAdsLoadGate& LoadGate() { return _loadGate; }

private:
    void OnBannerLoadTimeout(const std::string& adUnitId);
    void RecreateBanner(const std::string& adUnitId);
    // Takes the id by value because a coroutine keeps its parameters in its frame; a reference
    // could dangle once the wait has suspended it.
    engine::Routine RetryLoadAfterDelay(std::string adUnitId, int attempt, double delay);
    void OnBannerLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnBannerLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo* error);
    void OnBannerRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);

    // Not owned and null until set, so the service has to outlive its use here.
    AdUnitService* _adUnitService = nullptr;
    TavrixAdsLoadGate _loadGate;
    int _retryAttempt = 0;
    // A single handle, so one retry is tracked at a time; HasScheduledRetry reads its validity.
    engine::RoutineHandle _retryLoadRoutine;
    engine::Event<const std::string&, const AdInfo&>::Connection _loadedConnection;
    engine::Event<const std::string&, const AdErrorInfo*>::Connection _loadFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _clickedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _revenuePaidConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _expandedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _collapsedConnection;
};
