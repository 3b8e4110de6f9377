// The daily wheel's rules: its texts, the weighted draw and where the wheel lands, the day's
// spins (free, then one rewarded ad each), the paid slice growing, the new day, and a spin the
// player saw start that is paid once whatever stops the game before the wheel lands.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelSliceView.h"
#include "engine/core/Random.h"
#include "engine/loop/Clock.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/LevelCompletedTestSupport.h"
#include "tests/support/LogCapture.h"

namespace levelcompletedtest {
namespace {

namespace Keys = PlayerConfigKeyConstants;
using Controller = FortuneWheelPanelController;

// Exercises the wheel at three depths: static functions that parse texts and plan landing angles,
// direct controller calls that skip the animation, and real presses of the spin button run frame
// by frame. Spin draws a slice and stores it together with the spin count; Claim pays that slice,
// raises its amount and clears the stored draw. RefreshDailyState takes in the stored state, the
// remote values and the ad's readiness again, and starts afresh when the local date has moved on.
// Because the draw is stored before the wheel lands, an interrupted spin can be finished at a
// later show.
class FortuneWheelRulesTest : public LevelCompletedFixture {
protected:
    void SetUp() override {
        _clock.SetLocal({2026, 8, 5, 10, 0, 0});
        _scopedClock = std::make_unique<engine::ScopedClock>(_clock);
        LevelCompletedFixture::SetUp();
        engine::Random::InitState(33);
        Wheel().SetRewardedAdsForTests(Ads());
    }
    void TearDown() override {
        LevelCompletedFixture::TearDown();
        _scopedClock.reset();
    }

    Controller& Wheel() { return *UI().GetScreen<Controller>(); }
    FortuneWheelPanel& View() { return *Wheel().GetFortuneWheelPanel(); }
    int Config(int key) { return Data().GetPlayerConfig(key); }
    // The callbacks read _adReady and _adWatched when they are called, so a test can flip a flag
    // between two presses without installing new ads. Show reports its outcome before it returns,
    // and the source is copied into a string because a view does not own its characters.
    Controller::RewardedAds Ads() {
        Controller::RewardedAds ads;
        ads.IsReady = [this] { return _adReady; };
        ads.Show = [this](std::string_view source, std::function<void()> onCompleted, std::function<void()> onFailed) {
            _adSources.emplace_back(source);
            if (_adWatched) {
                onCompleted();
            } else {
                onFailed();
            }
        };
        return ads;
    }
    void Open() {
        UI().ShowFortuneWheelPanel(false);
        Seconds(0.5);
    }
    // An ASSERT here leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    void Close() {
        UI().HideFortuneWheelPanel();
        ASSERT_TRUE(FramesUntil([this] { return !Wheel().IsOpen(); }, 120));
    }
    // Presses spin and waits until the flow has ended (the lock is let go).
    bool PressSpinAndWait() {
        VorelPressEffectButton* spin = View().GetSpinButton();
        // A hidden or missing button counts as a failed press. Without this check a test could
        // click a button that the player cannot see.
        if (spin == nullptr || !spin->GetGameObject().ActiveInHierarchy()) return false;
        spin->Click();
        // Gives up after 1200 frames, twenty seconds at 60 frames a second, so a lock that is
        // never released fails the test instead of hanging it.
        return FramesUntil([this] { return !View().IsSpinInputLocked(); }, 1200);
    }

