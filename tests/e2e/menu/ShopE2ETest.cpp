// The shop and the purchase result through the real input path: opened from the menu's coin
// holder and from a booster short of coins, folded and unfolded, buying on the stand-in store,
// and the free coin pack on a clock the test moves.
#include <string>
#include <vector>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ShopPopup/NoAdsOfferView.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopup.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopup.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "Core/IAPSystem/IAPManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "engine/loop/Clock.h"
#include "engine/net/NetworkStatus.h"
#include "services/Store/LocalStoreService.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Tests drive three things from outside the app: the store's answer to the next order, the
// simulated network and the clock. Each starts from BootToMenu, which leaves no coins, so the
// balances checked later are exactly what the purchases and claims have paid.
class ShopE2ETest : public MenuTestApp {
protected:
    // The clock starts at a fixed local time and moves only when a test advances it, so the free
    // pack's wait can be checked to the second.
    void SetUp() override {
        MenuTestApp::SetUp();
        clock.SetLocal({2026, 12, 20, 10, 0, 0, 0});
        engine::Clock::SetCurrent(&clock);
    }
    // The order matters. The app is taken down while the test's clock is still installed, and the
    // clock is uninstalled last but before the fixture is destroyed, because the clock is a member
    // and the global pointer would otherwise outlive it.
    void TearDown() override {
        Store().ResetForTests();
        MenuTestApp::TearDown();
        engine::Clock::SetCurrent(nullptr);
    }

    // An online player past the boosters' first levels with every level tutorial seen, without
    // coins or hints.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        engine::net::NetworkStatus::SetSimulated(true);
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        // Progress, tutorials and inventory are changed through the app's data, which exists only
        // after Boot. The menu already on screen was opened with the old values, so it is opened
        // again below.
        Data().SetCurrentLevel(16);
        for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                              Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                              Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY})
            Data().UpdatePlayerConfig(key, static_cast<int>(TutorialPhaseEnum::Completed));
        // The update takes a difference, not a new total: 3 hints are changed by -3 and end at 0,
        // whatever amount a new player starts with.
        for (const ItemType item : {ItemType::Coin, ItemType::Hint}) {
            const int amount = Data().GetInventoryItemAmount(static_cast<int>(item));
            Data().UpdateInventoryItemAmount(static_cast<int>(item), -amount, "test");
        }
        ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        // Awaited last, so a test can order at once without meeting a store that is still
        // connecting.
        ASSERT_TRUE(StepUntil([&] { return IAP().IsInitialized(); }, 120)) << "the store never connected";
    }

    // The reference form of dynamic_cast throws std::bad_cast if another kind of store is current,
    // so a wrong setup shows at once.
    services::LocalStoreService& Store() const {
        return dynamic_cast<services::LocalStoreService&>(services::IStoreService::Current());
    }
    IAPManager& IAP() const { return *_app->GetDependencyInjector().GetDependency<IAPManager>(); }
    ShopPopupController& Shop() const { return dynamic_cast<ShopPopupController&>(PopupOf(ShopPopupController::VIEW_NAME)); }
    ShopPopup& ShopView() const { return *Shop().GetShopPopup(); }
    ShopResultPopupController& Result() const {
        return dynamic_cast<ShopResultPopupController&>(PopupOf(ShopResultPopupController::VIEW_NAME));
    }
    int Coins() const { return Data().GetInventoryItemAmount(static_cast<int>(ItemType::Coin)); }

    // The path is searched from the holder given, so the same helper serves the menu's coin holder
    // and the one in the level.
    static engine::GameObject& PlusButtonOf(CoinHolderView& holder) {
        engine::GameObject* plus = holder.GetGameObject().FindChild("PlusButtonRoot/PlusButton");
        EXPECT_NE(plus, nullptr);
        return *plus;
    }
    // Waits for the show animation to end as well, because a tap goes to where the button is on
    // screen and the popup's content may still be moving.
    void OpenShopFromMenu() {
        ASSERT_NO_FATAL_FAILURE(Tap(PlusButtonOf(*View().GetCoinHolderView())));
        ASSERT_TRUE(StepUntil([&] { return Shop().IsOpen() && !ShopView().IsShowAnimationRunning(); }, 120))
            << "the coin holder did not open the shop";
    }
    // Coin packs are searched first, then bundles; the starter pack and the remove-ads card are
    // not covered. A coin pack must be visible, so one that is still folded away has to be
    // unfolded by the test first. It returns after the first match, and an unknown product fails
    // the test.
    void TapBuy(const std::string& productId) {
        for (CoinPackView* pack : ShopView().GetCoinPackViews()) {
            if (pack->GetProductId() == productId) {
                ASSERT_TRUE(pack->GetGameObject().ActiveInHierarchy()) << productId;
                ASSERT_NO_FATAL_FAILURE(Tap(pack->GetBuyButton()->GetGameObject()));
                return;
            }
        }
        for (BundleOfferView* bundle : ShopView().GetBundleOfferViews()) {
            if (bundle->GetProductId() == productId) {
                ASSERT_NO_FATAL_FAILURE(Tap(bundle->GetBuyButton()->GetGameObject()));
                return;
            }
        }
        FAIL() << "no offer for " << productId;
    }
    // The result popup shows after the shop has gone; its continue button closes it.
    void ExpectResult(const char* headerKey) {
        // Both halves must hold in the same step, so a result shown over a shop that is still open
        // does not count. A shop closed beforehand is fine, as when a deferred order is approved
        // later.
        ASSERT_TRUE(StepUntil([&] { return !Shop().IsOpen() && Result().IsOpen(); }, 120)) << "no result after the shop";
        EXPECT_EQ(Result().GetShopResultPopup()->GetHeaderText(), LocalizationSystem::Localize(headerKey));
        EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked()) << "the board is not held under the result";
        // Gives the popup time to settle before its continue button is tapped.
        Steps(30);
        ASSERT_NO_FATAL_FAILURE(Tap(Result().GetShopResultPopup()->GetContinueButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !Result().IsOpen(); }, 60));
        // The lock is checked on both sides of the popup's life: held while it is open, released
        // once it has closed.
        EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked()) << "the result left the board locked";
    }

    engine::ManualClock clock;
};

