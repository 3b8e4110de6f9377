// The journey's side-screen visits on a fresh game past the levels that unlock them, by touch
// alone: each starts and ends on the home screen, and none meets a fault, a silent button or an
// error line.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "LetterbreakPaths.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "services/Store/LocalStoreService.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/tools/autoplay/AutoplayTestSupport.h"
#include "tools/autoplay/Board.h"
#include "tools/autoplay/Journey.h"
#include "tools/autoplay/Ledger.h"
#include "tools/autoplay/Session.h"
#include "tools/autoplay/SideScreens.h"
#include "tools/autoplay/Touch.h"

namespace autoplay {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// A Saturday noon: the weekend event is on.
constexpr engine::DateTime SATURDAY{2026, 12, 26, 12, 0, 0, 0};
constexpr int START_LEVEL = 40;  // past the wheel, the leaderboard, the dash and the weekend event
constexpr int WINS_A_DAY = 3;    // enough for the dash's first reward and the weekend's first stage

using autoplaytest::Joined;

class SideScreensE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_side_screens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::remove(LedgerPath());
        std::filesystem::create_directories(_dir);
        _session = std::make_unique<Session>(std::filesystem::path(LETTERBREAK_BUILD_DIR) / "data",
                                             std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote");
        _touch = std::make_unique<Touch>(*_session);
    }
    void TearDown() override {
        _touch.reset();
        _session.reset();
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
        std::filesystem::remove(LedgerPath());
    }

    // A player long past the first levels, whose one-time menu tutorials are behind them; the
    // leaderboard's intro and today's wheel are still ahead (with `wheelOffered`, today's wheel
    // was offered already: the menu does not open it by itself).
    void Boot(bool wheelOffered = false, const std::function<void()>& onStore = {}) {
        std::vector<std::string> faults;
        _session->Clock().SetLocal(SATURDAY);
        const bool booted = _session->Boot(
            _dir,
            [&] {
                autoplaytest::SeedPastTheFirstTutorials(START_LEVEL);
                if (wheelOffered)
                    engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::FORTUNE_WHEEL_DATE_KEY),
                                              FortuneWheelPanelController::GetTodayDateKey(nullptr));
                if (onStore) onStore();
            },
            faults);
        ASSERT_TRUE(booted) << Joined(faults);
        ASSERT_TRUE(_session->StepUntil([&] { return _session->MenuReady(); }, 6000)) << "start-up never opened the menu";
    }

    // A campaign level from the Play button, won on the board, and back home; a win that ends a
    // chapter offers only the next chapter, whose level is won too.
    void WinLevel(JourneyContext& ctx) {
        ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
        ASSERT_TRUE(_touch->TapNamed("StartLevelMenuView")) << Joined(_touch->Faults());
        for (int level = 0; level < 3; ++level) {
            ASSERT_TRUE(_session->StepUntil([&] { return _session->LevelRunning(); }, 6000)) << "no level opened";
            const BoardResult result = PlayBoard(*_session, _touch.get());
            ASSERT_TRUE(result.won) << Joined(result.faults);
            ASSERT_TRUE(_session->StepUntil([&] { return _session->MenuReady(); }, 6000)) << "the win never returned to the menu";
            if (SettleHome(ctx)) return;
            ASSERT_TRUE(_touch->Find("NextChapterMenuView").has_value()) << Joined(_touch->Faults());
            _touch->Faults().clear();
            ASSERT_TRUE(_touch->TapNamed("NextChapterMenuView")) << Joined(_touch->Faults());
        }
        FAIL() << "three chapters in a row";
    }

    // The data folder's ledger, as a journey's worker opens it at each start; its state lies beside
    // the folder.
    std::filesystem::path LedgerPath() const { return _dir.parent_path() / (_dir.filename().string() + ".ledger.json"); }
    std::unique_ptr<Ledger> OpenLedger() const { return std::make_unique<Ledger>(_dir / "prefs.db", LedgerPath()); }

    // The first button a player can touch now whose path holds `path`.
    std::optional<Target> ButtonOn(std::string_view path) const {
        for (const Target& target : _touch->Buttons())
            if (target.path.find(path) != std::string::npos) return target;
        return std::nullopt;
    }

    // The game started again on its folder after a kill, with the ledger as the worker's next
    // start opens it, and settled at home.
    void StartAgain(JourneyContext& ctx, std::unique_ptr<Ledger>& ledger, const std::function<void()>& onStore = {}) {
        ASSERT_NO_FATAL_FAILURE(Boot(true, onStore));
        ledger = OpenLedger();
        ctx.ledger = ledger.get();
        ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    }

    // The ledger's faults about what was shown and booked.
    static std::string ShownAndBookedFaults(Ledger& ledger) {
        std::string faults;
        for (const std::string& fault : ledger.Check()) {
            if (fault.find("no screen") != std::string::npos || fault.find("shown but not booked") != std::string::npos ||
                fault.find("booked twice") != std::string::npos)
                faults += fault + "\n";
        }
        return faults;
    }

    std::filesystem::path _dir;
    std::unique_ptr<Session> _session;
    std::unique_ptr<Touch> _touch;
};

