// The reward-progress popups: the extra-words popup opened from the in-game meter, and the daily
// dash and weekend event reward popups in each of their flows. Rewarded advertisements run on
// the scripted stand-in network, closed as a person would close them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopup.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupOpenData.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopup.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupOpenData.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerInventoryConstants.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopup.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupController.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupOpenData.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGamePanel/Views/ExtraWordView.h"
#include "GameplayScope/UI/InGamePanel/Views/InGameBoosterView.h"
#include "GameplayScope/UI/InGamePanel/Views/RewardedBoxView.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Ads/LocalAdsMediation.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/InGameUITestScope.h"

namespace ingameuitest {
namespace {

constexpr int EXTRA_WORD_REWARD = 25;  // the fixture's one row: 3 words for 25 coins

// Base for every suite here. SetUp pins the clock to a moment when both events run, writes the
// remote values, starts the services and the ads, then notes the coin balance. Tests then move
// time through Step and Wait and read the payout as Gained().
class RewardPopupsTest : public InGameUIFixture {
protected:
    void SetUp() override {
        InGameUIFixture::SetUp();
        // The weekend window set below opens Friday 12:00 and lasts 72 hours, until Monday 12:00.
        // Saturday 10:00 is 22 hours in, so no short Wait can cross an edge of it.
        _clock.SetLocal({2026, 12, 26, 10, 0, 0, 0});  // a Saturday, inside the default weekend window
        engine::Clock::SetCurrent(&_clock);
        // Level 30 lies past the first level of both events configured below, 25 for the daily
        // dash and 1 for the weekend event.
        Data().SetCurrentLevel(30);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::HINT_BOOSTER_TUTORIAL_PHASE_KEY, 2);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, 2);
        RemoteValues::DailyDashData.IsActive = true;
        RemoteValues::DailyDashData.FirstLevel = 25;
        RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};  // 2 wins, 7 coins
        RemoteValues::WeekendEventData = WeekendEventData{};
        RemoteValues::WeekendEventData.IsActive = true;
        RemoteValues::WeekendEventData.FirstLevel = 1;
        RemoteValues::WeekendEventData.StartDayOfWeek = 5;  // Friday 12:00 for three days
        RemoteValues::WeekendEventData.StartHour = 12;
        RemoteValues::WeekendEventData.DurationHours = 72;
        // Each stage is a goal and its coins: 3 items pay 20, then 10 items pay 30. The weekend
        // tests rely on the first goal being 3 and the second 10.
        RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{3, 20}, {10, 30}};
        RemoteValues::RewardedAdData = {true, 1, false};
        // The services are initialized only once the clock, the level and the remote values are in
        // place, so whatever they read at this point already belongs to the test's day.
        _scope->_dash->Initialize();
        _scope->_weekend->Initialize();
        StartAds();
        // Taken last, so that Gained() counts only what the test itself earns, whatever balance
        // the fixture starts with.
        _startCoins = Coins();
    }
    void TearDown() override {
        // The ads go first because AdvertisementManager was handed pointers to the data and the
        // scope, which belong to the base fixture torn down below.
        StopAds();
        RemoteValues::ResetForTests();
        // The clock is a member of this fixture, so the global pointer to it must be cleared
        // before the object dies.
        engine::Clock::SetCurrent(nullptr);
        InGameUIFixture::TearDown();
    }

    // The ads layer on the scripted network; shown cards wait to be closed by the test.
    void StartAds() {
        // The lambda captures this fixture, so StopAds has to replace it before the test object is
        // destroyed.
        engine::Time::SetRealtimeSource([this] { return _realtime; });
        TavrixMainThreadDispatcher::ResetForTests();
        TavrixMainThreadDispatcher::Initialize();
        engine::GameObject& host = engine::GameObject::Create("AdsTestHost");
        // The routine host's component lives on this object, so it has to outlast any scene change
        // during a test.
        engine::GameObject::DontDestroyOnLoad(host);
        TavrixRoutineHost::Initialize(host.AddComponent<engine::Component>());
        _network.ResetForTests();
        // With automatic closing off, a shown card stays up until the test calls CloseShowing,
        // whose argument says whether it was watched to the end.
        _network.SetAutoClose(false);
        // The network must be the current mediation before InitializeSdk runs, so that the SDK
        // starts up against the scripted one.
        services::IAdsMediation::SetCurrent(&_network);
        TavrixAds::ResetForTests();
        TavrixAds::InitializeSdk();
        Step(1);
        AdvertisementManager::Initialize(&Data(), nullptr, nullptr, _scope.get());
    }
    // Takes StartAds apart from the top down: first the manager, then the SDK, then the network,
    // host and dispatcher beneath them. The time source goes last and is replaced by an empty
    // function.
    void StopAds() {
        AdvertisementManager::Reset();
        TavrixAds::ResetForTests();
        _network.ResetForTests();
        services::IAdsMediation::SetCurrent(nullptr);
        TavrixRoutineHost::Detach();
        TavrixMainThreadDispatcher::ResetForTests();
        engine::Time::SetRealtimeSource({});
    }
    // Moves real time on by a sixtieth of a second before each frame, so code that reads real time
    // and code that runs per frame advance together. Step(12) is 0.2 s.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            _realtime += 1.0 / 60.0;
            Frames(1);
        }
    }
    // The cast drops any fraction of a frame and the extra frame makes up for it, so the wait is
    // never shorter than asked: Wait(0.5) runs 30 + 1 = 31 frames.
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60.0) + 1); }
    // Requests an ad and runs 721 frames for it to arrive. A failed ASSERT leaves only this
    // helper, not the calling test, which then goes on without a ready ad. The tests call it again
    // before each further show.
    void LoadRewardedAd() {
        AdvertisementManager::LoadRewardedAd();
        Wait(12.0);
        ASSERT_TRUE(AdvertisementManager::IsRewardedAdReady());
    }

    InGamePanel& Panel() { return *UI().GetInGamePanelController()->GetInGamePanel(); }
    ExtraWordsPopupController& ExtraWords() { return *UI().GetExtraWordsPopupController(); }
    ExtraWordsPopup& ExtraWordsView() { return *ExtraWords().GetExtraWordsPopup(); }
    int Gained() const { return Coins() - _startCoins; }

    // The level is open and the meter holds `words` of its 3.
    void OpenLevelWithExtraWords(int words) {
        UI().ShowInGamePanel(_scope->PanelData());
        Wait(0.5);
        // The words go straight to the service, not through the panel, so the panel is told to
        // redraw its meter afterwards.
        for (int i = 0; i < words; ++i) _scope->_extraWords->RegisterExtraWordCollected();
        UI().RefreshExtraWordView();
        Wait(0.5);
    }
    // The player taps the meter on the in-game panel.
    void TapMeter() {
        // The tap goes to the button on the meter's hit target, so the popup opens by the panel's
        // own route, with the data the panel supplies. As in LoadRewardedAd, a failed ASSERT ends
        // only the helper.
        engine::Transform* button = Panel().GetExtraWordView()->GetHitTargetTransform();
        ASSERT_NE(button, nullptr);
        button->GetGameObject().GetComponent<VorelButton>()->Click();
        Wait(0.5);
        ASSERT_TRUE(ExtraWords().IsOpen());
    }
    // Looks at the whole hierarchy, so a button under an inactive parent counts as hidden. A null
    // button counts as hidden too, so a false result alone does not prove that the button exists.
    static bool Shown(const VorelButton* button) { return button != nullptr && button->GetGameObject().ActiveInHierarchy(); }

    engine::ManualClock _clock;
    services::LocalAdsMediation _network;
    // Seconds, moved only by Step. Running frames in another way leaves the ads layer's real time
    // standing still.
    double _realtime = 0.0;
    int _startCoins = 0;
};