    engine::ManualClock _clock;
    std::unique_ptr<engine::ScopedClock> _scopedClock;
    bool _adReady = true;
    bool _adWatched = true;
    std::vector<std::string> _adSources;
};

TEST(FortuneWheelTextsTest, SliceAndWeightTextsParseByTheirRules) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A valid text has exactly six entries, each the letter C in either case and a whole amount
    // above zero. Spaces around the parts are ignored, and a trailing comma makes an empty entry
    // that spoils the whole text.
    const Case slices[] = {
        {"C:10,C:5,C:25,C:5,C:50,C:5", true},
        {" c : 10 ,C:5, C :25,c:5,C:50,C: 5 ", true},
        {"C:10,C:5,C:25,C:5,C:50", false},          // five
        {"C:10,C:5,C:25,C:5,C:50,C:5,C:5", false},  // seven
        {"C:10,C:5,C:25,C:5,C:50,", false},         // an empty sixth
        {"C:0,C:5,C:25,C:5,C:50,C:5", false},
        {"C:-5,C:5,C:25,C:5,C:50,C:5", false},
        {"H:10,C:5,C:25,C:5,C:50,C:5", false},
        {"C:10:1,C:5,C:25,C:5,C:50,C:5", false},
        {"C:1.5,C:5,C:25,C:5,C:50,C:5", false},
        {"   ", false},
        {"", false},
    };
    for (const Case& c : slices) {
        EXPECT_EQ(Controller::ParseSlices(c.text).has_value(), c.valid) << '"' << c.text << '"';
    }
    // Value texts follow looser number rules but a stricter count: a sign, a fraction or an
    // exponent is accepted, as in 1e2, yet there must be exactly one entry and it must be above
    // zero.
    const Case values[] = {{"C:100", true}, {" c : 1e2 ", true}, {"C:+2.5", true}, {"C:100,C:50", false},
                           {"C:0", false},  {"C:-1", false},     {"X:1", false},   {"", false}};
    for (const Case& c : values) {
        EXPECT_EQ(Controller::ParseItemValues(c.text).has_value(), c.valid) << '"' << c.text << '"';
    }
    std::optional<Controller::SliceList> parsed = Controller::ParseSlices("C:10,C:5,C:25,C:5,C:50,C:5");
    ASSERT_TRUE(parsed);
    (*parsed)[0].SetRewardAmount(20);
    // Writing gives back the form that ParseSlices reads, so an amount raised in memory can be
    // stored and loaded again.
    EXPECT_EQ(Controller::WriteSlices(*parsed), "C:20,C:5,C:25,C:5,C:50,C:5");
}

// The spin plan lands on the slice it is told whatever the wheel's angle, the offset, the
// number of turns and the settle; the edge cases of the landing range show the settle rules.
TEST(FortuneWheelLandingTest, ThePlanRestsOnTheTargetSliceAndOffThePegsAfterThreeOrFourTurns) {
    using Panel = FortuneWheelPanel;
    // Slices are 60 degrees wide and the offset is taken off that: 60 - 35 leaves 25. This plan
    // rests on a peg, so it settles by 12.67 degrees instead of the 3 passed in, and the settle
    // takes 0.5 + 12.67 / 22.34, about 1.07 seconds.
    const Panel::SpinPlan onPeg = Panel::PlanSpin(0.0f, 0, false, 35.0f, 3, 3.0f);
    EXPECT_TRUE(onPeg.RestsOnPeg);
    EXPECT_NEAR(Panel::FloorMod(onPeg.TargetAngle, 60.0f), 25.0f, 1e-3);
    EXPECT_NEAR(onPeg.SettleAngle - onPeg.TargetAngle, 12.67f, 1e-3);
    EXPECT_NEAR(onPeg.SettleDuration, 0.5f + 12.67f / 22.34f, 1e-4);
    EXPECT_NEAR(onPeg.Duration, 3.3f, 1e-5);
    // The offset of 5 leaves 55 and touches no peg, so the settle is exactly the 4 degrees passed
    // in and lasts the plain half second. Both plans last 1.1 seconds a turn: 3.3 for three turns,
    // 4.4 for four.
    const Panel::SpinPlan offPeg = Panel::PlanSpin(0.0f, 0, true, 5.0f, 4, 4.0f);
    EXPECT_FALSE(offPeg.RestsOnPeg);
    EXPECT_NEAR(Panel::FloorMod(offPeg.TargetAngle, 60.0f), 55.0f, 1e-3);
    EXPECT_NEAR(offPeg.SettleAngle - offPeg.TargetAngle, 4.0f, 1e-4);
    EXPECT_FLOAT_EQ(offPeg.SettleDuration, 0.5f);
    EXPECT_NEAR(offPeg.Duration, 4.4f, 1e-5);
    EXPECT_FLOAT_EQ(offPeg.Delay, 0.2f);

    engine::Random::InitState(5);
    // Each spin starts where the one before it settled, so the thousand plans are tried from many
    // different wheel angles and not just from zero.
    float angle = 0.0f;
    for (int spin = 0; spin < 1000; ++spin) {
        const int target = engine::Random::Range(0, 6);
        const float offset = engine::Random::Range(Panel::LANDING_OFFSET_MIN, Panel::LANDING_OFFSET_MAX);
        // The upper bound of the whole-number Range is left out, so this gives 3 or 4 turns, and
        // Range(0, 6) above gives slices 0 to 5.
        const int loops = engine::Random::Range(3, 5);
        const float back = engine::Random::Range(2.0f, 5.0f);
        const Panel::SpinPlan plan = Panel::PlanSpin(angle, target, false, offset, loops, back);
        // The wheel turns towards smaller angles, so the way travelled is start minus target. With
        // three turns it has to be at least 1080 and below 1440 degrees.
        const float turned = angle - plan.TargetAngle;
        ASSERT_GE(turned, loops * 360.0f - 1e-3f);
        ASSERT_LT(turned, (loops + 1) * 360.0f);
        // The slice is read at the settle angle, not the target angle, because the swing back must
        // not carry the wheel over into a neighbouring slice.
        ASSERT_EQ(Panel::SliceIndexAt(plan.SettleAngle), target) << "spin " << spin << " offset " << offset;
        ASSERT_LE(Panel::FloorMod(plan.SettleAngle, 60.0f), 60.0f);
        angle = Panel::FloorMod(plan.SettleAngle, 360.0f);
    }
}

