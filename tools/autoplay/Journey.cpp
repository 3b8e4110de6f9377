#include "Journey.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Board.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "Ledger.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguageButtonView.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "Report.h"
#include "ResourcesScope/ResourcesScope.h"
#include "RewardReader.h"
#include "Session.h"
#include "SideScreens.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/loop/Clock.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/ScreenCheck.h"

namespace autoplay {

namespace {

// The buttons a player reaches for on a popup to go on, the likeliest first: what it gives, then
// its way out.
constexpr std::string_view GOING_ON_BUTTONS[] = {"ClaimButton", "CollectButton", "ContinueButton",
                                                 "GotItButton", "SaveButton",    "CloseButton",
                                                 "HideButton",  "BackButton",    "NextChapterMenuView"};
// The buttons that lead home, the likeliest first.
constexpr std::string_view HOMEWARD_BUTTONS[] = {"CloseButton", "HideButton",         "BackButton",     "BackToMainMenuButton",
                                                 "ClaimButton", "CollectButton",      "ContinueButton", "GotItButton",
                                                 "SaveButton",  "NextChapterMenuView"};

std::vector<VisitEntry>& Visits() {
    static std::vector<VisitEntry> visits;
    return visits;
}

LanguageChange& LanguageChangeSlot() {
    static LanguageChange change;
    return change;
}

// The day so far, as the progress file keeps it across a kill.
nlohmann::json DayJson(const DayReport& report) {
    return {{"played", report.played},
            {"won", report.won},
            {"rewards", report.rewards},
            {"visits", report.visits},
            {"faults", report.faults}};
}

void ReadDay(const nlohmann::json& json, DayReport& report) {
    if (!json.is_object()) return;
    report.played = json.value("played", report.played);
    report.won = json.value("won", report.won);
    report.rewards = json.value("rewards", report.rewards);
    report.visits = json.value("visits", report.visits);
    report.faults = json.value("faults", report.faults);
}

std::string RngText(const std::mt19937& rng) {
    std::ostringstream out;
    out << rng;
    return out.str();
}

}  // namespace

std::string DayReport::Json() const {
    return fmt::format(R"({{"day":{},"date":"{}","played":{},"won":{},"rewards":{},"visits":{},"kills":{},"faults":{}}})", day,
                       JsonEscape(date), JsonObject(played), JsonObject(won), JsonObject(rewards), JsonList(visits), kills,
                       JsonList(faults));
}

void JourneyContext::RewardShown(std::string_view currency, int64_t amount, std::string_view where) {
    RewardShown(currency, amount, where, where);
}

void JourneyContext::RewardShown(std::string_view currency, int64_t amount, std::string_view where, std::string_view source) {
    report.rewards[fmt::format("{} {}", source, currency)] += amount;
    if (ledger != nullptr) ledger->Shown(currency, amount, where);
}

void RegisterVisit(std::string name, Visit visit, int weight) {
    Visits().push_back({std::move(name), std::move(visit), std::max(1, weight)});
}

const std::vector<VisitEntry>& RegisteredVisits() { return Visits(); }

void RegisterLanguageChange(LanguageChange change) { LanguageChangeSlot() = std::move(change); }

const LanguageChange& RegisteredLanguageChange() { return LanguageChangeSlot(); }

bool AtHome(Session& session) {
    if (!session.MenuReady()) return false;
    UIManager* ui = session.UI();
    const MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    if (panel == nullptr || !panel->IsMenuState() || panel->IsHiddenForChildPanel()) return false;
    if (panel->IsWaitingForForceShowFlow() || panel->HasStartedForceShowFlowTask()) return false;
    return !ui->IsAnyPopupOpen() && !InputLock::MainMenuInputLock().IsLocked();
}

void DescribeScreen(JourneyContext& context, std::string_view why) {
    if (!context.verbose) return;
    Session& session = context.session;
    UIManager* ui = session.UI();
    const MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    std::printf(
        "journey: frame %lld, %s (menu %d, level %d, popup %d/%d, menu state %d, child panel %d, flow %d/%d, menu lock %d, "
        "scene opening %d)\n",
        static_cast<long long>(context.touch.Frames()), std::string(why).c_str(), session.MenuReady(), session.LevelRunning(),
        ui != nullptr && ui->IsAnyPopupOpen(), ui != nullptr && ui->IsAnyVisiblePopupOpen(),
        panel != nullptr && panel->IsMenuState(), panel != nullptr && panel->IsHiddenForChildPanel(),
        panel != nullptr && panel->IsWaitingForForceShowFlow(), panel != nullptr && panel->HasStartedForceShowFlowTask(),
        InputLock::MainMenuInputLock().IsLocked(), session.App() != nullptr && session.App()->IsSceneOpening());
    const std::vector<Target> buttons = context.touch.Buttons();
    for (const Target& target : buttons) {
        std::printf("    button %s \"%s\" at (%.0f,%.0f)\n", target.path.c_str(), target.label.c_str(), target.point.x,
                    target.point.y);
    }
    if (buttons.empty()) {
        // Nothing to touch: what is drawn on top, and whatever a press there would hit.
        const testsupport::ScreenCheck screen = testsupport::ScreenCheck::Capture();
        const auto& items = screen.Items();
        for (size_t i = items.size(), shown = 0; i > 0 && shown < 12; --i, ++shown) {
            const testsupport::DrawnItem& item = items[i - 1];
            std::printf("    drawn %s %s a=%.2f\n", item.path.c_str(), item.box.ToString().c_str(), item.maxAlpha);
        }
        for (engine::ui::Button* button : engine::Scene::FindObjectsOfType<engine::ui::Button>(false)) {
            const engine::Vector2 point = ScreenPointOf(button->GetGameObject());
            const auto hits = engine::ui::EventSystem::RaycastAll(point);
            std::printf("    live button %s interactable %d, a press hits %s\n", PathOf(button->GetGameObject()).c_str(),
                        button->IsInteractable(), hits.empty() ? "nothing" : PathOf(*hits.front().gameObject).c_str());
        }
    }
    std::fflush(stdout);
}

namespace {

template <size_t N>
std::optional<bool> TapFirstOf(JourneyContext& context, const std::string_view (&names)[N]) {
    const std::vector<Target> buttons = context.touch.Buttons();
    for (std::string_view name : names) {
        for (const Target& target : buttons) {
            if (target.object == nullptr || target.object->Name() != name) continue;
            if ((name == "ClaimButton" || name == "CollectButton") && context.rewards != nullptr) {
                context.rewards->ReadClaim(context.touch.Screen(), target.path, target.label);
            }
            return context.touch.Tap(target);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> TapToGoOn(JourneyContext& context) {
    if (std::optional<bool> spotlit = TapSpotlight(context)) return spotlit;
    return TapFirstOf(context, GOING_ON_BUTTONS);
}

std::optional<bool> TapSpotlight(JourneyContext& context) {
    // A menu tutorial's spotlight leaves one thing to touch: the player touches it.
    UIManager* ui = context.session.UI();
    MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    if (panel == nullptr) return std::nullopt;
    const MenuTutorials& tutorials = panel->GetMenuTutorials();
    bool shown = false;
    for (MenuTutorialType type :
         {MenuTutorialType::DailyPuzzleButton, MenuTutorialType::SagaJourneyButton, MenuTutorialType::SagaJourneyInfo,
          MenuTutorialType::LeaderboardIcon, MenuTutorialType::LeaderboardInfo}) {
        shown = shown || tutorials.IsSpotlightShown(type);
    }
    if (!shown) return std::nullopt;
    const std::vector<Target> buttons = context.touch.Buttons();
    if (buttons.empty()) return std::nullopt;
    return context.touch.Tap(buttons.front());
}

std::optional<bool> TapHomeward(JourneyContext& context) {
    if (std::optional<bool> spotlit = TapSpotlight(context)) return spotlit;
    return TapFirstOf(context, HOMEWARD_BUTTONS);
}

bool LevelOnItsWay(Session& session) {
    // The in-game panel shows before the level's scene takes over (a next chapter goes straight on).
    UIManager* ui = session.UI();
    auto* inGame = ui != nullptr ? ui->GetScreen<InGamePanelController>() : nullptr;
    return session.Gameplay() != nullptr || (inGame != nullptr && inGame->IsOpen());
}

namespace {
// The menu sliding in or out: the game takes no back key meanwhile, and one pressed as the slide
// ends would ask to quit.
bool MenuSliding(Session& session) {
    UIManager* ui = session.UI();
    const MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    return panel != nullptr && panel->IsOpen() && !panel->IsShowHideSequenceComplete();
}
}  // namespace

HomeWay GoHome(JourneyContext& context, int maxFrames) {
    Session& session = context.session;
    const int64_t giveUp = context.touch.Frames() + maxFrames;
    while (context.touch.Frames() < giveUp) {
        if (AtHome(session)) return HomeWay::Home;
        if (session.LevelRunning()) return HomeWay::Level;
        ApplicationScope* app = session.App();
        if (!session.MenuReady() || app == nullptr || app->IsSceneOpening() || LevelOnItsWay(session) || MenuSliding(session)) {
            context.touch.Step();
            continue;
        }
        // The way back a screen shows (a close, a home button); the back key where it shows none.
        // Between two screens (nothing to touch, or still moving) the player waits.
        if (!context.touch.WaitStill() || AtHome(session) || LevelOnItsWay(session) || context.touch.Buttons().empty()) continue;
        const std::optional<bool> tapped = TapHomeward(context);
        if (tapped.has_value()) {
            if (!*tapped) return HomeWay::Failed;
            continue;
        }
        if (!context.touch.Back(90)) context.touch.Step();
    }
    if (AtHome(session)) return HomeWay::Home;
    DescribeScreen(context, "the screen never returned to the main menu's home");
    context.touch.Fault("the screen never returned to the main menu's home");
    return HomeWay::Failed;
}

bool ReturnHome(JourneyContext& context, int maxFrames) {
    switch (GoHome(context, maxFrames)) {
        case HomeWay::Home: return true;
        case HomeWay::Level: context.touch.Fault("the way home opened a level"); return false;
        case HomeWay::Failed: return false;
    }
    return false;
}

// ---- the journey -----------------------------------------------------------------------------------

namespace {

constexpr int SCENE_FRAMES = 6000;     // a scene switch with the loading screen's minimum stay
constexpr int WATCH_EVERY_FRAMES = 4;  // a reward on screen stays longer than this
// Europe/Berlin around the spring change: the journey's first day is the Saturday before it, so
// the second day is the first in summer time.
constexpr engine::DateTime FIRST_DAY{2027, 3, 27, 9, 0, 0, 0};
constexpr int64_t WINTER_OFFSET = 3600;
constexpr int64_t SUMMER_OFFSET = 7200;
constexpr engine::DateTime CHANGE_UTC{2027, 3, 28, 1, 0, 0, 0};
engine::DateTime AddDays(engine::DateTime day, int days) {
    return engine::DateTimeFromUnixMilliseconds(engine::UnixMillisecondsFromDateTime(day) +
                                                static_cast<int64_t>(days) * 86400000);
}

std::string DateText(const engine::DateTime& date) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", date.year, date.month, date.day, date.hour, date.minute);
}

std::string ModeName(GameMode mode, bool bonus) {
    switch (mode) {
        case GameMode::DailyPuzzle: return "daily";
        case GameMode::SagaJourney: return "saga";
        default: return bonus ? "bonus" : "campaign";
    }
}

// A country whose language is `language`, for a phone set up there.
std::string CountryOf(SystemLanguage language) {
    for (std::string_view country : {"US", "ES", "DE", "FR", "BR", "PT", "TR", "RU"}) {
        if (LocalizationSystem::GetLanguageFromCountry(country) == language) return std::string(country);
    }
    return "US";
}

int Uniform(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// The seed of one start of the game: the journey's, the day's and how many kills came before.
uint32_t SeedOfStart(uint32_t journeySeed, int day, int kills) {
    std::seed_seq seq{journeySeed, static_cast<uint32_t>(day), static_cast<uint32_t>(kills)};
    std::mt19937 start(seq);
    return static_cast<uint32_t>(start());
}

}  // namespace

struct Journey::State {
    std::map<std::string, int> played, won;
    std::map<std::string, int64_t> rewards;
    int kills = 0;
    int faultyDays = 0;
    int faults = 0;
};

Journey::Journey(JourneyOptions options)
    : _options(std::move(options)),
      _session(std::make_unique<Session>(_options.assetsDir, _options.remoteDir)),
      _touch(std::make_unique<Touch>(*_session)),
      _rng(_options.seed),
      _state(std::make_unique<State>()),
      _kill(_options.killAt, JourneyProgress::PathFor(_options.dataDir, KILL_NOTE_SUFFIX)),
      _rewards([this](const std::string& currency, int64_t amount, const std::string& where) {
          if (_context == nullptr) return;
          if (_options.verbose)
              std::printf("journey: %s shows %lld %s\n", where.c_str(), static_cast<long long>(amount), currency.c_str());
          _context->RewardShown(
              currency, amount,
              fmt::format("{}{} day {} run {} #{}", where, StepOf(where), _context->day, _progress.kills, ++_rewardsSeen), where);
      }) {
    _touch->SetTrace(_options.verbose);
    _touch->SetScreenChecks(true);
    _touch->SetScreenListener([this](const testsupport::ScreenCheck& screen) {
        _kill.ScreenRead(_progress.day);
        _rewards.Read(screen);
    });
    _session->SetAfterFrame([this] {
        // A popup is read every frame it shows: a reward it pays is seen even when it goes by itself.
        UIManager* ui = _session->UI();
        // So is the level's end, the saga road (its steps' badges pay as they are won) and the
        // daily puzzle's result, whose gem bar pays when full, often after its level's end is over.
        const bool watched =
            _watchEveryFrame || (ui != nullptr && ui->IsAnyVisiblePopupOpen()) || Road() != nullptr || DailyResultOpen(*_session);
        if (watched && _touch->Frames() % WATCH_EVERY_FRAMES == 0) _touch->Screen();
        // A worker's kill point falls on a frame of the day it plays: the same frame on every run.
        _kill.OnFrame(_progress.day);
    });
}

Journey::~Journey() {
    _session->Shutdown();
    LeaderboardRandom::SetFixedSeedForTests(std::nullopt);
}

void Journey::WriteRemoteValues() {
    // The remote service's answer for this install: the saga journey on, its roads running
    // through the journey's days. Everything else keeps the shipped defaults.
    const engine::DateTime start = AddDays(FIRST_DAY, -2);
    // Only cities the content host serves: a road whose city is missing logs its failed
    // downloads as errors on every menu visit.
    std::string postcards;
    for (int road = 1; road <= _options.days / 7 + 2; ++road) {
        const std::string city = fmt::format("development/android/sagacities/sagacity_{0}.abundle", road);
        if (!_options.remoteDir.empty() && !std::filesystem::exists(_options.remoteDir / city)) break;
        postcards += (postcards.empty() ? "" : ",") + std::to_string(road);
    }
    engine::io::Files::WriteAllText(
        _options.dataDir / "remote_config.json",
        fmt::format(
            R"({{"saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,"combo_active":false,"feature_start_date":"{:04}-{:02}-{:02} 00:00:00","postcard_ids":[{}],"road_step_count":60,"road_rewards":[{{"step_index":1,"item_type":1,"value":50}},{{"step_index":3,"item_type":4,"value":1}}]}}}})",
            start.year, start.month, start.day, postcards));
}

