/*
 * Checks how the saga city service finds, downloads, refuses, caches and prefetches city bundles.
 * Bundles are packed in memory and either written as packaged files or served by a local HTTP
 * server whose request list shows what was really fetched. A load passes its result to a callback,
 * empty when there is no usable city, and GetCityDefinition and the sprite registry show what
 * stays in memory afterwards.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "ResourcesScope/Services/SagaJourneyCityResourcesService.h"
#include "engine/io/Files.h"
#include "engine/ui/SpriteRegistry.h"
#include "support/TestHttpServer.h"
#include "tests/support/ContentTestSupport.h"

namespace {

using contenttest::PackBundle;
using testsupport::TestHttpResponse;
using Definition = std::optional<SagaJourneyCityDefinitionData>;

// A PNG's signature and header are all the sprite registry reads.
std::string Png(char side) {
    // The lengths 19 and 3 are given because the text holds zero bytes, at which a plain string
    // constructor would stop. The side is the last byte of the four-byte width and again of the
    // height, so '\x08' describes a picture of 8 x 8.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0", 19) + side + std::string("\0\0\0", 3) + side;
}

// Without the pattern the definition still names it, so the bundle refers to a picture it does not
// hold. The "City7" in the file name need not match the city asked for: the tests use these assets
// for cities 1, 2 and 5 too.
std::vector<std::pair<std::string, std::string>> CityAssets(bool withPattern = true) {
    std::vector<std::pair<std::string, std::string>> assets = {
        {"City7SagaJourneyCityDefinitionData.json",
         R"({"MenuArtworkSprite":"art","RoadPatternSprite":"pattern","PostcardSprite":"card"})"},
        {"art.png", Png('\x08')},
        {"card.png", Png('\x06')},
    };
    if (withPattern) assets.emplace_back("pattern.png", Png('\x04'));
    return assets;
}

class SagaJourneyCityResourcesServiceTest : public contenttest::ContentFixture {
protected:
    // Needed only by tests that download, and to be called before the first request. The others
    // work from packaged bundles.
    void UseHosts() {
        SetSetting("primary_content_host", _primary.BaseUrl());
        SetSetting("fallback_content_host", _fallback.BaseUrl());
    }
    // The callback writes to locals by reference, which holds because Run finishes the routine
    // before they go out of scope. The count is needed because an empty result looks the same
    // whether the service answered none or never answered.
    Definition Load(int id, int* reports = nullptr) {
        Definition result;
        int count = 0;
        Run(_service.LoadCityDefinitionAsync(id, [&](Definition definition) {
            ++count;
            result = std::move(definition);
        }));
        if (reports != nullptr) *reports = count;
        return result;
    }
    // The routine is taken by value and so lives in this coroutine's frame until it has finished.
    // The flag is a reference and must outlive it, which is why the test waits for it before
    // leaving.
    static engine::Routine Then(engine::Routine routine, bool& done) {
        co_await std::move(routine);
        done = true;
    }

    SagaJourneyCityResourcesService _service;
    testsupport::TestHttpServer _primary;
    testsupport::TestHttpServer _fallback;
};

TEST_F(SagaJourneyCityResourcesServiceTest, TwoCallersForOneCityShareOneDownload) {
    UseHosts();
    _primary.Route("/development/android/sagacities/sagacity_7.abundle",
                   TestHttpResponse(200, contenttest::AsString(PackBundle(CityAssets()))));
    Definition first, second;
    bool firstDone = false;
    auto& object = engine::GameObject::Create("first");
    // The first request is started on a component of its own and not waited for, so the second one
    // below is made before the test has seen the first finish.
    object.AddComponent<contenttest::Runner>().StartRoutine(
        Then(_service.LoadCityDefinitionAsync(7, [&](Definition d) { first = std::move(d); }), firstDone));
    Run(_service.LoadCityDefinitionAsync(7, [&](Definition d) { second = std::move(d); }));
    FramesUntil([&] { return firstDone; });
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->PostcardSprite, second->PostcardSprite);
    // Pictures are registered per city, under the city's id and the asset name without its ending:
    // card.png of city 7 becomes "SagaCityPictures/7/card". Cities can therefore use the same
    // asset names without clashing.
    EXPECT_EQ(first->PostcardSprite.Name(), "SagaCityPictures/7/card");
    EXPECT_EQ(first->RoadPatternSprite.Name(), "SagaCityPictures/7/pattern");
    ASSERT_NE(first->MenuArtworkSprite.Info(), nullptr);
    EXPECT_EQ(first->MenuArtworkSprite.Info()->size, (engine::Vector2{8.0f, 8.0f}));
    EXPECT_EQ(_primary.Requests().size(), 1u);
    EXPECT_EQ(LogCount("Loading from memory cache: sagacities/sagacity_7.abundle"), 1);
    EXPECT_EQ(_service.GetCityDefinition(7)->PostcardSprite, first->PostcardSprite);

    _service.Reset();
    EXPECT_FALSE(_service.GetCityDefinition(7));
    EXPECT_FALSE(engine::ui::SpriteRegistry::Has("SagaCityPictures/7/card")) << "the pictures go with the bundle";
}

// Refused bundles warn, are unloaded again and leave nothing cached, so a later request retries.
TEST_F(SagaJourneyCityResourcesServiceTest, BadOrMissingCitiesAnswerNone) {
    // City 3 has no definition file and city 4 an unreadable one, and both give the same warning.
    // City 5 names a pattern that is not in its bundle; city 6 does not name a pattern at all.
    const struct {
        int id;
        std::vector<std::pair<std::string, std::string>> assets;
        const char* warning;
    } cases[] = {
        {3,
         {{"readme.txt", "x"}},
         "[Warning][SagaJourneyCityResourcesService]: No SagaJourneyCityDefinitionData found in bundle for id: 3"},
        {4, {{"SagaJourneyCityDefinitionData.json", "{broken"}}, "No SagaJourneyCityDefinitionData found in bundle for id: 4"},
        {5, CityAssets(false), "[Warning][SagaJourneyCityResourcesService]: Saga city sprite is missing in bundle for id: 5"},
        {6,
         {{"SagaJourneyCityDefinitionData.json", R"({"MenuArtworkSprite":"art","PostcardSprite":"card"})"},
          {"art.png", Png(1)},
          {"card.png", Png(1)}},
         "Saga city sprite is missing in bundle for id: 6"},
    };
    for (const auto& c : cases) {
        WritePackagedBundle("sagacities/sagacity_" + std::to_string(c.id) + ".abundle", PackBundle(c.assets));
        int reports = 0;
        EXPECT_FALSE(Load(c.id, &reports)) << c.id;
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(_service.IsBundleLoaded(c.id));
        EXPECT_FALSE(_service.GetCityDefinition(c.id));
        EXPECT_EQ(LogCount(c.warning), 1) << c.id;
    }
    EXPECT_FALSE(engine::ui::SpriteRegistry::Has("SagaCityPictures/5/card")) << "a refused city keeps no picture";

    int reports = 0;
    // Even when no bundle can be found the callback runs, exactly once, so a caller that waits for
    // it is not left hanging.
    EXPECT_FALSE(Load(9, &reports)) << "neither packaged nor hosted";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(LogCount("[Warning][AssetBundle]: Failed to load saga city bundle for id: 9"), 1);
    EXPECT_FALSE(Load(0, &reports));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(LogCount("for id: 0"), 0) << "no road: nothing is asked for";
}

TEST_F(SagaJourneyCityResourcesServiceTest, PrefetchFillsTheDownloadCacheOnlyForCitiesNotAtHand) {
    UseHosts();
    // City 1 is on the device and city 2 only on the host, so any request seen after the first two
    // prefetches would be a needless one.
    WritePackagedBundle("sagacities/sagacity_1.abundle", PackBundle(CityAssets()));
    _primary.Route("/development/android/sagacities/sagacity_2.abundle",
                   TestHttpResponse(200, contenttest::AsString(PackBundle(CityAssets()))));
    Run(_service.PrefetchCity(1));
    Run(_service.PrefetchCity(0));
    EXPECT_TRUE(_primary.Requests().empty()) << "a packaged city and no city fetch nothing";

    Run(_service.PrefetchCity(2));
    EXPECT_EQ(_primary.Requests().size(), 1u);
    EXPECT_TRUE(AssetBundleManager::IsRemoteBundleCached("sagacities/sagacity_2.abundle"));
    EXPECT_FALSE(_service.IsBundleLoaded(2)) << "a prefetch loads nothing";
    Run(_service.PrefetchCity(2));
    EXPECT_EQ(_primary.Requests().size(), 1u) << "already cached";
    // The request count stays at 1 through the second prefetch and this load: the file fetched by
    // the first prefetch serves both.
    ASSERT_TRUE(Load(2));
    EXPECT_EQ(_primary.Requests().size(), 1u) << "the load reads the cached copy";
}

}  // namespace
