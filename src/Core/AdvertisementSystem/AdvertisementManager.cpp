/*
 * Decides when interstitial, rewarded and banner ads may load or show, and hands the permitted
 * calls to three services that live as long as the process. The gates combine remote values, the
 * player's stored config and level, debug options and the services' own readiness. Initialize
 * supplies the data scope, without which interstitials, banners and reward offers stay closed
 * unless an installed interstitial adapter answers instead; Reset takes it away again. Remote
 * values reach the ads SDK through OnRemoteConfigFetched, which first adjusts the floor settings
 * to the device.
 */
#include "Core/AdvertisementSystem/AdvertisementManager.h"

#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "Core/AdvertisementSystem/AdvertisementAudioRecoveryManager.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/AdvertisementSystem/IAdAudio.h"
#include "Core/AdvertisementSystem/InterstitialService.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsConstants.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Application.h"
#include "services/Ads/IAdsMediation.h"

namespace {
constexpr const char* TAG = "Ads";
constexpr int LOW_DEVICE_RETRY_COUNT = 1000;

void Info(const std::string& message) { TavrixLog::Log(message, TAG, TavrixLogType::Ads); }

// Created at first use and kept for the process.
struct Services {
    // The services keep their own state between a Reset and the next Initialize, which is why both
    // functions go through each of the three.
    InterstitialService interstitial;
    RewardedService rewarded;
    BannerService banner;
};

Services& ServicesOf() {
    // The object is never deleted, so no service destructor runs during process exit, when other
    // statics may already be gone.
    static Services* services = new Services;
    return *services;
}

// Works on a copy, so the remote record stays as fetched and a later fetch is judged afresh. The
// limit is inclusive: with LodLimit 2, an Android device scoring 2 or less takes the low path and
// one scoring 3 keeps the remote settings. IncrementalStartFloor passes through unchanged on both
// paths.
AdFloorLogicData ApplyFloor(const AdFloorLogicData& record, const char* kind) {
    const bool isAndroid = engine::Application::Platform() == engine::RuntimePlatform::Android;
    Info(
        fmt::format("OnRemoteConfigFetched {0} input: LodScore={1}, LodLimit={2}, IsAndroid={3}, RemoteAdFloorLogicType={4}, "
                    "IncrementalStartFloor={5}, RetryCount={6}",
                    kind, DeviceQuality::LodScore, record.LodLimit, TavrixLog::BoolText(isAndroid), record.AdFloorLogicType,
                    record.IncrementalStartFloor, record.RetryCount));
    AdFloorLogicData applied = record;
    // Weak Android devices stay on one floor and keep retrying it rather than walking floors.
    if (isAndroid && record.LodLimit >= DeviceQuality::LodScore) {
        applied.AdFloorLogicType = static_cast<int32_t>(AdFloorLogicType::Single);
        applied.RetryCount = LOW_DEVICE_RETRY_COUNT;
        Info(fmt::format("OnRemoteConfigFetched {0}: low LOD Android path. FloorLogicType=Single, RetryCount=1000", kind));
    } else {
        Info(fmt::format("OnRemoteConfigFetched {0}: remote path. FloorLogicType={1}, RetryCount={2}", kind,
                         AdFloorLogicTypeName(static_cast<AdFloorLogicType>(applied.AdFloorLogicType)), applied.RetryCount));
    }
    return applied;
}
}  // namespace

InterstitialService& AdvertisementManager::GetInterstitialService() { return ServicesOf().interstitial; }
RewardedService& AdvertisementManager::GetRewardedService() { return ServicesOf().rewarded; }
BannerService& AdvertisementManager::GetBannerService() { return ServicesOf().banner; }

void AdvertisementManager::Initialize(DataScope* dataScope, UILayerManager* uiLayerManager,
                                      AdvertisementAudioRecoveryManager* advertisementAudioRecoveryManager,
                                      BaseScope* servicesScope) {
    _dataScope = dataScope;
    _uiLayerManager = uiLayerManager;
    _audioRecoveryManager = advertisementAudioRecoveryManager;
    BaseScope* scope = servicesScope;
    Services& services = ServicesOf();
    // Without a scope the services are still initialized, but their members are not created from
    // one here.
    if (scope != nullptr) {
        services.interstitial.CreateMembers(*scope);
        services.rewarded.CreateMembers(*scope);
        services.banner.CreateMembers(*scope);
    }
    // The layer manager and the members are handed over before the banner service is initialized.
    services.banner.SetUILayerManager(uiLayerManager);
    services::IAdsMediation::Current().SetVerboseLogging(true);
    services.interstitial.Initialize();
    services.rewarded.Initialize();
    services.banner.Initialize();
}

