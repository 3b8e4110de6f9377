/*
 * Shows the in-game panel in a test scope and checks its bars, booster buttons, extra-word meter,
 * notices and bonus timer. Most tests adjust the panel's open data or the stored player data, show
 * the panel, let simulated time pass and read the views. The booster tests also bind a fake board
 * to the booster manager, so that a click runs through the manager and its effect shows up in the
 * inventory, the board's counter and the recorded events. Order matters there: board and stock are
 * set up before the panel is shown and clicked.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/TimeSystem/ITimerText.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGamePanel/Views/BonusLevelTimerView.h"
#include "GameplayScope/UI/InGamePanel/Views/ExtraWordView.h"
#include "GameplayScope/UI/InGamePanel/Views/InGameBoosterView.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/InGameUITestScope.h"
#include "tests/support/LogCapture.h"

namespace ingameuitest {
namespace {

// A saga board whose hint always has a letter to reveal: the booster manager then pays one
// hint per activation, which is what the panel must go through.
class RevealingBoard final : public InGameBoosterManager::Board {
public:
    // Counts the hints that reached the board, so tests can tell a spent booster from a mere
    // change in stock.
    int reveals = 0;
    // The other lookups and reveals report failure, which leaves the saga hint below as the only
    // reveal that succeeds.
    bool TryGetRandomUnrevealedTargetWordLetters(int, std::vector<TargetWordLetter*>&) override { return false; }
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*&, TargetWord*&) override { return false; }
    bool TryGetTargetWordForLetter(TargetWordLetter*, TargetWord*&) override { return false; }
    bool RevealTargetWordLetterOnly(TargetWordLetter*, bool) override { return false; }
    const std::u16string& GetWord(const TargetWord&) const override { return _word; }
    engine::Transform* GetBoardContext() const override { return nullptr; }
    bool IsTargetWordFullyRevealed(const std::u16string&) override { return false; }
    bool AreTargetWordLettersPromised(const std::u16string&) override { return false; }
    // Reports success without calling the callback, so no word is ever announced as completed.
    bool TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)>) override {
        ++reveals;
        return true;
    }
    bool TryGetFullyRevealedSagaHintWord(std::u16string&) override { return false; }
    void GrantCoinCurrencyForWord(const std::u16string&) override {}
    void PlayTargetWordLetterCollectEffects(const std::u16string&) override {}
    void PlayTargetWordCollectColorizeEffects(const std::u16string&) override {}
    void UpdateUsageCounts(const std::vector<Vorel2Int>&) override {}

private:
    std::u16string _word;
};

class InGamePanelTest : public InGameUIFixture {
protected:
    void SetUp() override {
        InGameUIFixture::SetUp();
        // High enough for both booster buttons to show; a test that needs a lower level sets it
        // again before showing the panel.
        Data().SetCurrentLevel(10);
        // The booster tutorials are done, so the panel slides in as usual.
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::HINT_BOOSTER_TUTORIAL_PHASE_KEY, 2);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, 2);
    }
    InGamePanel& Panel() { return *UI().GetInGamePanelController()->GetInGamePanel(); }
    InGameBoosterView& Hint() { return *Panel().GetBoosterView(BoosterType::Hint); }
    void ShowPanel(const InGamePanelOpenData& data) { UI().ShowInGamePanel(data); }
    // The manager is given the address of the caller's board, so the board has to outlive every
    // click in the test. Binding comes before the level setup, and the sink then notes the name of
    // each event, which lets tests count them.
    void BindBoard(RevealingBoard& board) {
        InGameBoosterManager::Collaborators collaborators;
        collaborators.board = &board;
        collaborators.dataScope = &Data();
        _scope->_boosters->Bind(collaborators);
        _scope->_boosters->SetupForLevel(GameMode::SagaJourney);
        _scope->_boosters->SetEventSink([this](std::string_view name, AnalyticsParameters) { events.emplace_back(name); });
    }
    void SetStock(int hints, int coins) {
        // The update takes a difference, not a total: holding 5 hints and wanting 2 passes -3.
        // Item 4 is the hint stock and item 1 the coins.
        Data().UpdateInventoryItemAmount(4, hints - Data().GetInventoryItemAmount(4), "test");
        Data().UpdateInventoryItemAmount(1, coins - Coins(), "test");
    }
    std::vector<std::string> events;
};

TEST_F(InGamePanelTest, ThePanelIsStableOnlyOnceItsBarsHaveSlidInAndHidingEndsWithItClosed) {
    ASSERT_NE(UI().GetInGamePanelController()->GetInGamePanel(), nullptr);
    EXPECT_FALSE(UI().IsInGamePanelStable());
    ShowPanel(_scope->PanelData());
    EXPECT_TRUE(UI().IsInGamePanelOpen());
    // Open and stable are separate states: the panel counts as open at once, but not as stable
    // while its bars are still moving.
    EXPECT_FALSE(UI().IsInGamePanelStable());
    // The extra tenth of a second carries the clock past the end of the animation.
    Seconds(InGamePanel::SHOW_ANIMATION_DURATION + 0.1);
    EXPECT_TRUE(UI().IsInGamePanelStable());
    EXPECT_EQ(Panel().GetLevelText(), "Level 10");
    ASSERT_TRUE(Run(UI().HideInGamePanel()));
    EXPECT_FALSE(UI().IsInGamePanelOpen());
    EXPECT_FALSE(UI().IsInGamePanelStable());
}

TEST_F(InGamePanelTest, LeavingAfterTheWinOutroDoesNotSlideTheBarsAgain) {
    ShowPanel(_scope->PanelData());
    Seconds(0.5);
    UI().PlayLevelWinOutroAnimation();
    // The repeated call must not start the outro over, or the bars would still be moving after the
    // wait below.
    UI().PlayLevelWinOutroAnimation();  // once only
    Seconds(InGamePanel::HIDE_ANIMATION_DURATION + 0.1);
    EXPECT_TRUE(Panel().HasPlayedLevelWinOutroAnimation());
    ASSERT_TRUE(Run(UI().HideInGamePanel(), 1));  // no second animation to wait for
    EXPECT_FALSE(UI().IsInGamePanelOpen());
    // Hiding clears the flag, so an outro from this level does not count for the next time the
    // panel is shown.
    EXPECT_FALSE(Panel().HasPlayedLevelWinOutroAnimation());
}

// The day's thank-you for an advertisement comes after the level's end has slid the top bar
// away: its coins still land on the holder where the player last saw it, and the holder goes
// back to its bar afterwards.
TEST_F(InGamePanelTest, TheThankYouCoinsLandOnTheHolderAtItsRestingPlaceAfterTheWinOutro) {
    ShowPanel(_scope->PanelData());
    Seconds(InGamePanel::SHOW_ANIMATION_DURATION + 0.1);
    ASSERT_NE(UI().GetInGameCoinHolderImageTransform(), nullptr);
    // Taken as a copy once the bars have settled and before the outro moves the holder away.
    const engine::Vector3 rest = UI().GetInGameCoinHolderImageTransform()->Position();
    UI().PlayLevelWinOutroAnimation();
    Seconds(InGamePanel::HIDE_ANIMATION_DURATION + 0.1);

    InterstitialRewardPopupOpenData reward;
    reward.Source = "GameManager";
    reward.RewardAmount = 10;
    UI().ShowInterstitialRewardPopup(reward);
    ASSERT_TRUE(UI().GetInterstitialRewardPopupController()->IsOpen());
    CoinHolderView* holder = UI().GetInGameCoinHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetGameObject().ActiveInHierarchy());
    // Read while the reward popup is open, when the holder must be back at its resting place
    // although its bar has slid out.
    const engine::Vector3 shown = UI().GetInGameCoinHolderImageTransform()->Position();
    EXPECT_NEAR(shown.x, rest.x, 0.01f);
    EXPECT_NEAR(shown.y, rest.y, 0.01f);

    // Nothing closes the popup here; it has to finish and close by itself within this time.
    Seconds(4.0);
    EXPECT_FALSE(UI().GetInterstitialRewardPopupController()->IsOpen());
    EXPECT_FALSE(holder->GetGameObject().ActiveInHierarchy());  // back on its bar, still slid away
}

// One row of stock before the click and the stock, coins and spending expected after it.
struct BoosterCase {
    const char* name;
    int hints;
    int coins;
    int hintsAfter;
    int coinsAfter;
    // Compared with both the event count and the board's reveals, so each payment must match
    // exactly one reveal.
    int spent;  // boosters paid through the booster manager
};

class BoosterButtonTest : public InGamePanelTest, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterButtonTest, APressSpendsThroughTheBoosterManagerBuyingOneOnlyWithTheCoinsForIt) {
    const BoosterCase& c = GetParam();
    RevealingBoard board;
    BindBoard(board);
    SetStock(c.hints, c.coins);
    ShowPanel(_scope->PanelData());
    // Lets the panel slide in before the button is pressed.
    Seconds(0.5);
    ASSERT_TRUE(Hint().IsVisible());
    Hint().GetButton()->Click();
    EXPECT_EQ(Data().GetInventoryItemAmount(4), c.hintsAfter);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(static_cast<int>(events.size()), c.spent);
    EXPECT_EQ(board.reveals, c.spent);
    // The number on the coin holder must match the inventory right after the click, with no time
    // passing in between.
    EXPECT_EQ(UI().GetInGameCoinHolder()->GetDisplayedCoinAmount(), c.coinsAfter);
}

// At a price of 80, a player with 2 hints and 50 coins uses one hint and keeps the coins. With no
// hints, exactly 80 coins buy a hint that is used at once, leaving 0 and 0; with 79 nothing
// changes. The name function labels each run with its row's name, which has to be made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Stock, BoosterButtonTest,
                         ::testing::Values(BoosterCase{"InStock", 2, 50, 1, 50, 1},
                                           BoosterCase{"BoughtWithExactCoins", 0, 80, 0, 0, 1},
                                           BoosterCase{"OneCoinShort", 0, 79, 0, 79, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InGamePanelTest, AQueueRequestForAScreenNobodyRegisteredIsALoggedError) {
    // Must exist before the request, so that it is listening when the error is logged.
    const LogCapture log;
    UI().AddPopupQueue("NoSuchPopup", std::make_shared<PopupOpenData>(), 0);
    // Pushes out pending log lines before the capture is searched.
    TavrixLog::Flush();
    EXPECT_TRUE(log.Contains("[Error][UIManager]: No popup is registered as \"NoSuchPopup\""));
}

TEST_F(InGamePanelTest, ALockedUiOrAMissingBoosterManagerSpendsNothing) {
    RevealingBoard board;
    BindBoard(board);
    // Plenty of both, so that a lack of stock cannot be the reason why nothing is spent.
    SetStock(2, 500);
    InGamePanelOpenData withoutManager = _scope->PanelData();
    // The first click has no manager to go through; the second, further down, has one but meets a
    // locked UI.
    withoutManager.InGameBoosterManager = nullptr;
    ShowPanel(withoutManager);
    Hint().GetButton()->Click();
    InputLock::GameplayUIInputLock().Increase("test");
    ShowPanel(_scope->PanelData());
    Hint().GetButton()->Click();
    // Checked once after both clicks: if either had gone through, the stock would be 1 or lower,
    // or the board would have counted a reveal.
    EXPECT_EQ(Data().GetInventoryItemAmount(4), 2);
    EXPECT_EQ(board.reveals, 0);
}

TEST_F(InGamePanelTest, WithoutTheFireworkTheHintButtonIsCentredAndThePriceBoxFollowsThePrice) {
    InGamePanelOpenData saga = _scope->PanelData();
    saga.IsFireworkBoosterAvailable = false;
    // With no hints in stock the button shows a price in place of an amount.
    SetStock(0, 0);
    ShowPanel(saga);
    EXPECT_FALSE(Panel().GetBoosterView(BoosterType::Firework)->IsVisible());
    // The only visible button takes the middle, at x 0; once the firework is back, the hint button
    // sits to the right of it.
    EXPECT_FLOAT_EQ(Hint().GetRectTransform()->AnchoredPosition().x, 0.0f);
    EXPECT_TRUE(Hint().IsShowingPrice());
    EXPECT_EQ(Hint().GetPriceText(), "80");
    EXPECT_FLOAT_EQ(Hint().GetPriceContainerWidth(), InGameBoosterView::REGULAR_WIDTH);

    // The new price is set before the panel is hidden and shown again, and the second show picks
    // it up. Going from 80 to 100 adds a digit, which calls for the wide box and its own font
    // size.
    RemoteValues::BoosterData.HintPrice = 100;
    ASSERT_TRUE(Run(UI().HideInGamePanel()));
    ShowPanel(_scope->PanelData());
    EXPECT_TRUE(Panel().GetBoosterView(BoosterType::Firework)->IsVisible());
    EXPECT_GT(Hint().GetRectTransform()->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Hint().GetPriceContainerWidth(), InGameBoosterView::WIDE_WIDTH);
    EXPECT_FLOAT_EQ(Hint().GetPriceFontSizeMax(), InGameBoosterView::WIDE_FONT_SIZE);
}

TEST_F(InGamePanelTest, BelowItsFirstLevelABoosterButtonIsHidden) {
    // Level 6 is enough for the hint but not for the firework, and the layout is the same as when
    // the firework is switched off.
    Data().SetCurrentLevel(6);
    ShowPanel(_scope->PanelData());
    EXPECT_TRUE(Hint().IsVisible());
    EXPECT_FALSE(Panel().GetBoosterView(BoosterType::Firework)->IsVisible());
    EXPECT_FLOAT_EQ(Hint().GetRectTransform()->AnchoredPosition().x, 0.0f);
}

TEST_F(InGamePanelTest, TheExtraWordMeterAppearsWithTheFirstExtraWordAndSparklesOnlyWhenItRises) {
    ShowPanel(_scope->PanelData());
    ExtraWordView& meter = *Panel().GetExtraWordView();
    EXPECT_FALSE(meter.IsVisible());
    ASSERT_NE(meter.GetHitEffect(), nullptr);
    ASSERT_TRUE(_scope->_extraWords->RegisterExtraWordCollected());
    UI().RefreshExtraWordView();
    // A short wait, so that the particles are counted while the burst is still alive.
    Seconds(0.1);
    EXPECT_GT(meter.GetHitEffect()->ParticleCount(), 0) << "the hit sparkles";
    Seconds(0.4);
    EXPECT_TRUE(meter.IsVisible());
    EXPECT_EQ(meter.GetAmountText(), "1");
    // Three extra words fill the meter, so the first one gives 1/3, about 0.3333.
    EXPECT_NEAR(meter.GetFillAmount(), 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(UI().GetExtraWordViewTransform(), meter.GetHitTargetTransform());

    _scope->_extraWords->RegisterExtraWordCollected();
    _scope->_extraWords->RegisterExtraWordCollected();
    // One refresh covers both words, so the meter goes from 1/3 straight to full.
    UI().RefreshExtraWordView();
    Seconds(0.8);
    EXPECT_TRUE(meter.IsFull());
    EXPECT_TRUE(meter.IsNotificationShown());
    // Waits up to 5 seconds for the old burst to die out. Leftover particles would otherwise be
    // mistaken for new ones in the count below.
    for (int i = 0; i < 50 && meter.GetHitEffect()->IsAlive(); ++i) Seconds(0.1);
    ASSERT_FALSE(meter.GetHitEffect()->IsAlive());
    UI().RefreshExtraWordView();  // the same full value: no new sparkles, no second badge pop
    Seconds(0.1);
    EXPECT_EQ(meter.GetHitEffect()->ParticleCount(), 0);
    Seconds(0.7);
    EXPECT_TRUE(meter.IsNotificationShown());
}

TEST_F(InGamePanelTest, TheDuplicateTooltipIsSizedByTheWordAndClosesByItself) {
    // The width is a static function of the word's length, so it can be checked before a panel is
    // shown.
    EXPECT_FLOAT_EQ(ExtraWordView::GetTooltipWidth(5), 279.0f);
    EXPECT_FLOAT_EQ(ExtraWordView::GetTooltipWidth(30), 500.0f);
    EXPECT_FLOAT_EQ(ExtraWordView::GetTooltipWidth(0), 259.0f);
    ShowPanel(_scope->PanelData());
    UI().ShowDuplicateExtraWordTooltip(u"TEA");
    EXPECT_TRUE(Panel().GetExtraWordView()->IsTooltipVisible());
    EXPECT_EQ(Panel().GetExtraWordView()->GetTooltipText(), "TEA");
    // No call hides the tooltip; it must be gone by itself within a second.
    Seconds(1.0);
    EXPECT_FALSE(Panel().GetExtraWordView()->IsTooltipVisible());
}

TEST_F(InGamePanelTest, TheDictionaryButtonShowsExactlyWhileTheDictionaryIsAvailable) {
    ShowPanel(_scope->PanelData());
    EXPECT_TRUE(Panel().IsDictionaryButtonVisible());
    // Changing the language does not touch the button by itself in this test; the refresh on the
    // next line makes the panel look again.
    _scope->language = "german";
    UI().RefreshInGameDictionaryButton();
    EXPECT_FALSE(Panel().IsDictionaryButtonVisible());
}

TEST_F(InGamePanelTest, ALevelStartNoticeWaitsAndASecondRequestWhileItPlaysIsDropped) {
    InGamePanelOpenData data = _scope->PanelData();
    data.IsNo3LetterLevel = true;
    ShowPanel(data);
    EXPECT_TRUE(Panel().IsNoThreeLetterNotificationVisible());
    // Arrives while the first notice is still waiting to appear. It is dropped and not queued, so
    // the text stays that of the first.
    UI().ShowGridTopNotification(0.0f, "id_intro_swipe");
    EXPECT_EQ(Panel().GetNoticeText(), "id_no_three_letter");
    Seconds(0.5);
    EXPECT_TRUE(Panel().IsNoThreeLetterNotificationVisible());  // still in its 0.7 s start delay
    // Brings the total to 1.3 seconds, which covers the 0.7 second delay and the notice itself.
    Seconds(0.8);
    EXPECT_FALSE(Panel().IsNoThreeLetterNotificationVisible());
    // The same request as before is accepted now that no notice is playing.
    UI().ShowGridTopNotification(0.0f, "id_intro_swipe");
    EXPECT_EQ(Panel().GetNoticeText(), "Swipe across the letters to make a word!");
}

TEST_F(InGamePanelTest, TheBonusTimerTakesTheCountdownAndAShowInterruptingItsHideKeepsItUp) {
    InGamePanelOpenData data = _scope->PanelData();
    data.IsBonusLevel = true;
    ShowPanel(data);
    // The countdown's owner sees only this interface; text set through it has to turn up in the
    // panel's own timer view.
    ITimerText* timer = UI().GetBonusLevelTimerText();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsActiveInScene());
    timer->SetText("01:30");
    BonusLevelTimerView& view = *Panel().GetBonusLevelTimerView();
    EXPECT_EQ(view.GetText(), "01:30");
    UI().HideBonusLevelTimer();
    // Stops partway through the hide, so that Show has a running animation to interrupt.
    Seconds(0.2);
    view.Show();
    // As long as the wait that completes a full hide further down. If the interrupted hide were
    // still running, it would have taken the view down by now.
    Seconds(0.8);
    EXPECT_TRUE(view.IsShown());
    UI().HideBonusLevelTimer();
    Seconds(0.8);
    EXPECT_FALSE(view.IsShown());
    EXPECT_FALSE(timer->IsActiveInScene());
}

TEST_F(InGamePanelTest, ShowingThePanelAgainKeepsOneProgressSubscription) {
    ShowPanel(_scope->PanelData());
    // Shown again without hiding in between. A second subscription would make the panel handle
    // each progress change twice.
    ShowPanel(_scope->PanelData());
    EXPECT_EQ(_scope->_extraWords->OnProgressChanged.ListenerCount(), 1u);
    ASSERT_TRUE(Run(UI().HideInGamePanel()));
    // Hiding must remove the listener as well, or the closed panel would still be called on later
    // changes.
    EXPECT_EQ(_scope->_extraWords->OnProgressChanged.ListenerCount(), 0u);
}

}  // namespace
}  // namespace ingameuitest
