/*
 * Runs the purchase manager against a scripted local store and checks what the player gets, what
 * is saved and what the store is told. A test sets up the store, starts the manager, buys through
 * the fixture's Buy and then compares coins, config values, events and log lines. The rule behind
 * the purchase cases is that a payment is granted once, saved together with its receipt, and
 * confirmed to the store afterwards, so an order still pending can be picked up at the next start.
 * Offline starts, restores and the receipt verifier are covered as well.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Data/IAPReceipt.h"
#include "Core/IAPSystem/IAPReceiptVerifier.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/IAPTestSupport.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;
using services::StoreOrderScript;
using services::StorePurchaseFailureReason;
using Outcome = StoreOrderScript::Outcome;

class IAPManagerTest : public testsupport::IAPTest {};

TEST_F(IAPManagerTest, StartUpConnectsRegistersTheCatalogueAndReadsTheStorefrontsPrices) {
    // The storefront has to be chosen before StartManager, because the localized prices are read
    // during start-up.
    store->SetStorefront("DE");
    StartManager();
    ASSERT_TRUE(iap->IsInitialized());
    EXPECT_EQ(store->Environment(), "test");
    // The German price has a no-break space before the euro sign; an ordinary space would not
    // match. The default price stays in dollars whatever the storefront.
    EXPECT_EQ(iap->GetProductLocalizedPrice("coin_pack_1"), "1,99\u00A0€");
    EXPECT_EQ(iap->GetProductDefaultPrice("coin_pack_1"), "$1.99");
    EXPECT_EQ(iap->GetProductDefaultPrice("remove_ads"), "$3.99");
    // An unknown product gives an empty string and no error.
    EXPECT_EQ(iap->GetProductLocalizedPrice("no_such_product"), "");
    ASSERT_NE(iap->ProductsData(), nullptr);
    EXPECT_EQ(iap->ProductsData()->IAPProductPackDataList->size(), 6u);
}

TEST_F(IAPManagerTest, APaidPurchaseIsGrantedWithItsReceiptCountRevenueAndAnalyticsThenConfirmed) {
    store->SetStorefront("TR");
    StartManager();
    const int coins = Coins();
    const testsupport::PurchaseOutcome& bought = Buy("bundle_1");
    EXPECT_EQ(bought.successes, 1);
    EXPECT_EQ(bought.failures, 0);
    ASSERT_EQ(bought.rewards.size(), 3u);
    EXPECT_EQ(Coins(), coins + 1000);
    // The starting number of hints isn't read here, so this is a lower bound and not an exact
    // difference like the one for coins.
    EXPECT_EQ(dataScope->GetInventoryItemAmount(static_cast<int>(ItemType::Hint)) >= 3, true);
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 1);
    EXPECT_EQ(Config(Keys::FIRST_PURCHASE_LEVEL_KEY), 20);
    // Revenue doesn't follow the local price of ₺169,99. As with remove_ads, where $3.99 adds
    // 399.0, it is counted in hundredths of the default price.
    EXPECT_EQ(dataScope->GetConfigDoubleInvariant(Keys::IAP_REVENUE_KEY), 499.0);
    const auto receipt = JsonRecordUtility::TryParse<IAPReceipt>(StoredReceipt(1));
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->ProductId, "bundle_1");
    EXPECT_EQ(receipt->CurrencyCode, "TRY");
    EXPECT_EQ(receipt->LocalizedPrice, "₺169,99");
    EXPECT_FALSE(receipt->TransactionId.empty());
    EXPECT_EQ(receipt->PurchaseDate.size(), 19u);
    EXPECT_EQ(static_cast<int>(GameEvents("in_app_purchase").size()), 1);
    EXPECT_EQ(store->ConfirmCount(), 1);
    // Confirming takes the order off the store's pending list; an order left there would be sent
    // again at the next start.
    EXPECT_TRUE(store->PendingOrders().empty());
}

// The name serves as trace label and as the end of the failure text, so the event check can tell
// that the details came from this very case.
struct FailureCase {
    const char* name;
    StorePurchaseFailureReason reason;
};

TEST_F(IAPManagerTest, EveryFailureReasonCallsOnFailSendsTheFailureAndGrantsNothing) {
    StartManager();
    const FailureCase cases[] = {
        {"cancelled", StorePurchaseFailureReason::UserCancelled},
        {"declined", StorePurchaseFailureReason::PaymentDeclined},
        {"unavailable", StorePurchaseFailureReason::PurchasingUnavailable},
        {"signature", StorePurchaseFailureReason::SignatureInvalid},
        {"duplicate", StorePurchaseFailureReason::DuplicateTransaction},
        {"unknown", StorePurchaseFailureReason::Unknown},
    };
    const int coins = Coins();
    int failedEvents = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script applies to the next order alone, so it is set again in each round.
        store->ScriptNextOrder({Outcome::Fail, c.reason, std::string("details of ") + c.name});
        const testsupport::PurchaseOutcome& outcome = Buy("coin_pack_2");
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        const auto failed = GameEvents("in_app_purchase_failed");
        // Events pile up over the loop: after the third case there must be exactly three, and the
        // last one belongs to the current case.
        ASSERT_EQ(static_cast<int>(failed.size()), ++failedEvents);
        EXPECT_EQ(Parameter(failed.back(), "product_id"), "coin_pack_2");
        EXPECT_EQ(Parameter(failed.back(), "failure_description"), std::string("details of ") + c.name);
        EXPECT_TRUE(Logged(std::string("Reason: ") + services::ToString(c.reason)));
    }
    EXPECT_EQ(Coins(), coins);
    // The receipt number still being 0 shows that no failure was booked as a purchase.
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 0);
}

TEST_F(IAPManagerTest, ADeferredPurchaseWaitsForTheStoreThenIsGrantedOrFails) {
    StartManager();
    const int coins = Coins();
    store->ScriptNextOrder({Outcome::Deferred, {}, {}});
    // Buy returns a reference to a live record. The callbacks update it later, so a copy taken
    // here would never show the success after approval.
    const testsupport::PurchaseOutcome& approved = Buy("coin_pack_1");
    // While approval is outstanding neither callback may run; the sum being 0 covers both.
    EXPECT_EQ(approved.successes + approved.failures, 0) << "a deferred purchase answered";
    EXPECT_TRUE(Logged("Purchase deferred (awaiting approval): coin_pack_1"));
    ASSERT_TRUE(store->ApproveDeferred("coin_pack_1"));
    Step(3);
    EXPECT_EQ(approved.successes, 1);
    EXPECT_EQ(Coins(), coins + 500);

    store->ScriptNextOrder({Outcome::Deferred, {}, {}});
    const testsupport::PurchaseOutcome& declined = Buy("coin_pack_1");
    ASSERT_TRUE(store->DeclineDeferred("coin_pack_1"));
    Step(3);
    EXPECT_EQ(declined.failures, 1);
    // Still the 500 from the approved order alone; the declined one adds nothing.
    EXPECT_EQ(Coins(), coins + 500);
}

TEST_F(IAPManagerTest, AnOrderLeftPendingIsGrantedOnceAndConfirmedAtTheNextStart) {
    StartManager();
    const int coins = Coins();
    store->SetConfirmFails(true);  // the store cannot finish it: it stays pending
    // The player gets the coins and the success callback even though the confirmation fails,
    // because the grant is made and saved before it.
    EXPECT_EQ(Buy("coin_pack_1").successes, 1);
    EXPECT_EQ(Coins(), coins + 500);
    ASSERT_EQ(store->PendingOrders().size(), 1u);
    EXPECT_TRUE(Logged("Purchase confirmation failed"));

    Restart();  // the store sends the pending order again
    // The order comes back with a transaction that is already booked, so this start just confirms
    // it: the coins stay at +500 and the receipt number at 1.
    EXPECT_EQ(Coins(), coins + 500) << "granted twice";
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 1);
    EXPECT_TRUE(store->PendingOrders().empty()) << "not confirmed at the next start";
}

TEST_F(IAPManagerTest, AReplayedTransactionIsConfirmedButNotGrantedAgain) {
    StartManager();
    const int coins = Coins();
    EXPECT_EQ(Buy("coin_pack_3").successes, 1);
    // The store answers the second purchase with a transaction it has delivered before, so the
    // buyer gets a failure and the total stays at one grant of 2600.
    store->ScriptNextOrder({Outcome::Replay, {}, {}});
    const testsupport::PurchaseOutcome& replay = Buy("coin_pack_3");
    EXPECT_EQ(replay.successes, 0);
    EXPECT_EQ(replay.failures, 1);
    EXPECT_EQ(Coins(), coins + 2600);
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 1);
    EXPECT_TRUE(Logged("Transaction already granted"));
}

TEST_F(IAPManagerTest, AForgedReceiptIsRefusedAndItsOrderLeftOpen) {
    StartManager();
    const int coins = Coins();
    store->ScriptNextOrder({Outcome::Forged, {}, {}});
    const testsupport::PurchaseOutcome& forged = Buy("coin_pack_6");
    EXPECT_EQ(forged.successes, 0);
    EXPECT_EQ(forged.failures, 1);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 0);
    EXPECT_EQ(dataScope->GetConfigDoubleInvariant(Keys::IAP_REVENUE_KEY), 0.0);
    // A refused order must not be confirmed, since that would finish it at the store without the
    // player having received anything.
    EXPECT_EQ(store->ConfirmCount(), 0);
    EXPECT_TRUE(Logged("Receipt verification failed for ProductID: coin_pack_6 - signature does not match"));
}

TEST_F(IAPManagerTest, ReceiptsVerifyOnlyWhenTheStoreSignedThisOrderInThisEnvironment) {
    const IAPReceiptVerifier verifier = IAPReceiptVerifier::FromSettings();
    // The valid receipt is for coin_pack_1, transaction T-1, in "test"; the other cases each
    // change one part of the receipt or of the question.
    const std::string good = services::LocalStoreService::SignReceipt("coin_pack_1", "T-1", 1000, "test");
    const std::string forged = services::LocalStoreService::SignReceipt("coin_pack_1", "T-1", 1000, "test", true);
    const std::string production = services::LocalStoreService::SignReceipt("coin_pack_1", "T-1", 1000, "production");
    // The signed payload changed after signing: another product put in.
    std::string tampered = good;
    {
        auto outer = nlohmann::json::parse(good);
        const std::string other = services::LocalStoreService::SignReceipt("coin_pack_6", "T-1", 1000, "test");
        // Puts the payload of a genuine coin_pack_6 receipt into the outer object of the good one,
        // so everything outside the payload still belongs to coin_pack_1.
        outer["Payload"] = nlohmann::json::parse(other)["Payload"];
        tampered = outer.dump();
    }
    using R = IAPReceiptVerifier::Result;
    // The tampered receipt names coin_pack_6 but is checked for coin_pack_1, and still gives
    // SignatureMismatch and not WrongProduct. The signature is therefore checked before the
    // contents, and that order has to stay.
    const struct {
        const char* name;
        std::string receipt;
        const char* product;
        const char* transaction;
        R expected;
    } cases[] = {
        {"valid", good, "coin_pack_1", "T-1", R::Valid},
        {"forged", forged, "coin_pack_1", "T-1", R::SignatureMismatch},
        {"tampered", tampered, "coin_pack_1", "T-1", R::SignatureMismatch},
        {"replayed for another product", good, "coin_pack_6", "T-1", R::WrongProduct},
        {"replayed for another transaction", good, "coin_pack_1", "T-2", R::WrongTransaction},
        {"from production in a development build", production, "coin_pack_1", "T-1", R::WrongEnvironment},
        {"not json", "receipt", "coin_pack_1", "T-1", R::Malformed},
        {"empty", "", "coin_pack_1", "T-1", R::Malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verifier.Verify(c.receipt, c.product, c.transaction, "test"), c.expected) << c.name;
    }
    EXPECT_EQ(IAPReceiptVerifier("").Verify(good, "coin_pack_1", "T-1", "test"), R::NoKey);
}

TEST_F(IAPManagerTest, AKillBetweenPaymentAndGrantIsGrantedOnceAtTheNextStart) {
    StartManager();
    const int coins = Coins();
    // Null callbacks are allowed; nobody needs to be listening for the order to be recorded.
    iap->PurchaseProduct("coin_pack_2", nullptr, nullptr);
    // The store takes the payment and records the order; the game dies before it hears of it.
    engine::GameObject::DestroyImmediate(iap->GetGameObject());
    // The fixture's pointer would otherwise refer to the destroyed component.
    iap = nullptr;
    // Runs whatever was queued for the main thread, to show that late store callbacks do no harm
    // once the manager is gone and grant nothing.
    engine::MainThreadDispatcher::RunPending();
    ASSERT_EQ(store->PendingOrders().size(), 1u);
    EXPECT_EQ(Coins(), coins);

    Restart();
    EXPECT_EQ(Coins(), coins + 1200);
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 1);
    EXPECT_TRUE(store->PendingOrders().empty());
    // The second restart finds no pending order, so the total stays at +1200.
    Restart();
    EXPECT_EQ(Coins(), coins + 1200) << "granted again at a later start";
}

// Coins, receipt number and receipt must reach the saved preferences together. Were they saved in
// steps, a kill in between could leave coins without a receipt, and the resent order would be
// granted a second time.
TEST_F(IAPManagerTest, TheGrantItsReceiptAndTheCountAreOneCommit) {
    StartManager();
    const int coins = Coins();
    testsupport::ExpectBookedInOneCommit(
        engine::io::Files::PersistentDir() / "points", [&] { Buy("coin_pack_1"); },
        [&] {
            // The fully booked state, read from the preferences and not from the data scope, since
            // what counts is what was saved. The receipt key ends in 1 because it is the first
            // receipt.
            return engine::io::Prefs::GetInt(DataScope::InventoryKey(1), 0) == coins + 500 &&
                   engine::io::Prefs::GetInt(DataScope::ConfigKey(Keys::IAP_RECEIPT_ID_KEY), 0) == 1 &&
                   engine::io::Prefs::HasKey(std::string(DataScope::RECEIPT_PREFS_KEY) + "1");
        },
        [&] {
            // The untouched state. A mixture, such as coins at +500 with the receipt number still
            // 0, fits neither check.
            return engine::io::Prefs::GetInt(DataScope::InventoryKey(1), 0) == coins &&
                   engine::io::Prefs::GetInt(DataScope::ConfigKey(Keys::IAP_RECEIPT_ID_KEY), 0) == 0 &&
                   !engine::io::Prefs::HasKey(std::string(DataScope::RECEIPT_PREFS_KEY) + "1");
        });
}

TEST_F(IAPManagerTest, RemoveAdsIsAppliedAndAnOwnedOneGrantsNothingAgain) {
    StartManager();
    const testsupport::PurchaseOutcome& first = Buy("remove_ads");
    EXPECT_EQ(first.successes, 1);
    // Removing ads is a flag and not an inventory item, so success comes with an empty reward
    // list.
    EXPECT_TRUE(first.rewards.empty());
    EXPECT_EQ(Config(Keys::IS_REMOVE_ADS_PLAYER_KEY), 1);
    EXPECT_EQ(static_cast<int>(GameEvents("no_ads_offer_purchased").size()), 1);
    EXPECT_EQ(dataScope->GetConfigDoubleInvariant(Keys::IAP_REVENUE_KEY), 399.0);
    const int purchases = store->PurchaseCount();
    const testsupport::PurchaseOutcome& again = Buy("remove_ads", 1);
    // Buying it again reports success straight away, without a store order, a second event or more
    // revenue.
    EXPECT_EQ(again.successes, 1);
    EXPECT_EQ(store->PurchaseCount(), purchases) << "the store was asked to sell an owned product";
    EXPECT_EQ(static_cast<int>(GameEvents("no_ads_offer_purchased").size()), 1);
    EXPECT_EQ(static_cast<int>(GameEvents("in_app_purchase").size()), 1);
}

TEST_F(IAPManagerTest, PurchasesBeforeTheStoreIsReadyOrOfUnknownProductsFail) {
    store->SetUnknownProduct("bundle_4");
    store->SetUnavailableProduct("bundle_3");
    // Starts without waiting for the store, so the purchase below meets a manager that isn't
    // initialized yet.
    StartManager(false);
    EXPECT_EQ(Buy("coin_pack_1", 0).failures, 1) << "bought before the store was ready";
    Step(8);
    ASSERT_TRUE(iap->IsInitialized());
    // An unknown product and one that is known but not on sale both fail, and the log text tells
    // them apart.
    EXPECT_EQ(Buy("bundle_4", 0).failures, 1);
    EXPECT_TRUE(Logged("product is not recognized by the store"));
    EXPECT_EQ(Buy("bundle_3", 0).failures, 1);
    EXPECT_TRUE(Logged("Purchase attempt failed for ProductID: bundle_3 - not available for purchase."));
}

TEST_F(IAPManagerTest, AnOfflineStartRetriesEveryFiveSecondsAndGivesUpAfterTwoMinutes) {
    engine::net::NetworkStatus::SetSimulated(false);
    StartManager();
    EXPECT_FALSE(iap->IsInitialized());
    Advance(30.0);
    EXPECT_TRUE(Logged("Still offline. Retrying in 5 seconds..."));
    engine::net::NetworkStatus::SetSimulated(true);
    // Six seconds is just over one retry interval of five, so a single retry has to be enough once
    // the connection is back.
    Advance(6.0);
    EXPECT_TRUE(iap->IsInitialized()) << "connectivity came back and the store was not connected";

    // Clears the captured output so that the messages of the first half can't satisfy the checks
    // below.
    ClearCaptured();
    store->Disconnect("lost");
    engine::net::NetworkStatus::SetSimulated(false);
    // 180 seconds is well past the 120-second limit. The 10 seconds online afterwards would fit a
    // further retry, so staying uninitialized shows that retrying has stopped.
    Advance(180.0);
    EXPECT_TRUE(Logged("Initialization retries exceeded timeout period. Aborting."));
    engine::net::NetworkStatus::SetSimulated(true);
    Advance(10.0);
    EXPECT_FALSE(iap->IsInitialized()) << "the retry went on past its limit";
}

TEST_F(IAPManagerTest, RestoreOnAndroidBringsBackAnOwnedRemoveAdsAndMarksAPurchaser) {
    StartManager();
    int restored = 0;
    iap->RestorePurchases([&] { ++restored; });
    Step(3);
    EXPECT_EQ(restored, 1);
    // With nothing owned, the restore still calls back but must not set the flag, so the callback
    // means finished and not found.
    EXPECT_NE(Config(Keys::IS_REMOVE_ADS_PLAYER_KEY), 1);
    store->SetOwnedProducts({"remove_ads"});
    iap->RestorePurchases([&] { ++restored; });
    Step(3);
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(Config(Keys::IS_REMOVE_ADS_PLAYER_KEY), 1);
    // No purchase was made in this test; the restore itself raises the number to 1, so the player
    // counts as a purchaser.
    EXPECT_EQ(Config(Keys::IAP_RECEIPT_ID_KEY), 1);
    EXPECT_EQ(Config(Keys::PURCHASER_REWARDED_OFF_KEY), 0) << "a restore switched rewarded ads off";
}

}  // namespace
