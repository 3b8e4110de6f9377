/*
 * Drives the static LocalizationSystem from parsing key=value text, through the choice of language
 * and country, to loading whole bundles. The base fixture replaces the device, network and stored
 * preferences with fixed answers, and a derived one adds a local HTTP server for the country
 * lookup. Texts reach the system in three ways: handed directly to OnReadComplete, read from the
 * shipped assets, or read from a small bundle written by the test. Since the state is static, it
 * is reset on both sides of every test.
 */
#include <chrono>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "Core/LocalizationSystem/DeviceCountryCodeProvider.h"
#include "Core/LocalizationSystem/IpApiCountryCodeProvider.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/TimeManager.h"
#include "ResourcesScope/AssetBundlePaths.h"
#include "engine/io/Prefs.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "support/TestHttpServer.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/ShippedAssets.h"

namespace {

using testsupport::TestHttpResponse;

// Everything this fixture touches is process-wide, so whatever SetUp overrides has to be undone in
// TearDown or it would leak into the next test.
class LocalizationSystemTest : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::io::Prefs::DeleteAll();
        LocalizationSystem::ResetForTests();
        engine::net::NetworkStatus::SetSimulated(true);
        // Both device sources answer nothing by default. A test that sets no country therefore
        // ends at the "US" default, whatever machine it runs on.
        DeviceCountryCodeProvider::SetAndroidPluginSource([] { return std::nullopt; });
        DeviceCountryCodeProvider::SetRegionSource([] { return std::nullopt; });
        SetDeviceLanguage("English");
    }
    // Mirrors SetUp: empty functions and an unset network state take the place of the fixed
    // answers, and the base fixture is torn down last because it was set up first.
    void TearDown() override {
        engine::io::Prefs::DeleteAll();
        LocalizationSystem::ResetForTests();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        DeviceCountryCodeProvider::SetAndroidPluginSource({});
        DeviceCountryCodeProvider::SetRegionSource({});
        engine::Device::Reset();
        ContentFixture::TearDown();
    }
    static void SetDeviceLanguage(const std::string& language) {
        // Starts from the current record so that only the language changes and the other device
        // fields keep their values.
        engine::DeviceRecord record = engine::Device::Current();
        record.language = language;
        engine::Device::Override(record);
    }
    // The texts the build ships (packed from data/Localization into the assets folder).
    static void UseShippedTexts() {
        // Call this before Initialize, which reads from the assets folder set here. A failed
        // assertion leaves only this helper, not the calling test, which then goes on without the
        // shipped texts.
        const std::string assetsDir = testsupport::ShippedAssetsDir();
        ASSERT_FALSE(assetsDir.empty());
        const char* assets = assetsDir.c_str();
        engine::io::Files::SetAssetsDir(assets);
    }
};

TEST_F(LocalizationSystemTest, ReadsKeyValueLinesAsTheFileFormatSays) {
    // Only the first '=' splits a line, so "id_a=b=c" gives the value "b=c". Blanks around key and
    // value are dropped, and the mixed line endings leave no trace in the values.
    LocalizationSystem::OnReadComplete(
        "id_a=b=c\r\n=orphan\nno separator\n\n   id_spaced   =   two words  \r\nid_dup=first\nid_dup=second\nid_empty=\n",
        "english");
    ASSERT_TRUE(LocalizationSystem::IsInitialized());
    EXPECT_EQ(LocalizationSystem::Localize("id_a"), "b=c");
    EXPECT_EQ(LocalizationSystem::Localize("id_spaced"), "two words");
    EXPECT_EQ(LocalizationSystem::Localize("id_dup"), "second");
    // A key with an empty text gives that empty text, while an unknown key gives its own name
    // back.
    EXPECT_EQ(LocalizationSystem::Localize("id_empty"), "");
    EXPECT_EQ(LocalizationSystem::Localize("id_missing"), "id_missing");
    // The four are id_a, id_spaced, id_dup and id_empty. The duplicate counts once, and the two
    // rejected lines do not count.
    EXPECT_EQ(LocalizationSystem::LoadedKeyCount(), 4u);
    EXPECT_EQ(LogCount("Invalid localization line: =orphan"), 1);
    EXPECT_EQ(LogCount("Invalid localization line: no separator"), 1);
}