TEST_F(ShopE2ETest, TheMenuCoinHolderOpensTheShortPageAndMoreOffersUnfoldsEveryOffer) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    ShopPopup& shop = ShopView();
    ASSERT_NE(shop.GetStarterPackView(), nullptr);
    EXPECT_TRUE(shop.GetStarterPackView()->GetGameObject().ActiveSelf());
    EXPECT_EQ(shop.GetStarterPackView()->GetPriceText(), "$1.99");
    std::vector<std::string> bundles;
    // The offers that are folded away still exist as views and are only inactive, so the list is
    // filtered by ActiveSelf before it is compared. The comparison also fixes their order.
    for (BundleOfferView* bundle : shop.GetBundleOfferViews())
        if (bundle->GetGameObject().ActiveSelf()) bundles.push_back(bundle->GetProductId());
    EXPECT_EQ(bundles, std::vector<std::string>{"bundle_1"});
    EXPECT_EQ(shop.GetBundleOfferViews().front()->GetNameText(), "Handy Bundle");
    EXPECT_EQ(shop.GetBundleOfferViews().front()->GetCoinAmountText(), "1000");
    EXPECT_EQ(shop.GetBundleOfferViews().front()->GetHintAmountText(), "x3");
    EXPECT_TRUE(shop.GetNoAdsOfferView()->GetGameObject().ActiveSelf());
    EXPECT_EQ(shop.GetNoAdsOfferView()->GetPriceText(), "$3.99");
    std::vector<std::string> packs;
    for (CoinPackView* pack : shop.GetCoinPackViews())
        if (pack->GetGameObject().ActiveSelf()) packs.push_back(pack->GetProductId());
    EXPECT_EQ(packs, (std::vector<std::string>{"coin_pack_1", "coin_pack_2"}));
    EXPECT_FALSE(shop.GetCoinPackViews()[0]->IsRibbonShown());
    EXPECT_EQ(shop.GetCoinPackViews()[1]->GetRibbonText(), "Best Offer");
    EXPECT_TRUE(shop.GetFreeCoinPackView()->IsClaimButtonShown());
    EXPECT_TRUE(shop.IsMoreOffersButtonShown());
    EXPECT_FALSE(shop.IsScrollEnabled());

    // The shop stays open here, so the reference taken at the top remains good for the checks
    // after unfolding.
    ASSERT_NO_FATAL_FAILURE(Tap(shop.GetMoreOffersButton()->GetGameObject()));
    Steps(2);
    EXPECT_FALSE(shop.IsMoreOffersButtonShown());
    EXPECT_TRUE(shop.IsScrollEnabled());
    // The same lists as before, now without a filter: unfolding must activate every view in them.
    for (BundleOfferView* bundle : shop.GetBundleOfferViews()) EXPECT_TRUE(bundle->GetGameObject().ActiveSelf());
    for (CoinPackView* pack : shop.GetCoinPackViews()) EXPECT_TRUE(pack->GetGameObject().ActiveSelf());
    EXPECT_EQ(shop.GetCoinPackViews()[4]->GetRibbonText(), "Best Value");

    ASSERT_NO_FATAL_FAILURE(Tap(shop.GetCloseButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsOpen(); }, 60));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 120));
    // Opened again it is folded again.
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    EXPECT_TRUE(ShopView().IsMoreOffersButtonShown());
    // The third pack was active when the shop was closed, so this shows that unfolding does not
    // carry over to the next opening.
    EXPECT_FALSE(ShopView().GetCoinPackViews()[2]->GetGameObject().ActiveSelf());
}

