/*
 * Simulates an ads network in-process, so the game's ad and consent flows run without a real one.
 * Load requests wait in a pending list until a per-frame driver calls Step, which draws fill or no
 * fill, updates the ready sets and raises the events. Showing an ad consumes its ready entry and
 * keeps one current showing, whose time Step also watches. Start, scripted consent answers and
 * display results go through the main thread dispatcher, so they arrive after the call that caused
 * them. JSON settings and one seeded random generator decide the outcomes, and most calls are also
 * appended to a record file.
 */
#include "services/Ads/LocalAdsMediation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/EngineLog.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "services/Ads/StandInAdViews.h"

namespace services {
namespace {
// Holds a plain pointer and never deletes it: whoever installs a service must keep it alive until
// another one, or nullptr, replaces it.
std::atomic<IAdsMediation*> g_current{nullptr};

LocalAdsMediation& StandIn() {
    static LocalAdsMediation standIn;
    return standIn;
}

// Steps the installed network once a frame; lives on a persistent object of its own. It asks
// for the installed one each time, so a network may go before its object does.
class LocalAdsNetworkDriver final : public engine::Component {
public:
    // The cast gives null when the installed service is of another class, and the frame then does
    // nothing.
    void Update() override {
        if (auto* network = dynamic_cast<LocalAdsMediation*>(&IAdsMediation::Current())) network->Step();
    }
};

// Load deadlines and show times are both measured on this one clock, so they can be compared
// directly in Step.
double Now() { return engine::Time::RealtimeSinceStartup(); }

// Overlays the JSON on the unit passed in: a missing key or one of the wrong type keeps the value
// it had. With a base fill of 0.5, {"latency": 2} gives fill 0.5 and latency 2. Probabilities are
// not clamped here, because Draw treats anything at or beyond 0 and 1 as certain.
SimulatedAdUnit ReadUnit(const nlohmann::json& json, SimulatedAdUnit unit) {
    if (!json.is_object()) return unit;
    auto number = [&json](const char* key, double fallback) {
        const auto it = json.find(key);
        return it != json.end() && it->is_number() ? it->get<double>() : fallback;
    };
    auto flag = [&json](const char* key, bool fallback) {
        const auto it = json.find(key);
        return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    unit.FillProbability = number("fill", unit.FillProbability);
    // A null CPM scripts a network that reports no usable revenue.
    if (const auto it = json.find("cpm"); it != json.end() && it->is_null()) {
        // The NaN passes through the division in InfoFor, so listeners receive a NaN revenue.
        unit.Cpm = std::numeric_limits<double>::quiet_NaN();
    } else {
        unit.Cpm = number("cpm", unit.Cpm);
    }
    // A negative latency becomes 0, which still means an answer in a later Step and never inside
    // the load call.
    unit.LoadLatencySeconds = std::max(0.0, number("latency", unit.LoadLatencySeconds));
    unit.DisplayFailureProbability = number("display_failure", unit.DisplayFailureProbability);
    unit.ShowSeconds = std::max(0.0, number("show_seconds", unit.ShowSeconds));
    unit.NeverAnswers = flag("never_answers", unit.NeverAnswers);
    unit.NeverCloses = flag("never_closes", unit.NeverCloses);
    return unit;
}

// Destroys the whole game object that carries the component, not the component alone. A reference
// whose object has already gone is just cleared, so calling this twice does no more than calling
// it once.
template <class T>
void DestroyObjectOf(engine::WeakRef<T>& component) {
    if (T* alive = component.Get()) engine::GameObject::Destroy(alive->GetGameObject());
    component.Reset();
}
}  // namespace

IAdsMediation& IAdsMediation::Current() {
    IAdsMediation* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IAdsMediation::SetCurrent(IAdsMediation* service) { g_current = service; }

LocalAdsMediation::LocalAdsMediation() : _file("ads_mediation.jsonl") {}

// The static stand-in goes at process exit, after the scene's registry: nothing here may
// touch the scene.
LocalAdsMediation::~LocalAdsMediation() = default;

// These names become part of the recorded calls, such as "load_rewarded", and of the creative and
// placement ids in InfoFor, so renaming one changes both.
const char* LocalAdsMediation::KindName(Kind kind) {
    switch (kind) {
        case Kind::Interstitial: return "interstitial";
        case Kind::Rewarded: return "rewarded";
        case Kind::Banner: return "banner";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

void LocalAdsMediation::Initialize(std::function<void()> onInitialized) {
    _file.Append({{"call", "initialize"}});
    // Settings are read before readiness is queued, so the initialized callback already sees the
    // configured units and consent state.
    LoadSettings();
    if (_neverInitializes) {
        // A start that is held keeps its callback here and reports nothing until
        // CompleteHeldStart.
        _heldOnInitialized = std::move(onInitialized);
        return;
    }
    // Like the real client, readiness is reported from the dispatcher, never inside the call.
    engine::MainThreadDispatcher::Enqueue([this, onInitialized = std::move(onInitialized)] {
        // The flag and the driver come before the callback, so a callback that requests a load
        // finds the network ready and being stepped. The queued lambda holds this, so the instance
        // must outlive the dispatch.
        _initialized = true;
        EnsureDriver();
        if (onInitialized) onInitialized();
    });
}

// Releases a start held by Initialize, again through the dispatcher. Without a held callback it
// still marks the network initialized.
void LocalAdsMediation::CompleteHeldStart() {
    _neverInitializes = false;
    std::function<void()> onInitialized = std::move(_heldOnInitialized);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _heldOnInitialized = nullptr;
    engine::MainThreadDispatcher::Enqueue([this, onInitialized = std::move(onInitialized)] {
        _initialized = true;
        EnsureDriver();
        if (onInitialized) onInitialized();
    });
}

// The stored callback doubles as the sign that a form is open: AnswerConsentForm and
// FailConsentForm return at once when it is empty, so a form completes at most once.
void LocalAdsMediation::ShowConsentForm(std::function<void(std::optional<std::string> error)> onCompleted) {
    ++_formsShown;
    _file.Append({{"call", "show_consent_form"}});
    _onConsentFormCompleted = std::move(onCompleted);
    // At most one card is on screen; one left from an earlier call goes before its successor is
    // made.
    if (StandInConsentCard* old = _consentCard.Get()) engine::GameObject::Destroy(old->GetGameObject());
    _consentCard.Reset(&StandInConsentCard::Create(*this));
    // Nothing is queued in either case: the callback waits until AnswerConsentForm or
    // FailConsentForm is called.
    if (_formNeverCompletes || _formAnswer == ConsentFormAnswer::Player) return;
    // A scripted answer comes a frame later, as a person's would.
    engine::MainThreadDispatcher::Enqueue([this] {
        if (_formAnswer == ConsentFormAnswer::Fail) {
            FailConsentForm("the consent form could not be loaded");
        } else {
            AnswerConsentForm(_formAnswer == ConsentFormAnswer::Accept);
        }
    });
}

void LocalAdsMediation::AnswerConsentForm(bool accepted) {
    if (!_onConsentFormCompleted) return;
    _consentSet = true;
    _hasConsent = accepted;
    _file.Append({{"call", "consent_answered"}, {"has_consent", accepted}});
    if (StandInConsentCard* card = _consentCard.Get()) engine::GameObject::Destroy(card->GetGameObject());
    _consentCard.Reset();
    // The callback is taken out and the member cleared before the call, so it may open another
    // form without that form's callback being wiped afterwards.
    auto onCompleted = std::move(_onConsentFormCompleted);
    _onConsentFormCompleted = nullptr;
    onCompleted(std::nullopt);
}

// Closes the form without touching the consent flags: a consent that was unset stays unset, unlike
// after a refusal, which sets it to false.
void LocalAdsMediation::FailConsentForm(std::string error) {
    if (!_onConsentFormCompleted) return;
    _file.Append({{"call", "consent_failed"}, {"error", error}});
    if (StandInConsentCard* card = _consentCard.Get()) engine::GameObject::Destroy(card->GetGameObject());
    _consentCard.Reset();
    auto onCompleted = std::move(_onConsentFormCompleted);
    _onConsentFormCompleted = nullptr;
    onCompleted(std::move(error));
}

void LocalAdsMediation::SetCreativeDebuggerEnabled(bool enabled) {
    _creativeDebugger = enabled;
    _file.Append({{"call", "set_creative_debugger_enabled"}, {"enabled", enabled}});
}

void LocalAdsMediation::ShowMediationDebugger() {
    _file.Append({{"call", "show_mediation_debugger"}});
    // A second call while the screen is up is recorded but opens no second screen.
    if (_debuggerScreen.Get() == nullptr) _debuggerScreen = &StandInMediationDebugger::Create(*this);
}

void LocalAdsMediation::HideMediationDebugger() {
    if (StandInMediationDebugger* screen = _debuggerScreen.Get()) engine::GameObject::Destroy(screen->GetGameObject());
    _debuggerScreen.Reset();
}

// Builds the text from the current state at each call. Units appear once a load was requested for
// them, under the kind of their latest request, for example "rewarded unit-a: ready, 2 load
// requests".
std::vector<std::string> LocalAdsMediation::MediationDebuggerLines() const {
    std::vector<std::string> lines;
    lines.push_back("Network: simulated stand-in");
    lines.push_back(fmt::format("Initialised: {0}", _initialized ? "yes" : "no"));
    lines.push_back(fmt::format("Consent: {0}, {1}", _gdprRegion ? "GDPR region" : "outside GDPR",
                                !_consentSet ? "not set" : (_hasConsent ? "given" : "refused")));
    lines.push_back(fmt::format("Creative debugger: {0}", _creativeDebugger ? "on" : "off"));
    lines.push_back(fmt::format("Muted: {0}", _muted ? "yes" : "no"));
    if (_unitKinds.empty()) lines.push_back("No ad unit was asked for yet.");
    for (const auto& [adUnitId, kind] : _unitKinds) {
        bool ready = false;
        if (kind == Kind::Interstitial) ready = _readyInterstitials.contains(adUnitId);
        if (kind == Kind::Rewarded) ready = _readyRewarded.contains(adUnitId);
        // There is one banner slot, so a banner unit that has since been replaced there shows as
        // not ready.
        if (kind == Kind::Banner) ready = _banner.adUnitId == adUnitId && _banner.loaded;
        lines.push_back(fmt::format("{0} {1}: {2}, {3} load requests", KindName(kind), adUnitId, ready ? "ready" : "not ready",
                                    LoadRequests(adUnitId)));
    }
    return lines;
}

void LocalAdsMediation::SetMuted(bool muted) {
    _muted = muted;
    _file.Append({{"call", "set_muted"}, {"muted", muted}});
}

void LocalAdsMediation::LoadSettings() {
    std::filesystem::path path = engine::io::Settings::Get("ads_network_file");
    if (path.empty()) path = engine::io::Files::PersistentDir() / "ads_network.json";
    // The file is optional: without it the current settings stay, and no warning is given.
    if (!engine::io::Files::IsFile(path)) return;
    const auto text = engine::io::Files::ReadAllText(path);
    // The false argument makes a syntax error yield a discarded value instead of an exception.
    // That value, like the null used for unreadable text, is not an object, so the one check below
    // covers both.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        engine::EngineWarning(fmt::format("Ads network settings are not a JSON object, ignored: {0}", path.string()));
        return;
    }
    ApplySettings(json);
}

// Applies only the keys that are present and of the right type, on top of the current state, so
// calls with partial settings add up.
void LocalAdsMediation::ApplySettings(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    // Negative seeds are ignored, and larger ones keep their low 32 bits: 4294967297 seeds with 1.
    if (const auto it = settings.find("seed"); it != settings.end() && it->is_number_integer() && it->get<int64_t>() >= 0) {
        SetSeed(static_cast<uint32_t>(it->get<int64_t>()));
    }
    if (const auto it = settings.find("auto_close"); it != settings.end() && it->is_boolean()) _autoClose = it->get<bool>();
    // The default must be read before the units, because each unit starts from it. With a default
    // fill of 0.2, a unit that sets only its CPM also fills at 0.2.
    if (const auto it = settings.find("default"); it != settings.end()) _defaultUnit = ReadUnit(*it, _defaultUnit);
    if (const auto it = settings.find("units"); it != settings.end() && it->is_object()) {
        // An entry is rebuilt from the default and not from its earlier record, so naming a unit
        // again drops overrides that are not repeated.
        for (const auto& [id, unit] : it->items()) _units[id] = ReadUnit(unit, _defaultUnit);
    }
    if (const auto it = settings.find("consent"); it != settings.end() && it->is_object()) {
        const nlohmann::json& consent = *it;
        if (const auto r = consent.find("region"); r != consent.end() && r->is_string())
            _gdprRegion = r->get<std::string>() == "gdpr";
        if (const auto p = consent.find("consent_platform"); p != consent.end() && p->is_boolean())
            _consentPlatform = p->get<bool>();
        if (const auto a = consent.find("answer"); a != consent.end() && a->is_string()) {
            // An unknown answer leaves the current one in place, whereas a region other than
            // "gdpr" counts as outside it.
            const std::string answer = a->get<std::string>();
            if (answer == "player") _formAnswer = ConsentFormAnswer::Player;
            if (answer == "accept") _formAnswer = ConsentFormAnswer::Accept;
            if (answer == "decline") _formAnswer = ConsentFormAnswer::Decline;
            if (answer == "fail") _formAnswer = ConsentFormAnswer::Fail;
        }
    }
}

// The same seed and the same order of draws give the same fills and display failures.
void LocalAdsMediation::SetSeed(uint32_t seed) { _random.seed(seed); }

// A unit with its own record does not follow later changes of the default, as the default was
// merged into it when the settings were applied.
SimulatedAdUnit LocalAdsMediation::UnitFor(const std::string& adUnitId) const {
    const auto it = _units.find(adUnitId);
    return it != _units.end() ? it->second : _defaultUnit;
}

// Certain outcomes return before the generator is used, so a unit with probability 0 or 1 does not
// shift the random sequence of the others. NaN fails both comparisons and needs its own test; it
// counts as never.
bool LocalAdsMediation::Draw(double probability) {
    if (probability >= 1.0) return true;
    if (probability <= 0.0 || std::isnan(probability)) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < probability;
}

// Called at the start and again on each load request, because the driver's object may have been
// destroyed in between. Without a driver, pending loads would never be answered and a showing
// would never run out.
void LocalAdsMediation::EnsureDriver() {
    if (_driver.IsAlive()) return;
    engine::GameObject& object = engine::GameObject::Create("LocalAdsNetwork");
    engine::GameObject::DontDestroyOnLoad(object);
    _driver.Reset(&object.AddComponent<LocalAdsNetworkDriver>());
}

MediationAdInfo LocalAdsMediation::InfoFor(Kind kind, const std::string& adUnitId) const {
    MediationAdInfo info;
    info.AdUnitId = adUnitId;
    // CPM is the price of a thousand impressions, so a CPM of 5 reports 0.005 for this one.
    info.Revenue = UnitFor(adUnitId).Cpm / 1000.0;
    info.RevenuePrecision = "exact";
    info.NetworkName = "LocalNetwork";
    info.CreativeId = fmt::format("{0}-creative", KindName(kind));
    info.NetworkPlacement = fmt::format("local-{0}", KindName(kind));
    info.Placement = "";
    return info;
}

// Queues a load for Step to answer. The record and the counter come first, so requests that are
// never answered or that repeat one in flight are counted too.
void LocalAdsMediation::RequestLoad(Kind kind, const std::string& adUnitId) {
    _file.Append({{"call", fmt::format("load_{0}", KindName(kind))}, {"ad_unit_id", adUnitId}});
    ++_loadRequests[adUnitId];
    _unitKinds[adUnitId] = kind;
    EnsureDriver();
    const SimulatedAdUnit unit = UnitFor(adUnitId);
    if (unit.NeverAnswers) return;
    for (const PendingLoad& load : _pendingLoads) {
        if (load.kind == kind && load.adUnitId == adUnitId) return;  // one request in flight per unit
    }
    // A request at 10.0 with a latency of 0.5 falls due at 10.5, and the first Step at or after
    // that time answers it. A repeat in the meantime does not move this deadline.
    _pendingLoads.push_back({kind, adUnitId, Now() + unit.LoadLatencySeconds});
}

void LocalAdsMediation::AnswerLoad(const PendingLoad& load) {
    // The unit is looked up again at answer time, so settings changed while the load was pending
    // decide the fill.
    const SimulatedAdUnit unit = UnitFor(load.adUnitId);
    const bool filled = Draw(unit.FillProbability);
    if (load.kind == Kind::Banner) {
        if (!_banner.created || _banner.adUnitId != load.adUnitId) return;  // destroyed meanwhile
        // A failed refresh does not unload a banner that was already filled; it keeps showing the
        // earlier one.
        _banner.loaded = _banner.loaded || filled;
        // The view is updated before the events, so listeners that ask for the layout see the new
        // state.
        RefreshBannerView();
        if (filled) {
            const MediationAdInfo info = InfoFor(load.kind, load.adUnitId);
            BannerEvents.OnLoaded.Invoke(load.adUnitId, info);
            // A banner earns only while it is shown; a load that fills a hidden banner reports no
            // revenue.
            if (_banner.shown) BannerEvents.OnRevenuePaid.Invoke(load.adUnitId, info);
        } else {
            const MediationErrorInfo error{"NoFill", "No fill", "", ""};
            BannerEvents.OnLoadFailed.Invoke(load.adUnitId, &error);
        }
        return;
    }
    auto& ready = load.kind == Kind::Rewarded ? _readyRewarded : _readyInterstitials;
    if (filled) {
        // The unit is marked ready before the event, so a listener may show the ad from inside
        // OnLoaded.
        ready.insert(load.adUnitId);
        EventsOf(load.kind).OnLoaded.Invoke(load.adUnitId, InfoFor(load.kind, load.adUnitId));
    } else {
        const MediationErrorInfo error{"NoFill", "No fill", "", ""};
        EventsOf(load.kind).OnLoadFailed.Invoke(load.adUnitId, &error);
    }
}

bool LocalAdsMediation::IsInterstitialReady(const std::string& adUnitId) const { return _readyInterstitials.contains(adUnitId); }

bool LocalAdsMediation::IsRewardedReady(const std::string& adUnitId) const { return _readyRewarded.contains(adUnitId); }

// Consumes the unit's ready entry and either starts a showing or reports a failure. Each loaded ad
// can be shown once, and the next show needs a new load.
void LocalAdsMediation::Show(Kind kind, const std::string& adUnitId) {
    _file.Append({{"call", fmt::format("show_{0}", KindName(kind))}, {"ad_unit_id", adUnitId}});
    auto& ready = kind == Kind::Rewarded ? _readyRewarded : _readyInterstitials;
    const SimulatedAdUnit unit = UnitFor(adUnitId);
    const MediationAdInfo info = InfoFor(kind, adUnitId);
    // Must be worked out before the erase below, which would make every unit look not ready.
    const bool notReady = !ready.contains(adUnitId) || _showing.has_value();
    ready.erase(adUnitId);
    // The draw is skipped when no ad is ready, so such a call leaves the random sequence alone.
    if (notReady || Draw(unit.DisplayFailureProbability)) {
        const MediationErrorInfo error{notReady ? "AdNotReady" : "DisplayFailed",
                                       notReady ? "No ad ready for this unit" : "The ad failed to display", "", ""};
        // The lambda owns copies of the id, error and info, since the locals are gone when the
        // dispatcher runs it.
        engine::MainThreadDispatcher::Enqueue(
            [this, kind, adUnitId, error, info] { EventsOf(kind).OnDisplayFailed.Invoke(adUnitId, &error, info); });
        return;
    }
    ++_showCount;
    _showing = Showing{kind, adUnitId, info, Now(), unit.ShowSeconds, false, unit.NeverCloses};
    DestroyObjectOf(_screen);
    _screen.Reset(&StandInAdScreen::Create(*this, kind == Kind::Rewarded, adUnitId,
                                           _creativeDebugger ? std::optional<MediationAdInfo>(info) : std::nullopt));
    engine::MainThreadDispatcher::Enqueue([this, kind, adUnitId, info] {
        EventsOf(kind).OnDisplayed.Invoke(adUnitId, info);
        EventsOf(kind).OnRevenuePaid.Invoke(adUnitId, info);
    });
}

// A showing that began at 100 and lasts 5 seconds has 2 left at 103. The result never goes below
// 0, and is 0 when nothing is showing.
double LocalAdsMediation::ShowingSecondsLeft() const {
    if (!_showing) return 0.0;
    return std::max(0.0, _showing->startTime + _showing->seconds - Now());
}

// Passing false before the time is up forfeits the reward; once Step has granted it, closing with
// either value neither repeats nor revokes it.
void LocalAdsMediation::CloseShowing(bool watchedToEnd) { FinishShowing(watchedToEnd); }

// Bypasses FinishShowing on purpose of its contract: neither a reward nor OnHidden is raised here.
void LocalAdsMediation::CloseFullScreenAd() {
    if (!_showing) return;
    _file.Append({{"call", "close_full_screen_ad"}, {"ad_unit_id", _showing->adUnitId}});
    _showing.reset();
    DestroyObjectOf(_screen);
}

// Ends the showing and reports it: the reward first if still owed, then OnHidden.
void LocalAdsMediation::FinishShowing(bool watchedToEnd) {
    if (!_showing) return;
    // The showing is moved out and cleared before any event, so a listener may show the next ad at
    // once; with it still set, Show would fail with "AdNotReady".
    Showing showing = std::move(*_showing);
    _showing.reset();
    DestroyObjectOf(_screen);
    _file.Append({{"call", "closed"}, {"ad_unit_id", showing.adUnitId}, {"watched_to_end", watchedToEnd}});
    if (showing.kind == Kind::Rewarded && watchedToEnd && !showing.rewardGranted) {
        RewardedEvents.OnReceivedReward.Invoke(showing.adUnitId, MediationReward{"coins", 1}, showing.info);
    }
    // A scripted network that loses the close: the game must not wait for it for ever.
    if (showing.neverCloses) return;
    EventsOf(showing.kind).OnHidden.Invoke(showing.adUnitId, showing.info);
}

// Due loads are taken off the list before any is answered. Listeners may request loads from inside
// the events, which would invalidate the iterators, and a retry after a no fill would be dropped
// as a duplicate if its old entry were still there.
void LocalAdsMediation::Step() {
    const double now = Now();
    std::vector<PendingLoad> due;
    for (auto it = _pendingLoads.begin(); it != _pendingLoads.end();) {
        if (it->dueTime <= now) {
            due.push_back(*it);
            it = _pendingLoads.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingLoad& load : due) AnswerLoad(load);

    if (_showing && ShowingSecondsLeft() <= 0.0) {
        if (_showing->kind == Kind::Rewarded && !_showing->rewardGranted) {
            // Set before the event, so a listener that closes the ad from inside it does not cause
            // a second reward.
            _showing->rewardGranted = true;
            RewardedEvents.OnReceivedReward.Invoke(_showing->adUnitId, MediationReward{"coins", 1}, _showing->info);
        }
        // The showing is tested again because the reward listener may have ended it. Without auto
        // close the ad stays up, its reward already granted, until it is closed by a call.
        if (_showing && _autoClose) FinishShowing(true);
    }
}

// The slot is filled in before the load is queued, because AnswerLoad drops an answer whose unit
// is not the created banner. The shown flag is left as it was.
void LocalAdsMediation::CreateBanner(const std::string& adUnitId) {
    _file.Append({{"call", "create_banner"}, {"ad_unit_id", adUnitId}});
    _banner.adUnitId = adUnitId;
    _banner.created = true;
    _banner.loaded = false;
    RequestLoad(Kind::Banner, adUnitId);
}

void LocalAdsMediation::ShowBanner(const std::string& adUnitId) {
    if (adUnitId != _banner.adUnitId) return;
    _file.Append({{"call", "show_banner"}, {"ad_unit_id", adUnitId}});
    _banner.shown = true;
    RefreshBannerView();
}

void LocalAdsMediation::HideBanner(const std::string& adUnitId) {
    if (adUnitId != _banner.adUnitId) return;
    _file.Append({{"call", "hide_banner"}, {"ad_unit_id", adUnitId}});
    _banner.shown = false;
    RefreshBannerView();
}

void LocalAdsMediation::DestroyBanner(const std::string& adUnitId) {
    if (adUnitId != _banner.adUnitId) return;
    _file.Append({{"call", "destroy_banner"}, {"ad_unit_id", adUnitId}});
    // Leftover requests must go too: one could otherwise answer for a new banner created under the
    // same id, with the old deadline.
    std::erase_if(_pendingLoads, [](const PendingLoad& load) { return load.kind == Kind::Banner; });
    _banner = BannerState{};
    RefreshBannerView();
}

void LocalAdsMediation::SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) {
    if (adUnitId != _banner.adUnitId) return;
    _banner.color[0] = r;
    _banner.color[1] = g;
    _banner.color[2] = b;
    _banner.color[3] = a;
    RefreshBannerView();
}

// Gives an all-zero rectangle until the banner has loaded; whether it is shown plays no part. With
// a height fraction of 0.1, a window 1920 high gives a strip 192 high at y 1728, across the full
// width.
MediationRect LocalAdsMediation::GetBannerLayout(const std::string& adUnitId) const {
    if (!_banner.created || !_banner.loaded || adUnitId != _banner.adUnitId) return {};
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    const float bannerHeight = std::round(height * _bannerHeightFraction);
    return {0.0f, height - bannerHeight, width, bannerHeight};
}

// Brings the view in line with the banner state, so callers change the state first. The view is
// made only when first needed, and made again if its object has gone; hiding reuses the existing
// one.
void LocalAdsMediation::RefreshBannerView() {
    const bool visible = IsBannerVisible();
    StandInBannerView* view = _bannerView.Get();
    if (view == nullptr) {
        if (!visible) return;
        view = &StandInBannerView::Create();
        _bannerView.Reset(view);
    }
    view->Apply(visible, GetBannerLayout(_banner.adUnitId).height, _banner.color);
}

// Uses find so that asking about an unknown unit gives 0 without adding an entry.
int LocalAdsMediation::LoadRequests(const std::string& adUnitId) const {
    const auto it = _loadRequests.find(adUnitId);
    return it != _loadRequests.end() ? it->second : 0;
}

// Sets the consent state directly, without opening a form, running a callback or writing a record.
void LocalAdsMediation::ScriptConsent(bool gdprRegion, bool consentPlatform, bool consentSet, bool hasConsent) {
    _gdprRegion = gdprRegion;
    _consentPlatform = consentPlatform;
    _consentSet = consentSet;
    _hasConsent = hasConsent;
}

// Returns the state to its starting values and removes the views. Event listeners and the driver
// are left in place, so a test has to unsubscribe its own.
void LocalAdsMediation::ResetForTests() {
    _initialized = false;
    _gdprRegion = false;
    _consentPlatform = false;
    _consentSet = false;
    _hasConsent = false;
    _formAnswer = ConsentFormAnswer::Accept;
    // With the callback gone, a scripted answer still in the dispatcher finds no open form and
    // does nothing.
    _onConsentFormCompleted = nullptr;
    if (StandInConsentCard* card = _consentCard.Get()) engine::GameObject::Destroy(card->GetGameObject());
    _consentCard.Reset();
    HideMediationDebugger();
    _unitKinds.clear();
    _neverInitializes = false;
    _heldOnInitialized = nullptr;
    _creativeDebugger = false;
    _formNeverCompletes = false;
    _formsShown = 0;
    _random.seed(DEFAULT_SEED);
    _defaultUnit = {};
    _units.clear();
    _pendingLoads.clear();
    _loadRequests.clear();
    _readyInterstitials.clear();
    _readyRewarded.clear();
    _showing.reset();
    DestroyObjectOf(_screen);
    DestroyObjectOf(_bannerView);
    _banner = {};
    _showCount = 0;
    _autoClose = true;
    _bannerHeightFraction = BANNER_HEIGHT_FRACTION;
    _muted = false;
}

}  // namespace services