TEST_F(FortuneWheelRulesTest, TheDrawFollowsTheWeightsAndTheWheelLandsOnTheDrawnSlice) {
    // Spin refuses once the day's spins are used up, so the free count is raised to cover every
    // draw of the loop.
    RemoteValues::FortuneWheelData.FreeSpinCount = 1000;
    RemoteValues::FortuneWheelData.SliceRewardMultiplier = 1;  // the weights stay as they are
    Open();
    ASSERT_TRUE(Wheel().IsOpen());
    // The weight is 100 divided by the amount: the slices 10, 5, 25, 5, 50, 5 give 10, 20, 4, 20,
    // 2, 20, which add up to the 76 used below.
    const float weights[6] = {10, 20, 4, 20, 2, 20};
    int counts[6] = {};
    for (int spin = 0; spin < 1000; ++spin) {
        const int drawn = Wheel().Spin();
        ASSERT_GE(drawn, 0);
        ++counts[drawn];
        const FortuneWheelPanel::SpinPlan plan = FortuneWheelPanel::PlanSpin(
            0.0f, drawn, false,
            engine::Random::Range(FortuneWheelPanel::LANDING_OFFSET_MIN, FortuneWheelPanel::LANDING_OFFSET_MAX),
            engine::Random::Range(3, 5), engine::Random::Range(2.0f, 5.0f));
        ASSERT_EQ(FortuneWheelPanel::SliceIndexAt(plan.SettleAngle), drawn);
        // Claiming closes each draw before the next one begins. The multiplier of 1 keeps the paid
        // slice from growing, which would change its weight in the middle of the count.
        ASSERT_TRUE(Wheel().Claim());
    }
    for (int i = 0; i < 6; ++i) {
        const double p = weights[i] / 76.0;
        // The spread of a binomial count. For the slice of 50, p = 2 / 76 gives about 26 hits with
        // a deviation near 5, so up to about 15 either way passes. The fixed seed keeps the
        // outcome the same from run to run.
        const double sd = std::sqrt(1000.0 * p * (1.0 - p));
        EXPECT_NEAR(counts[i], 1000.0 * p, 3.0 * sd) << "slice " << i;
    }
    // And the wheel on screen: one real spin rests on the slice it drew.
    RemoteValues::FortuneWheelData.FreeSpinCount = 1001;
    const int coins = Coins();
    // Starts at an impossible amount, so the check for more than 0 also proves that the payment
    // was announced.
    int paid = -1;
    auto connection = Wheel().OnSlicePaid.Subscribe([&paid](const FortuneWheelSliceData& slice) { paid = slice.RewardAmount; });
    ASSERT_TRUE(PressSpinAndWait());
    EXPECT_EQ(FortuneWheelPanel::SliceIndexAt(View().WheelAngle()),
              FortuneWheelPanel::SliceIndexAt(View().LastSpinPlan().SettleAngle));
    EXPECT_GT(paid, 0);
    EXPECT_EQ(Coins(), coins + paid);
    // Six slices mean six pegs in a turn, so more than six clicks can only come from a wheel that
    // went round more than once.
    EXPECT_GT(View().ClickCount(), 6) << "the pegs never clicked the pointer";
}

