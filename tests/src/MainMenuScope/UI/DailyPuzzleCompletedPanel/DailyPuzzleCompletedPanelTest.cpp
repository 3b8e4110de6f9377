// The daily result page shows the figures of the finished puzzle, brings its parts in on their
// timeline, flies a full bar's coins in without ever showing more than the inventory, and
// builds the share text.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanel.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "engine/loop/Clock.h"
#include "engine/ui/SpriteRegistry.h"
#include "services/AndroidBridge/LocalAndroidActivityBridge.h"
#include "tests/support/LevelCompletedTestSupport.h"
#include "tests/support/LogCapture.h"

namespace levelcompletedtest {
namespace {

using Panel = DailyPuzzleCompletedPanel;
using Controller = DailyPuzzleCompletedPanelController;

// Drives the daily result page as the game does: each test fills open data, hands it to
// ShowDailyPuzzleCompletedPanel and reads back what the view displays and what the controller
// builds. The fixture holds the local date still, because the description and the share text print
// it, and loads this small text table so that expected strings can be spelled out. Frames are
// stepped by hand, so entrance times, landing coins and closing are checked at chosen moments. A
// page must have closed before the same test opens it again.
constexpr const char* TEXTS =
    "id_daily_puzzle=Daily Puzzle\nid_daily_statistics=Statistics\nid_share=Share\nid_continue=Continue\n"
    "id_daily_panel_description={1} {0}, {2}\nid_august=August\nid_december=December\nid_january=January\n"
    "id_daily_games_played=Played\nid_diamond_count=Diamonds\nid_daily_current_streak=Current streak\n"
    "id_daily_max_streak=Best streak\nid_daily_share_description=Daily Puzzle {0}\nid_day=day\nid_days=days\n";

class DailyPuzzleCompletedPanelTest : public LevelCompletedFixture {
protected:
    // The fixed clock is installed before the base set-up, so anything started there that asks for
    // the time already gets 5 August 2026, 10:00.
    void SetUp() override {
        _clock.SetLocal({2026, 8, 5, 10, 0, 0});
        _scopedClock = std::make_unique<engine::ScopedClock>(_clock);
        LevelCompletedFixture::SetUp();
        LocalizationSystem::OnReadComplete(TEXTS, "english");
    }
    // Undone in reverse order: the base fixture goes down while the replaced clock is still in
    // place, and only then is the real one put back.
    void TearDown() override {
        LevelCompletedFixture::TearDown();
        _scopedClock.reset();
    }

    Controller& Result() { return *UI().GetScreen<Controller>(); }
    Panel& View() { return *Result().GetDailyPuzzleCompletedPanel(); }
    // The figures agree with each other: three of the four flags are true, matching 3 earned of 4.
    // Tests that want another state change single fields of the returned copy.
    static DailyPuzzleCompletedPanelOpenData AfterWin(bool fillsBar) {
        DailyPuzzleCompletedPanelOpenData data;
        data.GamesPlayed = 7;
        data.DiamondCount = 20;
        data.EarnedGemCount = 3;
        data.MaxGemCount = 4;
        data.GemEarnedFlagsInOrder = {true, false, true, true};
        data.CurrentStreak = 1;
        data.MaxStreak = 4;
        data.PreviousProgress = 7;
        if (fillsBar) {
            // The bar goes from 7 to 10 of 10, so this step is full and its 15 coins are due. The
            // other branch stops at 9 of 10 and names the same 15 coins, but nothing is paid.
            data.ProgressFillSteps = {{7, 10, 10, 15, true}};
        } else {
            data.ProgressFillSteps = {{7, 9, 10, 15, false}};
        }
        data.IsOpenedAfterLevelWin = true;
        return data;
    }

