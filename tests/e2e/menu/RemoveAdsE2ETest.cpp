// Removing ads through the real input path: the menu's button opens the offer with the store's
// price, the purchase goes through the purchase manager and the stand-in store, and once owned
// the banner strip is gone and no interstitial may show.
#include <string>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopup.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/IAPSystem/IAPManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "engine/net/NetworkStatus.h"
#include "services/Ads/LocalAdsMediation.h"
#include "services/Store/LocalStoreService.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Throws std::bad_cast if the current mediation is not the local one, as these tests read the
// banner's state from it.
services::LocalAdsMediation& Network() { return dynamic_cast<services::LocalAdsMediation&>(services::IAdsMediation::Current()); }

class RemoveAdsE2ETest : public MenuTestApp {
protected:
    void SetUp() override {
        MenuTestApp::SetUp();
        Network().ResetForTests();
    }
    // The simulated connection and the ad network are static state that would outlive the fixture,
    // so both are put back before the base class tears down.
    void TearDown() override {
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        Network().ResetForTests();
        MenuTestApp::TearDown();
    }

    // What the app reads at its start is written before Boot; the remote flag and the menu's
    // refresh come after it.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 20);
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::FIRST_INTERSTITIAL_SHOWN_KEY), 1);
        // Marks the forced offer as already shown. The test about forced showings sets this back
        // to 0 itself, once the menu is up.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::REMOVE_ADS_POPUP_FORCED_KEY), 1);
        // The leaderboard's intro at this level is behind the player: its popup would take the taps.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::LEADERBOARD_TUTORIAL_STEP_KEY),
                                  static_cast<int>(LeaderboardTutorialStep::Completed));
        engine::net::NetworkStatus::SetSimulated(true);  // the store answers only online
        ASSERT_NO_FATAL_FAILURE(Boot());
        RemoteValues::RemoveAdsActive = true;
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        // The flag was set after Boot, so the menu's view is refreshed by hand to take it into
        // account before a test looks for the button.
        Panel().RefreshRemoveAdsMenuView();
    }
    RemoveAdsPopupController& Offer() const { return *UI().GetScreen<RemoveAdsPopupController>(); }
    IAPManager& Purchases() const { return *_app->GetDependencyInjector().GetDependency<IAPManager>(); }
};

// Each effect is checked before and after the purchase: the banner is visible and then gone,
// "removed ads" is absent from the interstitial's reason and then present, and the menu button is
// shown and then hidden.
TEST_F(RemoveAdsE2ETest, BuyingRemovesTheBannerAndTheInterstitialsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_TRUE(StepUntil([&] { return Purchases().IsInitialized(); }, 300)) << "the store never connected";
    // The banner has to be up before the purchase, or its absence afterwards would prove nothing.
    AdvertisementManager::ToggleBanner(true);
    ASSERT_TRUE(StepUntil([] { return Network().IsBannerVisible(); }, 300)) << "no banner to remove";
    // Only the "removed ads" reason is ruled out here; an interstitial may still be held back for
    // some other reason.
    ASSERT_EQ(AdvertisementManager::InterstitialClosedReason(false).find("removed ads"), std::string::npos);

    RemoveAdsMenuView* button = View().GetRemoveAdsMenuView();
    ASSERT_TRUE(button->IsVisible()) << "the menu offers no removal";
    ASSERT_NO_FATAL_FAILURE(Tap(button->GetButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return Offer().IsOpen(); }, 60)) << "the offer did not open";
    Steps(30);
    RemoveAdsPopup& view = *Offer().GetRemoveAdsPopup();
    const IAPProductData* product = Offer().GetNoAdsProductData();
    ASSERT_NE(product, nullptr);
    // Checked on its own because the comparison below would also pass if both prices were empty.
    EXPECT_FALSE(view.PriceText().empty());
    EXPECT_EQ(view.PriceText(), Purchases().GetProductLocalizedPrice(product->ID)) << "the store's price is shown";
    EXPECT_EQ(Data().GetPlayerConfig(Keys::REMOVE_ADS_POPUP_FORCED_KEY), 1);

    auto& store = dynamic_cast<services::LocalStoreService&>(services::IStoreService::Current());
    // The store's count is cumulative, so the purchase is measured as a difference from here.
    const int storePurchases = store.PurchaseCount();
    // Remembers where the log stands, so that the later search for the result screen cannot match
    // an older line.
    const size_t before = Lines().size();
    // The tap, and a second press in the same frame: one purchase reaches the store.
    _backend->Tap(ScreenPointOf(view.GetPurchaseButton()->GetGameObject()));
    // Being closed is accepted too, as the purchase may finish before a step sees it in progress.
    ASSERT_TRUE(StepUntil([&] { return Offer().IsPurchaseInProgress() || !Offer().IsOpen(); }, 10));
    // The second press goes straight to the controller, with no tap that a covered or disabled
    // button could swallow, so the controller itself must ignore it. The store's count below must
    // rise by 1, not 2.
    Offer().PurchaseRemoveAds();
    ASSERT_TRUE(StepUntil([&] { return !Offer().IsOpen(); }, 300)) << "the offer stayed open";
    EXPECT_EQ(store.PurchaseCount() - storePurchases, 1) << "one purchase reaches the store";

    EXPECT_EQ(Data().GetPlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY), 1) << "the removal is not owned";
    // The shop's result screen says so (a toast until that screen has its view).
    EXPECT_NE(FindLine("ShopResultPopup", before), std::string::npos) << "no result shown";
    Steps(10);
    EXPECT_FALSE(Network().IsBannerVisible()) << "the banner strip is still there";
    EXPECT_FALSE(AdvertisementManager::IsBannerShown());
    // Asks for the banner again: ownership must also hold against later requests, not just hide
    // the strip once. The 60 steps give a wrongly loaded banner time to appear.
    AdvertisementManager::ToggleBanner(true);
    Steps(60);
    EXPECT_FALSE(Network().IsBannerVisible()) << "the banner came back";
    EXPECT_NE(AdvertisementManager::InterstitialClosedReason(false).find("removed ads"), std::string::npos)
        << AdvertisementManager::InterstitialClosedReason(false);
    EXPECT_FALSE(button->IsVisible()) << "the menu still offers the removal";
}

// A forced showing is remembered even when closed at once; one from the menu's button is not.
TEST_F(RemoveAdsE2ETest, OnlyAForcedShowingIsRemembered) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // BootToMenu stored 1 for this key, so it is cleared here for a forced showing to have
    // something to change.
    Data().UpdatePlayerConfig(Keys::REMOVE_ADS_POPUP_FORCED_KEY, 0);
    // The order matters, because nothing resets the key between passes: the showing from the menu
    // must leave 0, and only then may the forced one write 1. The other way round, the first
    // pass's 1 would fail the second.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "from the menu");
        RemoveAdsPopupOpenData openData;
        openData.Source = "test";
        openData.IsForcedShow = forced;
        UI().ShowRemoveAdsPopup(openData);
        ASSERT_TRUE(StepUntil([&] { return Offer().IsOpen(); }, 60));
        Steps(30);
        ASSERT_NO_FATAL_FAILURE(Tap(Offer().GetRemoveAdsPopup()->GetHideButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !Offer().IsOpen(); }, 60));
        // Read after the popup was closed without buying, so the showing alone must account for
        // the 1.
        EXPECT_EQ(Data().GetPlayerConfig(Keys::REMOVE_ADS_POPUP_FORCED_KEY), forced ? 1 : 0);
        EXPECT_EQ(Data().GetPlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY), 0) << "closing bought something";
    }
}

}  // namespace
}  // namespace menutest
