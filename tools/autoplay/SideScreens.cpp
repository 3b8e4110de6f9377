#include "SideScreens.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/AndroidBackButtonManager.h"
#include "ApplicationScope/UI/ShopPopup/CoinPackView.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "DataScope/DataScope.h"
#include "Journey.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "RewardReader.h"
#include "Session.h"
#include "Touch.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/Text.h"
#include "services/Ads/LocalAdsMediation.h"
#include "services/Store/LocalStoreService.h"

namespace autoplay {

namespace {

// A screen opens, answers or closes well inside these; a longer wait is a fault.
constexpr int SCREEN_FRAMES = 600;
constexpr int HOME_FRAMES = 1800;
constexpr int SPIN_FRAMES = 1800;
// A stand-in ad's load and countdown (a few seconds of the fixed step).
constexpr int AD_FRAMES = 1200;
// An ad that never reports its close is ended by the game's own guard.
constexpr int AD_GUARD_FRAMES = static_cast<int>(RewardedService::AD_CLOSE_GUARD_SECONDS * 60.0) + AD_FRAMES;
constexpr int SETTLE_FRAMES = 12000;  // a level's end with its popups, flights and offers

ApplicationScope* App() { return ApplicationScope::Instance(); }

UIManager* UI() {
    ApplicationScope* app = App();
    return app != nullptr ? app->GetDependencyInjector().GetDependency<UIManager>() : nullptr;
}

MainMenuScope* Menu() {
    ApplicationScope* app = App();
    return app != nullptr ? dynamic_cast<MainMenuScope*>(app->ActiveScope()) : nullptr;
}

services::LocalAdsMediation* Network() { return dynamic_cast<services::LocalAdsMediation*>(&services::IAdsMediation::Current()); }

services::LocalStoreService* StandInStore() {
    return dynamic_cast<services::LocalStoreService*>(&services::IStoreService::Current());
}

bool Fault(JourneyContext& ctx, std::string text) {
    ctx.touch.Faults().push_back(std::move(text));
    return false;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A registered screen's view is open (panels and popups alike).
bool EntryOpen(const ScreenRegistry::Entry& entry) {
    if (entry.Panel != nullptr) return entry.Panel->IsOpen();
    return entry.Queueable != nullptr && entry.Queueable->IsOpen();
}

// The registered screen of that view name is open.
bool ScreenOpen(std::string_view viewName) {
    UIManager* ui = UI();
    const ScreenRegistry::Entry* entry = ui != nullptr ? ui->Screens().FindEntry(viewName) : nullptr;
    return entry != nullptr && EntryOpen(*entry);
}

// The home screen as a player can use it: the journey's home, with no panel, popup or stand-in
// ad left open anywhere over it.
bool Settled(Session& session) {
    if (!AtHome(session) || AdOnScreen()) return false;
    UIManager* ui = session.UI();
    for (const auto& entry : ui->Screens().Entries()) {
        if (entry->ViewName != MainPanel::VIEW_NAME && EntryOpen(*entry)) return false;
    }
    return true;
}

// What is over the home screen, for a fault's text.
std::string OpenScreens() {
    std::string list;
    UIManager* ui = UI();
    if (ui == nullptr) return "no interface";
    for (const auto& entry : ui->Screens().Entries()) {
        if (entry->ViewName != MainPanel::VIEW_NAME && EntryOpen(*entry)) list += (list.empty() ? "" : ", ") + entry->ViewName;
    }
    if (AdOnScreen()) list += (list.empty() ? "" : ", ") + std::string("a stand-in ad");
    if (InputLock::MainMenuInputLock().IsLocked()) list += (list.empty() ? "" : ", ") + std::string("the menu's input lock");
    return list.empty() ? "nothing" : list;
}

// The first button a player can touch now whose path holds `part` (and `within`, when given).
std::optional<Target> ButtonAt(const Touch& touch, std::string_view part, std::string_view within = {}) {
    for (const Target& target : touch.Buttons()) {
        if (Contains(target.path, part) && (within.empty() || Contains(target.path, within))) return target;
    }
    return std::nullopt;
}

std::optional<Target> AwaitButton(JourneyContext& ctx, std::string_view part, std::string_view within = {},
                                  int frames = SCREEN_FRAMES) {
    std::optional<Target> found;
    ctx.touch.StepUntil(
        [&] {
            found = ButtonAt(ctx.touch, part, within);
            return found.has_value();
        },
        frames);
    return found;
}

// Taps the button once it can be touched; its absence is the screen's fault.
bool TapButton(JourneyContext& ctx, std::string_view where, std::string_view part, std::string_view within = {},
               int frames = SCREEN_FRAMES) {
    const std::optional<Target> target = AwaitButton(ctx, part, within, frames);
    if (!target) return Fault(ctx, fmt::format("{0}: no {1} to touch within {2} frames", where, part, frames));
    return ctx.touch.Tap(*target);
}

// Answers the first popup the menu opened by itself that is on top now (not `except`): true when
// one was answered.
bool AnswerPopupOnTop(JourneyContext& ctx, std::string_view except);

bool AwaitScreen(JourneyContext& ctx, std::string_view where, std::string_view viewName, bool open, int frames = SCREEN_FRAMES) {
    // A screen asked for may queue behind one the menu opens by itself meanwhile (a finished
    // season's reward): the player answers that one first.
    if (ctx.touch.StepUntil(
            [&] {
                if (ScreenOpen(viewName) == open) return true;
                if (open) AnswerPopupOnTop(ctx, viewName);
                return ScreenOpen(viewName) == open;
            },
            frames))
        return true;
    return Fault(ctx, fmt::format("{0}: {1} did not {2} within {3} frames", where, viewName, open ? "open" : "close", frames));
}

// Below its first level the game leaves the back key off by design.
bool BackKeyOn() {
    const ApplicationScope* app = App();
    const DataScope* data = app != nullptr ? app->GetOwnedDataScope() : nullptr;
    return data != nullptr && data->GetCurrentLevel() >= AndroidBackButtonManager::BACK_BUTTON_UNLOCK_LEVEL;
}

// Leaves the screen on top as a player does: the back key on even days (once the game takes it),
// its close button on odd ones.
bool LeaveScreen(JourneyContext& ctx, std::string_view where, std::string_view viewName, std::string_view closePart) {
    if (ctx.day % 2 == 0 && BackKeyOn()) {
        if (!ctx.touch.Back()) return Fault(ctx, fmt::format("{0}: the back key answered nothing", where));
    } else if (!TapButton(ctx, where, closePart, viewName)) {
        return false;
    }
    return AwaitScreen(ctx, where, viewName, false);
}

bool BackHome(JourneyContext& ctx, std::string_view where) {
    // The menu, shown again, may open a popup by itself (a season that ended meanwhile pays its
    // reward): the player answers it on the way.
    const auto home = [&] {
        if (Settled(ctx.session)) return true;
        AnswerPopupOnTop(ctx, {});
        return Settled(ctx.session);
    };
    if (ctx.touch.StepUntil(home, HOME_FRAMES)) return true;
    return Fault(ctx, fmt::format("{0}: the home screen did not come back within {1} frames (open: {2})", where, HOME_FRAMES,
                                  OpenScreens()));
}

bool StartAtHome(JourneyContext& ctx, std::string_view where) {
    if (ctx.touch.StepUntil([&] { return Settled(ctx.session); }, HOME_FRAMES)) return true;
    return Fault(ctx, fmt::format("{0}: started away from the home screen (open: {1})", where, OpenScreens()));
}

// ---- reading the screen --------------------------------------------------------------------------

// The graphics the last frame drew text for, by their instance ids.
std::set<uint32_t> TextsDrawn() {
    std::set<uint32_t> drawn;
    for (const engine::ui::DrawCommand& command : engine::ui::RenderSystem::CurrentDrawList().commands) {
        if (command.kind == engine::ui::DrawKind::Text && command.glyphCount > 0) drawn.insert(command.sourceId);
    }
    return drawn;
}

// The texts the last frame drew, by the path of the object that holds each.
std::vector<std::pair<std::string, std::string>> DrawnTexts(std::string_view within) {
    const std::set<uint32_t> drawn = TextsDrawn();
    std::vector<std::pair<std::string, std::string>> texts;
    for (engine::ui::Text* text : engine::Scene::FindObjectsOfType<engine::ui::Text>()) {
        if (drawn.count(text->InstanceId()) == 0) continue;
        std::string path = PathOf(text->GetGameObject());
        if (within.empty() || Contains(path, within)) texts.emplace_back(std::move(path), text->GetText());
    }
    return texts;
}

// The drawn texts under one object (a card among like-named cards).
std::vector<std::pair<std::string, std::string>> DrawnTextsUnder(const engine::GameObject& root) {
    const std::set<uint32_t> drawn = TextsDrawn();
    std::vector<std::pair<std::string, std::string>> texts;
    for (engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>()) {
        if (drawn.count(text->InstanceId()) > 0) texts.emplace_back(PathOf(text->GetGameObject()), text->GetText());
    }
    return texts;
}

// The first whole number written in a text ("1,000", "1.000" and "1 000" read as a thousand);
// rich-text tags are passed over.
std::optional<int64_t> NumberIn(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        plain += text[i];
    }
    size_t at = 0;
    while (at < plain.size() && std::isdigit(static_cast<unsigned char>(plain[at])) == 0) ++at;
    if (at == plain.size()) return std::nullopt;
    int64_t value = 0;
    while (at < plain.size()) {
        const char c = plain[at];
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            value = value * 10 + (c - '0');
            ++at;
            continue;
        }
        // A group separator only when three digits follow it.
        size_t skip = (c == ',' || c == '.' || c == ' ') ? 1 : 0;
        if (plain.compare(at, 2, "\u00A0") == 0) skip = 2;
        if (plain.compare(at, 3, "\u202F") == 0) skip = 3;
        const size_t next = at + skip;
        const bool groupFollows =
            skip > 0 && next + 3 <= plain.size() &&
            std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(next), plain.begin() + static_cast<std::ptrdiff_t>(next + 3),
                        [](char d) { return std::isdigit(static_cast<unsigned char>(d)) != 0; }) &&
            (next + 3 == plain.size() || std::isdigit(static_cast<unsigned char>(plain[next + 3])) == 0);
        if (!groupFollows) break;
        at = next;
    }
    return value;
}

