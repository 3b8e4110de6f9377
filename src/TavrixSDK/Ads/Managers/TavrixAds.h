#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TavrixSDK/Ads/Data/IncrementalAdUnitData.h"
#include "TavrixSDK/Ads/Utility/AdUnit.h"
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"
#include "services/Ads/IAdsMediation.h"

class AdUnitService;
class AdUnitStateDebugger;
class TavrixAdsPrefs;
class TavrixBanner;
class TavrixInterstitial;
class TavrixRewarded;

// The static front of the in-house ads layer. The game loads, asks for readiness and shows
// through it; outcomes come back through the three callback sets. The floor strategy of each
// full-screen kind decides which configured units are loaded, count for readiness and are
// shown. Started once by the mediation manager; main thread only.
class TavrixAds {
public:
    TavrixAds() = delete;

    // ---- start ----
    // Handlers run when the mediation service reports that it has started. Only those added
    // before InitializeSdk are handed to the service.
    static void AddSdkInitializedHandler(std::function<void()> handler);
    static void InitializeSdk();
    static bool IsInitialized();
    static bool IsMaxSdkInitialized();
    // Tears the layer down; the ad-unit service and the preferences stay.
    static void Reset();
    static void ResetForTests();  // everything, the start handlers and the monitor included

    static AdsCallbacks* InterstitialCallbacks();
    static AdsCallbacks* RewardedCallbacks();
    static AdsCallbacks* BannerCallbacks();

    // ---- settings ----
    static void SetMuted(bool isMuted);
    static void SetInterstitialRemoteValues(AdFloorLogicType floorLogicType, int incrementalStartFloor, int incrementalTryCount);
    static void SetRewardedRemoteValues(AdFloorLogicType floorLogicType, int incrementalStartFloor, int incrementalTryCount);
    static void SetRemoteAdUnits(const std::vector<IncrementalAdUnitData>& interstitialAdUnits,
                                 const std::vector<IncrementalAdUnitData>& rewardedAdUnits);
    static AdFloorLogicType InterstitialFloorLogicType() { return _interstitialFloorLogicType; }
    static inline AdFloorLogicType RewardedFloorLogicType = AdFloorLogicType::Single;
    static int InterstitialIncrementalRetryCount() { return _interstitialIncrementalRetryCount; }
    static int RewardedIncrementalRetryCount() { return _rewardedIncrementalRetryCount; }
    static int GetInterstitialStartFloor() { return _interstitialIncrementalStartFloor; }
    static int GetRewardedStartFloor() { return _rewardedIncrementalStartFloor; }

    // ---- interstitial and rewarded ----
    static void LoadInterstitial();  // through the load gate
    static void LoadInterstitialImmediate();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void LoadRewarded();
    static void LoadRewardedImmediate();
    static bool IsRewardedReady();
    static void ShowRewarded();
    // The interstitial or rewarded ad on screen is taken down: the game gave up waiting for it.
    static void CloseFullScreenAd();

    // ---- banner: each acts only with a banner unit of non-empty id ----
    static void CreateBanner();
    static void DestroyBanner();
    static void LoadBanner();
    static void ShowBanner();  // only once the mediation service has started
    static void HideBanner();
    static void SetBannerBackgroundColor(float r, float g, float b, float a);
    static services::MediationRect GetBannerLayout();

    // ---- monitor ----
    static std::string GetCurrentInterstitialIncrementalAdUnitDebug();
    static std::string GetCurrentRewardedIncrementalAdUnitDebug();
    static AdUnitStateDebugger* GetAdUnitStateDebugger();
    // Development builds attach a monitor before the start so that it sees the table.
    static void SetAdUnitStateDebugger(std::unique_ptr<AdUnitStateDebugger> debugger);

    // The main-thread half of a paid impression, sent here by the kind's loader.
    static void DispatchRevenuePaid(AdType adType, const std::string& adUnitId, const AdInfo& info);

    // ---- parts, for the game's services and tests ----
    static AdUnitService* GetAdUnitService();
    static TavrixAdsPrefs* GetPrefs();
    static TavrixInterstitial* GetInterstitialLoader();
    static TavrixRewarded* GetRewardedLoader();
    static TavrixBanner* GetBannerLoader();

private:
    static void FullScreenLoad(AdType adType);
    static inline AdFloorLogicType _interstitialFloorLogicType = AdFloorLogicType::Single;
    static inline int _interstitialIncrementalStartFloor = 0;
    static inline int _interstitialIncrementalRetryCount = 0;
    static inline int _rewardedIncrementalStartFloor = 0;
    static inline int _rewardedIncrementalRetryCount = 0;
};