// Undoes Initialize in two passes: all three services are reset while they still hold their scope,
// and only then is the scope released. Clearing the pointers closes the gates that test the data
// scope, so a query between two runs gets a refusal and not a stale pointer.
void AdvertisementManager::Reset() {
    Services& services = ServicesOf();
    services.interstitial.Reset();
    services.rewarded.Reset();
    services.banner.Reset();
    // The services outlive the application they served; its scope may be gone by the next start.
    services.interstitial.ReleaseScope();
    services.rewarded.ReleaseScope();
    services.banner.ReleaseScope();
    _dataScope = nullptr;
    _uiLayerManager = nullptr;
    _audioRecoveryManager = nullptr;
}

// Level 0 stands for a missing data scope, so a gate with a first level above 0 stays closed until
// Initialize has run.
int AdvertisementManager::CurrentLevel() { return _dataScope != nullptr ? _dataScope->GetCurrentLevel() : 0; }

// False also means that there is no data scope yet. A gate that must stay closed before the start
// therefore has to test _dataScope itself, as InterstitialClosedReason and IsBannerAvailable do.
bool AdvertisementManager::IsRemoveAdsPlayer() {
    return _dataScope != nullptr && _dataScope->GetPlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY) == 1;
}

void AdvertisementManager::OnRemoteConfigFetched() {
    Info("OnRemoteConfigFetched started");
    // The adjusted record is kept in the member and the SDK is fed from it, so what is stored
    // matches what was applied and may differ from the remote record.
    _interstitialFloor = ApplyFloor(RemoteValues::InterstitialAdFloorLogicData, "interstitial");
    TavrixAds::SetInterstitialRemoteValues(static_cast<AdFloorLogicType>(_interstitialFloor.AdFloorLogicType),
                                           _interstitialFloor.IncrementalStartFloor, _interstitialFloor.RetryCount);
    _rewardedFloor = ApplyFloor(RemoteValues::RewardedAdFloorLogicData, "rewarded");
    TavrixAds::SetRewardedRemoteValues(static_cast<AdFloorLogicType>(_rewardedFloor.AdFloorLogicType),
                                       _rewardedFloor.IncrementalStartFloor, _rewardedFloor.RetryCount);
    TavrixAds::SetRemoteAdUnits(RemoteValues::InterstitialIncrementalAdUnitData, RemoteValues::RewardedIncrementalAdUnitData);
    // Counted only after both floors and the ad units have been handed to the SDK.
    ++_appliedCount;
    Info("OnRemoteConfigFetched finished. InterstitialFloorLogicType=" +
         AdFloorLogicTypeName(TavrixAds::InterstitialFloorLogicType()));
}

// ---- interstitial ----------------------------------------------------------------------------------

bool AdvertisementManager::IsInterstitialIntervalEnded(int level) {
    // The cooldown comes from the first table entry whose LevelLimit lies above the level. With
    // entries of limit 20, interval 60 and limit 50, interval 90, level 10 waits 60 seconds and
    // level 20 waits 90, because a limit excludes its own level. Level 50 matches nothing and
    // falls back to the entry with the highest limit, again 90.
    const auto& table = RemoteValues::InterstitialLevelIntervals;
    int cooldown = 0;
    const InterstitialLevelInterval* match = nullptr;
    // The first hit wins, so the table has to be in ascending order of LevelLimit for the
    // narrowest range to be chosen.
    for (const InterstitialLevelInterval& entry : table) {
        if (entry.LevelLimit > level) {
            match = &entry;
            break;
        }
    }
    // An interval of 0 in the matching entry does not mean "no wait"; it selects the fallback,
    // just as a missing match does.
    if (match != nullptr && match->Interval != 0) {
        cooldown = match->Interval;
    } else {
        const InterstitialLevelInterval* widest = nullptr;
        for (const InterstitialLevelInterval& entry : table) {
            if (entry.LevelLimit > 0 && (widest == nullptr || entry.LevelLimit > widest->LevelLimit)) widest = &entry;
        }
        // An empty table, or one without a positive limit, leaves a cooldown of 0.
        cooldown = widest != nullptr ? widest->Interval : 0;
    }
    // Without a data scope the last show counts as stamp 0.
    const int64_t lastShown =
        _dataScope != nullptr ? _dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::LAST_AD_SHOWN_TIME_KEY) : 0;
    // Whole seconds in a signed 32-bit difference, as the stored stamps have always been compared.
    const auto now = static_cast<int32_t>(TimeManager::GetTimeStatic());
    // Subtracting as unsigned lets the difference wrap where signed arithmetic would overflow. A
    // stamp later than the present time gives a negative result, so even a cooldown of 0 has not
    // ended then.
    const auto elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(static_cast<int32_t>(lastShown)));
    return elapsed >= cooldown;
}