// The day's report counts it by where it came from; the ledger is told the one reward, named by
// the day and the frame it was read on, so that another day's or another spin's is not its double.
void Shown(JourneyContext& ctx, ItemType item, int64_t amount, std::string_view where) {
    if (amount <= 0) return;
    ctx.RewardShown(GetItemCurrencyName(static_cast<int>(item)), amount,
                    fmt::format("{0}, day {1} frame {2}", where, ctx.day, ctx.touch.Frames()), where);
}

// ---- the stand-in ad network ---------------------------------------------------------------------

// A finger's swipe through the middle of the screen, a third of its height up (1) or down (-1).
std::vector<engine::Vector2> Swipe(float direction) {
    const float x = static_cast<float>(engine::Screen::Width()) / 2.0f;
    const float middle = static_cast<float>(engine::Screen::Height()) / 2.0f;
    const float reach = static_cast<float>(engine::Screen::Height()) / 6.0f * direction;
    std::vector<engine::Vector2> points;
    for (int step = 0; step <= 8; ++step) points.push_back({x, middle - reach + reach * 2.0f * static_cast<float>(step) / 8.0f});
    return points;
}

// The button reads the text of that key in the language shown.
bool Labelled(const Target& target, const char* key) { return Contains(target.label, LocalizationSystem::Localize(key)); }