TEST_F(ShopE2ETest, ABoosterShortOfCoinsOpensTheShopBuysCoinsAndTheBoosterGoesThrough) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // The level is started by a direct call, since the way into it is not what is tested; the taps
    // that matter begin in the level.
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    Steps(61);
    InGamePanelController& panel = *UI().GetInGamePanelController();
    // The level's coin holder opens it too.
    ASSERT_NO_FATAL_FAILURE(Tap(PlusButtonOf(*panel.GetInGamePanel()->GetInGameCoinHolder())));
    ASSERT_TRUE(StepUntil([&] { return Shop().IsOpen() && !ShopView().IsShowAnimationRunning(); }, 120));
    ASSERT_NO_FATAL_FAILURE(Tap(ShopView().GetCloseButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsOpen(); }, 60));
    // Closing without a purchase must release the board too; the other release, after a purchase,
    // is checked in ExpectResult.
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked()) << "the shop left the board locked";
    Steps(61);
    // Kept for the second tap after the purchase, as the level and its booster button stay the
    // same throughout.
    engine::GameObject& hint = UI().GetBoosterViewRectTransform(BoosterType::Hint)->GetGameObject();
    ASSERT_NO_FATAL_FAILURE(Tap(hint));
    ASSERT_TRUE(StepUntil([&] { return Shop().IsOpen() && !ShopView().IsShowAnimationRunning(); }, 120))
        << "a booster short of coins did not open the shop";
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked()) << "the board moves under the shop";

    ASSERT_NO_FATAL_FAILURE(TapBuy("coin_pack_1"));
    // Either state is right: the store may still be working on the order, or it may have answered
    // within the tap's own steps and the shop has already closed.
    EXPECT_TRUE(ShopView().IsLoadingPanelShown() || !Shop().IsOpen());
    ASSERT_NO_FATAL_FAILURE(ExpectResult("id_purchase_completed_header"));
    // BootToMenu left 0 coins, so all 500 come from the pack. The receipt id below shows that one
    // receipt was recorded.
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Data().GetPlayerConfig(Keys::IAP_RECEIPT_ID_KEY), 1);
    EXPECT_EQ(panel.GetInGamePanel()->GetInGameCoinHolder()->GetGameObject().ActiveInHierarchy(), true);

    const int price = panel.GetBoosterPrice(BoosterType::Hint);
    // A dearer hint could not be paid from one pack and would open the shop again, so the checks
    // below would fail for the wrong reason.
    ASSERT_LE(price, 500);
    Steps(61);
    ASSERT_NO_FATAL_FAILURE(Tap(hint));
    Steps(5);
    // The price is read from the panel, so a change of price does not break the test: at a price
    // of 100 the balance would be 400.
    EXPECT_EQ(Coins(), 500 - price) << "the booster was not bought with the coins";
    EXPECT_FALSE(Shop().IsOpen()) << "the shop opened again with coins enough";
}

TEST_F(ShopE2ETest, AFailedOrOfflinePurchaseClosesTheShopAndSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    // The script covers only the next order, so it must be set before the tap that places it.
    Store().ScriptNextOrder({services::StoreOrderScript::Outcome::Fail, services::StorePurchaseFailureReason::UserCancelled,
                             "cancelled by the player"});
    ASSERT_NO_FATAL_FAILURE(TapBuy("coin_pack_2"));
    ASSERT_NO_FATAL_FAILURE(ExpectResult("id_purchase_failed_header"));
    // Nothing was owned before, so any coins here would have been paid for a cancelled order.
    EXPECT_EQ(Coins(), 0);

    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 120));
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    // The network goes while the shop is already open, so the shop has to notice at the purchase
    // and cannot rely on what it knew when it opened.
    engine::net::NetworkStatus::SetSimulated(false);
    // The manager learns of the loss only as the app runs on, not from the call above, so the test
    // waits until it reports it. Buying earlier would still count as online.
    ASSERT_TRUE(
        StepUntil([&] { return !_app->GetDependencyInjector().GetDependency<ConnectivityManager>()->IsConnected(); }, 400));
    // The cancelled order was already counted, so the number is taken now and only a request made
    // by the offline tap could change it.
    const int purchases = Store().PurchaseCount();
    ASSERT_NO_FATAL_FAILURE(TapBuy("coin_pack_1"));
    EXPECT_FALSE(ShopView().IsLoadingPanelShown()) << "an offline purchase showed the loading panel";
    ASSERT_NO_FATAL_FAILURE(ExpectResult("id_purchase_no_connection_header"));
    EXPECT_EQ(Store().PurchaseCount(), purchases) << "the store was asked while offline";
}