bool Journey::StartGame(std::vector<std::string>& faults) {
    // The game's own draws (the wheel's slice and landing, the coins' scatter, the race's bots)
    // come from generators the platform seeds anew at every start. Seeded from the journey
    // instead, a seed plays the same month on every run, however loaded the machine.
    const uint32_t start = SeedOfStart(_options.seed, _progress.day, _progress.kills);
    engine::Random::InitState(start);
    LeaderboardRandom::SetFixedSeedForTests(start);
    const SystemLanguage language = _options.language;
    return _session->Boot(
        _options.dataDir,
        [language] {
            // A phone whose country speaks another language than the phone: the game asks which
            // one to play in on its first launch.
            engine::DeviceRecord device = engine::Device::Current();
            if (language == SystemLanguage::Russian) {
                // No country's language is Russian to the game: a phone set to Russian asks.
                device.language = "Russian";
                device.languageCode = "ru";
                device.country = "US";
            } else {
                device.country = language == SystemLanguage::English ? "DE" : CountryOf(language);
            }
            engine::Device::Override(device);
        },
        faults);
}

void Journey::MoveClockTo(int day) {
    engine::DateTime morning = AddDays(FIRST_DAY, day);
    morning.hour = Uniform(_rng, 7, 11);
    morning.minute = Uniform(_rng, 0, 59);
    _session->Clock().SetLocal(morning);
}