// ---- answering what the home screen opens by itself -----------------------------------------------

// The button that answers each popup the menu may open on its own, in the order a player reads
// them; the first one found on top is tapped.
struct Answer {
    const char* viewName;
    const char* button;
    const char* labelKey = nullptr;  // the button answers only under this text
};
constexpr const char* CLAIM_KEY = "id_claim";
constexpr Answer ANSWERS[] = {
    {"ProfilePopup", "SaveButton"},                         // the leaderboard intro: the suggested profile
    {"LeaderboardJoinPopup", "JoinButton"},                 // then joining
    {"LeaderboardRewardFullScreenPopup", "CollectButton"},  // a finished season
    {"DailyDashRewardPopup", "CollectButton", CLAIM_KEY},   // a reward due (else it goes on to a level)
    {"WeekendEventRewardPopup", "CollectButton", CLAIM_KEY},
    {"DailyDashRewardPopup", "HideButton"},  // an intro or progress
    {"WeekendEventRewardPopup", "HideButton"},
    {"ShopResultPopup", "ContinueButton"},
    {"QuitGamePopup", "CancelButton"},
    {"LeaderboardInfoFullScreenPopup", "CloseButton"},
    {"RemoveAdsPopup", "HideButton"},
    {"RateUsPopup", "HideButton"},
};
// The ways out of the side panels, for a panel a flow left open.
constexpr Answer PANEL_EXITS[] = {
    {"LeaderboardPanel", "HideButton"}, {"FortuneWheelPanel", "CloseButton"}, {"LanguagePanel", "HideButton"},
    {"SettingsPanel", "HideButton"},    {"SagaJourneyPanel", "BackButton"},   {"DailyPuzzleCompletedPanel", "BackToMenuButton"},
    {"ShopPopup", "CloseButton"},       {"ProfilePopup", "HideButton"},
};

bool AnswerPopupOnTop(JourneyContext& ctx, std::string_view except) {
    for (const Answer& answer : ANSWERS) {
        if (answer.viewName == except || !ScreenOpen(answer.viewName)) continue;
        const std::optional<Target> target = ButtonAt(ctx.touch, answer.button, answer.viewName);
        if (!target || (answer.labelKey != nullptr && !Labelled(*target, answer.labelKey))) continue;
        NoteRewardOnScreen(ctx);
        ctx.touch.Tap(*target);
        return true;
    }
    return false;
}

}  // namespace

bool AdOnScreen() {
    const services::LocalAdsMediation* network = Network();
    return network != nullptr && network->IsShowing();
}

void SetAdsNeverClose(bool neverClose) {
    services::LocalAdsMediation* network = Network();
    if (network == nullptr) return;
    services::SimulatedAdUnit unit = network->UnitFor("");
    unit.NeverCloses = neverClose;
    network->SetDefaultUnit(unit);
}

bool SitThroughAd(JourneyContext& ctx) {
    if (!AdOnScreen()) return true;
    services::LocalAdsMediation* network = Network();
    // A player watches to the end; an interstitial that waits for its button after the
    // countdown gets the tap.
    const bool ended = ctx.touch.StepUntil(
        [&] {
            if (!network->IsShowing()) return true;
            if (network->ShowingSecondsLeft() <= 0.0) {
                if (const auto close = ButtonAt(ctx.touch, "CloseButton", "StandInAdScreen")) ctx.touch.Tap(*close);
            }
            return !network->IsShowing();
        },
        AD_FRAMES);
    if (!ended) return Fault(ctx, fmt::format("a stand-in ad stayed on screen for {0} frames", AD_FRAMES));
    // The card is gone; the game takes input again once it heard of the close, or once its
    // guard gave up waiting for one that never came.
    // The ad's pause holds the game's time still.
    if (ctx.touch.StepUntil([] { return engine::Time::TimeScale() > 0.0f; }, AD_GUARD_FRAMES)) return true;
    return Fault(ctx, fmt::format("the game stayed paused {0} frames after its ad had gone", AD_GUARD_FRAMES));
}

namespace {
// What each slice of the wheel shows now, by its path; empty when the wheel shows no slices yet
// (one that has just come in), after `frames`.
std::map<std::string, int64_t> ReadSlices(JourneyContext& ctx, int frames) {
    std::map<std::string, int64_t> slices;
    ctx.touch.StepUntil(
        [&] {
            for (const auto& [path, text] : DrawnTexts("FortuneWheelPanel")) {
                if (Contains(path, "/AmountText")) slices[path] = NumberIn(text).value_or(0);
            }
            return !slices.empty();
        },
        frames);
    return slices;
}

// Once the wheel has landed and its reward has flown (the spin holds the menu's taps until then),
// the paid slice shows its grown amount: what it showed before is the prize.
bool ReadPrize(JourneyContext& ctx, const std::map<std::string, int64_t>& before, std::string_view where) {
    if (!ctx.touch.StepUntil([] { return !InputLock::MainMenuInputLock().IsLocked(); }, SPIN_FRAMES + AD_GUARD_FRAMES))
        return Fault(ctx, fmt::format("{0}: the spin never ended", where));
    ctx.touch.StepUntil([] { return false; }, 30);
    for (const auto& [path, text] : DrawnTexts("FortuneWheelPanel")) {
        const auto it = before.find(path);
        const int64_t now = NumberIn(text).value_or(0);
        if (it != before.end() && it->second > 0 && now != it->second) Shown(ctx, ItemType::Coin, it->second, where);
    }
    return true;
}
}  // namespace