TEST_F(LocalizationSystemTest, ShowsKeysWhileNothingIsLoadedAndAnEmptyFileLoadsNothing) {
    EXPECT_EQ(LocalizationSystem::Localize("id_loading"), "id_loading");
    EXPECT_EQ(LogCount("Localization system is not initialized. Returning the key as is. id_loading"), 1);
    // Content made of blanks alone counts as empty, so the system stays uninitialized and goes on
    // returning keys.
    LocalizationSystem::OnReadComplete("  \n", "german");
    EXPECT_FALSE(LocalizationSystem::IsInitialized());
    EXPECT_EQ(LogCount("Localization file for german is empty or not found at path"), 1);
}

// Italian is a SystemLanguage value but not a supported one, so it ends as English just like a
// word that names no language. Matching ignores case.
TEST_F(LocalizationSystemTest, MapsLanguageTextsAndChoicesOntoTheSevenLanguages) {
    EXPECT_EQ(LocalizationSystem::ToSystemLanguage("TURKISH"), SystemLanguage::Turkish);
    EXPECT_EQ(LocalizationSystem::ToSystemLanguage("italian"), SystemLanguage::English);
    EXPECT_EQ(LocalizationSystem::ToSystemLanguage("klingon"), SystemLanguage::English);

    // The fallback is applied before storing: choosing Italian writes "english", not "italian".
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::Italian);
    EXPECT_EQ(engine::io::Prefs::GetString(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY), "english");
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::Russian);
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguageString(), "russian");

    // The stored text names level folders and addresses: anything unknown reads as English.
    for (const char* stored : {"../../etc", "Turkish/../x", "", "ITALIAN"}) {
        // Writes the preference directly, past SetSelectedLanguage, so that the check made on
        // reading is what gets tested.
        engine::io::Prefs::SetString(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY, stored);
        EXPECT_EQ(LocalizationSystem::GetSelectedLanguageString(), "english") << stored;
    }
    // A supported name in another case is accepted and comes back in lower case.
    engine::io::Prefs::SetString(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY, "TURKISH");
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguageString(), "turkish");
}

TEST_F(LocalizationSystemTest, TheDeviceLanguageCountsOnlyWhenSupported) {
    const struct {
        const char* device;
        SystemLanguage expected;
    } cases[] = {{"Italian", SystemLanguage::English},
                 {"Russian", SystemLanguage::Russian},
                 {"Portuguese", SystemLanguage::Portuguese},
                 {"", SystemLanguage::English}};
    for (const auto& c : cases) {
        SetDeviceLanguage(c.device);
        EXPECT_EQ(LocalizationSystem::GetSystemLanguage(), c.expected) << c.device;
    }
    // The device language is never stored as a choice, so changing the device to German still
    // changes the selected language.
    EXPECT_FALSE(LocalizationSystem::HasUserSelectedLanguage());
    SetDeviceLanguage("German");
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguageString(), "german") << "no choice yet: the device's";
}

// Country codes match in either case. A supported language does not imply a mapping: "RU" gives
// English although Russian is one of the seven.
TEST_F(LocalizationSystemTest, CountriesMapToTheirLanguage) {
    const struct {
        const char* country;
        SystemLanguage expected;
    } cases[] = {{"BR", SystemLanguage::Portuguese}, {"tr", SystemLanguage::Turkish}, {"MX", SystemLanguage::Spanish},
                 {"at", SystemLanguage::German},     {"BE", SystemLanguage::French},  {"IT", SystemLanguage::English},
                 {"RU", SystemLanguage::English},    {"ZZ", SystemLanguage::English}, {"", SystemLanguage::English}};
    for (const auto& c : cases) {
        EXPECT_EQ(LocalizationSystem::GetLanguageFromCountry(c.country), c.expected) << c.country;
    }
}

// Adds a local server that plays the country lookup service. The base SetUp has to run first, as
// the setting made here relies on the fixture being ready.
class CountryResolutionTest : public LocalizationSystemTest {
protected:
    void SetUp() override {
        LocalizationSystemTest::SetUp();
        // Points the lookup at the local server, so the answers come from the routes each test
        // registers.
        SetSetting(IpApiCountryCodeProvider::HOST_SETTING, _service.BaseUrl() + "/");
    }
    testsupport::TestHttpServer _service;
};