TEST_F(ShopE2ETest, OwnedOffersGiveTheirPlaceAndADeferredPurchaseSpinsButLetsThePlayerLeave) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    // Measured while every offer is in place, as the base for the layout check below. Both
    // measurements are taken on the folded page.
    const float moreOffersY = ShopView().GetMoreOffersButtonRect()->AnchoredPosition().y;
    // A card that goes takes its own height and one gap between items with it.
    const float noAdsHeight = NoAdsOfferView::HEIGHT + ShopPopup::ITEM_SPACING;
    ASSERT_NO_FATAL_FAILURE(Tap(ShopView().GetCloseButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsOpen() && MenuInteractive(); }, 120));

    // Both flags are set while the shop is closed, so the next opening has to lay itself out from
    // them.
    Data().UpdatePlayerConfig(Keys::STARTER_PACK_PURCHASED_KEY, 1);
    Data().UpdatePlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY, 1);
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    ShopPopup& shop = ShopView();
    EXPECT_FALSE(shop.GetStarterPackView()->GetGameObject().ActiveSelf());
    std::vector<std::string> bundles;
    for (BundleOfferView* bundle : shop.GetBundleOfferViews())
        if (bundle->GetGameObject().ActiveSelf()) bundles.push_back(bundle->GetProductId());
    // The folded page held the starter pack and one bundle; without the starter pack it holds two
    // bundles, so the number of places stays the same.
    EXPECT_EQ(bundles, (std::vector<std::string>{"bundle_1", "bundle_2"})) << "the starter pack's slot was not given to a bundle";
    EXPECT_FALSE(shop.GetNoAdsOfferView()->GetGameObject().ActiveSelf());
    // The starter pack's slot went to a bundle 40 units shorter; the remove-ads card's height is gone.
    const float bundleShorter = BundleOfferView::STARTER_PACK_HEIGHT - BundleOfferView::BUNDLE_HEIGHT;
    // Y grows upwards, so a shorter list puts the button at a larger y. If the card and its gap
    // took 220 units, the button would rise by 220 + 40 = 260.
    EXPECT_FLOAT_EQ(shop.GetMoreOffersButtonRect()->AnchoredPosition().y, moreOffersY + noAdsHeight + bundleShorter);

    // Awaiting approval: the spinner stays, and so does a way out.
    Store().ScriptNextOrder({services::StoreOrderScript::Outcome::Deferred, {}, {}});
    ASSERT_NO_FATAL_FAILURE(TapBuy("coin_pack_1"));
    // Time enough for a result to appear if the order were wrongly taken as finished; the three
    // checks below then show that it is still open.
    Steps(30);
    EXPECT_TRUE(Shop().IsOpen());
    EXPECT_TRUE(shop.IsLoadingPanelShown());
    EXPECT_FALSE(Result().IsOpen());
    ASSERT_NO_FATAL_FAILURE(Tap(shop.GetCloseButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsOpen(); }, 60)) << "a deferred purchase kept the player in the shop";
    // Approved later: granted, and the result says so.
    ASSERT_TRUE(Store().ApproveDeferred("coin_pack_1"));
    ASSERT_NO_FATAL_FAILURE(ExpectResult("id_purchase_completed_header"));
    EXPECT_EQ(Coins(), 500);
}