// One spin of the wheel from its button: a rewarded one sits through its ad first.
bool Spin(JourneyContext& ctx, const Target& button, std::string_view where) {
    const std::map<std::string, int64_t> before = ReadSlices(ctx, SCREEN_FRAMES);
    if (before.empty()) return Fault(ctx, fmt::format("{0}: the wheel shows no slices", where));
    if (!ctx.touch.Tap(button, SPIN_FRAMES)) return false;
    if (!Labelled(button, "id_free")) {
        ctx.touch.StepUntil([] { return AdOnScreen(); }, AD_FRAMES);
        if (!SitThroughAd(ctx)) return false;
    }
    return ReadPrize(ctx, before, where);
}

bool NoteRewardOnScreen(JourneyContext& ctx) {
    // One reader for every reward screen: the journey's, or outside a journey one that tells the
    // day's context, each reward named by its currency, the day and the frame it was read on.
    RewardReader own([&ctx](const std::string& currency, int64_t amount, const std::string& where) {
        ctx.RewardShown(currency, amount, fmt::format("{0} {1}, day {2} frame {3}", where, currency, ctx.day, ctx.touch.Frames()),
                        where);
    });
    RewardReader& reader = ctx.rewards != nullptr ? *ctx.rewards : own;
    // Each is read while its claim can still be touched: once taken, the button locks or goes.
    // A season's reward is always collected; an event's button claims only under "Claim".
    for (const std::string_view view : {"LeaderboardRewardFullScreenPopup", "DailyDashRewardPopup", "WeekendEventRewardPopup"}) {
        const auto claim = ScreenOpen(view) ? ButtonAt(ctx.touch, "CollectButton", view) : std::nullopt;
        if (!claim || (view != "LeaderboardRewardFullScreenPopup" && !Labelled(*claim, CLAIM_KEY))) continue;
        reader.ReadClaim(ctx.touch.Screen(), claim->path, claim->label);
        return true;
    }
    // What pays as it shows (the coin reward popup has no button and goes by itself) the journey's
    // reader sees on every frame; outside a journey it is read here, once while it shows.
    static bool readWhileShown = false;
    if (ctx.rewards != nullptr || !ScreenOpen("RewardPopup")) {
        readWhileShown = false;
        return false;
    }
    if (readWhileShown) return false;
    readWhileShown = true;
    own.Read(ctx.touch.Screen());
    return true;
}

bool SettleHome(JourneyContext& ctx, SettleTo to) {
    Session& session = ctx.session;
    const bool levelEndWillDo = to == SettleTo::LevelEndOrHome;
    const auto done = [&] {
        return Settled(session) || (levelEndWillDo && (session.LevelRunning() || AtLevelEnd(session, ctx.touch)));
    };
    const int64_t giveUp = ctx.touch.Frames() + SETTLE_FRAMES;
    while (ctx.touch.Frames() < giveUp) {
        if (ctx.touch.StepUntil(done, 120)) return true;
        // A scene on its way (the menu coming back, a level the way led into) is waited for.
        ApplicationScope* app = session.App();
        if (app != nullptr && (app->IsSceneOpening() || LevelOnItsWay(session))) continue;
        if (Menu() == nullptr) return Fault(ctx, "settling the home screen: the menu is not shown");
        if (AdOnScreen()) {
            if (!SitThroughAd(ctx)) return false;
            continue;
        }
        if (AnswerPopupOnTop(ctx, {})) continue;
        if (ScreenOpen("RewardPopup")) {
            NoteRewardOnScreen(ctx);
            ctx.touch.StepUntil([] { return !ScreenOpen("RewardPopup"); }, SCREEN_FRAMES);
            NoteRewardOnScreen(ctx);
            continue;
        }
        // The forced wheel: its free spin, then away.
        if (ScreenOpen("FortuneWheelPanel")) {
            if (const auto spin = ButtonAt(ctx.touch, "SpinButton", "FortuneWheelPanel"); spin && Labelled(*spin, "id_free")) {
                Spin(ctx, *spin, "wheel free spin");
                continue;
            }
            if (const auto close = ButtonAt(ctx.touch, "CloseButton", "FortuneWheelPanel")) {
                ctx.touch.Tap(*close);
                continue;
            }
        }
        // A tutorial leaves one thing to touch: the player follows its hand.
        if (ScreenOpen("TutorialPopup")) {
            const std::vector<Target> buttons = ctx.touch.Buttons();
            if (!buttons.empty()) {
                ctx.touch.Tap(buttons.front());
                continue;
            }
        }
        // A side panel left open: its own way out.
        bool closed = false;
        for (const Answer& exit : PANEL_EXITS) {
            if (!ScreenOpen(exit.viewName)) continue;
            if (const auto target = ButtonAt(ctx.touch, exit.button, exit.viewName)) {
                ctx.touch.Tap(*target);
                closed = true;
                break;
            }
        }
        if (closed) continue;
        // The level-completed screen, once its flow is over: home by its button (or left as it is
        // when the caller goes on from there).
        if (!levelEndWillDo) {
            if (const auto home = ButtonAt(ctx.touch, "BackToMainMenuButton", "MainPanel")) {
                ctx.touch.Tap(*home);
                continue;
            }
        }
        // Anything else over the menu, once it stands still: what a player reaches for to go on
        // (a spotlight's button, a claim, a close), else the back key.
        if (!ctx.touch.WaitStill() || done() || !Covered(session) || ctx.touch.Buttons().empty()) continue;
        const std::optional<bool> tapped = UI()->IsAnyVisiblePopupOpen() ? TapToGoOn(ctx) : TapHomeward(ctx);
        if (tapped.has_value()) {
            if (!*tapped) return false;
            continue;
        }
        if (!ctx.touch.Back(120)) {
            DescribeScreen(ctx, "nothing closes the screen over the menu");
            return Fault(ctx, fmt::format("nothing closes the screen over the menu (open: {0})", OpenScreens()));
        }
    }
    if (done()) return true;
    DescribeScreen(ctx, "the menu never settled");
    return Fault(ctx, fmt::format("the home screen stayed covered (open: {0})", OpenScreens()));
}