// The order is service, plugin, region, default. In the first case the service's "br" wins over
// the plugin's "TR" and is put in upper case. In the second "XX" is refused and "  tr " is trimmed
// to "TR". A region of one blank counts as no answer, which leaves "US".
TEST_F(CountryResolutionTest, FallsFromTheLookupServiceToTheDeviceToTheDefault) {
    const struct {
        const char* name;
        TestHttpResponse answer;
        std::optional<std::string> plugin;
        std::optional<std::string> region;
        std::string expected;
    } cases[] = {
        {"service answers", TestHttpResponse(200, R"({"countryCode":"br"})"), "TR", std::nullopt, "BR"},
        {"unknown country", TestHttpResponse(200, R"({"countryCode":"XX"})"), "  tr ", std::nullopt, "TR"},
        {"service down", TestHttpResponse(503), std::nullopt, "DE", "DE"},
        {"not JSON", TestHttpResponse(200, "<html>oops</html>"), "FR", std::nullopt, "FR"},
        {"JSON without the member", TestHttpResponse(200, R"([1,2])"), std::nullopt, " ", "US"},
        {"empty body", TestHttpResponse(200, " \n"), std::nullopt, std::nullopt, "US"},
    };
    for (const auto& c : cases) {
        // Drops the country resolved in the previous pass, which could otherwise hide a failed
        // lookup in this one.
        LocalizationSystem::ResetForTests();
        _service.Route(IpApiCountryCodeProvider::COUNTRY_PATH, c.answer);
        // The sources capture their answers by value, so they do not depend on the loop's entry
        // after it is gone.
        DeviceCountryCodeProvider::SetAndroidPluginSource([p = c.plugin] { return p; });
        DeviceCountryCodeProvider::SetRegionSource([r = c.region] { return r; });
        Run(LocalizationSystem::ResolveCountryCode());
        EXPECT_EQ(LocalizationSystem::GetCountryCode(), c.expected) << c.name;
    }
    // The last case ended at "US", which maps to English.
    EXPECT_EQ(LocalizationSystem::GetLanguageFromCountry(), SystemLanguage::English);
}

TEST_F(CountryResolutionTest, WithoutNetworkNoRequestIsMadeAndTheDefaultIsKept) {
    engine::net::NetworkStatus::SetSimulated(false);
    // The service would answer "TR" if it were asked, so the "US" below together with the empty
    // request list shows that the lookup was skipped.
    _service.Route(IpApiCountryCodeProvider::COUNTRY_PATH, TestHttpResponse(200, R"({"countryCode":"TR"})"));
    Run(LocalizationSystem::ResolveCountryCode());
    EXPECT_EQ(LocalizationSystem::GetCountryCode(), "US");
    EXPECT_EQ(LocalizationSystem::GetLanguageFromCountry(), SystemLanguage::English);
    EXPECT_TRUE(_service.Requests().empty());
    EXPECT_EQ(LogCount("Failed to resolve country code from IP API and device. Falling back to default."), 1);
}

TEST_F(LocalizationSystemTest, ABrazilianPlayerWithAnEnglishDeviceIsOfferedPortuguese) {
    // No resolution is run here, so the code comes straight from the plugin, in upper case.
    // Country and device language are answered separately: one gives Portuguese while the other
    // stays English as set in SetUp.
    DeviceCountryCodeProvider::SetAndroidPluginSource([] { return std::string("br"); });
    EXPECT_EQ(LocalizationSystem::GetCountryCode(), "BR") << "before resolution: the device";
    EXPECT_EQ(LocalizationSystem::GetLanguageFromCountry(), SystemLanguage::Portuguese);
    EXPECT_EQ(LocalizationSystem::GetSystemLanguage(), SystemLanguage::English);
}

TEST_F(LocalizationSystemTest, TurkishAndRussianTextsLoadFromTheShippedBundle) {
    UseShippedTexts();
    const struct {
        SystemLanguage language;
        const char* loading;
        const char* russianName;
    } cases[] = {{SystemLanguage::Turkish, "Yükleniyor", "Rusça"}, {SystemLanguage::Russian, "Загрузка", "Русский"}};
    // There is no reset between the passes, so the second one also shows that loading Russian
    // replaces the Turkish texts.
    for (const auto& c : cases) {
        LocalizationSystem::SetSelectedLanguage(c.language);
        int raised = 0;
        // The handler holds the counter by reference. The connection is declared after the counter
        // and is therefore destroyed before it at the end of each pass.
        auto connection = LocalizationSystem::OnLocalizationInitialized.Subscribe([&raised] { ++raised; });
        Run(LocalizationSystem::Initialize());
        ASSERT_TRUE(LocalizationSystem::IsInitialized());
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(LocalizationSystem::Localize("id_loading"), c.loading);
        // The name of Russian is given in the loaded language: "Rusça" under Turkish, "Русский"
        // under Russian.
        EXPECT_EQ(LocalizationSystem::GetLanguageLocalizedText(SystemLanguage::Russian), c.russianName);
    }
}

