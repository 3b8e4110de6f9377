/*
 * Fronts the ad system: it owns the loaders, the ad unit service and the preferences in one shared
 * state, and turns plain load, ready and show calls into calls on particular ad units. For
 * full-screen ads the current floor logic type decides which units are used and in what order,
 * with the no-floor unit as the last choice. InitializeSdk must come first, because without the
 * loaders the load and show calls do nothing and the ready checks answer false. Remote floor
 * settings belong after it, since it puts both floor logic types back to Single.
 */
#include "TavrixSDK/Ads/Managers/TavrixAds.h"

#include <algorithm>

#include <fmt/format.h>

#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Ads/Services/TavrixAdsPrefs.h"
#include "TavrixSDK/Ads/Services/TavrixBanner.h"
#include "TavrixSDK/Ads/Services/TavrixInterstitial.h"
#include "TavrixSDK/Ads/Services/TavrixRewarded.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/TavrixAdsConstants.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr const char* TAG = TavrixAdsConstants::TAG;

struct AdsState {
    // Survives Reset, so the next InitializeSdk passes the same handlers on again. ResetForTests
    // empties it.
    std::vector<std::function<void()>> onSdkInitialized;
    std::unique_ptr<AdsCallbacks> interstitialCallbacks;
    std::unique_ptr<AdsCallbacks> rewardedCallbacks;
    std::unique_ptr<AdsCallbacks> bannerCallbacks;
    std::unique_ptr<TavrixInterstitial> interstitial;
    std::unique_ptr<TavrixRewarded> rewarded;
    std::unique_ptr<TavrixBanner> banner;
    std::unique_ptr<AdUnitService> adUnitService;
    std::unique_ptr<TavrixAdsPrefs> prefs;
    // Not created by InitializeSdk; it is present only after SetAdUnitStateDebugger has been given
    // one.
    std::unique_ptr<AdUnitStateDebugger> adUnitStateDebugger;
    bool initialized = false;
};

// The state is allocated once and never deleted, so no destructor runs on it at program exit and
// code running late in shutdown can still reach it.
AdsState& S() {
    static AdsState* state = new AdsState;
    return *state;
}

void Info(const std::string& message) { TavrixLog::Log(message, TAG, TavrixLogType::Ads); }

// A unit with an empty id counts as no unit at all, so callers need a single test for both cases.
bool Usable(const AdUnit* unit) { return unit != nullptr && !unit->AdUnitId.empty(); }

// Gives null when the service does not exist yet or its banner unit has no id. The banner calls
// below rely on this and pass the unit on by reference without a further check.
const AdUnit* BannerUnit() {
    const AdUnitService* service = S().adUnitService.get();
    const AdUnit* unit = service != nullptr ? service->GetBannerAdUnit() : nullptr;
    return Usable(unit) ? unit : nullptr;
}
}  // namespace

void TavrixAds::AddSdkInitializedHandler(std::function<void()> handler) {
    // An empty handler is dropped here because calling an empty std::function throws. Add handlers
    // before InitializeSdk, which takes its copy of the list at that moment; one added later waits
    // for the next initialization.
    if (handler) S().onSdkInitialized.push_back(std::move(handler));
}