TEST_F(SideScreensE2ETest, EveryVisitRunsByTouchFromHomeToHomeOverTwoDays) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The game's own guard ends an ad whose close never arrives, and says so.
    std::vector<std::string> guarded;
    _session->SetLogListener([&](std::string_view line) {
        if (line.find("did not close within") != std::string_view::npos) guarded.emplace_back(line);
    });
    std::mt19937 rng(2027);
    // What the visits read off the screens, held against what the game booked.
    Ledger ledger(_dir / "prefs.db", LedgerPath());
    std::vector<std::string> visited;
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        DayReport report;
        report.day = day;
        JourneyContext ctx{*_touch, rng, day, &ledger, *_session, _session->Clock(), report, SystemLanguage::English};
        for (int win = 0; win < WINS_A_DAY; ++win) ASSERT_NO_FATAL_FAILURE(WinLevel(ctx));
        ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
        for (const VisitEntry& entry : RegisteredVisits()) {
            SCOPED_TRACE(entry.name);
            EXPECT_TRUE(entry.visit(ctx)) << Joined(_touch->Faults());
            EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
            _touch->Faults().clear();
            visited.push_back(entry.name);
        }
        const SystemLanguage to = day == 0 ? SystemLanguage::German : SystemLanguage::English;
        ASSERT_TRUE(RegisteredLanguageChange()) << "no language change registered";
        EXPECT_TRUE(RegisteredLanguageChange()(ctx, to)) << Joined(_touch->Faults());
        EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), to);
        EXPECT_EQ(Joined(_touch->Faults()), "");
        // Every reward a visit read off the screen was booked, and once. (The level ends' own
        // rewards are the level player's to read.)
        for (const std::string& fault : ledger.Check()) {
            EXPECT_EQ(fault.find("shown but not booked"), std::string::npos) << fault;
            EXPECT_EQ(fault.find("booked twice"), std::string::npos) << fault;
        }
        EXPECT_EQ(Joined(_session->ErrorLines()), "");
        // Every visit that pays read what it paid off the screen.
        for (const char* source :
             {"wheel free spin coin", "wheel rewarded spin coin", "shop purchase coin", "shop approved order coin"})
            EXPECT_GT(report.rewards[source], 0) << source;
        _touch->Faults().clear();
        _session->ClearErrorLines();
        _session->Clock().AdvanceSeconds(86400);
    }
    EXPECT_GE(visited.size(), 16u);
    // The second day's first rewarded spin never reported its close.
    EXPECT_TRUE(std::any_of(guarded.begin(), guarded.end(), [](const std::string& line) {
        return line.find("Rewarded ad did not close") != std::string::npos;
    })) << Joined(guarded);
}