// ---- the visits ------------------------------------------------------------------------------------

bool VisitWheel(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "wheel";
    if (!StartAtHome(ctx, WHERE)) return false;
    const std::optional<Target> tile = ButtonAt(ctx.touch, "FortuneWheelMenuView");
    if (!tile) return true;  // not shown
    // Below its first level the tile only says from which level on it spins.
    const auto* view = tile->object != nullptr ? tile->object->GetComponentInParent<FortuneWheelMenuView>() : nullptr;
    const bool locked = view != nullptr && view->GetLook() == FortuneWheelMenuView::Look::Locked;
    if (!ctx.touch.Tap(*tile)) return false;
    if (locked) return BackHome(ctx, WHERE);
    if (!AwaitScreen(ctx, WHERE, "FortuneWheelPanel", true)) return false;
    // A spin drawn before the game was closed lands and pays as the wheel comes in, before any
    // spin can be touched: its prize is read off the slices as a spin's is.
    const std::map<std::string, int64_t> shown = ReadSlices(ctx, SCREEN_FRAMES);
    if (shown.empty()) return Fault(ctx, fmt::format("{0}: the wheel shows no slices", WHERE));
    if (!ReadPrize(ctx, shown, "wheel landed spin")) return false;
    // Two spins, the free one and then a rewarded one, each read off the slices it changed.
    bool neverClosed = false;
    for (int spin = 0; spin < 2; ++spin) {
        const std::optional<Target> button = AwaitButton(ctx, "SpinButton", "FortuneWheelPanel", 120);
        if (!button) break;  // the day's spins are spent
        const bool rewarded = !Labelled(*button, "id_free");
        // On the second day the first rewarded spin comes from an ad whose close never arrives.
        const bool neverCloses = rewarded && ctx.day == 1 && !neverClosed;
        neverClosed = neverClosed || neverCloses;
        if (neverCloses) SetAdsNeverClose(true);
        const bool spun = Spin(ctx, *button, rewarded ? "wheel rewarded spin" : "wheel free spin");
        if (neverCloses) SetAdsNeverClose(false);
        if (!spun) return false;
    }
    if (!LeaveScreen(ctx, WHERE, "FortuneWheelPanel", "CloseButton")) return false;
    return BackHome(ctx, WHERE);
}

namespace {
// A timed event's popup from its tile: collected when a reward is due, else looked at and left.
bool VisitEventPopup(JourneyContext& ctx, std::string_view where, std::string_view tilePart, std::string_view viewName) {
    if (!StartAtHome(ctx, where)) return false;
    const std::optional<Target> tile = ButtonAt(ctx.touch, tilePart);
    if (!tile) return true;  // the event is not on
    if (!ctx.touch.Tap(*tile)) return false;
    if (!AwaitScreen(ctx, where, viewName, true)) return false;
    ctx.touch.StepUntil([] { return false; }, 30);
    if (const auto collect = AwaitButton(ctx, "CollectButton", viewName, 60); collect && Labelled(*collect, CLAIM_KEY)) {
        NoteRewardOnScreen(ctx);
        if (!ctx.touch.Tap(*collect)) return false;
    } else if (!LeaveScreen(ctx, where, viewName, "HideButton")) {
        return false;
    }
    if (!AwaitScreen(ctx, where, viewName, false)) return false;
    // A collected reward may show its coins next.
    return SettleHome(ctx) && BackHome(ctx, where);
}
}  // namespace

bool VisitDailyDash(JourneyContext& ctx) {
    return VisitEventPopup(ctx, "daily dash", "DailyDashMenuView", "DailyDashRewardPopup");
}

bool VisitWeekend(JourneyContext& ctx) {
    return VisitEventPopup(ctx, "weekend event", "WeekendEventIndicator", "WeekendEventRewardPopup");
}

namespace {
// The leaderboard's explanation closes on the back key or, once its pictures have come in, on a
// tap anywhere: its whole screen is its close button, drawn as nothing, so the finger lands low
// in the middle, clear of the texts.
bool LeaveInfo(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "leaderboard info";
    constexpr std::string_view VIEW = "LeaderboardInfoFullScreenPopup";
    if (ctx.day % 2 == 0 && BackKeyOn()) return LeaveScreen(ctx, WHERE, VIEW, "");
    const auto closeShown = [] {
        for (const engine::ui::Button* button : engine::Scene::FindObjectsOfType<engine::ui::Button>()) {
            if (Contains(PathOf(button->GetGameObject()), "LeaderboardInfoFullScreenPopup/CloseButton")) return true;
        }
        return false;
    };
    if (!ctx.touch.StepUntil(closeShown, SCREEN_FRAMES))
        return Fault(ctx, fmt::format("{0}: it never took a tap to close within {1} frames", WHERE, SCREEN_FRAMES));
    Target anywhere;
    anywhere.point = {static_cast<float>(engine::Screen::Width()) / 2.0f, static_cast<float>(engine::Screen::Height()) * 0.08f};
    anywhere.path = "LeaderboardInfoFullScreenPopup/CloseButton";
    if (!ctx.touch.Tap(anywhere)) return false;
    return AwaitScreen(ctx, WHERE, VIEW, false);
}
}  // namespace