TEST_F(FortuneWheelRulesTest, ADayHasOneFreeSpinThenFiveRewardedOnesEachPaidOnlyByTheAdsReward) {
    Data().SetCurrentLevel(10);
    Open();
    EXPECT_EQ(Wheel().GetRemainingSpinCount(), 6);
    // The day is stored as one number, year * 10000 + month * 100 + day, which makes 5 August 2026
    // into 20260805.
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_DATE_KEY), 20260805);
    const int startCoins = Coins();
    int paidTotal = 0;
    // The draws are random and paid slices grow, so the total is gathered from the payments
    // themselves and compared with the inventory afterwards.
    auto connection =
        Wheel().OnSlicePaid.Subscribe([&paidTotal](const FortuneWheelSliceData& slice) { paidTotal += slice.RewardAmount; });

    ASSERT_TRUE(PressSpinAndWait());  // free
    EXPECT_TRUE(_adSources.empty()) << "the free spin asked for an ad";
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 1);
    EXPECT_EQ(CountEvents("rewarded_ad_opportunity"), 1) << "the rewarded button showed without its event, or twice";

    // A skipped or failed ad grants nothing.
    _adWatched = false;
    // The flow still ends and releases its lock when the ad fails. The ad was asked for once, but
    // neither the spin count nor the coins may move.
    ASSERT_TRUE(PressSpinAndWait());
    EXPECT_EQ(_adSources, std::vector<std::string>{"fortune_wheel"});
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 1);
    EXPECT_EQ(Coins(), startCoins + paidTotal);

    // No ad ready: loading shows in place of the button.
    _adReady = false;
    Wheel().RefreshDailyState();
    EXPECT_TRUE(View().GetLoadingView()->IsShown());
    EXPECT_FALSE(View().GetSpinButton()->GetGameObject().ActiveSelf());
    _adReady = true;
    Wheel().RefreshDailyState();
    EXPECT_FALSE(View().GetLoadingView()->IsShown());

    _adWatched = true;
    // Counting begins at 2 because the free spin was the first and the failed ad did not use one
    // up. Spins 2 to 6 are the five rewarded ones.
    for (int spin = 2; spin <= 6; ++spin) {
        ASSERT_TRUE(PressSpinAndWait()) << "spin " << spin;
        EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), spin);
    }
    EXPECT_EQ(Coins(), startCoins + paidTotal);
    EXPECT_EQ(Wheel().GetRemainingSpinCount(), 0);
    // A refused spin is reported as -1, which cannot be mistaken for a slice index.
    EXPECT_EQ(Wheel().Spin(), -1) << "a seventh spin was drawn";
    ASSERT_TRUE(FramesUntil([this] { return !View().IsCollecting(); }, 300));
    Seconds(1.0);
    EXPECT_TRUE(View().IsDoneShown());
    EXPECT_FALSE(View().GetSpinButton()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().GetTimerObject()->ActiveSelf());
    EXPECT_FALSE(View().GetTimerText()->GetLabel()->GetText().empty()) << "no countdown to midnight";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked() && !Wheel().IsOpen());
}