bool AdvertisementManager::IsInterstitialReady(bool isBackgroundInterstitial) {
    return InterstitialClosedReason(isBackgroundInterstitial).empty();
}

// Returns the first reason that keeps the interstitial closed, or an empty string when it may
// show. IsInterstitialReady tests for that empty string, so a new check must return non-empty text
// to have any effect.
std::string AdvertisementManager::InterstitialClosedReason(bool isBackgroundInterstitial) {
    // An installed adapter decides alone: none of the checks below run, not even those for the
    // remote switch or removed ads.
    if (_interstitialAdapter.isReady) {
        return _interstitialAdapter.isReady(isBackgroundInterstitial) ? std::string() : "the installed adapter is not ready";
    }
    if (DefineSymbolUtility::IsDevelopmentMode() && !DebuggerInterActive) return "interstitials are off in the debug options";
    const auto& record = RemoteValues::InterstitialAdData;
    if (!record.IsActive) return "interstitials are off in the remote values";
    // This has to come before the checks below: the two helpers answer false and 0 without a data
    // scope, and the background branch dereferences it directly.
    if (_dataScope == nullptr) return "the advertisements have not started (consent is not settled)";
    if (IsRemoveAdsPlayer()) return "the player has removed ads";
    if (CurrentLevel() < record.FirstLevel) {
        return fmt::format("level {0} is below the first interstitial level {1}", CurrentLevel(), record.FirstLevel);
    }
    if (!GetInterstitialService().IsInterstitialReady()) return "no interstitial is loaded yet";
    // Background interstitials follow their own timer and skip the per-level interval. With a
    // timer of 30 and 12 seconds waited, the reason reports 18 seconds to go; at exactly 30 the
    // gate opens.
    if (isBackgroundInterstitial) {
        if (!record.BackgroundInterstitialEnabled) return "background interstitials are off in the remote values";
        const int64_t lastShown = _dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::LAST_AD_SHOWN_TIME_KEY);
        const int64_t waited = TimeManager::GetTimeStatic() - lastShown;
        if (waited < record.BackgroundInterstitialTimer) {
            return fmt::format("the background interstitial timer has {0} s to go", record.BackgroundInterstitialTimer - waited);
        }
        return {};
    }
    if (!IsInterstitialIntervalEnded(CurrentLevel())) return "the interval since the last interstitial has not passed";
    return {};
}

void AdvertisementManager::ShowInterstitial(bool isBackgroundInterstitial, std::function<void()> onCompleted,
                                            std::function<void()> onFailed) {
    // A closed gate returns without running either callback, unlike ShowRewardedAd, which reports
    // a failure.
    if (!IsInterstitialReady(isBackgroundInterstitial)) return;
    // The adapter takes over the whole show, so neither the audio cancel nor the first-shown mark
    // below happens on this path.
    if (_interstitialAdapter.show) {
        _interstitialAdapter.show(isBackgroundInterstitial, std::move(onCompleted), std::move(onFailed));
        return;
    }
    // A recovery still pending from the previous ad is completed here, which resumes the music and
    // runs that ad's callback before this one is shown.
    if (_audioRecoveryManager != nullptr) _audioRecoveryManager->CancelRecoveryForNewAd();
    Info(std::string("Showing Interstitial Ad. Background: ") + TavrixLog::BoolText(isBackgroundInterstitial));
    if (!isBackgroundInterstitial && _dataScope != nullptr) {
        // Written before the service is asked to show, so the mark records the request and does
        // not wait for its outcome. Background shows leave it alone.
        _dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY, 1);
    }
    GetInterstitialService().ShowInterstitial(isBackgroundInterstitial, std::move(onCompleted), std::move(onFailed));
}