void TavrixAds::InitializeSdk() {
    AdsState& s = S();
    Info("Initializing Tavrix SDK");
    // Only the types are put back. The start floors and retry counts keep their earlier values,
    // which matter again once a remote setting selects an incremental type.
    _interstitialFloorLogicType = AdFloorLogicType::Single;
    RewardedFloorLogicType = AdFloorLogicType::Single;
    s.interstitialCallbacks = std::make_unique<AdsCallbacks>();
    s.rewardedCallbacks = std::make_unique<AdsCallbacks>();
    s.bannerCallbacks = std::make_unique<AdsCallbacks>();
    // Preferences and service are created before the loaders because each loader's Initialize
    // takes references to both.
    s.prefs = std::make_unique<TavrixAdsPrefs>();
    s.adUnitService = std::make_unique<AdUnitService>();
    // The callback owns a copy of the list, so a handler that registers another handler while
    // running cannot invalidate the loop over it.
    const std::vector<std::function<void()>> handlers = s.onSdkInitialized;
    services::IAdsMediation::Current().Initialize([handlers] {
        for (const auto& handler : handlers) handler();
    });
    s.interstitial = std::make_unique<TavrixInterstitial>();
    s.interstitial->Initialize(*s.prefs, *s.adUnitService);
    s.rewarded = std::make_unique<TavrixRewarded>();
    s.rewarded->Initialize(*s.prefs, *s.adUnitService);
    s.banner = std::make_unique<TavrixBanner>();
    s.banner->Initialize(*s.prefs, *s.adUnitService);
    // The service is initialized after the three loaders, so code in a loader's Initialize sees a
    // service that exists but has not been through its own Initialize.
    s.adUnitService->Initialize(*s.prefs);
    s.initialized = true;
    Info("Initialized Tavrix SDK");
}

// Tells that InitializeSdk ran to its end, not that the mediation layer is ready;
// IsMaxSdkInitialized answers that.
bool TavrixAds::IsInitialized() { return S().initialized; }

bool TavrixAds::IsMaxSdkInitialized() { return services::IAdsMediation::Current().IsInitialized(); }

// Tears down the debugger, the callback sets and the loaders, calling Reset on the debugger and on
// each loader before destroying it. The service, the preferences, the handlers and the initialized
// flag stay. Until InitializeSdk builds new loaders, load and show calls do nothing.
void TavrixAds::Reset() {
    AdsState& s = S();
    if (s.adUnitStateDebugger != nullptr) s.adUnitStateDebugger->Reset();
    s.adUnitStateDebugger.reset();
    // The callback sets go before the loaders are reset, so a loader that asks for them during its
    // Reset gets null.
    s.interstitialCallbacks.reset();
    s.rewardedCallbacks.reset();
    s.bannerCallbacks.reset();
    if (s.interstitial != nullptr) s.interstitial->Reset();
    s.interstitial.reset();
    if (s.rewarded != nullptr) s.rewarded->Reset();
    s.rewarded.reset();
    if (s.banner != nullptr) s.banner->Reset();
    s.banner.reset();
}

void TavrixAds::ResetForTests() {
    // Runs first so that the loaders are torn down while the service and preferences they were
    // initialized with still exist.
    Reset();
    AdsState& s = S();
    s.adUnitService.reset();
    s.prefs.reset();
    s.onSdkInitialized.clear();
    s.initialized = false;
    _interstitialFloorLogicType = AdFloorLogicType::Single;
    RewardedFloorLogicType = AdFloorLogicType::Single;
    _interstitialIncrementalStartFloor = _rewardedIncrementalStartFloor = 0;
    _interstitialIncrementalRetryCount = _rewardedIncrementalRetryCount = 0;
}

// The accessors here lend pointers that the shared state owns. They are null before InitializeSdk,
// and those to callbacks and loaders are null again after Reset, so fetch them anew instead of
// keeping them.
AdsCallbacks* TavrixAds::InterstitialCallbacks() { return S().interstitialCallbacks.get(); }
AdsCallbacks* TavrixAds::RewardedCallbacks() { return S().rewardedCallbacks.get(); }
AdsCallbacks* TavrixAds::BannerCallbacks() { return S().bannerCallbacks.get(); }
AdUnitService* TavrixAds::GetAdUnitService() { return S().adUnitService.get(); }
TavrixAdsPrefs* TavrixAds::GetPrefs() { return S().prefs.get(); }
TavrixInterstitial* TavrixAds::GetInterstitialLoader() { return S().interstitial.get(); }
TavrixRewarded* TavrixAds::GetRewardedLoader() { return S().rewarded.get(); }
TavrixBanner* TavrixAds::GetBannerLoader() { return S().banner.get(); }
AdUnitStateDebugger* TavrixAds::GetAdUnitStateDebugger() { return S().adUnitStateDebugger.get(); }