TEST_F(FortuneWheelRulesTest, APaidSliceIsMultipliedAndStoredAndAnOverflowStopsAtTheLargestAmount) {
    Open();
    EXPECT_EQ(Wheel().EffectiveWeight(Wheel().SliceData()[1]), 20.0f);
    const int coins = Coins();
    // SelectSlice stands in for the draw, so the paid amount is known. The index counts from zero,
    // which makes 1 the second entry, C:5.
    Wheel().SelectSlice(1);
    const std::optional<FortuneWheelSliceData> paid = Wheel().Claim();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->RewardAmount, 5);
    EXPECT_EQ(Coins(), coins + 5);
    // The old amount is paid first and doubled afterwards: the player gets 5 and the slice now
    // offers 10. Its weight falls from 100 / 5 = 20 to 100 / 10 = 10, so a grown slice comes up
    // less often.
    EXPECT_EQ(Wheel().SliceData()[1].RewardAmount, 10);
    EXPECT_EQ(Wheel().EffectiveWeight(Wheel().SliceData()[1]), 10.0f);
    EXPECT_EQ(Data().GetFortuneWheelSlices(), "C:10,C:10,C:25,C:5,C:50,C:5");
    EXPECT_FALSE(Wheel().Claim()) << "a slice was paid twice";

    // Doubling 1,500,000,000 would give 3,000,000,000, beyond the 2,147,483,647 an int32_t can
    // hold, so the amount has to stop there. The saved date is today's, which keeps the refresh
    // from treating the state as a past day.
    Data().SaveFortuneWheelState(20260805, "C:10,C:1500000000,C:25,C:5,C:50,C:5");
    Wheel().RefreshDailyState();
    Wheel().SelectSlice(1);
    ASSERT_TRUE(Wheel().Claim());
    EXPECT_EQ(Wheel().SliceData()[1].RewardAmount, std::numeric_limits<int32_t>::max());

    // A divider of 30: amount 1 keeps the full weight, amount 2 gets a sixth.
    RemoteValues::FortuneWheelData.Divider = "C:30";
    Data().SaveFortuneWheelState(20260805, "C:1,C:2,C:25,C:5,C:50,C:5");
    Wheel().RefreshDailyState();
    EXPECT_FLOAT_EQ(Wheel().EffectiveWeight(Wheel().SliceData()[0]), 100.0f);
    EXPECT_FLOAT_EQ(Wheel().EffectiveWeight(Wheel().SliceData()[1]), 100.0f / 6.0f);
}

TEST_F(FortuneWheelRulesTest, InvalidRemoteTextsKeepWhatTheWheelHadAndWithoutWeightsEverySpinIsRefused) {
    LogCapture log;
    // Two entries are one too many for a value text, so the wheel opens with no weights at all.
    // There is nothing earlier to fall back on yet, and each draw is refused.
    RemoteValues::FortuneWheelData.Weights = "C:100,C:50";
    Open();
    EXPECT_TRUE(log.Contains("Fortune Wheel remote weights configuration is invalid."));
    EXPECT_EQ(Wheel().Spin(), -1);
    EXPECT_TRUE(log.Contains("Missing Fortune Wheel weight configuration for Coin."));
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 0) << "a refused spin was counted";
    RemoteValues::FortuneWheelData.Weights = "C:100";
    Wheel().RefreshDailyState();
    RemoteValues::FortuneWheelData.Weights = "";
    // The empty text is invalid as well, but by now C:100 has been read once. A failed parse
    // leaves those weights in use, so the draw works.
    Wheel().RefreshDailyState();
    EXPECT_GE(Wheel().Spin(), 0) << "the weights parsed earlier were dropped";
}

// The day turns over at local midnight, also across a daylight-saving change; the drawn but
// unpaid slice of a past day is not paid on the next.
TEST_F(FortuneWheelRulesTest, TheWheelStartsAgainAtLocalMidnightAndADaylightSavingChangeIsNotANewDay) {
    Open();
    // Paying this slice lifts it from 25 to 50, a visible mark that a wrong reset of the day would
    // wipe out. It also uses one of the six spins.
    Wheel().SelectSlice(2);
    ASSERT_TRUE(Wheel().Claim());
    EXPECT_EQ(Data().GetFortuneWheelSlices(), "C:10,C:5,C:50,C:5,C:50,C:5");
    // Clocks go back an hour at 03:00 tomorrow: still one local day.
    _clock.SetLocal({2026, 8, 5, 23, 59, 0});
    const int64_t utcNow = _clock.UtcNowMilliseconds() / 1000;
    _clock.SetOffsetChange(utcNow + 30, -3600);
    Seconds(1.0);
    EXPECT_EQ(Wheel().GetRemainingSpinCount(), 5);
    EXPECT_EQ(Wheel().SliceData()[2].RewardAmount, 50) << "the change of offset reset the day";
    Wheel().SelectSlice(4);  // drawn, never landed
    _clock.SetLocal({2026, 8, 6, 0, 0, 30});
    Wheel().RefreshDailyState();
    // The refresh after midnight writes the new date, gives back all six spins, returns the slices
    // to their starting amounts and drops the draw left over from yesterday.
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_DATE_KEY), 20260806);
    EXPECT_EQ(Wheel().GetRemainingSpinCount(), 6);
    EXPECT_EQ(Data().GetFortuneWheelSlices(), "C:10,C:5,C:25,C:5,C:50,C:5");
    const int coins = Coins();
    EXPECT_FALSE(Wheel().Claim()) << "yesterday's drawn slice was paid today";
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY), 0);
}