// ---- extra words ----

TEST_F(RewardPopupsTest, AFullMeterIsClaimedOnceFromThePanelAndTheNextGoalFollows) {
    OpenLevelWithExtraWords(3);
    TapMeter();
    ExtraWordsPopup& view = ExtraWordsView();
    ASSERT_TRUE(Shown(view.GetCollectButton()));
    EXPECT_TRUE(Shown(view.GetRewardedButton()));
    // The dialog is taller while it offers buttons and returns to its default height once the
    // claim has removed them, which is checked again after the payout.
    EXPECT_EQ(view.GetMainPanelRectTransform()->SizeDelta().y, ExtraWordsPopup::BUTTONS_VISIBLE_PANEL_SIZE.y);
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    // The count has to be 1 while the popup is open and back at 0 after it closes; any other value
    // at the end would mean a detach without its matching return.
    EXPECT_EQ(UI().GetInGameCoinHolder()->AnimationDetachCount(), 1) << "the coin holder sits above the dialog";

    view.GetCollectButton()->Click();
    view.GetCollectButton()->Click();  // a second tap on the same claim
    EXPECT_FALSE(Shown(view.GetCollectButton()));
    // No frame has run since the clicks, so any coins here would have been booked by the click
    // itself.
    EXPECT_EQ(Gained(), 0) << "nothing is booked before the coins start";
    // Thirteen frames, about 0.22 s, just past the 0.17 s before the coins start. The balance
    // jumps by the full 25 at that moment, not coin by coin.
    Wait(0.2);
    EXPECT_EQ(Gained(), EXTRA_WORD_REWARD) << "booked as the coins start to fly";
    EXPECT_EQ(_scope->_extraWords->GetCurrentProgress(), 0);
    // Long enough for the flight to land. The balance must not move again, since landing coins
    // only bring the displayed amount up to what is already booked.
    Wait(3.0);
    EXPECT_EQ(Gained(), EXTRA_WORD_REWARD);
    EXPECT_EQ(UI().GetInGameCoinHolder()->GetDisplayedCoinAmount(), Coins());
    EXPECT_EQ(view.GetProgressBar()->CurrentProgress(), 0);
    EXPECT_EQ(view.GetProgressBar()->TotalProgress(), 3) << "the last row repeats";
    EXPECT_FALSE(Shown(view.GetCollectButton()));
    EXPECT_EQ(view.GetMainPanelRectTransform()->SizeDelta().y, ExtraWordsPopup::DEFAULT_PANEL_SIZE.y);

    view.GetHideButton()->Click();
    Wait(0.5);
    EXPECT_FALSE(ExtraWords().IsOpen());
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_EQ(UI().GetInGameCoinHolder()->AnimationDetachCount(), 0);
}

