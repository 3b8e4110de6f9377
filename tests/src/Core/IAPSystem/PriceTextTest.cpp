/*
 * Checks that PriceText::ParseAmount turns the price text a storefront shows into the number it
 * stands for. The first test feeds literal texts straight to the parser. The second takes one
 * store through several storefronts and compares each product's text with the number held beside
 * it, so it needs no prices of its own.
 */
#include <gtest/gtest.h>

#include "Core/IAPSystem/PriceText.h"
#include "services/Store/LocalStoreService.h"
#include "tests/support/IAPTestSupport.h"

namespace {

// The same mark can group digits or start the fraction. With both present the later one is the
// decimal mark, as in "1.234,56". A lone mark before exactly three digits groups them, so "1,000"
// is 1000, but after a single zero it is decimal, so "0,999" is 0.999.
TEST(PriceTextTest, EveryDigitIsKeptWhateverTheStorefrontsFormat) {
    const struct {
        const char* text;
        double amount;
    } cases[] = {
        {"$0.99", 0.99},
        {"$1,234.56", 1234.56},
        {"1,99\u00A0€", 1.99},
        {"1.234,56\u00A0€", 1234.56},
        {"1\u202F234,56\u00A0€", 1234.56},
        {"12,99 €", 12.99},
        {"R$\u00A010,90", 10.90},
        {"R$ 1.099,90", 1099.90},
        {"₺64,99", 64.99},
        {"₺1.699,99", 1699.99},
        {"TRY 64,99", 64.99},
        {"189,00\u00A0₽", 189.0},
        {"9\u00A0499,00\u00A0₽", 9499.0},
        {"1 000 ₽", 1000.0},
        {"12.99", 12.99},
        {"12.99 USD", 12.99},
        {"CHF 1'234.50", 1234.5},
        {"¥160", 160.0},
        {"1.000", 1000.0},
        {"1,000", 1000.0},
        {"0,999", 0.999},
        {"$1,234,567.89", 1234567.89},
        {"1.234.567,89 €", 1234567.89},
    };
    for (const auto& c : cases) {
        const std::optional<double> amount = PriceText::ParseAmount(c.text);
        // Must stop the test here, as the next line dereferences the optional.
        ASSERT_TRUE(amount.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*amount, c.amount) << c.text;
    }
    // A text without a digit gives no amount rather than zero, even when it holds a separator.
    for (const char* none : {"", "$", "free", "€ ,"}) EXPECT_FALSE(PriceText::ParseAmount(none).has_value()) << none;
}

class StorefrontPriceTest : public testsupport::IAPTest {};

// The price texts the stand-in writes for the seven languages' storefronts read back as the
// numbers the store gives beside them.
TEST_F(StorefrontPriceTest, TheSevenStorefrontsPriceTextsReadBackAsTheirNumbers) {
    for (const char* storefront : {"US", "DE", "FR", "ES", "BR", "TR", "RU"}) {
        SCOPED_TRACE(storefront);
        store->SetStorefront(storefront);
        store->StartServices("test", nullptr);
        store->Connect(nullptr);
        Step(3);
        store->FetchProducts(
            {{"coin_pack_1", services::StoreProductType::Consumable}, {"coin_pack_6", services::StoreProductType::Consumable}});
        Step(2);
        // Products are fetched again after each storefront change, so the texts read here belong
        // to the current pass.
        for (const char* id : {"coin_pack_1", "coin_pack_6"}) {
            const services::StoreProduct* product = store->GetProductById(id);
            ASSERT_NE(product, nullptr) << id;
            const std::optional<double> amount = PriceText::ParseAmount(product->LocalizedPriceString);
            ASSERT_TRUE(amount.has_value()) << product->LocalizedPriceString;
            EXPECT_DOUBLE_EQ(*amount, product->LocalizedPrice) << product->LocalizedPriceString;
        }
    }
}

}  // namespace