// A kill at any commit of the draw leaves the spin counted with its slice, or neither; at any
// commit of the claim, the coins paid and the draw cleared, or neither.
TEST_F(FortuneWheelRulesTest, ADrawAndAClaimAreEachOneCommitOfWhatTheyBookAndTheStateThatRecordsIt) {
    Open();
    // The first condition describes everything booked and the second nothing booked; the state
    // after each commit has to match one of them. The stored slice is the index plus one, so 0
    // means that no draw is waiting.
    testsupport::ExpectBookedInOneCommit(
        _dir / "draw", [this] { ASSERT_GE(Wheel().Spin(), 0); },
        [this] {
            return Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY) == 1 && Config(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY) > 0;
        },
        [this] {
            return Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY) == 0 && Config(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY) == 0;
        });
    Wheel().SelectSlice(4);  // the slice of known amount in place of the drawn one
    const int before = Coins();
    // Slice 4 is stored as 5 and pays 50. Either the coins have arrived, or the draw is still
    // recorded and can be paid later.
    testsupport::ExpectBookedInOneCommit(
        _dir / "claim", [this] { ASSERT_TRUE(Wheel().Claim()); }, [this, before] { return Coins() == before + 50; },
        [this] { return Config(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY) == 5; });
}

// The player saw the wheel start; the game stops before it lands. The next show of the day pays
// that slice once, with its collect; later shows pay nothing more.
TEST_F(FortuneWheelRulesTest, ASpinKilledBeforeItLandsIsPaidOnceAtTheNextShowOfTheDay) {
    Open();
    const int before = Coins();
    testsupport::CommitPoints points(_dir / "spin");
    View().GetSpinButton()->Click();
    ASSERT_TRUE(FramesUntil([this] { return View().IsSpinAnimating(); }, 60));
    // Even the shorter spin of three turns lasts 3.3 seconds, so one second in the wheel is still
    // well short of landing.
    Seconds(1.0);
    ASSERT_TRUE(View().IsSpinAnimating());
    const int drawn = Wheel().GetSelectedSliceIndex();
    ASSERT_GE(drawn, 0);
    // Noted before the payment, because claiming doubles the slice. The later checks expect this
    // amount in coins and twice as much on the wheel.
    const int amount = Wheel().SliceData()[static_cast<size_t>(drawn)].RewardAmount;
    // What the disk holds now is what a kill would leave.
    ASSERT_GE(points.Count(), 2u) << "the draw is not on disk while the wheel turns";
    // The newest commit is the last index, Count() - 1. The checks after it read what a restarted
    // game would find.
    ASSERT_NO_FATAL_FAILURE(points.Open(points.Count() - 1));
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 1);
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY), drawn + 1);

    // The panel goes away before the landing, as a restart would leave it.
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(Coins(), before) << "the hidden wheel paid before any show";
    // This show finds the stored draw and finishes it without a press: the coins arrive, the slice
    // doubles and the record returns to 0, while the spin count stays at 1.
    Open();
    ASSERT_TRUE(FramesUntil([this] { return !View().IsSpinInputLocked(); }, 600));
    EXPECT_EQ(Coins(), before + amount);
    EXPECT_EQ(Wheel().SliceData()[static_cast<size_t>(drawn)].RewardAmount, amount * 2);
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY), 0);
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 1) << "the resumed landing counted a second spin";
    ASSERT_NO_FATAL_FAILURE(Close());
    Open();
    Seconds(4.0);
    EXPECT_EQ(Coins(), before + amount) << "the slice was paid twice";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked() && !View().IsSpinInputLocked());
}

}  // namespace
}  // namespace levelcompletedtest