std::optional<std::string> Journey::RunningMode() const {
    GameplayScope* scope = _session->Gameplay();
    if (scope == nullptr || !_session->LevelRunning()) return std::nullopt;
    const bool bonus = _session->App()->GetResourcesScope() != nullptr &&
                       _session->App()->GetResourcesScope()->IsBonusLevel(scope->CurrentLevelIndex());
    return ModeName(scope->Mode(), scope->Mode() == GameMode::Campaign && bonus);
}

bool Journey::PlayRunningLevel(JourneyContext& context) {
    const std::optional<std::string> mode = RunningMode();
    if (!mode) {
        context.touch.Fault("no level is running");
        return false;
    }
    ++context.report.played[*mode];
    BoardResult board = PlayBoard(*_session, _touch.get());
    for (std::string& fault : board.faults) context.touch.Fault(fmt::format("{} level {}: {}", *mode, board.levelId, fault));
    if (!board.won) return false;
    ++context.report.won[*mode];
    return FinishLevel(context);
}

bool Journey::FinishLevel(JourneyContext& context) {
    // The level's end: the board leaves for the menu, which shows the level's result and queues
    // its popups; the player closes each with the button it offers until the menu takes taps.
    // The level's end shows its progress bar filling, and paying when full, as it goes.
    _watchEveryFrame = true;
    struct Unwatch {
        bool& flag;
        ~Unwatch() { flag = false; }
    } unwatch{_watchEveryFrame};
    // The way back may show an interstitial, sat through as a player does. On the second day
    // the first one never reports its close: the game's own guard has to end it.
    const bool neverCloses = context.day == 1 && !_progress.journey.value("interstitial_never_closed", false);
    if (neverCloses) SetAdsNeverClose(true);
    struct Closes {
        bool on;
        ~Closes() {
            if (on) SetAdsNeverClose(false);
        }
    } closes{neverCloses};
    int64_t giveUp = context.touch.Frames() + SCENE_FRAMES;
    while (!_session->MenuReady()) {
        if (AdOnScreen()) {
            if (neverCloses) _progress.journey["interstitial_never_closed"] = true;
            if (!SitThroughAd(context)) return false;
            giveUp = context.touch.Frames() + SCENE_FRAMES;
            continue;
        }
        if (context.touch.Frames() >= giveUp) {
            context.touch.Fault("a won level never returned to the main menu");
            return false;
        }
        context.touch.Step();
    }
    return SettleHome(context, SettleTo::LevelEndOrHome);
}

