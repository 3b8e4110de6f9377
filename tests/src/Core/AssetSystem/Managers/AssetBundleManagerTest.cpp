/*
 * Runs bundle loading and prefetching against two local HTTP servers and checks which source
 * answers: a packaged copy goes before a remote one, a cached copy before a download, and the
 * primary host before the fallback. The fixture writes the host settings, drives the load routines
 * to their end and hands back the bundle. Results are judged from the bundle's text, the request
 * counts of the servers, the log lines and the crash reports. The bundle cache is shared state
 * that tests also fill, damage or redirect directly, so a test that needs a fresh download from a
 * path already stored has to clear it first.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "ResourcesScope/AssetBundlePaths.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "engine/io/Bundle.h"
#include "engine/io/BundleCache.h"
#include "support/TestHttpServer.h"
#include "tests/support/ContentTestSupport.h"

namespace {

using contenttest::AsString;
using contenttest::PackBundle;
using testsupport::TestHttpResponse;
using BundlePtr = AssetBundleManager::BundlePtr;

constexpr const char* PATH = "backgrounds/3.abundle";
constexpr const char* REMOTE = "/development/android/backgrounds/3.abundle";  // debug build, android personality

// Slashes are trimmed on both sides of a joint: "//a.abundle" loses both leading ones and a host
// ending in "///" keeps one. An empty host gives an empty address instead of a relative one.
TEST(AssetBundleAddressTest, JoinsWithExactlyOneSlashAndKeepsTheRemoteLayout) {
    EXPECT_EQ(AssetBundleManager::BuildRemoteAssetKey("release", "android", "/backgrounds/3.abundle"),
              "release/android/backgrounds/3.abundle");
    EXPECT_EQ(AssetBundleManager::BuildRemoteAssetKey("development", "ios", "//a.abundle"), "development/ios/a.abundle");
    EXPECT_EQ(AssetBundleManager::BuildRemoteAssetUrl("https://cdn.example.com/", "/backgrounds/3.abundle"),
              "https://cdn.example.com/development/android/backgrounds/3.abundle");
    EXPECT_EQ(AssetBundleManager::BuildRemoteAssetUrl("https://cdn.example.com///", "x.abundle"),
              "https://cdn.example.com/development/android/x.abundle");
    EXPECT_EQ(AssetBundleManager::BuildRemoteAssetUrl("", "x.abundle"), "") << "no host configured";
}

// The match ignores letter case ("CACHE") and also accepts "Destination Exists", which does not
// mention the cache at all. No error and an empty error both count as unrelated.
TEST(AssetBundleAddressTest, RecognisesCacheFailuresByTheirText) {
    const struct {
        std::optional<std::string_view> error;
        bool cacheRelated;
    } cases[] = {
        {std::nullopt, false},
        {"", false},
        {"Failed to write CACHE entry", true},
        {"Destination Exists", true},
        {"Couldn't move cache data into place", true},
        {"HTTP/1.1 503 Service Unavailable", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetBundleManager::IsCacheRelatedError(c.error), c.cacheRelated) << c.error.value_or("(none)");
    }
}

// GoogleTest builds a new fixture for each test, so both servers start with no routes and no
// counted requests.
class AssetBundleManagerTest : public contenttest::ContentFixture {
protected:
    // The primary address ends in a slash and the fallback address does not, so loads run through
    // both forms of a configured host. An empty string stands for a host that is not configured.
    void UseHosts(bool primary = true, bool fallback = true) {
        SetSetting("primary_content_host", primary ? _primary.BaseUrl() + "/" : "");
        SetSetting("fallback_content_host", fallback ? _fallback.BaseUrl() : "");
    }
    // Loads PATH through the public entry point; the bundle (or null) lands in the result.
    BundlePtr Download(const std::string& path = PATH) {
        BundlePtr result;
        // A null bundle is a valid report, so this flag is what tells a reported failure from a
        // callback that never ran.
        bool reported = false;
        Run(AssetBundleManager::DownloadAssetBundle(path, [&](BundlePtr bundle) {
            reported = true;
            result = std::move(bundle);
        }));
        EXPECT_TRUE(reported) << "a load reports exactly once, bundle or none";
        return result;
    }
    // Dereferences the bundle, so callers must assert that it is not null first. A missing a.txt
    // reads as an empty string.
    static std::string TextOf(const BundlePtr& bundle) { return bundle->LoadText("a.txt").value_or(""); }
    size_t Requests(const testsupport::TestHttpServer& server) const { return server.Requests().size(); }

    testsupport::TestHttpServer _primary;
    testsupport::TestHttpServer _fallback;
    // The word "primary" marks this archive, not the server that sent it: some tests serve the
    // same bytes from the fallback host.
    const std::string _good = AsString(PackBundle({{"a.txt", "primary"}}));
};

TEST_F(AssetBundleManagerTest, DownloadsFromThePrimaryHostOnceAndThenServesTheCachedCopy) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(200, _good));

    BundlePtr first = Download();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextOf(first), "primary");
    EXPECT_TRUE(AssetBundleManager::IsRemoteBundleCached(PATH));

    BundlePtr second = Download();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextOf(second), "primary");
    // Both loads together leave one request, so the first must have stored the bundle and the
    // second must have read it from there.
    EXPECT_EQ(Requests(_primary), 1u) << "the second load comes from the cache without a request";
    EXPECT_EQ(LogCount("[AssetBundle] Loading from cache: backgrounds/3.abundle"), 1);
}

TEST_F(AssetBundleManagerTest, FallsBackWhenThePrimaryHostFails) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(503, "busy"));
    _fallback.Route(REMOTE, TestHttpResponse(200, AsString(PackBundle({{"a.txt", "fallback"}}))));

    BundlePtr bundle = Download();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(TextOf(bundle), "fallback");
    // Only the failed host is reported; the successful fallback adds nothing to the count.
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u) << "one report for the primary host";
    EXPECT_EQ(LogCount("[AssetBundle] Failed to load backgrounds/3.abundle (remote download): "), 1);
}

TEST_F(AssetBundleManagerTest, ReportsNoneWhenBothHostsFail) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(503));
    _fallback.Route(REMOTE, TestHttpResponse(404));

    EXPECT_EQ(Download(), nullptr);
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 2u) << "one report for each host";
    EXPECT_FALSE(AssetBundleManager::IsRemoteBundleCached(PATH));
    // A failed load must also release its path, since a load of a path still marked as downloading
    // waits for that download.
    EXPECT_FALSE(AssetBundleManager::IsRemoteDownloadActive(PATH));
}

// UseHosts is deliberately not called, so the load has no address to try and must still report
// null through its callback.
TEST_F(AssetBundleManagerTest, WithoutAConfiguredHostARemoteLoadFailsAtOnceWithAnError) {
    EXPECT_EQ(Download(), nullptr);
    EXPECT_EQ(LogCount("No content host is configured"), 1);
}

TEST_F(AssetBundleManagerTest, ADamagedDownloadIsNeverCachedAndTheFallbackServes) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(200, "this is not a zip archive"));
    _fallback.Route(REMOTE, TestHttpResponse(200, _good));

    BundlePtr bundle = Download();
    ASSERT_NE(bundle, nullptr);
    // The fallback sent this bundle; its text reads "primary" because both hosts' good answers
    // share the _good archive.
    EXPECT_EQ(TextOf(bundle), "primary");
    const auto entry = AssetBundleManager::GetCachedAssetBundle(PATH);
    // Comparing the raw bytes shows that the cache entry holds the fallback's archive and not the
    // damaged body that arrived first.
    EXPECT_EQ(AsString(engine::io::BundleCache::Shared().GetBytes(entry.name, entry.version).value()), _good);
}

TEST_F(AssetBundleManagerTest, ACachedCopyThatNoLongerOpensIsClearedAndDownloadedAgain) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(200, _good));
    const auto entry = AssetBundleManager::GetCachedAssetBundle(PATH);
    // Stored under the very name and version the manager looks up, so the load meets the damaged
    // copy before it asks a host.
    ASSERT_TRUE(engine::io::BundleCache::Shared().Put(entry.name, entry.version, contenttest::Bytes("damaged")));

    BundlePtr bundle = Download();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(TextOf(bundle), "primary");
    EXPECT_EQ(Requests(_primary), 1u);
    EXPECT_EQ(LogCount("[AssetBundle] Failed to load backgrounds/3.abundle (cache): "), 1);
}

TEST_F(AssetBundleManagerTest, ThePackagedCopyWinsOverARemoteOne) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(200, _good));
    WritePackagedBundle(PATH, PackBundle({{"a.txt", "packaged"}}));

    BundlePtr bundle = Download();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(TextOf(bundle), "packaged");
    EXPECT_EQ(Requests(_primary), 0u);
    EXPECT_EQ(LogCount("[AssetBundle] Loading from local: backgrounds/3.abundle"), 1);
}

// A packaged file that does not open ends in a null bundle and exactly one crash report.
TEST_F(AssetBundleManagerTest, ADamagedPackagedBundleIsReportedAsNone) {
    WritePackagedBundle(PATH, contenttest::Bytes("broken"));
    EXPECT_EQ(Download(), nullptr);
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u);
}

TEST_F(AssetBundleManagerTest, PathsThatCouldLeaveTheirFolderAreRefused) {
    UseHosts();
    // The second path goes down one folder and up two, so it ends one level above its root
    // although it does not start with "..". The empty path is refused in the same way.
    for (const char* path : {"../outside.abundle", "backgrounds/../../x.abundle", ""}) {
        EXPECT_EQ(Download(path), nullptr) << path;
    }
    EXPECT_EQ(Requests(_primary), 0u);
}

TEST_F(AssetBundleManagerTest, ASecondLoadOfTheSamePathWaitsForTheFirstAndTakesTheCachedCopy) {
    UseHosts();
    // The delay keeps the first download running while the second load starts; without it the
    // second could find a finished copy and never wait.
    _primary.Route(REMOTE, TestHttpResponse(200, _good).WithDelay(std::chrono::milliseconds(150)));
    auto& object = engine::GameObject::Create("loads");
    auto& runner = object.AddComponent<contenttest::Runner>();
    BundlePtr first;
    BundlePtr second;
    int reports = 0;
    runner.StartRoutine(AssetBundleManager::DownloadAssetBundle(PATH, [&](BundlePtr b) {
        first = std::move(b);
        ++reports;
    }));
    runner.StartRoutine(AssetBundleManager::DownloadAssetBundle(PATH, [&](BundlePtr b) {
        second = std::move(b);
        ++reports;
    }));
    // Both callbacks write to locals of this test, so it must not go on before both have reported.
    FramesUntil([&] { return reports == 2; });

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Requests(_primary), 1u) << "one download for both loads";
    EXPECT_EQ(LogCount("[AssetBundle] Waiting for in-progress download: backgrounds/3.abundle"), 1);
}

TEST_F(AssetBundleManagerTest, PrefetchStoresTheBundleAndSkipsWhatIsAlreadyCached) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(503));
    _fallback.Route(REMOTE, TestHttpResponse(200, _good));
    std::optional<bool> result;
    Run(AssetBundleManager::PrefetchRemoteAssetBundle(PATH, [&](bool ok) { result = ok; }));
    EXPECT_EQ(result, true);
    EXPECT_TRUE(AssetBundleManager::IsRemoteBundleCached(PATH));

    // Cleared so that the second prefetch has to report success itself; a stale true would hide a
    // missing callback.
    result.reset();
    Run(AssetBundleManager::PrefetchRemoteAssetBundle(PATH, [&](bool ok) { result = ok; }));
    EXPECT_EQ(result, true);
    // The first prefetch accounts for both requests: the 503 from the primary and the good answer
    // from the fallback.
    EXPECT_EQ(Requests(_primary) + Requests(_fallback), 2u) << "the second prefetch makes no request";
    EXPECT_EQ(LogCount("[AssetBundle] Prefetch skipped, already cached: backgrounds/3.abundle"), 1);
}

// The hosts answer correctly and only storing fails. Each host is asked twice, the first try and
// one retry, which makes four requests in all, yet the crash reports stay at one per host and not
// one per try.
TEST_F(AssetBundleManagerTest, PrefetchRetriesOnceOnACacheFailureAndReportsFalseWhenEveryHostFails) {
    UseHosts();
    _primary.Route(REMOTE, TestHttpResponse(200, _good));
    _fallback.Route(REMOTE, TestHttpResponse(200, _good));
    // A cache root that is a file makes every store fail with a cache error.
    const auto blocker = AssetsDir() / "not-a-folder";
    ASSERT_TRUE(engine::io::Files::WriteAllText(blocker, "x"));
    engine::io::BundleCache::Shared().SetRoot(blocker);

    std::optional<bool> result;
    Run(AssetBundleManager::PrefetchRemoteAssetBundle(PATH, [&](bool ok) { result = ok; }));
    EXPECT_EQ(result, false);
    EXPECT_EQ(Requests(_primary), 2u) << "one retry after the cache failure";
    EXPECT_EQ(Requests(_fallback), 2u);
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 2u);
}

TEST_F(AssetBundleManagerTest, ASilentHostIsGivenUpOnAfterTheTimeOutAndTheFallbackServes) {
    UseHosts();
    SetSetting(AssetBundleManager::TIMEOUT_SETTING, "0.3");
    const std::string fallback = AsString(PackBundle({{"a.txt", "fallback"}}));
    _primary.Route(REMOTE, TestHttpResponse(200, _good).WithDelay(std::chrono::milliseconds(8000)));
    _fallback.Route(REMOTE, TestHttpResponse(200, fallback));

    const auto started = std::chrono::steady_clock::now();
    BundlePtr bundle = Download();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(TextOf(bundle), "fallback");
    // Without this the prefetch would find the copy stored by the load above, skip the download
    // and never meet the silent host.
    AssetBundleManager::ClearCachedAssetBundle(PATH);
    std::optional<bool> result;
    Run(AssetBundleManager::PrefetchRemoteAssetBundle(PATH, [&](bool ok) { result = ok; }));
    EXPECT_EQ(result, true);
    // The limit covers the load and the prefetch together, so waiting out the primary's 8000 ms in
    // either one is enough to fail.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8)) << "the primary host was waited out";
}

TEST_F(AssetBundleManagerTest, PrefetchKeepsOnlyBundlesWhoseEveryEntryReads) {
    auto damagedEntry = PackBundle({{"a.txt", std::string(5000, 'a')}});
    // Finds the first entry's data in the ZIP layout: a 30-byte local header, then the name and
    // the extra field, whose lengths sit at bytes 26 and 28, low byte first. For "a.txt" with no
    // extra field that is 30 + 5 + 0 = 35, so byte 38 gets flipped. The archive's directory stays
    // intact, and only reading the entry shows the damage.
    const size_t dataStart = 30 + (damagedEntry[26] | damagedEntry[27] << 8) + (damagedEntry[28] | damagedEntry[29] << 8);
    damagedEntry[dataStart + 3] ^= 0xff;
    // Each body fails at a different depth: no archive at all, an archive whose closing record is
    // cut, an entry whose data does not match its checksum, and a picture one byte over the size
    // limit.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"an error page", "<html>maintenance</html>"},
        {"a cut archive", _good.substr(0, _good.size() - 10)},
        {"an entry with a bad checksum", AsString(damagedEntry)},
        {"an entry past the size of its kind",
         AsString(engine::io::Bundle::Pack({{"bg.png", std::vector<uint8_t>(engine::io::Bundle::MAX_PICTURE_ASSET_SIZE + 1)}})
                      .value())},
    };
    UseHosts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends with a good copy in the cache, which would make the next prefetch skip
        // its download.
        AssetBundleManager::ClearCachedAssetBundle(PATH);
        _primary.Route(REMOTE, TestHttpResponse(200, c.body));
        _fallback.Route(REMOTE, TestHttpResponse(200, _good));
        std::optional<bool> result;
        Run(AssetBundleManager::PrefetchRemoteAssetBundle(PATH, [&](bool ok) { result = ok; }));
        EXPECT_EQ(result, true);
        const auto entry = AssetBundleManager::GetCachedAssetBundle(PATH);
        EXPECT_EQ(
            AsString(engine::io::BundleCache::Shared().GetBytes(entry.name, entry.version).value_or(std::vector<uint8_t>{})),
            _good);

        // Stored by an older build, the same bytes fail to open, are dropped and fetched again.
        ASSERT_TRUE(engine::io::BundleCache::Shared().Put(entry.name, entry.version, contenttest::Bytes(c.body)));
        // The primary must now answer with the good archive, because the damaged body from this
        // case is still routed there.
        _primary.Route(REMOTE, TestHttpResponse(200, _good));
        BundlePtr bundle = Download();
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(TextOf(bundle), "primary");
    }
}

TEST_F(AssetBundleManagerTest, ClearingRemovesEveryVersionOfTheName) {
    auto& cache = engine::io::BundleCache::Shared();
    const auto entry = AssetBundleManager::GetCachedAssetBundle(PATH);
    ASSERT_TRUE(cache.Put(entry.name, entry.version, contenttest::Bytes("a")));
    // A second, made-up version under the same name; clearing takes only the path, so it has to
    // remove this one as well as the current one.
    ASSERT_TRUE(cache.Put(entry.name, "0123456789abcdef0123456789abcdef", contenttest::Bytes("b")));
    AssetBundleManager::ClearCachedAssetBundle(PATH);
    EXPECT_TRUE(cache.ListVersions(PATH).empty());
}

TEST_F(AssetBundleManagerTest, LocalizationTextComesFromTheLanguageAssetOfThePackagedBundle) {
    WritePackagedBundle(AssetBundlePaths::LOCALIZATIONS, PackBundle({{"turkish.txt", "id_loading=Yükleniyor"}}));
    std::optional<std::string> text;
    bool reported = false;
    Run(AssetBundleManager::LoadLocalizationData("turkish", [&](std::optional<std::string> t) {
        reported = true;
        text = std::move(t);
    }));
    EXPECT_EQ(text, "id_loading=Yükleniyor");

    // The text still holds the Turkish result here, so the null expected below can only come from
    // the second callback.
    reported = false;
    Run(AssetBundleManager::LoadLocalizationData("german", [&](std::optional<std::string> t) {
        reported = true;
        text = std::move(t);
    }));
    EXPECT_TRUE(reported);
    EXPECT_EQ(text, std::nullopt);
    EXPECT_EQ(LogCount("[LoadTextFromBundle] TextAsset not found: 'german.txt' (Bundle: localizations.abundle)"), 1);
}

TEST_F(AssetBundleManagerTest, TheSpriteLoaderReportsOnlyOnSuccessAndLetsGoOfItsBundle) {
    // The eight bytes of the PNG signature followed by filler. That is enough for coin.png to be
    // accepted as a picture, while notes.png has the right extension but not the signature.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
    WritePackagedBundle("icons.abundle", PackBundle({{"coin.png", png}, {"notes.png", "not a picture"}}));
    auto& manager = engine::GameObject::Create("bundles").AddComponent<AssetBundleManager>();

    std::vector<std::string> loaded;
    // Unlike DownloadAssetBundle, which reports null on failure, this loader stays silent, so a
    // caller cannot wait for the callback to learn that a sprite or its bundle is missing.
    auto take = [&](BundleAsset asset) { loaded.push_back(asset.name); };
    Run(manager.LoadSpriteFromBundle("icons.abundle", "coin.png", take));
    Run(manager.LoadSpriteFromBundle("icons.abundle", "notes.png", take));
    Run(manager.LoadSpriteFromBundle("missing.abundle", "coin.png", take));
    EXPECT_EQ(loaded, std::vector<std::string>{"coin.png"});
    // The count is back to zero after a success, a missing sprite and a missing bundle, so none of
    // these paths leaves a bundle registered.
    EXPECT_EQ(manager.RegisteredBundleCount(), 0u);
    EXPECT_EQ(LogCount("[LoadSpriteFromBundle] Sprite not found: 'notes.png' (Bundle: icons.abundle)"), 1);
}

}  // namespace
