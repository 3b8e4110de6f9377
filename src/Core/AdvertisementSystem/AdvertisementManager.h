#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/RemoteConfigSystem/Data/AdFloorLogicData.h"
#include "Core/RemoteConfigSystem/Data/InterstitialLevelInterval.h"
#include "engine/scene/Rect.h"
#include "services/Ads/IAdsMediation.h"

class AdvertisementAudioRecoveryManager;
class BannerService;
class BaseScope;
class DataScope;
class InterstitialService;
class RewardedService;
class UILayerManager;

// The game's one entry to advertisements: the gates (interstitial, rewarded, banner), the
// forwarding to the three services, the remote floor settings, the first-interstitial reward
// at most once a day, the music after a full-screen ad and the revenue totals. Its gates stay
// closed until Initialize, which runs once consent is settled. Main thread only.
class AdvertisementManager {
public:
    AdvertisementManager() = delete;

    // ---- start ----
    // The services' routines run on servicesScope (the application scope when null).
    static void Initialize(DataScope* dataScope, UILayerManager* uiLayerManager,
                           AdvertisementAudioRecoveryManager* advertisementAudioRecoveryManager,
                           BaseScope* servicesScope = nullptr);
    static void Reset();
    static bool IsInitialized() { return _dataScope != nullptr; }
    // Applies the remote floor settings to the ads layer; after every fetch, successful or not.
    static void OnRemoteConfigFetched();

    // ---- interstitial ----
    static bool IsInterstitialReady(bool isBackgroundInterstitial);
    // Why the interstitial gate is closed, in words for a developer; empty while it is open.
    static std::string InterstitialClosedReason(bool isBackgroundInterstitial);
    static bool IsInterstitialIntervalEnded(int level);
    // When the gate is closed nothing happens; otherwise exactly one of the callbacks runs.
    static void ShowInterstitial(bool isBackgroundInterstitial, std::function<void()> onCompleted,
                                 std::function<void()> onFailed);
    static void LoadInterstitial();
    // True at most once per local calendar day. It only writes the day: the caller commits it
    // with the coins it grants (one booking), so an intervening commit cannot book the day alone.
    static bool TryConsumeDailyInterstitialReward();
    // Whether today's reward is still to be claimed; claims nothing.
    static bool IsDailyInterstitialRewardDue();

    // ---- rewarded ----
    static bool IsRewardedAdAvailable();
    static bool IsRewardedAdReady();
    // Why ShowRewardedAd would fail at once; empty when an ad would show (or is skipped by the
    // debug option).
    static std::string RewardedClosedReason();
    // Without a ready ad onFailed runs at once; the availability test is the caller's.
    static void ShowRewardedAd(std::string_view rewardedSource, std::function<void()> onCompleted,
                               std::function<void()> onFailed);
    static void LoadRewardedAd();

    // ---- banner ----
    static bool IsBannerAvailable();
    static void ToggleBanner(bool isActive);
    static void SetBannerAdVisible(bool isVisible);
    static void TryCreateBanner();
    static void TryDestroyBanner();
    static bool IsBannerShown();
    static services::MediationRect GetBannerLayout();
    static engine::Rect GetBannerRect();

    // ---- revenue and audio ----
    static void UpdateAdRevenueValue(int key, double revenue);
    static void RecoverAudioAfterAd(std::function<void()> onCompleted);

    // ---- parts ----
    static DataScope* GetDataScope() { return _dataScope; }
    static AdvertisementAudioRecoveryManager* GetAudioRecoveryManager() { return _audioRecoveryManager; }
    static InterstitialService& GetInterstitialService();
    static RewardedService& GetRewardedService();
    static BannerService& GetBannerService();
    static const AdFloorLogicData& AppliedInterstitialFloor() { return _interstitialFloor; }
    static const AdFloorLogicData& AppliedRewardedFloor() { return _rewardedFloor; }
    static int AppliedCount() { return _appliedCount; }

    // Test seam for the game's own flow: when installed it answers the interstitial gate, the
    // show and the daily reward in place of the ads layer.
    struct InterstitialAdapter {
        std::function<bool(bool isBackgroundInterstitial)> isReady;
        std::function<void(bool isBackgroundInterstitial, std::function<void()> onCompleted, std::function<void()> onFailed)>
            show;
        std::function<bool()> tryConsumeDailyReward;
        std::function<bool()> isDailyRewardDue;
    };
    static void SetInterstitialAdapter(InterstitialAdapter adapter) { _interstitialAdapter = std::move(adapter); }

    // Development switches, mirrored by the debug options; release builds ignore them.
    static inline bool DebuggerInterActive = true;
    static inline bool DebuggerRewardedSkipActive = false;

private:
    static int CurrentLevel();
    static bool IsRemoveAdsPlayer();

    static inline DataScope* _dataScope = nullptr;
    static inline UILayerManager* _uiLayerManager = nullptr;
    static inline AdvertisementAudioRecoveryManager* _audioRecoveryManager = nullptr;
    static inline AdFloorLogicData _interstitialFloor{};
    static inline AdFloorLogicData _rewardedFloor{};
    static inline int _appliedCount = 0;
    static inline InterstitialAdapter _interstitialAdapter{};
};