void AdvertisementManager::LoadInterstitial() {
    if (!RemoteValues::InterstitialAdData.IsActive) return;
    // Loading is allowed before the data scope exists; only a player known to have removed ads is
    // turned away. The level is not checked either, so an ad can be loaded ahead of the first
    // interstitial level.
    if (_dataScope != nullptr && IsRemoveAdsPlayer()) return;
    if (TavrixAds::IsInterstitialReady()) return;
    TavrixAds::LoadInterstitial();
}

namespace {
// Packs the calendar day into one integer that can be stored and compared: tm_year 130, tm_mon 2
// and tm_mday 7 give 2030 * 10000 + 3 * 100 + 7 = 20300307. gmtime_r splits the stamp without
// applying a time zone a second time.
int TodayKey() {
    const std::time_t seconds = static_cast<std::time_t>(TimeManager::GetTimeStatic());
    std::tm date{};
    gmtime_r(&seconds, &date);  // the stamp is local time already
    return (date.tm_year + 1900) * 10000 + (date.tm_mon + 1) * 100 + date.tm_mday;
}
}  // namespace

// Asks without claiming. The reward is due whenever the stored day differs from today, so a clock
// set back to another day also makes it due.
bool AdvertisementManager::IsDailyInterstitialRewardDue() {
    if (_interstitialAdapter.isDailyRewardDue) return _interstitialAdapter.isDailyRewardDue();
    if (_dataScope == nullptr) return false;
    return TodayKey() != _dataScope->GetPlayerConfig(PlayerConfigKeyConstants::INTERSTITIAL_REWARD_LAST_CLAIM_DATE_KEY);
}

bool AdvertisementManager::TryConsumeDailyInterstitialReward() {
    if (_interstitialAdapter.tryConsumeDailyReward) return _interstitialAdapter.tryConsumeDailyReward();
    if (_dataScope == nullptr) return false;
    // Read once, so the day that is compared is also the day that is stored, even if midnight
    // passes in between.
    const int dayKey = TodayKey();
    if (dayKey == _dataScope->GetPlayerConfig(PlayerConfigKeyConstants::INTERSTITIAL_REWARD_LAST_CLAIM_DATE_KEY)) return false;
    // Storing the day before returning true makes a second call on the same day return false.
    _dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::INTERSTITIAL_REWARD_LAST_CLAIM_DATE_KEY, dayKey);
    return true;
}

// ---- rewarded ----------------------------------------------------------------------------------

bool AdvertisementManager::IsRewardedAdAvailable() {
    const auto& record = RemoteValues::RewardedAdData;
    // Tells whether rewarded ads may be offered to this player at all; whether one is loaded is
    // left to RewardedClosedReason.
    if (_dataScope == nullptr || !record.IsActive) return false;
    if (CurrentLevel() < record.FirstLevel) return false;
    // Purchasers are excluded only when the remote switch is on and their own flag is 1; either
    // one alone leaves the offer open.
    return !(record.IAPUserOnOffLogicActive &&
             _dataScope->GetPlayerConfig(PlayerConfigKeyConstants::PURCHASER_REWARDED_OFF_KEY) == 1);
}

bool AdvertisementManager::IsRewardedAdReady() { return RewardedClosedReason().empty(); }

// An empty string means ready, as for interstitials. The debug skip comes first because it needs
// no loaded ad, so it opens the gate even in the level editor or with rewarded ads switched off
// remotely.
std::string AdvertisementManager::RewardedClosedReason() {
    if (DefineSymbolUtility::IsDevelopmentMode() && DebuggerRewardedSkipActive) return {};
    if (DefineSymbolUtility::IsLevelEditor()) return "the level editor shows no rewarded ads";
    if (!RemoteValues::RewardedAdData.IsActive) return "rewarded ads are off in the remote values";
    if (!GetRewardedService().IsRewardedAdReady()) return "no rewarded ad is loaded yet";
    return {};
}

