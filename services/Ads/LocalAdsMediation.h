#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "services/Ads/IAdsMediation.h"
#include "services/Ads/StandInAdViews.h"
#include "services/Local/JsonLinesFile.h"

namespace services {

// How the simulated network answers for one ad unit.
struct SimulatedAdUnit {
    double FillProbability = 1.0;            // chance that a load fills
    double Cpm = 12.0;                       // US dollars per thousand impressions (may be scripted NaN or < 0)
    double LoadLatencySeconds = 1.0;         // real seconds from the request to its answer
    double DisplayFailureProbability = 0.0;  // chance that a show fails to display
    double ShowSeconds = 5.0;                // the stand-in screen's countdown
    bool NeverAnswers = false;               // loads get no answer at all
    bool NeverCloses = false;                // a shown ad never reports its close
};

// Stand-in ads mediation service: a scriptable simulated network. It starts on the next frame,
// outside the consent region; loads answer after their unit's latency (real time) and fill by
// the unit's probability, drawn from a generator seeded once (deterministic under a seed).
// A show opens a full-screen stand-in card with a countdown and a close button: a rewarded ad
// grants its reward when the countdown ends, and the card closes by itself then (or earlier
// through its button). The banner is a strip at the bottom of the window.
// Settings: the JSON file named by the setting "ads_network_file", else
// <persistent data folder>/ads_network.json when present:
//   {"seed": 7, "default": {"fill": 1, "cpm": 12, "latency": 1, "display_failure": 0,
//    "show_seconds": 5}, "units": {"<ad unit id>": {...same keys..., "never_answers": false,
//    "never_closes": false}}, "auto_close": true,
//    "consent": {"region": "gdpr"|"other", "consent_platform": true, "answer": "player"|"accept"|"decline"|"fail"}}
// The consent card in the window waits for the player with "answer": "player".
// What it was asked is appended to services/ads_mediation.jsonl. Main thread only.
class LocalAdsMediation final : public IAdsMediation {
public:
    static constexpr uint32_t DEFAULT_SEED = 20260101;
    // Window pixels of the banner per pixel of screen height.
    static constexpr float BANNER_HEIGHT_FRACTION = 0.06f;

    LocalAdsMediation();
    ~LocalAdsMediation() override;

    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsGdprRegion() const override { return _gdprRegion; }
    int ConsentGeography() const override { return _gdprRegion ? 1 : 2; }
    bool HasSupportedConsentPlatform() const override { return _consentPlatform; }
    bool IsUserConsentSet() const override { return _consentSet; }
    bool HasUserConsent() const override { return _hasConsent; }
    void ShowConsentForm(std::function<void(std::optional<std::string> error)> onCompleted) override;
    void SetVerboseLogging(bool enabled) override { _verbose = enabled; }
    // On: a shown stand-in ad names its network and creative.
    void SetCreativeDebuggerEnabled(bool enabled) override;
    bool IsCreativeDebuggerEnabled() const { return _creativeDebugger; }
    void ShowMediationDebugger() override;
    bool IsMediationDebuggerShowing() const { return _debuggerScreen.Get() != nullptr; }
    void HideMediationDebugger();
    // What the debugger screen lists, a line each: the service's state, then one line per ad
    // unit asked for (kind, id, ready or not, load requests).
    std::vector<std::string> MediationDebuggerLines() const;
    void SetMuted(bool muted) override;

    void LoadInterstitial(const std::string& adUnitId) override { RequestLoad(Kind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override { Show(Kind::Interstitial, adUnitId); }
    void LoadRewarded(const std::string& adUnitId) override { RequestLoad(Kind::Rewarded, adUnitId); }
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId) override { Show(Kind::Rewarded, adUnitId); }
    void CloseFullScreenAd() override;

    void CreateBanner(const std::string& adUnitId) override;
    void LoadBanner(const std::string& adUnitId) override { RequestLoad(Kind::Banner, adUnitId); }
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) override;
    MediationRect GetBannerLayout(const std::string& adUnitId) const override;

    // Answers the loads that are due and moves the shown card on. The network's own object
    // calls it once a frame; tests may call it after moving the real-time clock.
    void Step();

