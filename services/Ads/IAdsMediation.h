#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace services {

// What the network reports about one impression or load.
struct MediationAdInfo {
    std::string AdUnitId;
    double Revenue = 0.0;  // US dollars for one impression; a broken network may send NaN or < 0
    std::optional<std::string> RevenuePrecision;
    std::string NetworkName;
    std::string CreativeId;
    std::string NetworkPlacement;
    std::string Placement;
    std::optional<std::string> DspName;
    std::optional<std::string> WaterfallName;
    std::optional<std::string> WaterfallTestName;
};

// Why a load or a show failed. Any part may be missing, and so may the whole record (nullptr).
struct MediationErrorInfo {
    std::optional<std::string> Code;  // the error code's name, e.g. "NoFill"
    std::optional<std::string> Message;
    std::optional<std::string> AdLoadFailureInfo;
    std::optional<std::string> MediatedNetworkErrorMessage;
};

struct MediationReward {
    std::string Label;
    int Amount = 0;
};

// Pixels of the window, y measured from the top.
struct MediationRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const MediationRect&) const = default;
};

// The events of interstitial and rewarded advertisements, each with the ad unit id. Revenue
// paid may arrive on another thread; everything else arrives on the main thread.
struct MediationFullScreenEvents {
    engine::Event<const std::string&, const MediationAdInfo&> OnLoaded;
    engine::Event<const std::string&, const MediationErrorInfo*> OnLoadFailed;
    engine::Event<const std::string&, const MediationAdInfo&> OnDisplayed;
    engine::Event<const std::string&, const MediationAdInfo&> OnClicked;
    engine::Event<const std::string&, const MediationAdInfo&> OnHidden;
    engine::Event<const std::string&, const MediationErrorInfo*, const MediationAdInfo&> OnDisplayFailed;
    engine::Event<const std::string&, const MediationAdInfo&> OnRevenuePaid;
    engine::Event<const std::string&, const MediationReward&, const MediationAdInfo&> OnReceivedReward;  // rewarded only
};

struct MediationBannerEvents {
    engine::Event<const std::string&, const MediationAdInfo&> OnLoaded;
    engine::Event<const std::string&, const MediationErrorInfo*> OnLoadFailed;
    engine::Event<const std::string&, const MediationAdInfo&> OnClicked;
    engine::Event<const std::string&, const MediationAdInfo&> OnRevenuePaid;
    engine::Event<const std::string&, const MediationAdInfo&> OnExpanded;
    engine::Event<const std::string&, const MediationAdInfo&> OnCollapsed;
};

// The ads mediation service: its start, the consent flow and the three ad kinds. Every ad
// operation but CloseFullScreenAd takes the ad unit id. Callbacks arrive in a later frame than the call that caused
// them. Main thread only.
class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;

    // ---- start and consent ----
    // Starts the service; onInitialized runs once it reports itself ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsGdprRegion() const = 0;
    // The user's region as the service reports it: unknown 0, GDPR 1, other 2.
    virtual int ConsentGeography() const = 0;
    virtual bool HasSupportedConsentPlatform() const = 0;
    virtual bool IsUserConsentSet() const = 0;
    virtual bool HasUserConsent() const = 0;  // meaningful once the consent is set
    // Shows the consent form for an existing user; onCompleted runs when it closes, with the
    // error text when the form failed (then no consent was recorded).
    virtual void ShowConsentForm(std::function<void(std::optional<std::string> error)> onCompleted) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    // The service's creative debugger: what network and creative filled a shown ad.
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    // The service's own mediation debugger screen over the game: its state, the ad units it was
    // asked for and their fill. Closed by its own button.
    virtual void ShowMediationDebugger() = 0;
    virtual void SetMuted(bool muted) = 0;

    // ---- interstitial and rewarded ----
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId) = 0;
    // Takes down the interstitial or rewarded ad on screen, if any, once the game has stopped
    // waiting for its close: its view goes and nothing more is reported about it.
    virtual void CloseFullScreenAd() = 0;

    // ---- banner (bottom centre) ----
    virtual void CreateBanner(const std::string& adUnitId) = 0;  // also starts its first load
    virtual void LoadBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) = 0;
    virtual MediationRect GetBannerLayout(const std::string& adUnitId) const = 0;

    MediationFullScreenEvents InterstitialEvents;
    MediationFullScreenEvents RewardedEvents;
    MediationBannerEvents BannerEvents;

    // The installed service (the local stand-in unless a test installs another).
    static IAdsMediation& Current();
    static void SetCurrent(IAdsMediation* service);  // nullptr restores the stand-in
};

}  // namespace services