    engine::ManualClock _clock;
    std::unique_ptr<engine::ScopedClock> _scopedClock;
};

TEST_F(DailyPuzzleCompletedPanelTest, AFinishedPuzzleShowsItsDateGemsMarksAndStatistics) {
    UI().ShowDailyPuzzleCompletedPanel(AfterWin(false));
    ASSERT_TRUE(Result().IsOpen());
    EXPECT_EQ(View().HeaderText(), "Daily Puzzle");
    // The text table orders the date as "{1} {0}, {2}", with the day as argument 0 and the month
    // name as argument 1. That turns 5, August and 2026 into "August 5, 2026".
    EXPECT_EQ(View().DescriptionText(), "<sprite=4> 3/4 - August 5, 2026 <sprite=3>");
    const char* names[4] = {"Played", "Diamonds", "Current streak", "Best streak"};
    const char* values[4] = {"7", "20", "1", "4"};
    // Collecting the names in a set exposes duplicates: two statistics with the same icon would
    // leave fewer than four entries.
    std::set<std::string> icons;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(View().GetStatisticView(i)->NameText(), names[i]);
        EXPECT_EQ(View().GetStatisticView(i)->ValueText(), values[i]);
        const std::string& icon = View().GetStatisticView(i)->IconSpriteName();
        EXPECT_TRUE(engine::ui::SpriteRegistry::Has(icon)) << names[i] << " has no picture: \"" << icon << "\"";
        icons.insert(icon);
    }
    EXPECT_EQ(icons.size(), 4u) << "two statistics share an icon";
    // Each gem adds 85 to a fixed 80, so four gems give 420. The page without gems further down
    // keeps just the 80.
    EXPECT_FLOAT_EQ(View().ResultRowWidth(), 4 * 85.0f + 80.0f);
    EXPECT_EQ(View().ShownGemCount(), 4);
    // Separators stand between gems, one fewer than the gems themselves. With no gems the count
    // must be 0, not -1.
    EXPECT_EQ(View().ShownSeparatorCount(), 3);
    const bool found[4] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(View().IsGemFound(i), found[i]) << "gem " << i;
    EXPECT_NE(View().ShareButtonText().find("Share"), std::string::npos);

    // A day without a gem: the row is bare and the share text ends in 0.
    ASSERT_NO_FATAL_FAILURE(Result().ReturnToMainMenu());
    ASSERT_TRUE(FramesUntil([this] { return !Result().IsOpen(); }, 120));
    DailyPuzzleCompletedPanelOpenData empty;
    UI().ShowDailyPuzzleCompletedPanel(empty);
    EXPECT_FLOAT_EQ(View().ResultRowWidth(), 80.0f);
    EXPECT_EQ(View().ShownGemCount(), 0);
    EXPECT_EQ(View().ShownSeparatorCount(), 0);
    const std::string share = Result().BuildShareMessage();
    EXPECT_EQ(share.substr(share.size() - 1), "0");
}

TEST_F(DailyPuzzleCompletedPanelTest, TheShareTextCarriesThePuzzleNumberDateStreakAndGems) {
    UI().ShowDailyPuzzleCompletedPanel(AfterWin(false));
    // The puzzle number is asked from the manager, so the expected text stays right whichever
    // level belongs to the fixed date.
    const int number = _scope->_daily->GetDailyPuzzleLevelIndex();
    // The date is month first with leading zeros. A streak of 1 takes "day" instead of "days", and
    // the last figure is the gems missed, 4 - 3 = 1.
    const std::string expected =
        "Daily Puzzle #" + std::to_string(number) + "\n08/05/2026 \u2600\uFE0F 1 day\n\n\U0001F48E 3\n\u2716\uFE0F 1";
    EXPECT_EQ(Result().BuildShareMessage(), expected);
    // The share button hands exactly that text to the platform's chooser.
    auto& bridge = dynamic_cast<services::LocalAndroidActivityBridge&>(services::IAndroidActivityBridge::Current());
    // Forgets earlier launches, so the count of one after the click belongs to this click alone.
    bridge.ResetForTests();
    View().GetShareButton()->Click();
    ASSERT_EQ(bridge.Started().size(), 1u) << "the share button did not open the chooser";
    ASSERT_NE(bridge.Started().front().Target, nullptr);
    const std::string* shared = bridge.Started().front().Target->FindExtra("android.intent.extra.TEXT");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, expected);
    // A chooser the platform refuses is logged; the tap does not take the game down.
    bridge.SetFails(true);
    {
        LogCapture log;
        EXPECT_NO_THROW(View().GetShareButton()->Click());
        EXPECT_TRUE(log.Contains("Share failed")) << "a refused share went unlogged";
    }
    // The bridge is reached through a global accessor, so the refusal switched on above would
    // otherwise carry over into later tests.
    bridge.ResetForTests();

    struct MonthCase {
        int month;
        const char* key;
    };
    // Months 0 and 13 lie outside the calendar and fall back to January's key.
    for (const MonthCase& c : {MonthCase{1, "id_january"}, MonthCase{8, "id_august"}, MonthCase{12, "id_december"},
                               MonthCase{0, "id_january"}, MonthCase{13, "id_january"}}) {
        EXPECT_STREQ(Controller::MonthNameKey(c.month), c.key) << c.month;
    }
}