TEST_F(RewardPopupsTest, AMeterLeftAboveALoweredGoalIsStillClaimed) {
    OpenLevelWithExtraWords(3);
    // The goal drops after three words are in, leaving the meter at 3 of 2. A test for progress
    // equal to the goal would miss this reward, so the comparison has to accept a surplus.
    RemoteValues::ExtraWordCollectLevels = {ExtraWordCollectLevel{2, EXTRA_WORD_REWARD}};  // a new goal arrives
    ASSERT_TRUE(_scope->_extraWords->CanCollectReward());
    TapMeter();
    ExtraWordsPopup& view = ExtraWordsView();
    ASSERT_TRUE(Shown(view.GetCollectButton())) << "three words of a goal of two offer no claim";
    EXPECT_TRUE(Shown(view.GetRewardedButton()));
    view.GetCollectButton()->Click();
    Wait(3.0);
    EXPECT_EQ(Gained(), EXTRA_WORD_REWARD);
    // The claim empties the meter. The word above the goal is not carried over, unlike surplus
    // items in the weekend event.
    EXPECT_EQ(_scope->_extraWords->GetCurrentProgress(), 0);
}

TEST_F(RewardPopupsTest, ClosingBeforeTheCoinsStartKeepsTheRewardAndClosingAfterKeepsItBooked) {
    OpenLevelWithExtraWords(3);
    TapMeter();
    ExtraWordsView().GetCollectButton()->Click();
    // Three frames are 0.05 s, so the popup closes with the claim tapped but nothing booked. The
    // claim must then be dropped whole, leaving the meter full.
    Step(3);                                                                                 // well inside the first 0.17 s
    // The temporary event lives until the end of this full expression, so the reference passed to
    // OnPointerUp stays valid for the whole call.
    UI().GetPopupOverlay()->OnPointerUp(*std::make_unique<engine::ui::PointerEventData>());  // a tap outside closes it
    Wait(3.0);
    EXPECT_FALSE(ExtraWords().IsOpen());
    EXPECT_EQ(Gained(), 0);
    EXPECT_TRUE(_scope->_extraWords->CanCollectReward()) << "the reward waits for the next opening";

    TapMeter();
    ASSERT_TRUE(Shown(ExtraWordsView().GetCollectButton()));
    ExtraWordsView().GetCollectButton()->Click();
    // Nineteen frames, about 0.32 s, so the 25 coins are already booked. Hiding the popup and
    // pausing the application now must neither book them again nor take them back.
    Wait(0.3);  // the coins are in the air
    ExtraWordsView().GetHideButton()->Click();
    _scope->OnApplicationPause(true);
    Wait(3.0);
    EXPECT_EQ(Gained(), EXTRA_WORD_REWARD) << "granted exactly once";
    EXPECT_FALSE(_scope->_extraWords->CanCollectReward());
    EXPECT_EQ(UI().GetInGameCoinHolder()->AnimationDetachCount(), 0);
}

// Runs both outcomes of the ad in one opening of the popup: closed early it pays nothing and the
// offer stays, watched to the end it pays double.
TEST_F(RewardPopupsTest, TheRewardedButtonDoublesOnAWatchedAdAndAnAdClosedEarlyChangesNothing) {
    OpenLevelWithExtraWords(3);
    LoadRewardedAd();
    TapMeter();
    ExtraWordsPopup& view = ExtraWordsView();
    view.GetRewardedButton()->Click();
    // A second tap while the card is showing must not ask for another one, hence a show count of
    // 1.
    view.GetRewardedButton()->Click();  // the card is already up
    EXPECT_EQ(_network.ShowCount(), 1);
    EXPECT_EQ(AdvertisementManager::GetRewardedService().RewardedSource(), "extra_word");
    _network.CloseShowing(false);
    Wait(0.5);
    EXPECT_EQ(Gained(), 0);
    EXPECT_TRUE(Shown(view.GetRewardedButton())) << "the offer stays after a failed ad";

    // The first ad has been shown and closed, so another must be loaded before the button can show
    // one again.
    LoadRewardedAd();
    view.GetRewardedButton()->Click();
    _network.CloseShowing(true);
    Wait(3.0);
    // The doubled reward replaces the plain claim and is not added to it: 2 × 25 = 50, not 75. The
    // meter is emptied and both buttons go, so the same words cannot be claimed a second time.
    EXPECT_EQ(Gained(), 2 * EXTRA_WORD_REWARD);
    EXPECT_EQ(_scope->_extraWords->GetCurrentProgress(), 0);
    EXPECT_FALSE(Shown(view.GetCollectButton()));
    EXPECT_FALSE(Shown(view.GetRewardedButton()));
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
}