bool VisitLeaderboard(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "leaderboard";
    // A finished season's reward and the intro come by themselves on the home screen.
    if (!SettleHome(ctx) || !StartAtHome(ctx, WHERE)) return false;
    const std::optional<Target> tile = ButtonAt(ctx.touch, "LeaderboardMenuView");
    if (!tile) return true;  // not unlocked yet
    if (!ctx.touch.Tap(*tile)) return false;
    // Until the player has scored in the race the tile offers to join it (the ranking opens once
    // a win counted): the offer taken, the player goes on home.
    ctx.touch.StepUntil([] { return ScreenOpen("LeaderboardPanel") || ScreenOpen("LeaderboardJoinPopup"); }, SCREEN_FRAMES);
    if (ScreenOpen("LeaderboardJoinPopup")) {
        if (!TapButton(ctx, WHERE, "JoinButton", "LeaderboardJoinPopup")) return false;
        return AwaitScreen(ctx, WHERE, "LeaderboardJoinPopup", false) && BackHome(ctx, WHERE);
    }
    if (!AwaitScreen(ctx, WHERE, "LeaderboardPanel", true)) return false;
    // Its explanation, as the info tutorial asks the first time and a player may ask again.
    if (!TapButton(ctx, WHERE, "InfoButton", "LeaderboardPanel")) return false;
    if (!AwaitScreen(ctx, WHERE, "LeaderboardInfoFullScreenPopup", true)) return false;
    if (!LeaveInfo(ctx)) return false;
    // The ranking scrolled as a finger does.
    ctx.touch.Drag(Swipe(ctx.day % 2 == 0 ? 1.0f : -1.0f));
    ctx.touch.StepUntil([] { return false; }, 60);
    if (!LeaveScreen(ctx, WHERE, "LeaderboardPanel", "HideButton")) return false;
    return BackHome(ctx, WHERE);
}

namespace {
// The profile pictures whose tick the last frame drew, by the path of their cell: the chosen one.
std::set<std::string> TickedCells() {
    std::set<uint32_t> drawn;
    for (const engine::ui::DrawCommand& command : engine::ui::RenderSystem::CurrentDrawList().commands) {
        if (command.kind == engine::ui::DrawKind::Mesh) drawn.insert(command.sourceId);
    }
    std::set<std::string> cells;
    for (engine::ui::Image* image : engine::Scene::FindObjectsOfType<engine::ui::Image>()) {
        if (drawn.count(image->InstanceId()) == 0) continue;
        const std::string path = PathOf(image->GetGameObject());
        constexpr std::string_view TICK = "/Tick";
        if (Contains(path, "ProfilePopup") && path.size() > TICK.size() && path.ends_with(TICK))
            cells.insert(path.substr(0, path.size() - TICK.size()));
    }
    return cells;
}

std::string CellOf(const Target& selectButton) { return selectButton.path.substr(0, selectButton.path.rfind('/')); }
}  // namespace

bool VisitProfile(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "profile";
    if (!StartAtHome(ctx, WHERE)) return false;
    const std::optional<Target> tile = ButtonAt(ctx.touch, "ProfileMenuView");
    if (!tile) return true;  // not unlocked yet
    if (!ctx.touch.Tap(*tile)) return false;
    if (!AwaitScreen(ctx, WHERE, "ProfilePopup", true)) return false;
    ctx.touch.StepUntil([] { return false; }, 30);
    // Another picture, saved; or on other days only looked at. The ticked picture is the one
    // chosen already: tapping it keeps it chosen and changes nothing on screen, so a player
    // picks one of the others.
    const std::set<std::string> ticked = TickedCells();
    if (ticked.size() != 1)
        return Fault(ctx, fmt::format("{0}: {1} pictures show the tick of the chosen one", WHERE, ticked.size()));
    std::vector<Target> pictures;
    for (const Target& target : ctx.touch.Buttons()) {
        if (Contains(target.path, "ProfilePopup") && Contains(target.path, "SelectButton") && ticked.count(CellOf(target)) == 0)
            pictures.push_back(target);
    }
    if (ctx.day % 2 == 1 && !pictures.empty()) {
        const Target& picture = pictures[std::uniform_int_distribution<size_t>(0, pictures.size() - 1)(ctx.rng)];
        if (!ctx.touch.Tap(picture, 30)) return false;
        const std::set<std::string> now = TickedCells();
        if (now.size() != 1 || now.count(CellOf(picture)) == 0)
            return Fault(ctx, fmt::format("{0}: the tick did not move to the tapped {1}", WHERE, picture.path));
        if (!TapButton(ctx, WHERE, "SaveButton", "ProfilePopup")) return false;
        if (!AwaitScreen(ctx, WHERE, "ProfilePopup", false)) return false;
    } else if (!LeaveScreen(ctx, WHERE, "ProfilePopup", "HideButton")) {
        return false;
    }
    return BackHome(ctx, WHERE);
}