// After a win that fills the bar: the counter first shows the coins without the bar's reward,
// the share part comes in at 3.1 s and the buttons at 2.95 s; once the coins land the counter
// shows the inventory. Without a full bar they come in at 1.0 s and 0.85 s.
TEST_F(DailyPuzzleCompletedPanelTest, AFullBarDelaysTheShareAndButtonsAndItsCoinsLandOnTheCounter) {
    // The inventory holds the 15 coins before the page opens. The page may only play their
    // arrival, which is why Coins() must be unchanged at the end.
    Data().UpdateInventoryItemAmount(1, 15, "daily_puzzle_progress");  // booked with the win
    const int coins = Coins();
    UI().ShowDailyPuzzleCompletedPanel(AfterWin(true));
    CoinHolderView* counter = View().GetCoinHolderView();
    ASSERT_NE(counter, nullptr);
    // The counter starts at the inventory less the pending 15 and climbs back as the coins land,
    // so it never shows more than the player owns.
    EXPECT_EQ(counter->GetDisplayedCoinAmount(), coins - 15);
    EXPECT_EQ(View().PendingRewardCoins(), 15);
    EXPECT_FLOAT_EQ(View().PartEntranceTime(Panel::Part::Share), 3.1f);
    EXPECT_FLOAT_EQ(View().PartEntranceTime(Panel::Part::Buttons), 2.95f);
    EXPECT_FLOAT_EQ(View().PartAlpha(Panel::Part::Share), 0.0f);
    // This moment has to fall after the fill and before the bar empties, since the same bar reads
    // 0 once the sequence is over.
    Seconds(1.7);
    EXPECT_EQ(View().GetProgressBar()->CurrentProgress(), 10) << "the bar did not fill to the top";
    ASSERT_TRUE(FramesUntil([&] { return View().PendingRewardCoins() == 0; }, 600)) << "the coins never landed";
    EXPECT_EQ(counter->GetDisplayedCoinAmount(), coins);
    ASSERT_TRUE(FramesUntil([&] { return !View().IsShowSequenceRunning(); }, 600));
    EXPECT_FLOAT_EQ(View().PartAlpha(Panel::Part::Share), 1.0f);
    EXPECT_EQ(View().GetProgressBar()->CurrentProgress(), 0) << "the full bar did not empty";
    EXPECT_EQ(Coins(), coins) << "the panel booked coins of its own";

    View().GetContinueButton()->Click();
    ASSERT_TRUE(FramesUntil([this] { return !Result().IsOpen(); }, 120));
    // The same page is shown again to prove that its timeline is worked out anew for each opening.
    // Without a full bar both parts come 2.1 seconds earlier, and the buttons still lead the share
    // part by 0.15 seconds.
    UI().ShowDailyPuzzleCompletedPanel(AfterWin(false));
    EXPECT_FLOAT_EQ(View().PartEntranceTime(Panel::Part::Share), 1.0f);
    EXPECT_FLOAT_EQ(View().PartEntranceTime(Panel::Part::Buttons), 0.85f);
    EXPECT_EQ(View().PendingRewardCoins(), 0);
}

TEST_F(DailyPuzzleCompletedPanelTest, OpenedFromTheTileTheBarStandsAtItsStoredValue) {
    DailyPuzzleCompletedPanelOpenData data = AfterWin(false);
    // With no fill steps there is nothing to animate, so the bar has to stand at PreviousProgress,
    // taken here from the stored data.
    data.ProgressFillSteps.clear();
    data.IsOpenedAfterLevelWin = false;
    data.PreviousProgress = Data().GetDailyPuzzleProgress();
    UI().ShowDailyPuzzleCompletedPanel(data);
    Seconds(2.0);
    EXPECT_EQ(View().GetProgressBar()->CurrentProgress(), data.PreviousProgress);
    EXPECT_EQ(View().GetProgressBar()->TotalProgress(), Data().GetDailyPuzzleProgressTotal());
    View().GetBackToMenuButton()->Click();
    ASSERT_TRUE(FramesUntil([this] { return !Result().IsOpen(); }, 120));
    EXPECT_TRUE(UI().IsMainPanelOpen()) << "closing the result did not bring the menu back";
}

}  // namespace
}  // namespace levelcompletedtest