bool Journey::Settled() const {
    // Nothing moving that holds taps back: no scene opening, the menu's input free.
    ApplicationScope* app = _session->App();
    return app != nullptr && !app->IsSceneOpening() && !InputLock::MainMenuInputLock().IsLocked();
}

bool AtLevelEnd(Session& session, const Touch& touch) {
    // The menu's level-completed screen with its Play button taking taps, no popup over it.
    UIManager* ui = session.UI();
    MainMenuScope* menu = session.Menu();
    ApplicationScope* app = session.App();
    if (ui == nullptr || menu == nullptr || ui->IsAnyPopupOpen() || app->IsSceneOpening() ||
        InputLock::MainMenuInputLock().IsLocked())
        return false;
    engine::GameObject* play = menu->GetPlayOnButtonObject();
    return play != nullptr && touch.TargetOf(*play).has_value();
}

bool Journey::CloseTopmost(JourneyContext& context, std::string_view where) {
    context.touch.WaitStill();
    if (!Covered(*_session)) return true;  // it went by itself
    // What the topmost popup offers to go on, as a player picks it: a claim, a collect, a
    // continue, a close; the back key when it offers none.
    const std::optional<bool> tapped = TapToGoOn(context);
    if (tapped.has_value()) return *tapped;
    if (context.touch.Back(120)) return true;
    DescribeScreen(context, fmt::format("nothing closes the screen at {}", where));
    context.touch.Fault(fmt::format("nothing closes the screen at {}", where));
    return false;
}