// Fills the open data by hand and queues the popup directly, which allows values the in-game meter
// does not give here: ten words, of which "ICE" must be left out, and a goal of zero.
TEST_F(RewardPopupsTest, TheListShowsTheFirstNineWordsAndAnEmptyGoalOffersNoClaim) {
    auto data = std::make_shared<ExtraWordsPopupOpenData>();
    data->ExtraWordService = _scope->_extraWords;
    for (const char16_t* word : {u"ONE", u"TWO", u"TEN", u"SIX", u"RED", u"SEA", u"OWL", u"ART", u"TEA", u"ICE"}) {
        data->ExtraWords.emplace_back(word);
    }
    // With 0 of 0, a bare check that progress has reached the goal would call the meter full, so
    // the popup needs to treat an empty goal as nothing to claim.
    data->CurrentProgress = 0;
    data->TotalProgress = 0;
    UI().AddPopupQueue(ExtraWordsPopupController::VIEW_NAME, data, 500);
    Wait(0.5);
    ASSERT_TRUE(ExtraWords().IsOpen());
    const std::vector<std::string> expected = {"One", "Two", "Ten", "Six", "Red", "Sea", "Owl", "Art", "Tea"};
    EXPECT_EQ(ExtraWordsView().GetShownWords(), expected);
    EXPECT_FALSE(Shown(ExtraWordsView().GetCollectButton()));
    EXPECT_FALSE(Shown(ExtraWordsView().GetRewardedButton()));
}

TEST_F(RewardPopupsTest, ReopeningAfterMoreWordsAnimatesFromTheLastShownValueAndPopsTheButtonsIn) {
    // Two of three words, so the first opening shows 2 and offers no claim. That 2 is the last
    // value seen when the popup opens again.
    OpenLevelWithExtraWords(2);
    TapMeter();
    EXPECT_FALSE(Shown(ExtraWordsView().GetCollectButton()));
    ExtraWordsView().GetHideButton()->Click();
    Wait(0.5);
    _scope->_extraWords->RegisterExtraWordCollected();
    TapMeter();
    VorelPressEffectButton* collect = ExtraWordsView().GetCollectButton();
    ASSERT_TRUE(Shown(collect));
    // TapMeter has already waited half a second, so the button is active but still popping in. It
    // must not accept a tap until it has reached full scale, which the next wait allows for.
    EXPECT_FALSE(collect->IsInteractable()) << "popping in";
    Wait(1.5);
    EXPECT_TRUE(collect->IsInteractable());
    EXPECT_FLOAT_EQ(collect->GetTransform().LocalScale().x, 1.0f);
}

// ---- daily dash ----

struct DashCase {
    // Also becomes the test's name once spaces are replaced, so it must be unique and otherwise
    // hold only letters, digits and underscores.
    const char* name;
    DailyDashRewardPopupFlow flow;
    int wins;  // of the day's 2
    bool hideButton;
    const char* buttonKey;
    int coinsAfterTap;
    bool closes;
};

class DailyDashFlowTest : public RewardPopupsTest, public ::testing::WithParamInterface<DashCase> {};