void TavrixAds::SetAdUnitStateDebugger(std::unique_ptr<AdUnitStateDebugger> debugger) {
    AdsState& s = S();
    // The outgoing debugger is reset before it is destroyed. Passing null therefore just removes
    // the current one.
    if (s.adUnitStateDebugger != nullptr) s.adUnitStateDebugger->Reset();
    s.adUnitStateDebugger = std::move(debugger);
}

void TavrixAds::SetMuted(bool isMuted) { services::IAdsMediation::Current().SetMuted(isMuted); }

void TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType floorLogicType, int incrementalStartFloor, int incrementalTryCount) {
    Info(fmt::format("Setting interstitial remote values: FloorLogicType={0}, IncrementalStartFloor={1}, IncrementalTryCount={2}",
                     AdFloorLogicTypeName(floorLogicType), incrementalStartFloor, incrementalTryCount));
    _interstitialFloorLogicType = floorLogicType;
    // The incoming value is lowered by one and kept from going below zero: 3 is stored as 2, while
    // 1 and 0 are both stored as 0.
    _interstitialIncrementalStartFloor = std::max(0, incrementalStartFloor - 1);
    _interstitialIncrementalRetryCount = incrementalTryCount;
}

// Applies the same lowering of the start floor as the interstitial version, to the separate
// rewarded settings, so the two kinds can run different floor logic at once.
void TavrixAds::SetRewardedRemoteValues(AdFloorLogicType floorLogicType, int incrementalStartFloor, int incrementalTryCount) {
    RewardedFloorLogicType = floorLogicType;
    _rewardedIncrementalStartFloor = std::max(0, incrementalStartFloor - 1);
    _rewardedIncrementalRetryCount = incrementalTryCount;
}

void TavrixAds::SetRemoteAdUnits(const std::vector<IncrementalAdUnitData>& interstitialAdUnits,
                                 const std::vector<IncrementalAdUnitData>& rewardedAdUnits) {
    // Without a service the lists are dropped, not kept for later, so this has to follow
    // InitializeSdk.
    if (AdUnitService* service = S().adUnitService.get()) service->SetRemoteAdUnits(interstitialAdUnits, rewardedAdUnits);
}

// ---- full-screen kinds ---------------------------------------------------------------------------

void TavrixAds::LoadInterstitial() {
    TavrixInterstitial* loader = S().interstitial.get();
    if (loader == nullptr) return;
    // When TryDeferLoad returns false the load happens right away; when it returns true the loader
    // has taken over the callback. The callback captures nothing and looks the state up again when
    // it runs, so it holds no pointer to a loader that Reset may have destroyed meanwhile.
    if (!loader->TryDeferLoad([] { LoadInterstitialImmediate(); })) LoadInterstitialImmediate();
}

void TavrixAds::LoadRewarded() {
    TavrixRewarded* loader = S().rewarded.get();
    if (loader == nullptr) return;
    // Same agreement as for interstitials: exactly one of the two paths is taken here, either the
    // deferred callback or the direct call.
    if (!loader->TryDeferLoad([] { LoadRewardedImmediate(); })) LoadRewardedImmediate();
}

void TavrixAds::LoadInterstitialImmediate() {
    AdsState& s = S();
    // Checked again although LoadInterstitial has already tested the loader, because a deferred
    // call can arrive after Reset.
    if (s.interstitial == nullptr || s.adUnitService == nullptr) return;
    const AdUnitService& units = *s.adUnitService;
    switch (_interstitialFloorLogicType) {
        case AdFloorLogicType::Multiple:
            // Both units are requested straight away, without waiting for the first result, so the
            // no-floor ad can stand in if the high-floor one does not fill.
            s.interstitial->LoadInterstitial(units.GetInterstitialHighFloorAdUnit());
            s.interstitial->LoadInterstitial(units.GetInterstitialNoFloorAdUnit());
            return;
        case AdFloorLogicType::Incremental:
        case AdFloorLogicType::IncrementalToCeiling:
            // The two incremental types load the same way; the service supplies whichever
            // incremental unit is current.
            s.interstitial->LoadInterstitial(units.GetInterstitialIncrementalAdUnit());
            s.interstitial->LoadInterstitial(units.GetInterstitialNoFloorAdUnit());
            return;
        // Takes Single and also values outside the named types, so a load still goes out for an
        // unknown type, although IsInterstitialReady answers false for it.
        default: s.interstitial->LoadInterstitial(units.GetInterstitialNoFloorAdUnit()); return;
    }
}