namespace {
bool OpenShop(JourneyContext& ctx, std::string_view where) {
    if (!TapButton(ctx, where, "PlusButton", "MainPanel")) return false;
    if (!AwaitScreen(ctx, where, "ShopPopup", true)) return false;
    return AwaitButton(ctx, "BuyButton", "ShopPopup").has_value() ||
           Fault(ctx, fmt::format("{0}: the shop shows nothing to buy", where));
}

// The result says whether the coins came; they are the ones the pack's card showed.
// A failed order must not read as paid, nor a paid one as failed.
bool AnswerShopResult(JourneyContext& ctx, std::string_view where, int64_t cardCoins) {
    if (!AwaitScreen(ctx, where, "ShopResultPopup", true)) return false;
    ctx.touch.StepUntil([] { return false; }, 30);
    const std::string header =
        LocalizationSystem::Localize(cardCoins > 0 ? "id_purchase_completed_header" : "id_purchase_failed_header");
    bool said = false;
    for (const auto& [path, text] : DrawnTexts("ShopResultPopup"))
        said = said || (Contains(path, "HeaderText") && text == header);
    if (!said) return Fault(ctx, fmt::format("{0}: the result does not say \"{1}\"", where, header));
    Shown(ctx, ItemType::Coin, cardCoins, where);
    if (!TapButton(ctx, where, "ContinueButton", "ShopResultPopup")) return false;
    return AwaitScreen(ctx, where, "ShopResultPopup", false);
}

// The coins the home screen's counter shows; none while it is not drawn.
std::optional<int64_t> HomeCoins() {
    for (const auto& [path, text] : DrawnTexts("MainPanel")) {
        if (Contains(path, "CoinHolder/Amount")) return NumberIn(text);
    }
    return std::nullopt;
}

// An order approved by the store: one made in this run of the game is still the purchase in
// progress and says so in its result; one made before the game was closed comes with no purchase
// in progress, and only the counter shows the coins it pays.
bool AnswerApprovedOrder(JourneyContext& ctx, int64_t cardCoins, std::optional<int64_t> homeCoins) {
    constexpr std::string_view WHERE = "shop approved order";
    const auto counted = [&] { return homeCoins && HomeCoins() == *homeCoins + cardCoins; };
    if (!ctx.touch.StepUntil([&] { return ScreenOpen("ShopResultPopup") || counted(); }, SCREEN_FRAMES))
        return Fault(ctx, fmt::format("{0}: neither a result nor its {1} coins showed within {2} frames", WHERE, cardCoins,
                                      SCREEN_FRAMES));
    if (ScreenOpen("ShopResultPopup")) return AnswerShopResult(ctx, WHERE, cardCoins);
    Shown(ctx, ItemType::Coin, cardCoins, WHERE);
    return true;
}

// The product of the card a buy button sits on.
std::string ProductOf(const Target& button) {
    const CoinPackView* view = button.object != nullptr ? button.object->GetComponentInParent<CoinPackView>() : nullptr;
    return view != nullptr ? view->GetProductId() : std::string();
}

// The coins a pack's card shows, read off the card its buy button sits on.
int64_t CardCoins(const Target& button) {
    const CoinPackView* view = button.object != nullptr ? button.object->GetComponentInParent<CoinPackView>() : nullptr;
    if (view == nullptr) return 0;
    for (const auto& [path, text] : DrawnTextsUnder(view->GetGameObject())) {
        if (Contains(path, "AmountPanel")) return NumberIn(text).value_or(0);
    }
    return 0;
}

// The pack a player buys: the first coin pack's buy button.
std::optional<Target> FirstPack(JourneyContext& ctx) { return AwaitButton(ctx, "CoinPackView/BuyButton", "ShopPopup"); }
}  // namespace

bool VisitShop(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "shop";
    if (!StartAtHome(ctx, WHERE)) return false;
    services::LocalStoreService* store = StandInStore();
    if (store == nullptr) return Fault(ctx, "shop: the stand-in store is not the game's store");
    // An order left awaiting approval (a pending one from an earlier day, a kill in between) is
    // approved by the store now, as a parent would later; its grant comes with the next connection.
    for (const CoinPackView* view : engine::Scene::FindObjectsOfType<CoinPackView>(true)) {
        // The coins its card showed when it was bought.
        const int64_t cardCoins = NumberIn(view->GetCoinAmountText()).value_or(0);
        const std::optional<int64_t> homeCoins = HomeCoins();
        if (!store->ApproveDeferred(view->GetProductId())) continue;
        if (!AnswerApprovedOrder(ctx, cardCoins, homeCoins)) return false;
        if (!BackHome(ctx, WHERE)) return false;
    }

    // A bought pack.
    if (!OpenShop(ctx, WHERE)) return false;
    store->ScriptNextOrder({services::StoreOrderScript::Outcome::Success, {}, {}});
    std::optional<Target> pack = FirstPack(ctx);
    if (!pack) return Fault(ctx, "shop: no coin pack to buy");
    const int64_t bought = CardCoins(*pack);
    if (!ctx.touch.Tap(*pack)) return false;
    if (!AnswerShopResult(ctx, "shop purchase", bought) || !BackHome(ctx, WHERE)) return false;

    // A failed order: the store declines the payment.
    if (!OpenShop(ctx, WHERE)) return false;
    store->ScriptNextOrder({services::StoreOrderScript::Outcome::Fail, services::StorePurchaseFailureReason::PaymentDeclined,
                            "the card was declined"});
    pack = FirstPack(ctx);
    if (!pack) return Fault(ctx, "shop: no coin pack to buy");
    if (!ctx.touch.Tap(*pack)) return false;
    if (!AnswerShopResult(ctx, "shop failed order", 0) || !BackHome(ctx, WHERE)) return false;

    // A pending order: awaiting approval, the shop spins but lets the player leave; approved
    // later, it is granted and the result says so.
    if (!OpenShop(ctx, WHERE)) return false;
    store->ScriptNextOrder({services::StoreOrderScript::Outcome::Deferred, {}, {}});
    pack = FirstPack(ctx);
    if (!pack) return Fault(ctx, "shop: no coin pack to buy");
    const std::string pending = ProductOf(*pack);
    const int64_t pendingCoins = CardCoins(*pack);
    if (!ctx.touch.Tap(*pack)) return false;
    ctx.touch.StepUntil([] { return false; }, 60);
    if (ScreenOpen("ShopResultPopup")) return Fault(ctx, "shop: a pending order showed a result before it was approved");
    if (!LeaveScreen(ctx, "shop pending order", "ShopPopup", "CloseButton")) return false;
    if (!BackHome(ctx, WHERE)) return false;
    if (!store->ApproveDeferred(pending))
        return Fault(ctx, fmt::format("shop: no pending order of \"{0}\" with the store", pending));
    if (!AnswerShopResult(ctx, "shop approved order", pendingCoins)) return false;
    return BackHome(ctx, WHERE);
}

