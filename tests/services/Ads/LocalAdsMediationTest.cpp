// The simulated ads network: scripted per unit from its settings file, deterministic under a
// seed, answering loads after their latency and ending a shown card by its countdown or button.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// The tests move the clock by hand and step the network, so latencies and countdowns pass without
// waiting. They script a unit first, then load, step and show it, and read the outcome from the
// network's events or its state.
class LocalAdsMediationTest : public testsupport::AdsTest {
protected:
    // Which of `count` loads of one unit filled, in order.
    std::vector<bool> Fills(services::LocalAdsMediation& mediation, int count) {
        // One entry per answered load, pushed by whichever of the two handlers runs, so the order
        // of the vector is the order of the answers. A load without an answer leaves no entry,
        // which is why the test checks the size as well.
        std::vector<bool> fills;
        auto loaded = mediation.InterstitialEvents.OnLoaded.Subscribe(
            [&fills](const std::string&, const services::MediationAdInfo&) { fills.push_back(true); });
        auto failed = mediation.InterstitialEvents.OnLoadFailed.Subscribe(
            [&fills](const std::string&, const services::MediationErrorInfo*) { fills.push_back(false); });
        for (int i = 0; i < count; ++i) {
            mediation.LoadInterstitial("coin");
            // 0.3 s is longer than the 0.2 s latency in the settings the test applies, so a load
            // is answered by the Step right after it. With a latency above 0.3 s the answers would
            // lag behind and the last ones would be missing from the list.
            realtime += 0.3;
            mediation.Step();
        }
        return fills;
    }
};

TEST_F(LocalAdsMediationTest, TheSameSeedGivesTheSameFillsAndTheSettingsFileScriptsTheUnits) {
    // A network of its own, which the ads layer does not listen to (its retries would draw too).
    const nlohmann::json settings = {{"seed", 42}, {"units", {{"coin", {{"fill", 0.5}, {"latency", 0.2}, {"cpm", 7.5}}}}}};
    services::LocalAdsMediation isolated;
    isolated.ApplySettings(settings);
    const std::vector<bool> first = Fills(isolated, 40);
    // Applying the settings again has to restart the draws from the seed. If it left the generator
    // where it was, the next 40 loads would go on from there and very likely fill differently.
    isolated.ApplySettings(settings);
    EXPECT_EQ(Fills(isolated, 40), first);
    network.ApplySettings(settings);
    ASSERT_EQ(first.size(), 40u);
    const auto filled = std::count(first.begin(), first.end(), true);
    // At a fill of 0.5, 40 loads average 20 fills with a standard deviation of about 3.2, so 9 to
    // 31 is a wide band. It still catches a fill that is ignored, which would give 0 or 40.
    EXPECT_GT(filled, 8);
    EXPECT_LT(filled, 32);
    EXPECT_DOUBLE_EQ(network.UnitFor("coin").Cpm, 7.5);
    // "coin" is the one unit in the settings, so "other" shows what a unit without an entry gets.
    EXPECT_DOUBLE_EQ(network.UnitFor("other").Cpm, 12.0);

    // From the data folder's file; a damaged one is ignored.
    {
        std::ofstream file(engine::io::Files::PersistentDir() / "ads_network.json");
        file << R"({"default": {"fill": 0, "show_seconds": 2}, "units": {"x": {"cpm": null, "never_closes": true}}})";
    }
    network.LoadSettings();
    // "y" has no entry and takes the fill of 0 from "default". The null cpm of "x" is read as NaN,
    // which is unequal even to itself, hence isnan and not a comparison.
    EXPECT_DOUBLE_EQ(network.UnitFor("y").FillProbability, 0.0);
    EXPECT_TRUE(std::isnan(network.UnitFor("x").Cpm));
    EXPECT_TRUE(network.UnitFor("x").NeverCloses);
    {
        std::ofstream file(engine::io::Files::PersistentDir() / "ads_network.json");
        file << "{ not json";
    }
    network.LoadSettings();
    EXPECT_DOUBLE_EQ(network.UnitFor("y").FillProbability, 0.0) << "a damaged file changed the settings";
}