void TavrixAds::LoadRewardedImmediate() {
    AdsState& s = S();
    if (s.rewarded == nullptr || s.adUnitService == nullptr) return;
    const AdUnitService& units = *s.adUnitService;
    // Mirrors the interstitial choice, driven by the rewarded type: one unit for Single, otherwise
    // the floored unit followed by the no-floor one.
    switch (RewardedFloorLogicType) {
        case AdFloorLogicType::Multiple:
            s.rewarded->LoadRewarded(units.GetRewardedHighFloorAdUnit());
            s.rewarded->LoadRewarded(units.GetRewardedNoFloorAdUnit());
            return;
        case AdFloorLogicType::Incremental:
        case AdFloorLogicType::IncrementalToCeiling:
            s.rewarded->LoadRewarded(units.GetRewardedIncrementalAdUnit());
            s.rewarded->LoadRewarded(units.GetRewardedNoFloorAdUnit());
            return;
        default: s.rewarded->LoadRewarded(units.GetRewardedNoFloorAdUnit()); return;
    }
}

bool TavrixAds::IsInterstitialReady() {
    AdsState& s = S();
    if (s.interstitial == nullptr || s.adUnitService == nullptr) return false;
    const AdUnitService& units = *s.adUnitService;
    switch (_interstitialFloorLogicType) {
        case AdFloorLogicType::Multiple:
            Info("IsInterstitialReady: Multiple floor logic");
            // One ready unit is enough, and the no-floor unit is only asked when the high-floor
            // one is not ready.
            return s.interstitial->IsInterstitialReady(units.GetInterstitialHighFloorAdUnit()) ||
                   s.interstitial->IsInterstitialReady(units.GetInterstitialNoFloorAdUnit());
        case AdFloorLogicType::Single:
            Info("IsInterstitialReady: Single floor logic");
            return s.interstitial->IsInterstitialReady(units.GetInterstitialNoFloorAdUnit());
        case AdFloorLogicType::Incremental:
        case AdFloorLogicType::IncrementalToCeiling:
            Info("IsInterstitialReady: Incremental floor logic. FloorLogicType=" +
                 AdFloorLogicTypeName(_interstitialFloorLogicType));
            return s.interstitial->IsInterstitialReady(units.GetInterstitialIncrementalAdUnit()) ||
                   s.interstitial->IsInterstitialReady(units.GetInterstitialNoFloorAdUnit());
    }
    // Reached only when the type holds none of the values handled above, such as an out-of-range
    // number cast to the enumeration. The number is logged because such a value has no name.
    Info(fmt::format("IsInterstitialReady: InterstitialFloorLogicType is not set, returning false. Current value={0}",
                     static_cast<int>(_interstitialFloorLogicType)));
    return false;
}

bool TavrixAds::IsRewardedReady() {
    AdsState& s = S();
    if (s.rewarded == nullptr || s.adUnitService == nullptr) return false;
    const AdUnitService& units = *s.adUnitService;
    // Same rules as for interstitials, without the logging; an unknown type falls through to
    // false.
    switch (RewardedFloorLogicType) {
        case AdFloorLogicType::Multiple:
            return s.rewarded->IsRewardedReady(units.GetRewardedHighFloorAdUnit()) ||
                   s.rewarded->IsRewardedReady(units.GetRewardedNoFloorAdUnit());
        case AdFloorLogicType::Single: return s.rewarded->IsRewardedReady(units.GetRewardedNoFloorAdUnit());
        case AdFloorLogicType::Incremental:
        case AdFloorLogicType::IncrementalToCeiling:
            return s.rewarded->IsRewardedReady(units.GetRewardedIncrementalAdUnit()) ||
                   s.rewarded->IsRewardedReady(units.GetRewardedNoFloorAdUnit());
    }
    return false;
}