bool DailyResultOpen(Session& session) {
    UIManager* ui = session.UI();
    auto* result = ui != nullptr ? ui->GetScreen<DailyPuzzleCompletedPanelController>() : nullptr;
    return result != nullptr && result->IsOpen();
}

bool Covered(Session& session) {
    // A popup, a panel the menu put over its home (the wheel's daily offer), or a screen shown
    // in its place (the daily puzzle's result).
    UIManager* ui = session.UI();
    const MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    if (ui == nullptr) return false;
    if (ui->IsAnyVisiblePopupOpen() || (panel != nullptr && panel->IsHiddenForChildPanel())) return true;
    return DailyResultOpen(session);
}

bool Journey::FirstLaunch(JourneyContext& context) {
    UIManager* ui = _session->UI();
    auto* panel = ui != nullptr ? ui->GetScreen<LanguagePanelController>() : nullptr;
    const bool asked = _session->StepUntil(
        [&] {
            return _session->LevelRunning() ||
                   (panel != nullptr && panel->IsOpen() && panel->IsShowHideSequenceComplete() && Settled());
        },
        SCENE_FRAMES);
    if (!asked && _resumed) return true;  // a first launch a kill cut short had its language chosen
    if (!asked) {
        context.touch.Fault("the first launch showed neither the language panel nor the first level");
        return false;
    }
    if (!_session->LevelRunning()) {
        DescribeScreen(context, "the language panel");
        LanguagePanel* view = panel->GetLanguagePanel();
        std::optional<Target> choice;
        for (LanguageButtonView* button : {view->GetFirstLanguageButtonView(), view->GetSecondLanguageButtonView()}) {
            if (button != nullptr && button->Language() == context.language) choice = _touch->TargetOf(button->GetGameObject());
        }
        if (!choice) {
            context.touch.Fault("the language panel offers no button for " +
                                LocalizationSystem::ToLanguageName(context.language));
            return false;
        }
        if (!context.touch.Tap(*choice)) return false;
        const std::optional<Target> apply =
            view->GetApplyButton() != nullptr ? _touch->TargetOf(view->GetApplyButton()->GetGameObject()) : std::nullopt;
        if (!apply) {
            context.touch.Fault("the language panel's apply button cannot be touched");
            return false;
        }
        if (!context.touch.Tap(*apply)) return false;
        if (!_session->StepUntil([&] { return _session->LevelRunning(); }, SCENE_FRAMES)) {
            context.touch.Fault("the first level never opened after the language was chosen");
            return false;
        }
    }
    if (LocalizationSystem::GetSelectedLanguage() != context.language) {
        context.touch.Fault("the first launch plays in " +
                            LocalizationSystem::ToLanguageName(LocalizationSystem::GetSelectedLanguage()));
    }
    return PlayRunningLevel(context);
}

bool Journey::PlayCampaignLevel(JourneyContext& context) {
    // The game may go straight on into the next level (the first levels do).
    if (_session->LevelRunning()) return PlayRunningLevel(context);
    MainMenuScope* menu = _session->Menu();
    engine::GameObject* play = menu != nullptr ? menu->GetPlayOnButtonObject() : nullptr;
    const std::optional<Target> target = play != nullptr ? _touch->TargetOf(*play) : std::nullopt;
    if (!target) {
        DescribeScreen(context, "no Play button");
        context.touch.Fault("the menu shows no Play button to touch");
        return false;
    }
    if (!context.touch.Tap(*target)) return false;
    if (play->Name() == "NextChapterMenuView") {
        // The chapter's end: its button leads on to the next chapter's menu first.
        return SettleHome(context, SettleTo::LevelEndOrHome) && PlayCampaignLevel(context);
    }
    if (!_session->StepUntil([&] { return _session->LevelRunning(); }, SCENE_FRAMES)) {
        context.touch.Fault("the Play button opened no level");
        return false;
    }
    return PlayRunningLevel(context);
}

bool Journey::TapMenuTile(JourneyContext& context, engine::GameObject* tile, std::string_view name) {
    const std::optional<Target> target = tile != nullptr ? _touch->TargetOf(*tile) : std::nullopt;
    if (!target) {
        context.touch.Fault(fmt::format("the menu's {} tile cannot be touched", name));
        return false;
    }
    return context.touch.Tap(*target);
}

MainPanel* Journey::Home() const {
    UIManager* ui = _session->UI();
    MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    return panel != nullptr ? panel->GetMainPanel() : nullptr;
}

bool Journey::DailyTileShown() const {
    MainPanel* home = Home();
    DailyPuzzleMenuView* tile = home != nullptr ? home->GetDailyPuzzleMenuView() : nullptr;
    return tile != nullptr && tile->GetButton() != nullptr && !tile->IsCompletedMarkShown() &&
           _touch->TargetOf(tile->GetButton()->GetGameObject()).has_value();
}