// Plays the row's wins, opens the popup with data built as its flow requires, and taps the main
// button twice. Two wins must pay 7 coins, not 14, and the rows without a reward must pay nothing.
TEST_P(DailyDashFlowTest, EachFlowShowsItsButtonsAndClaimsOnlyAPendingReward) {
    const DashCase& c = GetParam();
    // Loads just the two button texts in play, so that the label can be compared with the
    // localized string for the row's key.
    LocalizationSystem::OnReadComplete("id_claim=Claim\nid_continue=Continue\n", "english");
    // Each pass is one complete level session with a win. Two passes reach the day's target of 2
    // and leave a reward pending; one pass does not.
    for (int i = 0; i < c.wins; ++i) {
        _scope->_dash->SetupForLevel(GameMode::Campaign);
        _scope->_dash->RegisterLevelWin();
        _scope->_dash->EndLevelSession();
    }
    DailyDashRewardPopupOpenData data;
    data.Source = "MainPanelController";
    data.DailyDashService = _scope->_dash;
    data.CurrentProgress = _scope->_dash->DisplayedWinCount();
    data.TotalProgress = _scope->_dash->CurrentTarget();
    data.RewardValue = _scope->_dash->CurrentRewardValue();
    // The level end always offers the claim, the menu only when a reward is pending, and the intro
    // never. The menu row with one win therefore gets false and shows the continue text.
    data.CanClaim = c.flow == DailyDashRewardPopupFlow::LevelEnd ||
                    (c.flow == DailyDashRewardPopupFlow::MainMenu && _scope->_dash->HasPendingReward());
    data.Flow = c.flow;
    UI().ShowDailyDashRewardPopup(data);
    Wait(0.5);
    DailyDashRewardPopupController& controller = *UI().GetDailyDashRewardPopupController();
    ASSERT_TRUE(controller.IsOpen()) << c.name;
    DailyDashRewardPopup& view = *controller.GetDailyDashRewardPopup();
    EXPECT_EQ(Shown(view.GetHideButton()), c.hideButton) << c.name;
    EXPECT_EQ(view.GetCollectButtonText(), LocalizationSystem::Localize(c.buttonKey)) << c.name;
    EXPECT_TRUE(view.IsTimeTextVisible()) << c.name << ": the day's timer runs";
    UI().GetPopupOverlay()->OnPointerUp(*std::make_unique<engine::ui::PointerEventData>());
    EXPECT_TRUE(controller.IsOpen()) << c.name << ": a tap outside does not close it";

    view.GetCollectButton()->Click();
    view.GetCollectButton()->Click();
    Wait(1.5);
    EXPECT_EQ(Gained(), c.coinsAfterTap) << c.name;
    EXPECT_EQ(controller.IsOpen(), !c.closes) << c.name;
    EXPECT_FALSE(controller.IsCollectFlightLocked()) << c.name << ": no flight keeps the menu locked";
    // The intro alone leaves the menu locked after its popup has closed. By now today must also be
    // recorded as the day the intro was shown.
    if (c.flow == DailyDashRewardPopupFlow::Intro) {
        EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked()) << "held until the scene is left";
        EXPECT_EQ(_scope->_dash->IntroShownDayIndex(), _scope->_dash->TodayDayIndex());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, DailyDashFlowTest,
    ::testing::Values(DashCase{"menu with a reward", DailyDashRewardPopupFlow::MainMenu, 2, true, "id_claim", 7, true},
                      DashCase{"menu without one", DailyDashRewardPopupFlow::MainMenu, 1, true, "id_continue", 0, true},
                      DashCase{"level end", DailyDashRewardPopupFlow::LevelEnd, 2, false, "id_claim", 7, true},
                      DashCase{"intro", DailyDashRewardPopupFlow::Intro, 0, true, "id_continue", 0, true}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Google Test accepts only letters, digits and underscores in parameter names, so "level
        // end" becomes "level_end".
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST_F(RewardPopupsTest, ADailyDashClaimClosedBeforeItsMomentPaysNothingAndTheRewardStaysPending) {
    for (int i = 0; i < 2; ++i) {
        _scope->_dash->SetupForLevel(GameMode::Campaign);
        _scope->_dash->RegisterLevelWin();
        _scope->_dash->EndLevelSession();
    }
    DailyDashRewardPopupOpenData data;
    data.DailyDashService = _scope->_dash;
    data.CurrentProgress = 2;
    data.TotalProgress = 2;
    data.CanClaim = true;
    UI().ShowDailyDashRewardPopup(data);
    Wait(0.5);
    DailyDashRewardPopupController& controller = *UI().GetDailyDashRewardPopupController();
    controller.GetDailyDashRewardPopup()->GetCollectButton()->Click();
    // Only 0.05 s after the tap, before the reward is booked. Hiding the popup here must cancel
    // the payout and leave the day's reward to be claimed later.
    Step(3);
    controller.GetDailyDashRewardPopup()->GetHideButton()->Click();
    Wait(1.0);
    EXPECT_FALSE(controller.IsOpen());
    EXPECT_EQ(Gained(), 0);
    EXPECT_TRUE(_scope->_dash->HasPendingReward());
}

// The bar's reward amount sits beside the picture of what it counts, as the artwork shows it: a
// firework day's "1" beside a coin would read as one coin.
TEST_F(RewardPopupsTest, TheDashBarsRewardPictureIsTheDaysRewardItem) {
    const ResourcesScope* resources = _scope->_resources.get();
    for (const ItemType type : {ItemType::Firework, ItemType::Hint, ItemType::Coin}) {
        // The day's reward as promised when the day started.
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_ITEM_KEY, static_cast<int>(type));
        // These saved values, not the 7 coins in the remote data, decide the day's reward.
        // Overwriting them is enough to change the item, which the next ASSERT confirms.
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_VALUE_KEY, 1);
        ASSERT_EQ(_scope->_dash->CurrentRewardItemType(), type);
        DailyDashRewardPopupOpenData data;
        data.DailyDashService = _scope->_dash;
        data.TotalProgress = _scope->_dash->CurrentTarget();
        data.RewardValue = _scope->_dash->CurrentRewardValue();
        UI().ShowDailyDashRewardPopup(data);
        Wait(0.5);
        DailyDashRewardPopupController& controller = *UI().GetDailyDashRewardPopupController();
        ASSERT_TRUE(controller.IsOpen());
        const std::string expected = type == ItemType::Coin ? UIBuilder::COIN_SPRITE : resources->GetItemSprite(type);
        EXPECT_EQ(controller.GetDailyDashRewardPopup()->GetProgressBar()->GetRewardSprite(), expected)
            << "reward item " << static_cast<int>(type);
        controller.GetDailyDashRewardPopup()->GetHideButton()->Click();
        Wait(1.0);
        // The popup must be gone before the next pass, so that each item's picture is read from a
        // fresh opening and not from the one before.
        ASSERT_FALSE(controller.IsOpen());
    }
}