void TavrixAds::ShowInterstitial() {
    AdsState& s = S();
    Info("Trying to show interstitial ad.");
    if (s.interstitial == nullptr || s.adUnitService == nullptr) return;
    const AdUnitService& units = *s.adUnitService;
    TavrixInterstitial& loader = *s.interstitial;
    // Stays null for an unknown floor type, so nothing is shown then, in line with the false from
    // IsInterstitialReady.
    const AdUnit* picked = nullptr;
    switch (_interstitialFloorLogicType) {
        case AdFloorLogicType::Single: picked = units.GetInterstitialNoFloorAdUnit(); break;
        case AdFloorLogicType::Multiple: {
            const AdUnit* high = units.GetInterstitialHighFloorAdUnit();
            // The loader picks an id by revenue, given the high-floor id or an empty text when
            // there is no such unit, and the service turns that id back into a unit. If that unit
            // is not ready the high-floor unit is tried, then the no-floor one. With only the
            // no-floor ad loaded, both checks fail and the no-floor unit is picked.
            picked = units.GetAdUnitData(loader.GetHighValueAdRevenueAdUnitId(high != nullptr ? high->AdUnitId : ""));
            if (!loader.IsInterstitialReady(picked)) picked = high;
            if (!loader.IsInterstitialReady(picked)) picked = units.GetInterstitialNoFloorAdUnit();
            break;
        }
        case AdFloorLogicType::Incremental:
        case AdFloorLogicType::IncrementalToCeiling:
            // The loader may choose a different unit from the current incremental one passed in,
            // so its answer is what gets tested for readiness.
            picked = loader.GetHighValueAdUnitIdOnIncrementalLogic(units.GetInterstitialIncrementalAdUnit());
            if (!loader.IsInterstitialReady(picked)) picked = units.GetInterstitialNoFloorAdUnit();
            break;
    }
    // Only a missing unit or an empty id stops the call here. The no-floor fallback is passed on
    // without a readiness check, so the loader has to deal with an ad that is not loaded.
    if (!Usable(picked)) return;
    Info("Showing interstitial ad with ad unit id: " + picked->AdUnitId);
    loader.ShowInterstitial(picked);
}

void TavrixAds::ShowRewarded() {
    AdsState& s = S();
    if (s.rewarded == nullptr || s.adUnitService == nullptr) return;
    const AdUnitService& units = *s.adUnitService;
    TavrixRewarded& loader = *s.rewarded;
    const AdUnit* picked = nullptr;
    switch (RewardedFloorLogicType) {
        case AdFloorLogicType::Single:
            picked = units.GetRewardedNoFloorAdUnit();
            Info("Rewarded floor logic type is single. Showing no floor ad unit.");
            break;
        case AdFloorLogicType::Multiple: {
            const AdUnit* high = units.GetRewardedHighFloorAdUnit();
            // Same three steps as for interstitials: the unit chosen by revenue, then the
            // high-floor unit, then the no-floor unit, each used only if the one before is not
            // ready.
            picked = units.GetAdUnitData(loader.GetHighValueAdRevenueAdUnitId(high != nullptr ? high->AdUnitId : ""));
            if (!loader.IsRewardedReady(picked)) picked = high;
            if (!loader.IsRewardedReady(picked)) picked = units.GetRewardedNoFloorAdUnit();
            // Describes the rule, not the outcome: the same text is logged whichever unit was
            // picked, and even if the check below then shows nothing.
            Info(
                "Rewarded floor logic type is multiple. Showing high floor ad unit if it's ready, otherwise showing no floor ad "
                "unit.");
            break;
        }
        case AdFloorLogicType::Incremental:
        case AdFloorLogicType::IncrementalToCeiling:
            picked = loader.GetHighValueAdUnitIdOnIncrementalLogic(units.GetRewardedIncrementalAdUnit());
            if (!loader.IsRewardedReady(picked)) picked = units.GetRewardedNoFloorAdUnit();
            Info(
                "Rewarded floor logic type is incremental. Showing incremental ad unit if it's ready, otherwise showing no floor "
                "ad unit.");
            break;
    }
    if (!Usable(picked)) return;
    loader.ShowRewarded(picked);
}