bool Journey::SagaTileShown() const {
    MainPanel* home = Home();
    SagaJourneyMenuView* tile = home != nullptr ? home->GetSagaJourneyMenuView() : nullptr;
    return tile != nullptr && tile->IsVisible() && _touch->TargetOf(tile->GetGameObject()).has_value();
}

bool Journey::PlayDailyPuzzle(JourneyContext& context) {
    MainPanel* home = Home();
    DailyPuzzleMenuView* tile = home != nullptr ? home->GetDailyPuzzleMenuView() : nullptr;
    if (!TapMenuTile(context, tile != nullptr && tile->GetButton() != nullptr ? &tile->GetButton()->GetGameObject() : nullptr,
                     "daily puzzle")) {
        return false;
    }
    if (!_session->StepUntil([&] { return _session->LevelRunning(); }, SCENE_FRAMES)) {
        DescribeScreen(context, "the daily tile opened no level");
        context.touch.Fault("the daily puzzle's tile opened no level");
        return false;
    }
    return PlayRunningLevel(context);
}

std::string Journey::StepOf(const std::string& where) const {
    // The road's badge shows the reward of the step it has just drawn won: the road and that step
    // name the one reward, however often the road plays it.
    if (where != "SagaJourneyPanel" || _session->App() == nullptr) return {};
    const auto* saga = _session->App()->GetDependencyInjector().GetDependency<SagaJourneyService>();
    return saga != nullptr ? fmt::format(" step {}.{}", saga->ActiveRoadId(), saga->CompletedStepCount()) : std::string();
}

SagaJourneyPanel* Journey::Road() const {
    UIManager* ui = _session->UI();
    auto* road = ui != nullptr ? ui->GetScreen<SagaJourneyPanelController>() : nullptr;
    return road != nullptr && road->IsOpen() ? road->GetSagaJourneyPanel() : nullptr;
}

bool Journey::RoadReady() const {
    // The saga road shown whole and taking taps, no popup over it.
    UIManager* ui = _session->UI();
    auto* road = ui != nullptr ? ui->GetScreen<SagaJourneyPanelController>() : nullptr;
    SagaJourneyPanel* view = Road();
    return view != nullptr && !_session->App()->IsSceneOpening() && view->GetRoadScrollView()->GetRoadAlpha() == 1.0f &&
           !road->IsAnimationInputLocked() && !road->IsTransitionInputLocked() && !InputLock::GameplayUIInputLock().IsLocked() &&
           !ui->IsAnyPopupOpen();
}

bool Journey::PlaySagaStep(JourneyContext& context) {
    MainPanel* home = Home();
    SagaJourneyMenuView* tile = home != nullptr ? home->GetSagaJourneyMenuView() : nullptr;
    if (!TapMenuTile(context, tile != nullptr ? &tile->GetGameObject() : nullptr, "saga")) return false;
    // The road: a first visit's info tutorial, postcards, then its continue button.
    const int64_t giveUp = context.touch.Frames() + SCENE_FRAMES;
    while (context.touch.Frames() < giveUp) {
        if (_session->LevelRunning()) return PlayRunningLevel(context);
        UIManager* ui = _session->UI();
        SagaJourneyPanel* view = Road();
        if (view == nullptr || _session->App()->IsSceneOpening()) {
            context.touch.Step();
            continue;
        }
        if (ui->IsAnyVisiblePopupOpen()) {
            if (!CloseTopmost(context, "the saga road")) return false;
            continue;
        }
        if (!RoadReady()) {
            context.touch.Step();
            continue;
        }
        MenuTutorials& tutorials = ui->GetMainPanelController()->GetMenuTutorials();
        if (tutorials.IsSpotlightShown(MenuTutorialType::SagaJourneyInfo)) {
            const std::optional<Target> info = _touch->TargetOf(view->GetInfoButton()->GetGameObject());
            if (!info) {
                context.touch.Fault("the road's spotlit info button cannot be touched");
                return false;
            }
            if (!context.touch.Tap(*info)) return false;
            continue;
        }
        const std::optional<Target> play = _touch->TargetOf(view->GetContinueButton()->GetGameObject());
        if (!play) {
            DescribeScreen(context, "the road");
            context.touch.Fault("the saga road's continue button cannot be touched");
            return false;
        }
        if (!context.touch.Tap(*play)) return false;
        if (!_session->StepUntil([&] { return _session->LevelRunning(); }, SCENE_FRAMES)) {
            DescribeScreen(context, "the road's continue opened no level");
            context.touch.Fault("the saga road's continue opened no level");
            return false;
        }
    }
    DescribeScreen(context, "the saga road never let the player on");
    context.touch.Fault("the saga road never let the player on");
    return false;
}

void Journey::CollectFaults(DayReport& report) {
    for (std::string& fault : _touch->Faults()) report.faults.push_back(std::move(fault));
    _touch->Faults().clear();
    for (std::string& fault : _session->TakeLogFaults()) report.faults.push_back(std::move(fault));
}