// The profile visit changes the picture on the days it saves: the ticked picture is the chosen
// one, and tapping it again changes nothing, so the visit must pick another and see the tick move.
TEST_F(SideScreensE2ETest, ProfileVisitsSaveAnotherPictureEveryTime) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    std::mt19937 rng(2);  // a seed whose picks would land on the chosen picture
    DayReport report;
    report.day = 1;  // a day the visit saves
    JourneyContext ctx{*_touch, rng, 1, nullptr, *_session, _session->Clock(), report, SystemLanguage::English};
    ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    ASSERT_TRUE(VisitLeaderboard(ctx)) << Joined(_touch->Faults());  // its intro unlocks the profile tile
    ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    ASSERT_TRUE(_touch->Find("ProfileMenuView").has_value()) << "no profile tile after the leaderboard's intro";
    const auto selected = [] { return engine::io::Prefs::GetInt(DataScope::ConfigKey(Keys::SELECTED_AVATAR_ID_KEY), 0); };
    for (int visit = 0; visit < 24; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        const int before = selected();
        ASSERT_TRUE(VisitProfile(ctx)) << Joined(_touch->Faults());
        EXPECT_EQ(Joined(_touch->Faults()), "");
        EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
        EXPECT_NE(selected(), before) << "the saved picture is the one chosen before";
    }
    EXPECT_EQ(Joined(_session->ErrorLines()), "");
}

namespace {
int StoredInt(int key) { return engine::io::Prefs::GetInt(DataScope::ConfigKey(key), 0); }
int StoredCoins() { return engine::io::Prefs::GetInt(DataScope::InventoryKey(static_cast<int>(ItemType::Coin)), 0); }
}  // namespace

// A kill while the wheel turns keeps the drawn slice with its spin; the wheel lands it and pays
// as it next comes in, before any spin can be touched. The next visit reads that prize off the
// slices and leaves once the wheel takes taps again: by the back key on even days, by the close
// button on odd ones. The free spin is cut short first, then a rewarded one after its ad.
TEST_F(SideScreensE2ETest, AWheelSpinAKillCutShortIsReadAsItLandsOnTheNextVisit) {
    ASSERT_NO_FATAL_FAILURE(Boot(true));
    std::mt19937 rng(7);
    for (const int day : {2, 3}) {
        SCOPED_TRACE("day " + std::to_string(day));
        std::unique_ptr<Ledger> ledger = OpenLedger();
        DayReport report;
        report.day = day;
        JourneyContext ctx{*_touch, rng, day, ledger.get(), *_session, _session->Clock(), report, SystemLanguage::English};
        ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
        ASSERT_TRUE(_session->StepUntil([&] { return ButtonOn("FortuneWheelMenuView").has_value(); }, 600))
            << "no wheel tile to touch";
        ASSERT_TRUE(_touch->Tap(*ButtonOn("FortuneWheelMenuView"))) << Joined(_touch->Faults());
        ASSERT_TRUE(_session->StepUntil([&] { return ButtonOn("FortuneWheelPanel/Content/SpinButton").has_value(); }, 600))
            << "the wheel offers no spin";
        const std::optional<Target> button = ButtonOn("FortuneWheelPanel/Content/SpinButton");
        const bool rewarded = day == 3;
        ASSERT_EQ(button->label.find(LocalizationSystem::Localize("id_free")) == std::string::npos, rewarded) << button->label;
        const int spinsBefore = StoredInt(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY);
        ASSERT_TRUE(_touch->Tap(*button)) << Joined(_touch->Faults());
        if (rewarded) {
            ASSERT_TRUE(_session->StepUntil([] { return AdOnScreen(); }, 1200)) << "the rewarded spin showed no ad";
            ASSERT_TRUE(SitThroughAd(ctx)) << Joined(_touch->Faults());
        }
        // Killed a second into the turn: drawn and counted, not yet paid.
        ASSERT_TRUE(_session->StepUntil([] { return StoredInt(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY) > 0; }, 120))
            << "the spin drew nothing";
        _session->StepUntil([] { return false; }, 60);
        const int coins = StoredCoins();
        _session->Shutdown();

        int drawn = 0;
        int keptCoins = 0;
        ASSERT_NO_FATAL_FAILURE(StartAgain(ctx, ledger, [&] {
            drawn = StoredInt(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY);
            keptCoins = StoredCoins();
            EXPECT_EQ(StoredInt(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), spinsBefore + 1);
        }));
        ASSERT_GT(drawn, 0) << "the kill lost the drawn slice";
        ASSERT_EQ(keptCoins, coins) << "the cut spin paid before the kill";
        EXPECT_TRUE(VisitWheel(ctx)) << Joined(_touch->Faults());
        EXPECT_EQ(Joined(_touch->Faults()), "");
        EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
        EXPECT_GT(report.rewards["wheel landed spin coin"], 0) << "the landed prize was not read";
        EXPECT_EQ(StoredInt(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY), 0) << "the drawn slice was not paid";
        EXPECT_EQ(ShownAndBookedFaults(*ledger), "");
        _touch->Faults().clear();
    }
    EXPECT_EQ(Joined(_session->ErrorLines()), "");
}