void TavrixAds::CloseFullScreenAd() {
    Info("Closing the full-screen ad the game stopped waiting for.");
    // Goes straight to the mediation layer, so it needs no loader and does not depend on which
    // kind of ad is open.
    services::IAdsMediation::Current().CloseFullScreenAd();
}

// ---- banner ----------------------------------------------------------------------------------------

void TavrixAds::CreateBanner() {
    // Needs both a usable unit and a live banner loader. The unit can still be found after Reset,
    // because the service stays, so the loader is tested separately.
    if (const AdUnit* unit = BannerUnit(); unit != nullptr && S().banner != nullptr) S().banner->CreateBanner(*unit);
}

void TavrixAds::DestroyBanner() {
    if (const AdUnit* unit = BannerUnit(); unit != nullptr && S().banner != nullptr) S().banner->DestroyBanner(*unit);
}

void TavrixAds::LoadBanner() {
    if (const AdUnit* unit = BannerUnit(); unit != nullptr && S().banner != nullptr) S().banner->LoadBanner(*unit);
}

void TavrixAds::ShowBanner() {
    // The one banner call here that also requires the mediation layer to be initialized. An
    // earlier request is dropped and not repeated from here, so the caller must ask again.
    if (!IsMaxSdkInitialized()) return;
    if (const AdUnit* unit = BannerUnit(); unit != nullptr && S().banner != nullptr) S().banner->ShowBanner(*unit);
}

void TavrixAds::HideBanner() {
    if (const AdUnit* unit = BannerUnit(); unit != nullptr && S().banner != nullptr) S().banner->HideBanner(*unit);
}

void TavrixAds::SetBannerBackgroundColor(float r, float g, float b, float a) {
    if (const AdUnit* unit = BannerUnit(); unit != nullptr && S().banner != nullptr) {
        S().banner->SetBannerBackgroundColor(*unit, r, g, b, a);
    }
}

services::MediationRect TavrixAds::GetBannerLayout() {
    const AdUnit* unit = BannerUnit();
    // With no usable unit or no loader the result is a value-initialized rectangle, which callers
    // should be ready to receive.
    if (unit == nullptr || S().banner == nullptr) return {};
    return S().banner->GetBannerLayout(*unit);
}

// ---- monitor and revenue ---------------------------------------------------------------------------

std::string TavrixAds::GetCurrentInterstitialIncrementalAdUnitDebug() {
    const AdUnitService* service = S().adUnitService.get();
    // Returns readable text in either case, so a display can print it without a null check.
    return service != nullptr ? service->GetCurrentInterstitialIncrementalAdUnitDebug() : "Ad unit service is not initialized";
}

std::string TavrixAds::GetCurrentRewardedIncrementalAdUnitDebug() {
    const AdUnitService* service = S().adUnitService.get();
    return service != nullptr ? service->GetCurrentRewardedIncrementalAdUnitDebug() : "Ad unit service is not initialized";
}

void TavrixAds::DispatchRevenuePaid(AdType adType, const std::string& adUnitId, const AdInfo& info) {
    AdsState& s = S();
    // Hands the payment to the loader of its own kind, with id and info unchanged. If that loader
    // is gone, as after Reset, the event is dropped.
    switch (adType) {
        case AdType::Interstitial:
            if (s.interstitial != nullptr) s.interstitial->HandleRevenuePaid(adUnitId, info);
            return;
        case AdType::Rewarded:
            if (s.rewarded != nullptr) s.rewarded->HandleRevenuePaid(adUnitId, info);
            return;
        case AdType::Banner:
            if (s.banner != nullptr) s.banner->HandleBannerRevenuePaid(adUnitId, info);
            return;
    }
}
