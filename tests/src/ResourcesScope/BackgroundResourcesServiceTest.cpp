/*
 * Runs the background service on small bundles and checks the sprites, selection colours, log
 * lines and host requests that come out. A bundle is made in memory and reaches the service either
 * as a packaged file or as the answer of a local test host, and hosts are used only after
 * UseHosts. The remote background list is shared state that tests replace freely and the fixture
 * restores. Chapter indexes start at 0 and background ids at 1, so with the default list index 2
 * means id 3; some service calls take the one and some the other.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "ResourcesScope/Services/BackgroundResourcesService.h"
#include "engine/ui/SpriteRegistry.h"
#include "src/AssetSystem/ContentTestSupport.h"
#include "support/TestHttpServer.h"

namespace {

using contenttest::AsString;
using contenttest::PackBundle;
using testsupport::TestHttpResponse;

// Entry i holds i + 1, so inside the list the id is the index plus one.
const std::vector<int> DEFAULT_LIST = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The full path under which a host is asked for a background. Routes and recorded requests are
// both compared with it, so it has to match the service's own path exactly.
std::string Remote(int id) { return "/development/android/backgrounds/" + std::to_string(id) + ".abundle"; }

// Packs a definition and nothing else, for instance
// {"BackgroundSprite":"chapter_two","SelectionColorId":1}. The sprite name goes into the JSON
// unescaped, so it must not contain quotes or backslashes.
std::vector<uint8_t> DefinitionBundle(const std::string& sprite, int selectionColorId) {
    return PackBundle({{"BackgroundDefinitionData.json", R"({"BackgroundSprite":")" + sprite + R"(","SelectionColorId":)" +
                                                             std::to_string(selectionColorId) + "}"}});
}

class BackgroundResourcesServiceTest : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The list is static and outlives the test, so it is saved here and put back in TearDown;
        // a list left behind would change the ids in later tests.
        _savedList = RemoteValues::BackgroundList;
        RemoteValues::BackgroundList = DEFAULT_LIST;
    }
    void TearDown() override {
        RemoteValues::BackgroundList = _savedList;
        ContentFixture::TearDown();
    }
    // Called by the tests that want downloads. Without it a background that is not packaged fails
    // because there is no host to ask.
    void UseHosts() {
        SetSetting("primary_content_host", _primary.BaseUrl());
        SetSetting("fallback_content_host", _fallback.BaseUrl());
    }
    // The sprite the service hands over for the id, and how often it reported.
    engine::ui::Sprite LoadSprite(int id, int* reports = nullptr) {
        // The starting name shows whether the callback ran: a load that never reports would return
        // "untouched", which matches no expected name, not even the empty one.
        engine::ui::Sprite result("untouched");
        int count = 0;
        Run(_service.LoadBackgroundSpriteAsync(id, [&](engine::ui::Sprite sprite) {
            ++count;
            result = std::move(sprite);
        }));
        // Overwritten and not added to, so a test can pass the same variable again and read the
        // count of the latest load.
        if (reports != nullptr) *reports = count;
        return result;
    }
    // Stays empty if the service never answers, and an empty optional equals neither true nor
    // false, so a missing answer fails both kinds of check.
    std::optional<bool> IndexAvailable(int index) {
        std::optional<bool> result;
        Run(_service.IsBackgroundIndexAvailableAsync(index, [&](bool available) { result = available; }));
        return result;
    }
    // Lists what the primary host was asked since the test began, in order. Requests to the
    // fallback host are not in it.
    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : _primary.Requests()) paths.push_back(request.path);
        return paths;
    }

    BackgroundResourcesService _service;
    testsupport::TestHttpServer _primary;
    testsupport::TestHttpServer _fallback;
    std::vector<int> _savedList;
};

TEST_F(BackgroundResourcesServiceTest, MapsChapterIndexesToBackgroundIdsNeverBelowOne) {
    // Indexes past the end wrap around: 15 gives 15 % 15 = 0 and id 1, and 31 gives entry 1 and id
    // 2. A negative index gives id 1. Without a list the id is the index plus one, so 4 gives 5.
    // Entries below 1 are raised to 1: in {0, 7, -2} index 2 reads -2 and gives 1, while index 4
    // wraps to entry 1 and gives 7.
    const struct {
        std::vector<int> list;
        int index;
        int id;
        // clang-format off
    } cases[] = {
        {DEFAULT_LIST, 0, 1},   {DEFAULT_LIST, 14, 15}, {DEFAULT_LIST, 15, 1}, {DEFAULT_LIST, 31, 2},
        {DEFAULT_LIST, -3, 1},  {{}, 4, 5},             {{}, 0, 1},            {{}, -3, 1},
        {{0, 7, -2}, 0, 1},     {{0, 7, -2}, 2, 1},     {{0, 7, -2}, 4, 7},    {{9}, 100, 9},
    };
    // clang-format on
    for (const auto& c : cases) {
        RemoteValues::BackgroundList = c.list;
        EXPECT_EQ(_service.GetBackgroundIdForIndex(c.index), c.id) << "list of " << c.list.size() << ", index " << c.index;
    }
}

TEST_F(BackgroundResourcesServiceTest, ALoadedDefinitionServesItsSpriteAndSelectionColourFromMemory) {
    WritePackagedBundle("backgrounds/3.abundle", DefinitionBundle("chapter_three", 2));
    // Index 2 is id 3, whose bundle is packaged but not loaded yet. Colour 0 is the answer for a
    // background that is not in memory.
    EXPECT_EQ(_service.GetSelectionColorId(2), 0) << "not in memory yet";
    EXPECT_FALSE(_service.LoadGameplayBackground(2).IsValid()) << "the synchronous lookup never loads";

    int reports = 0;
    EXPECT_EQ(LoadSprite(3, &reports).Name(), "chapter_three");
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(_service.IsBundleLoaded(3));
    EXPECT_EQ(_service.GetSelectionColorId(2), 2);
    EXPECT_EQ(_service.GetSelectionColorId(17), 2) << "index 17 wraps onto id 3";
    EXPECT_EQ(_service.GetSelectionColorId(0), 0) << "id 1 is not loaded";

    EXPECT_EQ(_service.LoadGameplayBackground(2).Name(), "chapter_three");
    // This one line comes from the synchronous lookup just above. The first load read the packaged
    // file, and asking for the colour does not log a load.
    EXPECT_EQ(LogCount("[Info][AssetBundle]: [AssetBundle] Loading from memory cache: backgrounds/3.abundle"), 1);
    std::string asyncSprite;
    Run(_service.LoadGameplayBackgroundAsync(2, [&](engine::ui::Sprite sprite) { asyncSprite = sprite.Name(); }));
    EXPECT_EQ(asyncSprite, "chapter_three");
    EXPECT_EQ(LogCount("Loading from memory cache: backgrounds/3.abundle"), 2) << "the second load is served from memory";
}

TEST_F(BackgroundResourcesServiceTest, AFailedBundleLoadWarnsAndReportsNone) {
    int reports = 0;
    // UseHosts has not been called yet, so this load fails without a download.
    EXPECT_FALSE(LoadSprite(4, &reports).IsValid()) << "no packaged copy and no host";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(LogCount("[Warning][AssetBundle]: Failed to load background bundle for id: 4"), 1);

    UseHosts();
    // Both hosts fail, each with its own status. The caller still gets one report and the log one
    // warning, not one per host.
    _primary.Route(Remote(5), TestHttpResponse(503));
    _fallback.Route(Remote(5), TestHttpResponse(404));
    EXPECT_FALSE(LoadSprite(5, &reports).IsValid());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(LogCount("Failed to load background bundle for id: 5"), 1);
    // A failed load must leave neither a definition nor a bundle in memory.
    EXPECT_FALSE(_service.IsDefinitionCached(5));
    EXPECT_FALSE(_service.IsBundleLoaded(5));
}

TEST_F(BackgroundResourcesServiceTest, ABundleWithoutADefinitionOrPictureIsRefusedAndTheFirstPictureFillsAnEmptySprite) {
    // Id 6 has no definition, and id 7 has one that cannot be parsed, which counts as none. Id 8
    // has a definition but neither a sprite name nor a picture. Id 9 takes its name from
    // art/forest.png, without folder and extension. Id 10 shows that the definition is found
    // behind a prefix in its file name, and that its colour, written as text, does not spoil the
    // sprite.
    const struct {
        int id;
        std::vector<std::pair<std::string, std::string>> assets;
        const char* sprite;   // expected, "" for none
        const char* warning;  // expected, "" for none
        // clang-format off
    } cases[] = {
        {6, {{"readme.txt", "x"}}, "", "No BackgroundDefinitionData found in bundle for id: 6"},
        {7, {{"BackgroundDefinitionData.json", "{broken"}}, "", "No BackgroundDefinitionData found in bundle for id: 7"},
        {8, {{"BackgroundDefinitionData.json", R"({"SelectionColorId":1})"}}, "", "Background sprite is missing in bundle for id: 8"},
        {9, {{"BackgroundDefinitionData.json", R"({"BackgroundSprite":"","SelectionColorId":1})"}, {"art/forest.png", "png"}},
         "forest", ""},
        {10, {{"Chapter10.BackgroundDefinitionData.json", R"({"BackgroundSprite":"dunes","SelectionColorId":"2"})"}}, "dunes", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        WritePackagedBundle("backgrounds/" + std::to_string(c.id) + ".abundle", PackBundle(c.assets));
        EXPECT_EQ(LoadSprite(c.id).Name(), c.sprite) << c.id;
        // An expected sprite name means that the bundle was accepted, so only those bundles may
        // still be loaded.
        EXPECT_EQ(_service.IsBundleLoaded(c.id), *c.sprite != '\0') << "a refused bundle is unloaded at once, id " << c.id;
        if (*c.warning != '\0') {
            EXPECT_EQ(LogCount(std::string("[Warning][BackgroundResourcesService]: ") + c.warning), 1);
        }
    }
    // Without a list the id is the index plus one, so indexes 8 and 9 below read ids 9 and 10.
    RemoteValues::BackgroundList = {};
    EXPECT_EQ(_service.GetSelectionColorId(8), 1) << "id 9: the picture came from the bundle";
    EXPECT_EQ(_service.GetSelectionColorId(9), 0) << "id 10: a non-integer id counts as 0";
}

// A picture carried by a bundle is drawn under a name of that background's own: a bundle naming
// one of the game's sprites does not replace it, and two backgrounds whose pictures share a name
// keep each its own until it goes.
TEST_F(BackgroundResourcesServiceTest, ABundlesPictureIsKnownUnderItsBackgroundsOwnName) {
    // A PNG's signature and header are all the registry reads.
    const auto png = [](char width, char height) {
        // The lengths 19 and 3 are given because the text contains zero bytes, at which a plain C
        // string would end. Width and height are four bytes each with the highest first, so three
        // zeros and one char make a small number: '\x08' is 8.
        return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0", 19) + width + std::string("\0\0\0", 3) + height;
    };
    // All three pictures are called GameArt but differ in size: 10 for the game's sprite, 8 for
    // background 3 and 4 for background 4. The size therefore tells which one a name leads to.
    engine::ui::SpriteRegistry::Register("GameArt", {10.0f, 10.0f}, {});
    for (const auto& [id, side] : {std::pair{3, '\x08'}, std::pair{4, '\x04'}}) {
        WritePackagedBundle(
            "backgrounds/" + std::to_string(id) + ".abundle",
            PackBundle({{"BackgroundDefinitionData.json", R"({"BackgroundSprite":"GameArt","SelectionColorId":1})"},
                        {"GameArt.png", png(side, side)}}));
    }
    const engine::ui::Sprite three = LoadSprite(3);
    const engine::ui::Sprite four = LoadSprite(4);
    EXPECT_EQ(three.Name(), "BackgroundPictures/3/GameArt");
    EXPECT_EQ(four.Name(), "BackgroundPictures/4/GameArt");
    ASSERT_NE(three.Info(), nullptr);
    EXPECT_EQ(three.Info()->size, (engine::Vector2{8.0f, 8.0f}));
    EXPECT_EQ(engine::ui::Sprite("GameArt").Info()->size, (engine::Vector2{10.0f, 10.0f})) << "the game's sprite stays";
    EXPECT_EQ(_service.LoadGameplayBackground(2).Name(), three.Name()) << "the definition in memory names the drawn sprite";

    // Takes a background id, unlike the lookup just above, which takes a chapter index: both mean
    // background 3 here.
    _service.CleanupPassedBackground(3);
    EXPECT_FALSE(engine::ui::SpriteRegistry::Has(three.Name()));
    EXPECT_TRUE(engine::ui::SpriteRegistry::Has(four.Name())) << "the other background keeps its picture";
    EXPECT_TRUE(engine::ui::SpriteRegistry::Has("GameArt"));
    // The registry is shared by the whole test program, so the sprite registered by hand is
    // removed again.
    engine::ui::SpriteRegistry::Unregister("GameArt");
}

TEST_F(BackgroundResourcesServiceTest, CleanupForgetsOneBackgroundAndDeletesItsDownloadAndResetForgetsAll) {
    UseHosts();
    // Background 2 comes from the host and background 3 from the package, so the cleanup has a
    // download to delete while the other stays loaded.
    _primary.Route(Remote(2), TestHttpResponse(200, AsString(DefinitionBundle("chapter_two", 1))));
    WritePackagedBundle("backgrounds/3.abundle", DefinitionBundle("chapter_three", 3));
    ASSERT_EQ(LoadSprite(2).Name(), "chapter_two");
    ASSERT_EQ(LoadSprite(3).Name(), "chapter_three");
    ASSERT_TRUE(AssetBundleManager::IsRemoteBundleCached("backgrounds/2.abundle"));

    // Ids start at 1; anything lower is ignored and must not touch the loaded backgrounds.
    for (int ignored : {0, -1}) _service.CleanupPassedBackground(ignored);
    EXPECT_TRUE(_service.IsBundleLoaded(2));

    _service.CleanupPassedBackground(2);
    // Three places are checked: the definition, the loaded bundle and the downloaded file. If the
    // file stayed, the passed background would go on taking up storage.
    EXPECT_FALSE(_service.IsDefinitionCached(2));
    EXPECT_FALSE(_service.IsBundleLoaded(2));
    EXPECT_FALSE(AssetBundleManager::IsRemoteBundleCached("backgrounds/2.abundle"));
    EXPECT_EQ(_service.GetSelectionColorId(1), 0);
    EXPECT_EQ(_service.GetSelectionColorId(2), 3) << "the other background stays";

    _service.Reset();
    EXPECT_FALSE(_service.IsBundleLoaded(3));
    // Index 2 is id 3, which still answered 3 just before the reset.
    EXPECT_EQ(_service.GetSelectionColorId(2), 0);
    EXPECT_FALSE(_service.LoadGameplayBackground(2).IsValid());
}

TEST_F(BackgroundResourcesServiceTest, PrefetchStopsAtAFailureInsideTheListAndIgnoresFailuresPastIt) {
    UseHosts();
    // From 13: index 14 (id 15) inside the list, 15 and 16 (ids 1 and 2) past it.
    _primary.Route(Remote(15), TestHttpResponse(503));
    // The failure of id 15 ends the pass, so ids 1 and 2 are not asked for although they are next
    // in line.
    Run(_service.EnsureUpcomingBackgroundsPrefetched(13));
    EXPECT_EQ(RequestedPaths(), std::vector<std::string>{Remote(15)}) << "the pass ends at the first miss inside the list";

    _primary.Route(Remote(15), TestHttpResponse(200, AsString(DefinitionBundle("a", 0))));
    // Id 1 fails this time, but its index 15 lies past the 15 entries, so the pass goes on and
    // still fetches id 2.
    _primary.Route(Remote(1), TestHttpResponse(503));
    _primary.Route(Remote(2), TestHttpResponse(200, AsString(DefinitionBundle("b", 0))));
    Run(_service.EnsureUpcomingBackgroundsPrefetched(13));
    // The list covers both passes: the first Remote(15) is the earlier failure, and the second
    // shows that a failed background is tried again.
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{Remote(15), Remote(15), Remote(1), Remote(2)}));
    EXPECT_TRUE(AssetBundleManager::IsRemoteBundleCached("backgrounds/15.abundle"));
    EXPECT_TRUE(AssetBundleManager::IsRemoteBundleCached("backgrounds/2.abundle"));

    // Cached, packaged or loaded backgrounds are skipped without a request.
    WritePackagedBundle("backgrounds/3.abundle", DefinitionBundle("c", 0));
    WritePackagedBundle("backgrounds/4.abundle", DefinitionBundle("d", 0));
    // Loaded first so that id 4 is in memory and not just packaged when the pass reaches it.
    ASSERT_EQ(LoadSprite(4).Name(), "d");
    _primary.Route(Remote(1), TestHttpResponse(200, AsString(DefinitionBundle("e", 0))));
    Run(_service.EnsureUpcomingBackgroundsPrefetched(1));  // ids 3 (packaged), 4 (loaded), 5 (missing)
    // Id 5 has no route, so it cannot be fetched, but the host still records the request. It is
    // the only new one, which takes the count from 4 to 5.
    EXPECT_EQ(RequestedPaths().back(), Remote(5));
    EXPECT_EQ(RequestedPaths().size(), 5u);

    RemoteValues::BackgroundList = {};
    Run(_service.EnsureUpcomingBackgroundsPrefetched(0));
    EXPECT_EQ(RequestedPaths().size(), 5u) << "without a list nothing is prefetched";
}

TEST_F(BackgroundResourcesServiceTest, AnIndexIsAvailableWhenItsPictureIsAtHandOrCanBeFetched) {
    UseHosts();
    WritePackagedBundle("backgrounds/2.abundle", DefinitionBundle("b", 0));
    _primary.Route(Remote(3), TestHttpResponse(200, AsString(DefinitionBundle("c", 0))));
    _primary.Route(Remote(4), TestHttpResponse(503));
    EXPECT_EQ(IndexAvailable(1), true) << "packaged";
    // Asking is not free of effects: index 2 is id 3, which is neither packaged nor cached, so the
    // service downloads it to find out. The file stays in the cache, which the second question
    // about this index relies on.
    EXPECT_EQ(IndexAvailable(2), true) << "fetched into the cache";
    EXPECT_TRUE(AssetBundleManager::IsRemoteBundleCached("backgrounds/3.abundle"));
    EXPECT_EQ(IndexAvailable(3), false) << "every host failed";
    // Taken after the failed download, so that the two questions below can be shown to cause no
    // request.
    const size_t requests = RequestedPaths().size();
    EXPECT_EQ(IndexAvailable(15), true) << "past the list: replayed pictures";
    EXPECT_EQ(IndexAvailable(2), true) << "now in the download cache";
    EXPECT_EQ(RequestedPaths().size(), requests) << "neither asked the host";

    // Index 1 is the last entry of this two-entry list, so it is still checked and not taken as a
    // replayed picture.
    RemoteValues::BackgroundList = {0, -4};
    _primary.Route(Remote(1), TestHttpResponse(200, AsString(DefinitionBundle("a", 0))));
    EXPECT_EQ(IndexAvailable(1), true) << "an entry below 1 reads as id 1, which is fetched";
    EXPECT_EQ(RequestedPaths().back(), Remote(1));
    RemoteValues::BackgroundList = {};
    EXPECT_EQ(IndexAvailable(3), true) << "no list: every index";

    // Asked by id there is no raising to 1: id 0 is simply not available, whereas a list entry of
    // 0 reads as id 1.
    std::optional<bool> byId;
    Run(_service.IsBackgroundAvailable(0, [&](bool available) { byId = available; }));
    EXPECT_EQ(byId, false);
}

}  // namespace