// A season that ends while the wheel is open pays its reward in a popup the menu opens by itself
// once it is shown again: the visit answers it on its way home, and reads what it pays.
TEST_F(SideScreensE2ETest, ASeasonEndingDuringTheWheelVisitIsCollectedOnTheWayHome) {
    ASSERT_NO_FATAL_FAILURE(Boot(true));
    std::mt19937 rng(7);
    std::unique_ptr<Ledger> ledger = OpenLedger();
    DayReport report;
    report.day = 3;
    JourneyContext ctx{*_touch, rng, 3, ledger.get(), *_session, _session->Clock(), report, SystemLanguage::English};
    ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    bool settled = false;
    _session->SetAfterFrame([&] {
        UIManager* ui = _session->UI();
        const bool wheelOpen = ui != nullptr && ui->GetScreen<FortuneWheelPanelController>() != nullptr &&
                               ui->GetScreen<FortuneWheelPanelController>()->IsOpen();
        if (settled || !wheelOpen) return;
        settled = true;
        const std::vector<LeaderboardEntry> podium{
            {1, "Player", 900, 2, 100, 1, true}, {2, "Mira", 700, 4, 1, 0, false}, {3, "Tomek", 650, 1, 0, 0, false}};
        _session->App()->GetDependencyInjector().GetDependency<LeaderboardRewardService>()->SettleSeason(1, 900, podium);
    });
    EXPECT_TRUE(VisitWheel(ctx)) << Joined(_touch->Faults());
    _session->SetAfterFrame({});
    ASSERT_TRUE(settled) << "the wheel never opened";
    EXPECT_EQ(Joined(_touch->Faults()), "");
    EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
    EXPECT_GT(report.rewards["LeaderboardRewardFullScreenPopup coin"], 0) << "the season's reward was not read";
    EXPECT_EQ(ShownAndBookedFaults(*ledger), "");
    EXPECT_EQ(Joined(_session->ErrorLines()), "");
}

// A kill while an order awaits approval: approved after the restart, the store delivers it with
// no purchase in progress, so no result says so. The home screen's counter shows its coins at
// once, and the visit reads them there.
TEST_F(SideScreensE2ETest, AnOrderApprovedAfterAKillShowsItsCoinsOnTheHomeCounter) {
    ASSERT_NO_FATAL_FAILURE(Boot(true));
    std::mt19937 rng(7);
    DayReport report;
    report.day = 3;
    JourneyContext ctx{*_touch, rng, 3, nullptr, *_session, _session->Clock(), report, SystemLanguage::English};
    ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    ASSERT_TRUE(_touch->Tap(*ButtonOn("CoinHolder/PlusButtonRoot/PlusButton"))) << Joined(_touch->Faults());
    ASSERT_TRUE(_session->StepUntil([&] { return ButtonOn("CoinPackView/BuyButton").has_value(); }, 600)) << "no pack to buy";
    auto* store = dynamic_cast<services::LocalStoreService*>(&services::IStoreService::Current());
    ASSERT_NE(store, nullptr);
    store->ScriptNextOrder({services::StoreOrderScript::Outcome::Deferred, {}, {}});
    ASSERT_TRUE(_touch->Tap(*ButtonOn("CoinPackView/BuyButton"))) << Joined(_touch->Faults());
    _session->StepUntil([] { return false; }, 60);
    _session->Shutdown();

    std::unique_ptr<Ledger> ledger;
    ASSERT_NO_FATAL_FAILURE(StartAgain(ctx, ledger));
    EXPECT_TRUE(VisitShop(ctx)) << Joined(_touch->Faults());
    EXPECT_EQ(Joined(_touch->Faults()), "");
    EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
    EXPECT_GT(report.rewards["shop approved order coin"], 0) << "the approved order's coins were not read";
    EXPECT_EQ(ShownAndBookedFaults(*ledger), "");
    EXPECT_EQ(Joined(_session->ErrorLines()), "");
}

}  // namespace
}  // namespace autoplay