// The reward names are plural nouns and the texts have no plural forms: a text puts
// the count after the name, held to it ("Fireworks x1" on one line), never a count of one
// before a plural noun.
TEST_F(LocalizationSystemTest, TheDashRewardNeverPutsACountOfOneBeforeAPluralName) {
    UseShippedTexts();
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish, SystemLanguage::Russian,
          SystemLanguage::Spanish, SystemLanguage::French, SystemLanguage::Portuguese}) {
        LocalizationSystem::SetSelectedLanguage(language);
        Run(LocalizationSystem::Initialize());
        ASSERT_TRUE(LocalizationSystem::IsInitialized());
        for (const char* key : {"id_hint", "id_firework", "id_coin"}) {
            const std::string name = LocalizationSystem::Localize(key);
            // The pattern comes from the loaded texts, so it can only be checked at run time,
            // hence fmt::runtime. Both number arguments are 1, so the count is one whichever of
            // them a translation uses.
            const std::string text =
                fmt::format(fmt::runtime(LocalizationSystem::Localize("id_daily_dash_description")), 1, 1, name);
            SCOPED_TRACE(text);
            EXPECT_NE(text.find(name), std::string::npos);
            // For the name "Fireworks" this looks for "1 Fireworks", which must be absent. The
            // next check looks for the name, a no-break space and "x1", which must be present.
            EXPECT_EQ(text.find("1 " + name), std::string::npos) << "a count of one before a plural name";
            EXPECT_NE(text.find(name + "\u00A0x1"), std::string::npos) << "the count is not held to the name";
        }
    }
}

TEST_F(LocalizationSystemTest, TheHooksFollowTheSelectedLanguage) {
    UseShippedTexts();
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::Turkish);
    // Nothing below sets a culture or time units by hand: loading the Turkish texts has to be
    // enough to switch word display and time formatting.
    Run(LocalizationSystem::Initialize());
    EXPECT_EQ(WordDisplayExtensions::GetWordDisplayCulture(), "tr-TR");
    // Turkish capitalizes a dotted i as a dotted İ, where the usual rule would give a plain I.
    EXPECT_EQ(WordDisplayExtensions::ToDisplayWord("istanbul"), "İstanbul");
    // The duration is 26 hours and 3 minutes. Only the Turkish unit texts "sa" and "dk" are
    // checked, not the numbers.
    const std::string time = TimeManager::FormatTime(TimeFormatType::HourMinute, std::chrono::minutes(26 * 60 + 3));
    EXPECT_NE(time.find("sa"), std::string::npos) << time;
    EXPECT_NE(time.find("dk"), std::string::npos) << time;
}

TEST_F(LocalizationSystemTest, AMissingLanguageFileFallsBackToEnglishThenToKeys) {
    // The bundle holds English alone, so the German chosen next has no file and the English text
    // has to be used.
    WritePackagedBundle(AssetBundlePaths::LOCALIZATIONS, contenttest::PackBundle({{"english.txt", "id_loading=Loading"}}));
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::German);
    Run(LocalizationSystem::Initialize());
    ASSERT_TRUE(LocalizationSystem::IsInitialized());
    EXPECT_EQ(LocalizationSystem::Localize("id_loading"), "Loading");

    // With the whole bundle gone even English cannot be read. Reload still ends initialized but
    // with no texts, so "Loading" from before is not kept and the key is shown.
    std::filesystem::remove(AssetsDir() / "AssetResources" / AssetBundlePaths::LOCALIZATIONS);
    Run(LocalizationSystem::Reload());
    EXPECT_TRUE(LocalizationSystem::IsInitialized()) << "start-up must not wait for ever";
    EXPECT_EQ(LocalizationSystem::Localize("id_loading"), "id_loading");
    EXPECT_EQ(LogCount("texts show their keys"), 1);
}

}  // namespace