// ---- weekend event ----

struct WeekendCase {
    const char* name;
    WeekendEventRewardPopupFlow flow;
    int items;  // collected in the stage of goal 3
    bool hideButton;
    const char* buttonKey;
    int coinsAfterTap;
    bool closes;
};

class WeekendFlowTest : public RewardPopupsTest, public ::testing::WithParamInterface<WeekendCase> {};

// Collects the row's items in one level session, then opens the popup and taps it. Three items
// complete the first stage and pay 20 coins; one item leaves it unfinished.
TEST_P(WeekendFlowTest, EachFlowShowsItsButtonsAndClaimsOnlyAPendingStage) {
    const WeekendCase& c = GetParam();
    LocalizationSystem::OnReadComplete("id_claim=Claim\nid_continue=Continue\n", "english");
    WeekendEventService& weekend = *_scope->_weekend;
    weekend.SetupForLevel(GameMode::Campaign);
    for (int i = 0; i < c.items; ++i) weekend.CollectItem();
    weekend.EndLevelSession();
    WeekendEventRewardPopupOpenData data;
    data.WeekendEventService = &weekend;
    data.CurrentProgress = weekend.DisplayedCollectedCount();
    data.TotalProgress = weekend.CurrentStageTarget();
    data.Reward = weekend.CurrentStageReward();
    // The in-game and menu flows offer a claim only when a stage is complete, the level end always
    // and the intro never. One item of three in game gives false, so the button continues instead.
    data.CanClaim = c.flow == WeekendEventRewardPopupFlow::LevelEnd ||
                    (c.flow != WeekendEventRewardPopupFlow::Intro && weekend.HasPendingReward());
    data.Flow = c.flow;
    UI().ShowWeekendEventRewardPopup(data);
    Wait(0.5);
    WeekendEventRewardPopupController& controller = *UI().GetWeekendEventRewardPopupController();
    ASSERT_TRUE(controller.IsOpen()) << c.name;
    WeekendEventRewardPopup& view = *controller.GetWeekendEventRewardPopup();
    EXPECT_EQ(Shown(view.GetHideButton()), c.hideButton) << c.name;
    EXPECT_EQ(view.GetCollectButtonText(), LocalizationSystem::Localize(c.buttonKey)) << c.name;
    view.GetCollectButton()->Click();
    // In the rows that stay open, this second tap must neither pay again nor act on the next
    // stage's button and close the popup.
    view.GetCollectButton()->Click();
    Wait(2.5);
    EXPECT_EQ(Gained(), c.coinsAfterTap) << c.name;
    EXPECT_EQ(controller.IsOpen(), !c.closes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flows, WeekendFlowTest,
    ::testing::Values(WeekendCase{"in game with a reward", WeekendEventRewardPopupFlow::InGame, 3, true, "id_claim", 20, false},
                      WeekendCase{"in game without one", WeekendEventRewardPopupFlow::InGame, 1, true, "id_continue", 0, true},
                      WeekendCase{"level end", WeekendEventRewardPopupFlow::LevelEnd, 3, false, "id_claim", 20, true},
                      WeekendCase{"intro", WeekendEventRewardPopupFlow::Intro, 0, true, "id_continue", 0, true},
                      WeekendCase{"main menu with a reward", WeekendEventRewardPopupFlow::MainMenu, 3, true, "id_claim", 20,
                                  false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST_F(RewardPopupsTest, TheInGameIndicatorOpensTheStageWithItsDataAndCarriedItemsRefillTheNextStage) {
    // The description has two placeholders. The checks below look for the number still needed and
    // for the item's icon in the text built from it.
    LocalizationSystem::OnReadComplete(
        "id_collect_rush_event_claim=Claim your reward!\nid_collect_rush_event_description=Collect {0} {1} more\n", "english");
    WeekendEventService& weekend = *_scope->_weekend;
    weekend.SetupForLevel(GameMode::Campaign);
    UI().ShowInGamePanel(_scope->PanelData());
    Wait(0.5);
    // Three items fill the first goal and three are left over. They count only after the claim,
    // when the second stage starts at 3 of 10.
    for (int i = 0; i < 6; ++i) weekend.CollectItem();  // 3 over the first goal
    ASSERT_TRUE(weekend.HasPendingReward());
    // Opens the popup through the panel's controller, so the flow, the progress and the reward are
    // the ones the game supplies and not values written by the test.
    UI().GetInGamePanelController()->ShowWeekendEventRewardPopup();
    Wait(0.5);
    WeekendEventRewardPopupController& controller = *UI().GetWeekendEventRewardPopupController();
    ASSERT_TRUE(controller.IsOpen()) << "the indicator's tap reaches a registered popup";
    WeekendEventRewardPopup& view = *controller.GetWeekendEventRewardPopup();
    EXPECT_EQ(controller.GetFlow(), WeekendEventRewardPopupFlow::InGame);
    EXPECT_EQ(view.GetProgressBar()->TotalProgress(), 3);
    EXPECT_EQ(view.GetDescription(), "Claim your reward!");
    EXPECT_EQ(UI().GetInGameCoinHolder()->AnimationDetachCount(), 1);
    // The shipped items name no popup pictures or header colours: the item's own picture and
    // the template's header show rather than blank discs and a clear header.
    EXPECT_EQ(view.GetArtworkImage()->GetSprite().Name(), "WeekendEventItem" + std::to_string(weekend.CurrentItemId()));
    EXPECT_GT(view.GetHeaderBaseImage()->GetColor().a, 0.0f);

    view.GetCollectButton()->Click();
    // By now the coins are booked and the bar has switched to the second goal, but the carried
    // items are checked only after another second, when the bar has refilled.
    Wait(1.3);
    EXPECT_EQ(Gained(), 20);
    EXPECT_EQ(view.GetProgressBar()->TotalProgress(), 10);
    Wait(1.0);
    EXPECT_EQ(view.GetProgressBar()->CurrentProgress(), 3) << "the carried items refill the next stage";
    // Ten needed less three carried leaves 7. The closing tag is part of the search so that the
    // number matched is the coloured count.
    EXPECT_NE(view.GetDescription().find("7</color>"), std::string::npos) << view.GetDescription();
    // The description's icon is the event's item, not an entry of the shared icon set.
    const engine::ui::Text* label = view.GetDescriptionMainText();
    ASSERT_NE(label, nullptr);
    const auto& characters = label->GetTextInfo().characters;
    const auto icon = std::find_if(characters.begin(), characters.end(), [](const auto& c) { return c.isSprite; });
    ASSERT_NE(icon, characters.end());
    // The cast turns a negative sprite index into a huge value, so this one comparison catches
    // both ends of the range before the lookup below.
    ASSERT_LT(static_cast<size_t>(icon->spriteIndex), label->SpriteNames().size());
    EXPECT_EQ(label->SpriteNames()[static_cast<size_t>(icon->spriteIndex)],
              "WeekendEventItem" + std::to_string(weekend.CurrentItemId()));
    // Three of ten is not claimable, so the same button that took the claim must now read as
    // continue.
    EXPECT_EQ(view.GetCollectButtonText(), LocalizationSystem::Localize("id_continue"));
    EXPECT_EQ(UI().GetInGameCoinHolder()->GetDisplayedCoinAmount(), Coins());
    view.GetHideButton()->Click();
    Wait(0.5);
    EXPECT_FALSE(controller.IsOpen());
    EXPECT_EQ(UI().GetInGameCoinHolder()->AnimationDetachCount(), 0);
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
}

// The panel's round buttons answer a finger as every raised button does: held, they sink and
// shrink; slid off, they come back (and nothing opens).
TEST_F(RewardPopupsTest, TheMeterTheEventIndicatorAndTheBoosterButtonsSinkWhileHeld) {
    _scope->_weekend->SetupForLevel(GameMode::Campaign);
    OpenLevelWithExtraWords(1);
    struct Case {
        const char* name;
        VorelPressEffectButton* button;
    };
    const Case cases[] = {
        {"extra-words meter", Panel().GetExtraWordView()->GetButton()},
        {"weekend indicator", Panel().GetWeekendEventIndicatorView()->GetButton()},
        {"hint booster", Panel().GetBoosterView(BoosterType::Hint)->GetButton()},
        {"firework booster", Panel().GetBoosterView(BoosterType::Firework)->GetButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        ASSERT_TRUE(c.button->GetGameObject().ActiveInHierarchy());
        // A cast to a reference throws if the transform is of another type, so the test fails here
        // and does not go on with a null pointer.
        auto& rect = dynamic_cast<engine::ui::RectTransform&>(c.button->GetTransform());
        const float rest = rect.AnchoredPosition().y;
        const engine::Vector3 centre = engine::ui::Camera::Main()->WorldToScreenPoint(rect.WorldCenter());
        // A real pointer event at the button's centre on screen, not a Click(), so hit testing and
        // the press effect are exercised as well.
        _backend.PointerDown({centre.x, centre.y});
        Step(12);
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, rest - VorelPressEffectButton::DEFAULT_Y_CHANGE_AMOUNT);
        EXPECT_LT(rect.LocalScale().x, 0.97f);
        // The finger slides to the corner of the screen while still down. The button must return
        // to rest without waiting for the release.
        _backend.PointerMove({2.0f, 2.0f});
        Step(12);
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, rest);
        EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
        // Released away from the button, so it must not count as a tap. The check after the loop
        // confirms that none of the four opened a popup.
        _backend.PointerUp({2.0f, 2.0f});
        Step(2);
    }
    EXPECT_FALSE(UI().IsAnyPopupOpen());
}

// ---- rewarded box ----

class RewardedBoxTest : public RewardPopupsTest {
protected:
    void SetUp() override {
        RewardPopupsTest::SetUp();
        // With these values a watch pays 20 coins, and the last two act as the limits: 3 watches
        // per level and 5 per day.
        RemoteValues::RewardedBoxData = {true, 15, 20, 20, 3, 5};  // 20 coins a watch
        // The box copies its limits when it is built, as it would from the built-in defaults.
        Box().Initialize(*UI().GetInGamePanelController());
    }
    RewardedBoxView& Box() { return *Panel().GetRewardedBoxView(); }
    void OpenLevel() {
        UI().ShowInGamePanel(_scope->PanelData());
        // The panel's entrance and the box's slide may run one after the other, so both durations
        // are waited out, with 0.2 s to spare.
        Wait(InGamePanel::SHOW_ANIMATION_DURATION + RewardedBoxView::SHOW_ANIMATION_DURATION + 0.2);
    }
    // One full round: load an ad, tap the box, close the card. Only a card closed with true pays
    // and counts as a watch.
    void Watch(bool toTheEnd) {
        LoadRewardedAd();
        Box().GetButton()->Click();
        _network.CloseShowing(toTheEnd);
        Wait(0.2);
    }
};

TEST_F(RewardedBoxTest, TheBoxSlidesInOnceAnAdIsReadyAndHidesAfterTheLevelsThirdWatch) {
    OpenLevel();
    EXPECT_FALSE(Box().IsVisible()) << "no advertisement is ready";
    LoadRewardedAd();  // the loaded event brings it in
    ASSERT_TRUE(Box().IsVisible());
    // The ad may have arrived at any point of the load's 12 seconds, so one more full slide is
    // allowed before the position is compared.
    Wait(RewardedBoxView::SHOW_ANIMATION_DURATION);
    EXPECT_NEAR(dynamic_cast<engine::ui::RectTransform&>(Box().GetTransform()).AnchoredPosition().x,
                Box().GetFinalAnchoredPosition().x, 1e-3f);

    Watch(false);  // closed early: nothing, the lock is released and the box stays
    EXPECT_EQ(Gained(), 0);
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    for (int i = 1; i <= 3; ++i) {
        Watch(true);
        EXPECT_EQ(Gained(), 20 * i) << "watch " << i;
        EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    }
    // The ad closed early is not counted: four cards were shown, but three were watched, for 60
    // coins. The day's count is 3 as well, below its limit of 5, so it is the level's limit that
    // hides the box.
    EXPECT_EQ(Box().GetLevelWatchCount(), 3);
    EXPECT_FALSE(Box().IsVisible());
    LoadRewardedAd();
    EXPECT_FALSE(Box().IsVisible()) << "the level's limit holds for further ads";
    EXPECT_EQ(Data().GetRewardedBoxDailyWatchCount(), 3);
}

// The box's coins and the watch counted against the day's limit reach the disk together.
TEST_F(RewardedBoxTest, AWatchedBoxIsOneCommitWhereverAKillStopsIt) {
    OpenLevel();
    // If the two values were saved separately, a kill in between could leave coins paid for an
    // uncounted watch, or a watch counted without its coins. Both keys must therefore show the old
    // state or both the new one.
    testsupport::ExpectAllOrNothing(_dir / "points", [this] { Watch(true); },
                                    {DataScope::InventoryKey(PlayerInventoryConstants::COINS_KEY),
                                     DataScope::ConfigKey(PlayerConfigKeyConstants::REWARDED_BOX_DAILY_WATCH_COUNT_KEY)});
}

TEST_F(RewardedBoxTest, TheDaysFifthWatchAndZeroLimitsKeepTheBoxAway) {
    // Four watches are already on the day's count, so the next one reaches the limit of 5. It is
    // only the first in this level, so the level's limit of 3 plays no part.
    Data().SetRewardedBoxDailyWatchCount(4);
    OpenLevel();
    LoadRewardedAd();
    ASSERT_TRUE(Box().IsVisible());
    Watch(true);
    EXPECT_EQ(Gained(), 20);
    EXPECT_FALSE(Box().IsVisible()) << "the fifth watch of the day";

    // One limit is zero at a time while the other keeps its usual value, so each must hide the box
    // by itself. Zero means no watches, not unlimited ones.
    for (auto limits : {std::pair{0, 5}, std::pair{3, 0}}) {
        ASSERT_TRUE(Run(UI().HideInGamePanel()));
        // The first half left the day's count at 5, which would hide the box by itself and prove
        // nothing about the zero limits.
        Data().SetRewardedBoxDailyWatchCount(0);
        RemoteValues::RewardedBoxData.LevelWatchLimit = limits.first;
        RemoteValues::RewardedBoxData.DailyWatchLimit = limits.second;
        // The box works from the limits it copied at its last Initialize, so the new remote values
        // take effect only after this call.
        Box().Initialize(*UI().GetInGamePanelController());
        OpenLevel();
        LoadRewardedAd();
        EXPECT_FALSE(Box().IsVisible()) << limits.first << "/" << limits.second;
    }
}

}  // namespace
}  // namespace ingameuitest