void AdvertisementManager::ShowRewardedAd(std::string_view rewardedSource, std::function<void()> onCompleted,
                                          std::function<void()> onFailed) {
    // The skip grants the reward at once without showing an ad, and must be handled before the
    // ready check, which it would pass with nothing loaded.
    if (DefineSymbolUtility::IsDevelopmentMode() && DebuggerRewardedSkipActive) {
        if (onCompleted) onCompleted();
        return;
    }
    if (!IsRewardedAdReady()) {
        // The failure is reported before this call returns, so a caller must be ready for its
        // callback to run immediately.
        if (onFailed) onFailed();
        return;
    }
    if (_audioRecoveryManager != nullptr) _audioRecoveryManager->CancelRecoveryForNewAd();
    GetRewardedService().ShowRewardedAd(rewardedSource, std::move(onCompleted), std::move(onFailed));
}

void AdvertisementManager::LoadRewardedAd() {
    // An ad that is already loaded is kept and no second request is made.
    if (!RemoteValues::RewardedAdData.IsActive || TavrixAds::IsRewardedReady()) return;
    TavrixAds::LoadRewarded();
}

// ---- banner --------------------------------------------------------------------------------------

bool AdvertisementManager::IsBannerAvailable() {
    const auto& record = RemoteValues::BannerAdData;
    // The data scope is tested ahead of IsRemoveAdsPlayer, which would otherwise answer false for
    // a missing scope and let the banner through.
    return BannerService::BannerActive && _dataScope != nullptr && record.IsActive && !IsRemoveAdsPlayer() &&
           CurrentLevel() >= record.FirstLevel;
}

// Only switching on is gated and creates the banner first. Switching off is passed on
// unconditionally, so a banner can still be hidden once the player has removed ads or the data
// scope is gone.
void AdvertisementManager::ToggleBanner(bool isActive) {
    if (isActive) {
        if (!IsBannerAvailable()) return;
        TryCreateBanner();
        GetBannerService().ToggleBanner(true);
        return;
    }
    GetBannerService().ToggleBanner(false);
}

// Follows the same rule as ToggleBanner: showing needs an available banner, hiding does not.
void AdvertisementManager::SetBannerAdVisible(bool isVisible) {
    if (isVisible) {
        if (!IsBannerAvailable()) return;
        TryCreateBanner();
        GetBannerService().SetBannerAdVisible(true);
        return;
    }
    GetBannerService().SetBannerAdVisible(false);
}

// Checks less than IsBannerAvailable: the remote switch and the first level are not looked at, so
// a direct caller can create a banner that ToggleBanner would not yet show.
void AdvertisementManager::TryCreateBanner() {
    if (_dataScope == nullptr || IsRemoveAdsPlayer()) return;
    GetBannerService().TryCreateBanner();
}

void AdvertisementManager::TryDestroyBanner() { GetBannerService().TryDestroyBanner(); }
bool AdvertisementManager::IsBannerShown() { return GetBannerService().IsBannerShown(); }
services::MediationRect AdvertisementManager::GetBannerLayout() { return GetBannerService().GetBannerLayout(); }
engine::Rect AdvertisementManager::GetBannerRect() { return GetBannerService().GetBannerRect(); }

// ---- revenue and audio ---------------------------------------------------------------------------

void AdvertisementManager::UpdateAdRevenueValue(int key, double revenue) {
    // Missing, negative or non-numeric revenue is not booked (the totals only ever grow).
    if (!TavrixAdsConstants::IsUsableRevenue(revenue)) {
        // The refusal is logged with the key only, and the stored total stays as it was.
        TavrixLog::WarningLog(fmt::format("Ignored an unusable ad revenue for key {0}", key), TAG);
        return;
    }
    if (_dataScope != nullptr) _dataScope->UpdateRevenueValue(key, revenue);
}

// Does its work within the call: one output restart on an iOS device, then the music, then the
// callback. It does not start the recovery routine with its focus waits and attempts; the recovery
// manager only serves to reach the audio interface. The callback runs even when there is no
// manager or no audio.
void AdvertisementManager::RecoverAudioAfterAd(std::function<void()> onCompleted) {
    if (DefineSymbolUtility::IsIOS() && !DefineSymbolUtility::IsEditor()) engine::AudioMixer::RestartOutput();
    if (_audioRecoveryManager != nullptr) {
        if (IAdAudio* audio = _audioRecoveryManager->GetAudio()) audio->ResumeCurrentMusic();
    }
    if (onCompleted) onCompleted();
}