TEST_F(LocalAdsMediationTest, AShownCardCountsDownAndARewardedOneGrantsOnlyAtItsEnd) {
    services::SimulatedAdUnit unit;
    unit.ShowSeconds = 3.0;
    unit.LoadLatencySeconds = 0.0;
    network.SetUnit("r", unit);
    std::vector<std::string> seen;
    auto reward =
        network.RewardedEvents.OnReceivedReward.Subscribe([&](const std::string&, const services::MediationReward&,
                                                              const services::MediationAdInfo&) { seen.push_back("reward"); });
    auto hidden = network.RewardedEvents.OnHidden.Subscribe(
        [&](const std::string&, const services::MediationAdInfo&) { seen.push_back("hidden"); });
    network.LoadRewarded("r");
    Step();
    ASSERT_TRUE(network.IsRewardedReady("r"));
    network.ShowRewarded("r");
    EXPECT_TRUE(network.IsShowing());
    EXPECT_NE(engine::GameObject::Find("StandInAdScreen"), nullptr) << "no card on screen";
    Advance(1.0);
    EXPECT_NEAR(network.ShowingSecondsLeft(), 2.0, 0.11);
    // Closed about 2 s early, the card reports that it is hidden and grants nothing.
    network.CloseShowing(false);
    EXPECT_EQ(seen, std::vector<std::string>{"hidden"});

    network.LoadRewarded("r");
    Step();
    network.ShowRewarded("r");
    // 3.2 s runs past the 3 s countdown, so this card ends by itself. The reward is reported
    // before the hidden event. The first "hidden" in the expected list is still the one from the
    // card closed early.
    Advance(3.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "reward", "hidden"}));
    EXPECT_FALSE(network.IsShowing());

    // Showing what is not loaded fails to display, on the next frame.
    int displayFailed = 0;
    auto failed = network.RewardedEvents.OnDisplayFailed.Subscribe(
        [&](const std::string&, const services::MediationErrorInfo* error, const services::MediationAdInfo&) {
            displayFailed += error != nullptr && error->Code == "AdNotReady" ? 1 : 0;
        });
    network.ShowRewarded("r");
    // The count is still 0 here because the failure is not reported from inside the show call; it
    // takes the next step.
    EXPECT_EQ(displayFailed, 0);
    Step();
    EXPECT_EQ(displayFailed, 1);
}

TEST_F(LocalAdsMediationTest, WithTheCreativeDebuggerOnAShownCardNamesItsNetworkAndCreative) {
    services::SimulatedAdUnit unit;
    unit.LoadLatencySeconds = 0.0;
    network.SetUnit("i", unit);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        network.SetCreativeDebuggerEnabled(on);
        network.LoadInterstitial("i");
        Step();
        network.ShowInterstitial("i");
        engine::GameObject* screen = engine::GameObject::Find("StandInAdScreen");
        ASSERT_NE(screen, nullptr);
        engine::GameObject* label = screen->FindDescendant("Creative");
        EXPECT_EQ(label != nullptr, on);
        if (label != nullptr) {
            EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "LocalNetwork / interstitial-creative");
        }
        // The card is closed before the next pass, or Find could return the old one and the label
        // check would look at the wrong card.
        network.CloseShowing(true);
        Step();
    }
}

}  // namespace

namespace {

// The network's own debugger screen lists what it was asked for and closes by its button or the
// back key, which then reaches nothing else.
TEST_F(LocalAdsMediationTest, TheMediationDebuggerListsTheUnitsAndClosesByItsButtonOrTheBackKey) {
    services::SimulatedAdUnit unit;
    unit.LoadLatencySeconds = 0.0;
    network.SetUnit("inter-1", unit);
    network.SetUnit("reward-1", unit);
    network.LoadInterstitial("inter-1");
    network.LoadRewarded("reward-1");
    Step();
    network.ShowMediationDebugger();
    network.ShowMediationDebugger();  // one sheet however often it is asked for
    ASSERT_TRUE(network.IsMediationDebuggerShowing());
    Step(2);
    const std::vector<std::string> lines = network.MediationDebuggerLines();
    EXPECT_EQ(lines[1], "Initialised: yes");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "interstitial inter-1: ready, 1 load requests"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "rewarded reward-1: ready, 1 load requests"), lines.end());
    engine::GameObject* sheet = engine::GameObject::Find("StandInMediationDebugger");
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->FindDescendant("Body")->GetComponent<engine::ui::Text>()->GetText().find("interstitial inter-1: ready"),
              std::string::npos);

    // Calls the click handler itself, so this checks what the button does and not whether a touch
    // reaches it.
    sheet->FindDescendant("CloseButton")->GetComponent<services::StandInClickTarget>()->OnClick();
    Step(2);
    EXPECT_FALSE(network.IsMediationDebuggerShowing());
    EXPECT_EQ(engine::GameObject::Find("StandInMediationDebugger"), nullptr);

    network.ShowMediationDebugger();
    Step();
    engine::Input::KeyDown(engine::KeyCode::Escape);
    // Update is run by hand with no new frame after the key press. A new frame would end the
    // key-down state anyway, and the check below would then pass whether or not the sheet had
    // taken the key.
    engine::GameObject::Find("StandInMediationDebugger")->GetComponent<services::StandInMediationDebugger>()->Update();
    EXPECT_FALSE(network.IsMediationDebuggerShowing());
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "the back key went on to the game";
    engine::Input::Reset();
}

}  // namespace