bool Journey::ToHome(JourneyContext& context) {
    // The way home may lead through a level (the next chapter's button and a tutorial's spotlit
    // tile go straight into one): the player plays it, then goes on home.
    for (int levels = 0; levels < 4; ++levels) {
        if (_session->LevelRunning() && !PlayRunningLevel(context)) return false;
        switch (GoHome(context, 3000)) {
            case HomeWay::Home: return true;
            case HomeWay::Level: continue;
            case HomeWay::Failed: return false;
        }
    }
    context.touch.Fault("every way home led into another level");
    return false;
}

bool Journey::PlayDay(int day, DayReport& report) {
    JourneyContext context{
        *_touch, _rng, day, _ledger.get(), *_session, _session->Clock(), report, _options.language, _options.verbose, &_rewards};
    _context = &context;
    struct Forget {
        Journey& journey;
        ~Forget() { journey._context = nullptr; }
    } forget{*this};
    _rewards.Forget();
    // The player opens the game in the morning: a fresh start of the app on yesterday's data.
    std::vector<std::string> faults;
    if (!StartGame(faults)) {
        for (std::string& fault : faults) _touch->Fault(std::move(fault));
        return false;
    }
    if (day == 0 && !_progress.journey.value("first_launch_done", false)) {
        if (!FirstLaunch(context)) return false;
        _progress.journey["first_launch_done"] = true;
    }
    // The language the player plays in is the one the game keeps (a change on an earlier day).
    if (LocalizationSystem::HasUserSelectedLanguage()) context.language = LocalizationSystem::GetSelectedLanguage();
    if (!SettleHome(context, SettleTo::LevelEndOrHome)) return false;

    // The day's plan: campaign levels, the daily puzzle once its tile shows, saga steps once the
    // saga tile shows, and side-screen visits, in a seeded order.
    enum class Item { Campaign, Daily, Saga, Visit, Language };
    std::vector<std::pair<Item, size_t>> plan;
    for (int i = Uniform(_rng, _options.minLevels, _options.maxLevels); i > 0; --i) plan.emplace_back(Item::Campaign, 0);
    plan.emplace_back(Item::Daily, 0);
    for (int i = Uniform(_rng, 1, 3); i > 0; --i) plan.emplace_back(Item::Saga, 0);
    const std::vector<VisitEntry>& visits = RegisteredVisits();
    for (size_t v = 0; v < visits.size(); ++v) {
        if (Uniform(_rng, 0, 3) < visits[v].weight) plan.emplace_back(Item::Visit, v);
    }
    // Half way through a longer journey the player switches the game to the next language once.
    if (_options.days >= 4 && day == _options.days / 2 && RegisteredLanguageChange()) plan.emplace_back(Item::Language, 0);
    std::shuffle(plan.begin() + 1, plan.end(), _rng);  // the first thing of a day is a level

    for (size_t step = static_cast<size_t>(std::max(0, _progress.step)); step < plan.size(); ++step) {
        const auto& [item, index] = plan[step];
        if (!SettleHome(context, SettleTo::LevelEndOrHome)) return false;
        // At rest between two things: what the last one booked is checked and the day so far
        // kept, so a worker killed in the next one goes on from here.
        _progress.step = static_cast<int>(step);
        SaveProgress(report);
        // A short break between two things: the clock moves on a few minutes.
        _session->Clock().AdvanceSeconds(Uniform(_rng, 30, 600));
        bool ok = true;
        switch (item) {
            case Item::Campaign: ok = PlayCampaignLevel(context); break;
            case Item::Daily:
                if (!ToHome(context)) return false;
                if (!DailyTileShown()) continue;
                ok = PlayDailyPuzzle(context);
                break;
            case Item::Saga:
                if (!ToHome(context)) return false;
                if (!SagaTileShown()) continue;
                ok = PlaySagaStep(context);
                break;
            case Item::Visit:
                if (!ToHome(context)) return false;
                report.visits.push_back(visits[index].name);
                ok = visits[index].visit(context);
                break;
            case Item::Language: {
                if (!ToHome(context)) return false;
                const auto& languages = LocalizationSystem::SupportedLanguages();
                const auto at = std::find(languages.begin(), languages.end(), context.language);
                const SystemLanguage to = at == languages.end() || at + 1 == languages.end() ? languages.front() : *(at + 1);
                report.visits.push_back("language " + LocalizationSystem::ToLanguageName(to));
                ok = RegisteredLanguageChange()(context, to);
                if (ok) context.language = to;
                break;
            }
        }
        if (!ok) return false;
    }
    return SettleHome(context, SettleTo::LevelEndOrHome) && ToHome(context);
}