// An order approved after the game was closed comes with the next start, with no purchase in
// progress: no result says so, but the menu's coin counter shows what it paid at once.
TEST_F(ShopE2ETest, AnOrderApprovedAfterARestartShowsItsCoinsOnTheMenuCounter) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    Store().ScriptNextOrder({services::StoreOrderScript::Outcome::Deferred, {}, {}});
    ASSERT_NO_FATAL_FAILURE(TapBuy("coin_pack_1"));
    // Lets the order reach the store before the app is closed, or there would be nothing to
    // approve after the restart.
    Steps(30);
    // The callback sets the simulated network online again for the new start, since the store
    // connection awaited below depends on it.
    ASSERT_NO_FATAL_FAILURE(Reboot([] { engine::net::NetworkStatus::SetSimulated(true); }));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    ASSERT_TRUE(StepUntil([&] { return IAP().IsInitialized(); }, 120)) << "the store never connected";
    // Read after the restart and used as the base, so the test does not depend on the balance
    // being 0.
    const int before = Coins();
    // The counter must agree with the balance first; only then does the later match show that it
    // followed the payment.
    ASSERT_EQ(View().GetCoinHolderView()->GetDisplayedCoinAmount(), before);
    ASSERT_TRUE(Store().ApproveDeferred("coin_pack_1"));
    ASSERT_TRUE(StepUntil([&] { return Coins() == before + 500; }, 120)) << "the approved order paid nothing";
    // A few more steps give a result popup the chance to appear, so that its absence means
    // something, and let the counter catch up.
    Steps(5);
    EXPECT_FALSE(Result().IsOpen()) << "a result for a purchase no longer in progress";
    EXPECT_EQ(View().GetCoinHolderView()->GetDisplayedCoinAmount(), before + 500) << "the counter hides the coins paid";
}

TEST_F(ShopE2ETest, TheFreePackComesEveryEightHoursByTheStoredClaimTime) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    EXPECT_TRUE(UI().IsFreePackAvailable());
    ASSERT_NO_FATAL_FAILURE(OpenShopFromMenu());
    FreeCoinPackView& free = *ShopView().GetFreeCoinPackView();
    // Taken before the tap, yet it can be compared exactly with the stored time, because the clock
    // stands still until the test moves it.
    const int64_t claimedAt = TimeManager::GetTimeStatic();
    ASSERT_NO_FATAL_FAILURE(Tap(free.GetClaimButton()->GetGameObject()));
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(Data().GetPlayerConfigInt64(Keys::FREE_PACK_LAST_CLAIM_TIME_KEY), claimedAt);
    EXPECT_TRUE(free.IsTimerShown());
    EXPECT_FALSE(free.IsClaimButtonShown());
    // Only the prefix is compared, by a match at position 0, so the remaining time after it is
    // left open.
    EXPECT_EQ(free.GetTimerText().rfind(FreeCoinPackView::TIMER_PREFIX, 0), 0u) << free.GetTimerText();
    EXPECT_FALSE(UI().IsFreePackAvailable());
    // A second claim in the flight grants nothing.
    Shop().ClaimFreePack(&free.GetTransform());
    // The balance is read again once the coins have landed, so a second grant paid only at the end
    // of the flight would show as well.
    ASSERT_TRUE(StepUntil([&] { return !Shop().IsFreeCoinAnimationPlaying(); }, 200));
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(View().GetCoinHolderView()->GetGameObject().ActiveInHierarchy(), true);

    // One second short of the wait, so the pack must still be held back. The steps let the timer
    // run, and it must not give the pack back early either.
    clock.AdvanceSeconds(ShopPopupController::FREE_PACK_COOLDOWN_SECONDS - 1);
    Steps(10);
    EXPECT_FALSE(UI().IsFreePackAvailable()) << "back a second early";
    EXPECT_TRUE(free.IsTimerShown());
    // Now exactly the full wait since the claim, which already counts as available. No steps are
    // run before the query, so the answer comes from the stored time and the clock, not from the
    // timer on the card.
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(UI().IsFreePackAvailable()) << "not back by the stored time";
    // The countdown runs out once its end second is behind the clock.
    clock.AdvanceSeconds(1);
    ASSERT_TRUE(StepUntil([&] { return free.IsClaimButtonShown(); }, 30)) << "the timer's end did not bring the pack back";
    ASSERT_NO_FATAL_FAILURE(Tap(free.GetClaimButton()->GetGameObject()));
    // Two claims of 25 make 50; the refused one in between added nothing.
    EXPECT_EQ(Coins(), 50);

    // The debug preference shortens the wait to half an hour.
    engine::io::Prefs::SetInt(ShopPopupController::DEBUG_SHORT_COOLDOWN_PREF_KEY, 1);
    // The wait runs from the second claim, the last one stored. The shop is neither reopened nor
    // the app restarted, so the shorter wait must be picked up by the query itself.
    clock.AdvanceSeconds(ShopPopupController::DEBUG_FREE_PACK_COOLDOWN_SECONDS);
    EXPECT_TRUE(UI().IsFreePackAvailable());
}

}  // namespace
}  // namespace menutest