bool VisitSettings(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "settings";
    if (!StartAtHome(ctx, WHERE)) return false;
    if (!TapButton(ctx, WHERE, "SettingsButton", "MainPanel")) return false;
    if (!AwaitScreen(ctx, WHERE, "SettingsPanel", true)) return false;
    // Each switch flipped and flipped back, as a player tries them.
    for (const char* name : {"MusicButton", "SoundButton", "VibrationButton"}) {
        for (int flip = 0; flip < 2; ++flip) {
            const auto target = AwaitButton(ctx, std::string(name) + "/Switch", "SettingsPanel");
            if (!target) return Fault(ctx, fmt::format("settings: no {0} switch to touch", name));
            if (!ctx.touch.Tap(*target)) return false;
        }
    }
    if (!LeaveScreen(ctx, WHERE, "SettingsPanel", "HideButton")) return false;
    return BackHome(ctx, WHERE);
}

bool VisitQuitOffer(JourneyContext& ctx) {
    constexpr std::string_view WHERE = "quit offer";
    if (!StartAtHome(ctx, WHERE)) return false;
    if (!BackKeyOn()) return true;
    if (!ctx.touch.Back()) return Fault(ctx, "quit offer: the back key on the home screen answered nothing");
    if (!AwaitScreen(ctx, WHERE, "QuitGamePopup", true)) return false;
    // Staying: the cancel button on odd days, the back key again on even ones.
    if (!LeaveScreen(ctx, WHERE, "QuitGamePopup", "CancelButton")) return false;
    return BackHome(ctx, WHERE);
}

bool ChangeLanguage(JourneyContext& ctx, SystemLanguage to) {
    constexpr std::string_view WHERE = "language change";
    if (!StartAtHome(ctx, WHERE)) return false;
    if (LocalizationSystem::GetSelectedLanguage() == to) return true;
    if (!TapButton(ctx, WHERE, "SettingsButton", "MainPanel")) return false;
    if (!AwaitScreen(ctx, WHERE, "SettingsPanel", true)) return false;
    if (!TapButton(ctx, WHERE, "LanguageButton", "SettingsPanel")) return false;
    if (!AwaitScreen(ctx, WHERE, "LanguagePanel", true)) return false;
    // The language by its name as the panel writes it in the language now shown.
    const std::string name = LocalizationSystem::GetLanguageLocalizedText(to);
    auto named = [&]() -> std::optional<Target> {
        for (const Target& target : ctx.touch.Buttons()) {
            if (Contains(target.path, "LanguagePanel") && Contains(target.label, name)) return target;
        }
        return std::nullopt;
    };
    std::optional<Target> choice;
    ctx.touch.StepUntil([&] { return (choice = named()).has_value(); }, 30);
    if (!choice) {
        if (!TapButton(ctx, WHERE, "OtherLanguagesButton", "LanguagePanel")) return false;
        ctx.touch.StepUntil([&] { return (choice = named()).has_value(); }, SCREEN_FRAMES);
        // Further down the list: a finger scrolls it up.
        for (int scroll = 0; !choice && scroll < 4; ++scroll) {
            ctx.touch.Drag(Swipe(scroll < 2 ? 1.0f : -1.0f));
            ctx.touch.StepUntil([&] { return (choice = named()).has_value(); }, 60);
        }
    }
    if (!choice) return Fault(ctx, fmt::format("language change: no button for \"{0}\"", name));
    if (!ctx.touch.Tap(*choice)) return false;
    if (!TapButton(ctx, WHERE, "ApplyButton", "LanguagePanel")) return false;
    // The menu opens again in the new language.
    if (!ctx.touch.StepUntil([&] { return LocalizationSystem::GetSelectedLanguage() == to && Settled(ctx.session); },
                             HOME_FRAMES * 3))
        return Fault(ctx, fmt::format("language change: the menu did not come back in {0} (open: {1})", SystemLanguageName(to),
                                      OpenScreens()));
    return true;
}

namespace {
// The side screens join the journey's day plan; what a day offers anew (the wheel, the events,
// the leaderboard) comes up more often than the screens a player opens now and then.
// A visit that failed still hands the next one the home screen when a player can get there.
template <bool (*VISIT)(JourneyContext&)>
bool ThenHome(JourneyContext& ctx) {
    if (VISIT(ctx)) return true;
    SettleHome(ctx);
    return false;
}

[[maybe_unused]] const bool REGISTERED = [] {
    RegisterVisit("wheel", &ThenHome<&VisitWheel>, 2);
    RegisterVisit("daily_dash", &ThenHome<&VisitDailyDash>, 2);
    RegisterVisit("weekend", &ThenHome<&VisitWeekend>, 2);
    RegisterVisit("leaderboard", &ThenHome<&VisitLeaderboard>, 2);
    RegisterVisit("profile", &ThenHome<&VisitProfile>);
    RegisterVisit("shop", &ThenHome<&VisitShop>);
    RegisterVisit("settings", &ThenHome<&VisitSettings>);
    RegisterVisit("quit_offer", &ThenHome<&VisitQuitOffer>);
    RegisterLanguageChange([](JourneyContext& ctx, SystemLanguage to) {
        if (ChangeLanguage(ctx, to)) return true;
        SettleHome(ctx);
        return false;
    });
    return true;
}();
}  // namespace

}  // namespace autoplay