bool Journey::Begin() {
    const std::filesystem::path progressPath = JourneyProgress::PathFor(_options.dataDir);
    const std::filesystem::path ledgerPath = JourneyProgress::PathFor(_options.dataDir, ".ledger.json");
    std::optional<JourneyProgress> saved = _options.worker ? JourneyProgress::Load(progressPath) : std::nullopt;
    if (saved) {
        // A worker killed on this folder: the journey goes on from its last rest.
        _progress = std::move(*saved);
        _resumed = true;
        const nlohmann::json& totals = _progress.journey.value("totals", nlohmann::json::object());
        _state->played = totals.value("played", _state->played);
        _state->won = totals.value("won", _state->won);
        _state->rewards = totals.value("rewards", _state->rewards);
        _state->faultyDays = totals.value("faulty_days", 0);
        _state->faults = totals.value("faults", 0);
    } else {
        std::error_code ec;
        std::filesystem::remove_all(_options.dataDir, ec);
        std::filesystem::remove(ledgerPath, ec);
        std::filesystem::create_directories(_options.dataDir, ec);
        WriteRemoteValues();
        _progress = JourneyProgress{};
    }
    // Before the game starts on the folder: the ledger's session begins with what is committed.
    _ledger = std::make_unique<Ledger>(_options.dataDir / "prefs.db", ledgerPath,
                                       JourneyProgress::PathFor(_options.dataDir, KILL_NOTE_SUFFIX));
    return true;
}

void Journey::SaveProgress(DayReport& report) {
    CheckLedger();
    CollectFaults(report);
    _progress.clockUtcMs = _session->Clock().UtcNowMilliseconds();
    _progress.journey["day_report"] = DayJson(report);
    _progress.journey["totals"] = {{"played", _state->played},
                                   {"won", _state->won},
                                   {"rewards", _state->rewards},
                                   {"faulty_days", _state->faultyDays},
                                   {"faults", _state->faults}};
    if (!_progress.Save(JourneyProgress::PathFor(_options.dataDir))) _touch->Fault("the journey's progress could not be written");
}

void Journey::CheckLedger() {
    if (_ledger == nullptr) return;
    for (std::string& fault : _ledger->Check()) _touch->Fault(std::move(fault));
}

int Journey::Run() {
    if (!Begin()) return 2;
    engine::ManualClock& clock = _session->Clock();
    clock.SetUtcOffsetSeconds(WINTER_OFFSET);
    clock.SetOffsetChange(engine::UnixSecondsFromDateTime(CHANGE_UTC), SUMMER_OFFSET);

    std::ofstream out;
    if (!_options.report.empty()) out.open(_options.report, _resumed ? std::ios::app : std::ios::trunc);
    for (int day = _progress.day; day < _options.days; ++day) {
        DayReport report;
        report.day = day;
        const bool goingOn = _resumed && day == _progress.day && !_progress.rng.empty();
        if (goingOn) {
            // The day a kill cut short: the same player, the plan of its morning, the things done skipped.
            std::istringstream(_progress.rng) >> _rng;
            ReadDay(_progress.journey.value("day_report", nlohmann::json()), report);
        } else {
            _progress.day = day;
            _progress.step = 0;
            _progress.rng = RngText(_rng);
            _progress.journey["kills_at_day_start"] = _progress.kills;
        }
        MoveClockTo(day);
        // The restart took a minute; the clock never goes back.
        if (goingOn && _progress.clockUtcMs >= clock.UtcNowMilliseconds())
            clock.SetUtcMilliseconds(_progress.clockUtcMs + 60'000);
        report.date = DateText(clock.LocalNow());
        report.kills = _progress.kills - _progress.journey.value("kills_at_day_start", _progress.kills);
        _ledger->SetDay(day);
        SaveProgress(report);
        const bool played = PlayDay(day, report);
        _kill.OnFrame(day, true);
        CheckLedger();
        CollectFaults(report);
        if (!played && report.faults.empty()) report.faults.push_back("the day ended early");
        for (const auto& [mode, count] : report.played) _state->played[mode] += count;
        for (const auto& [mode, count] : report.won) _state->won[mode] += count;
        for (const auto& [source, amount] : report.rewards) _state->rewards[source] += amount;
        _state->faults += static_cast<int>(report.faults.size());
        if (!report.faults.empty()) ++_state->faultyDays;
        const std::string line = report.Json();
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (out.is_open()) out << line << "\n" << std::flush;
        if (!played && _options.verbose) {
            for (const std::string& tail : _session->LogTail()) std::printf("    | %s\n", tail.c_str());
        }
        _session->Shutdown();
        _progress.day = day + 1;
        _progress.step = 0;
        _progress.rng.clear();
        DayReport next;
        SaveProgress(next);
    }
    std::vector<std::string> closing = _ledger->Finish();
    _state->faults += static_cast<int>(closing.size());
    for (const std::string& fault : closing) std::printf("journey: %s\n", fault.c_str());
    _progress.finished = true;
    DayReport none;
    SaveProgress(none);
    const std::string summary = fmt::format(
        R"({{"summary":true,"days":{},"language":"{}","seed":{},"played":{},"won":{},"rewards":{},"booked":{},"kills":{},"faulty_days":{},"faults":{}}})",
        _options.days, LocalizationSystem::ToLanguageName(_options.language), _options.seed, JsonObject(_state->played),
        JsonObject(_state->won), JsonObject(_state->rewards), JsonObject(_ledger->EarnedBySource()), _progress.kills,
        _state->faultyDays, _state->faults);
    std::printf("%s\n", summary.c_str());
    if (out.is_open()) out << summary << "\n";
    return _state->faults == 0 ? 0 : 1;
}

}  // namespace autoplay