    // ---- settings and test hooks ----
    // Reads the settings file (see above); a missing file keeps the defaults, a damaged one
    // is logged and ignored.
    void LoadSettings();
    void ApplySettings(const nlohmann::json& settings);
    void SetSeed(uint32_t seed);
    void SetDefaultUnit(SimulatedAdUnit unit) { _defaultUnit = unit; }
    void SetUnit(const std::string& adUnitId, SimulatedAdUnit unit) { _units[adUnitId] = unit; }
    SimulatedAdUnit UnitFor(const std::string& adUnitId) const;
    // Off: a shown card waits for its button (or CloseShowing) after the countdown.
    void SetAutoClose(bool autoClose) { _autoClose = autoClose; }
    void SetBannerHeightFraction(float fraction) { _bannerHeightFraction = fraction; }
    void ScriptConsent(bool gdprRegion, bool consentPlatform, bool consentSet, bool hasConsent = false);
    void SetNeverInitializes(bool never) { _neverInitializes = never; }
    // A start held back by SetNeverInitializes reports itself now (a service that comes late).
    void CompleteHeldStart();
    void SetFormNeverCompletes(bool never) { _formNeverCompletes = never; }
    // How the consent card answers by itself: Accept (the default), Decline, Fail (the form
    // ends with an error) or Player (it waits for a click on one of its buttons).
    enum class ConsentFormAnswer : uint8_t { Accept, Decline, Fail, Player };
    void SetConsentFormAnswer(ConsentFormAnswer answer) { _formAnswer = answer; }
    int ConsentFormsShown() const { return _formsShown; }
    bool IsConsentFormShowing() const { return _consentCard.Get() != nullptr; }
    // The card's buttons (and the scripted answers) end the form here.
    void AnswerConsentForm(bool accepted);
    void FailConsentForm(std::string error);
    // Ends the card on screen as a person would: watched to the end (a rewarded ad grants its
    // reward first) or closed early through the button.
    void CloseShowing(bool watchedToEnd);
    bool IsShowing() const { return _showing.has_value(); }
    // Every loaded full-screen ad expires (as a network drops stale fills).
    void DropReadyAds() {
        _readyInterstitials.clear();
        _readyRewarded.clear();
    }
    std::string ShowingAdUnitId() const { return _showing ? _showing->adUnitId : std::string(); }
    double ShowingSecondsLeft() const;
    bool IsMuted() const { return _muted; }
    bool IsBannerVisible() const { return _banner.created && _banner.shown && _banner.loaded; }
    bool IsBannerCreated() const { return _banner.created; }
    int LoadRequests(const std::string& adUnitId) const;
    int ShowCount() const { return _showCount; }
    void ResetForTests();

private:
    enum class Kind : uint8_t { Interstitial, Rewarded, Banner };
    struct PendingLoad {
        Kind kind;
        std::string adUnitId;
        double dueTime;
    };
    struct Showing {
        Kind kind;
        std::string adUnitId;
        MediationAdInfo info;
        double startTime = 0.0;
        double seconds = 0.0;
        bool rewardGranted = false;
        bool neverCloses = false;
    };
    struct BannerState {
        std::string adUnitId;
        bool created = false;
        bool shown = false;
        bool loaded = false;
        float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    static const char* KindName(Kind kind);
    MediationFullScreenEvents& EventsOf(Kind kind) { return kind == Kind::Rewarded ? RewardedEvents : InterstitialEvents; }
    MediationAdInfo InfoFor(Kind kind, const std::string& adUnitId) const;
    bool Draw(double probability);
    void EnsureDriver();
    void RequestLoad(Kind kind, const std::string& adUnitId);
    void AnswerLoad(const PendingLoad& load);
    void Show(Kind kind, const std::string& adUnitId);
    void FinishShowing(bool watchedToEnd);
    void RefreshBannerView();

    JsonLinesFile _file;
    std::mt19937 _random{DEFAULT_SEED};
    SimulatedAdUnit _defaultUnit{};
    std::map<std::string, SimulatedAdUnit> _units;
    std::vector<PendingLoad> _pendingLoads;
    std::map<std::string, int> _loadRequests;
    std::map<std::string, Kind> _unitKinds;  // the kind each unit was last asked for as
    std::set<std::string> _readyInterstitials;
    std::set<std::string> _readyRewarded;
    std::optional<Showing> _showing;
    BannerState _banner;
    engine::WeakRef<StandInAdScreen> _screen;        // owned by the scene
    engine::WeakRef<StandInBannerView> _bannerView;  // owned by the scene
    engine::WeakRef<engine::Component> _driver;      // owned by the scene
    int _showCount = 0;
    bool _autoClose = true;
    float _bannerHeightFraction = BANNER_HEIGHT_FRACTION;
    bool _muted = false;
    bool _verbose = false;
    bool _creativeDebugger = false;
    bool _initialized = false;
    bool _gdprRegion = false;
    bool _consentPlatform = false;
    bool _consentSet = false;
    bool _neverInitializes = false;
    std::function<void()> _heldOnInitialized;
    bool _formNeverCompletes = false;
    bool _hasConsent = false;
    ConsentFormAnswer _formAnswer = ConsentFormAnswer::Accept;
    std::function<void(std::optional<std::string>)> _onConsentFormCompleted;
    engine::WeakRef<StandInConsentCard> _consentCard;           // owned by the scene
    engine::WeakRef<StandInMediationDebugger> _debuggerScreen;  // owned by the scene
    int _formsShown = 0;

    friend class StandInAdScreen;
};

}  // namespace services
