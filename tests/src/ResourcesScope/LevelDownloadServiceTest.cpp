/*
 * Downloads levels from a local HTTP server and checks what is requested, stored, logged and
 * reported. The server plays both content hosts, told apart by a path prefix, and the fixture
 * points the two host settings at it. A test usually registers routes, calls Build() and then
 * downloads directly, through a level load or through the prefetch. The expected path is the
 * primary host first, the fallback after a failure, and a file kept only if its body decodes to a
 * usable level. Later tests cover shared, stopped and repeated downloads.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "tests/support/LevelSupplyTestSupport.h"
#include "tests/support/TestHttpServer.h"

namespace {

using levelsupplytest::LevelBody;
using levelsupplytest::LevelBytes;
using levelsupplytest::LevelSupplyFixture;
using testsupport::TestHttpResponse;
using testsupport::TestHttpServer;

constexpr const char* PRIMARY = "/primary";

// Compresses hand-written JSON the way real levels are, so a case built with it gets past
// decompression and can fail only on the level's content.
std::string Gz(const std::string& json) {
    const auto bytes = LevelCompressionUtility::CompressJson(json);
    return {bytes.begin(), bytes.end()};
}

// 2 KB of gzip that would take gigabytes as a board.
std::string HugeBoardLevel() {
    std::string rows;
    // Builds 1000 rows of 1000 letters with a comma before each row but the first. The declared
    // size and the letters agree, so nothing but the size itself can be the reason for refusal.
    for (int y = 0; y < 1000; ++y) rows += (y > 0 ? "," : "") + std::string(1000, 'A');
    return R"({"width":1000,"height":1000,"target_words":[{"word":"AA"}],"letters":")" + rows + "\"}";
}
constexpr const char* FALLBACK = "/fallback";

class LevelDownloadTest : public LevelSupplyFixture {
protected:
    void SetUp() override {
        LevelSupplyFixture::SetUp();
        // The primary address ends in a slash and the fallback does not, while RemotePath()
        // expects a single slash after either. Both spellings of the setting are thereby covered.
        SetSetting("primary_content_host", _server.Url(PRIMARY) + "/");
        SetSetting("fallback_content_host", _server.Url(FALLBACK));
    }
    // Where a host serves a level of the english folder in this (development, android) build.
    static std::string RemotePath(const char* host, int levelId) {
        return std::string(host) + "/development/android/Levels/english/" + std::to_string(levelId) + ".level";
    }
    LevelDownloadService& Downloads() { return _resources->GetLevelDownloadService(); }

    // Runs one download to its end and returns the reported result. The callback must come exactly
    // once; if it never came, the result would stay false and the count check would fail as well.
    bool Download(int levelId) {
        int answers = 0;
        bool result = false;
        Run(Downloads().DownloadLevel(levelId, [&](bool ok) {
            ++answers;
            result = ok;
        }));
        EXPECT_EQ(answers, 1);
        return result;
    }
    // Counts requests for exactly this path, so attempts at the primary and the fallback host for
    // the same level are counted apart.
    int RequestsFor(const std::string& path) const {
        int n = 0;
        for (const auto& request : _server.Requests()) n += request.path == path ? 1 : 0;
        return n;
    }
    // Nothing but finished level files may be left in the folder (no temporary leftovers).
    static std::vector<std::string> DownloadedFolder() {
        // Returns bare file names from the english download folder, so an empty result means that
        // neither a level nor a partial file is there.
        std::vector<std::string> names;
        for (const auto& file : engine::io::Files::ListFiles(engine::io::Files::PersistentDir() / "DownloadedLevels/english")) {
            names.push_back(file.filename().string());
        }
        return names;
    }

    TestHttpServer _server;
};

TEST_F(LevelDownloadTest, ThePrimaryHostDeliversAndTheFileIsKept) {
    _server.Route(RemotePath(PRIMARY, 250), {200, LevelBody(250)});
    Build();
    EXPECT_TRUE(Download(250));
    // The stored file must equal the served body byte for byte, still compressed.
    EXPECT_EQ(engine::io::Files::ReadAllBytes(DownloadedPath(250)), LevelBytes(250));
    EXPECT_EQ(LogCount("[Info][LevelDownloadService]: [Level] Downloading: 250 (" + _server.Url(RemotePath(PRIMARY, 250)) + ")"),
              1);
    EXPECT_EQ(LogCount("[Level] Saved to local: 250"), 1);

    // Already there: nothing is fetched.
    EXPECT_TRUE(Download(250));
    // The total is still the one request of the first download, so neither host was asked again.
    EXPECT_EQ(_server.Requests().size(), 1u);
}

TEST_F(LevelDownloadTest, TheFallbackHostServesWhenThePrimaryOneFails) {
    struct Case {
        // Each case gives the primary host one way to fail, while the fallback serves a good
        // level. The last field is the number of warnings that failure may add to the log.
        const char* name;
        TestHttpResponse primary;
        int primaryWarnings;
    };
    // clang-format off
    const Case cases[] = {
        {"not found", TestHttpResponse(404), 1},
        {"unavailable", TestHttpResponse(503, "busy"), 1},
        {"cut off in transfer", TestHttpResponse(200, LevelBody(1)).Truncated(), 1},
        {"empty body", TestHttpResponse(200, ""), 0},  // a failure, but not worth a warning
        {"damaged gzip", TestHttpResponse(200, LevelBody(1).substr(0, 20)), 1},
        {"not a level", TestHttpResponse(200, "<html>maintenance</html>"), 1},
        // Levels that decode but could never be played or won.
        {"no target words", TestHttpResponse(200, Gz(R"({"width":3,"height":1,"letters":"CAT","target_words":[]})")), 1},
        {"no letters", TestHttpResponse(200, Gz(R"({"width":3,"height":1,"target_words":[{"word":"CAT"}]})")), 1},
        {"a negative size", TestHttpResponse(200, Gz(R"({"width":-3,"height":1,"letters":"CAT","target_words":[{"word":"CAT"}]})")), 1},
        {"a board of a thousand by a thousand", TestHttpResponse(200, Gz(HugeBoardLevel())), 1},
        {"a curtain without required words",
         TestHttpResponse(200, Gz(R"({"width":3,"height":1,"letters":"CAT","target_words":[{"word":"CAT"}],)"
                                  R"("obstacles":[{"id":1,"type":0,"cells":[{"x":0,"y":0}],"required_words":0}]})")), 1},
    };
    // clang-format on
    Build();
    // Every case takes a fresh id, 301 for the first. With a shared id, the file saved by one case
    // would satisfy the next without any request.
    int levelId = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++levelId;
        _server.Route(RemotePath(PRIMARY, levelId), c.primary);
        _server.Route(RemotePath(FALLBACK, levelId), {200, LevelBody(levelId)});
        // The log keeps the lines of earlier cases, so only the difference across this download
        // belongs to the case.
        const int warningsBefore = LogCount("[Warning][LevelDownloadService]: [Level] Download failed for ");
        EXPECT_TRUE(Download(levelId));
        // The file must hold the fallback's bytes. This also shows that nothing of the primary's
        // bad body was stored.
        EXPECT_EQ(engine::io::Files::ReadAllBytes(DownloadedPath(levelId)), LevelBytes(levelId));
        EXPECT_EQ(LogCount("[Warning][LevelDownloadService]: [Level] Download failed for ") - warningsBefore, c.primaryWarnings);
        EXPECT_EQ(RequestsFor(RemotePath(FALLBACK, levelId)), 1);
    }
}

TEST_F(LevelDownloadTest, CredentialsInAHostAddressNeverReachTheLog) {
    const auto withCredentials = [this](const char* host) {
        std::string url = _server.Url(host);
        return url.insert(url.find("://") + 3, "player:s3cret-token@");
    };
    SetSetting("primary_content_host", withCredentials(PRIMARY));
    SetSetting("fallback_content_host", withCredentials(FALLBACK));
    // Level 42 fails on both hosts in different ways, a status code and an undecodable body, so
    // both kinds of warning are searched for the credentials. Level 43 covers the path that ends
    // in success.
    _server.Route(RemotePath(PRIMARY, 42), TestHttpResponse(503));
    _server.Route(RemotePath(FALLBACK, 42), TestHttpResponse(200, "<html>maintenance</html>"));
    Build();
    EXPECT_FALSE(Download(42));
    _server.Route(RemotePath(FALLBACK, 43), {200, LevelBody(43)});
    EXPECT_TRUE(Download(43));
    EXPECT_EQ(LogCount("[Level] Download failed for 42: "), 2);
    // The address is still logged, but in the form without user info, so the log continues to show
    // which host was asked.
    EXPECT_EQ(LogCount("[Level] Downloading: 42 (" + _server.Url(RemotePath(PRIMARY, 42)) + ")"), 1);
    EXPECT_EQ(LogCount("s3cret-token"), 0);
}

TEST_F(LevelDownloadTest, ASlowPrimaryHostIsGivenUpOnAfterTheTimeOut) {
    SetSetting(LevelDownloadService::TIMEOUT_SETTING, "0.3");
    // The primary holds its good answer back for 5000 ms, so the time-out must end that attempt
    // first. The one warning expected below is for this host; the fallback then answers at once.
    _server.Route(RemotePath(PRIMARY, 40), TestHttpResponse(200, LevelBody(40)).WithDelay(std::chrono::milliseconds(5000)));
    _server.Route(RemotePath(FALLBACK, 40), {200, LevelBody(40)});
    Build();
    EXPECT_TRUE(Download(40));
    EXPECT_EQ(LogCount("[Level] Download failed for 40: "), 1);
    EXPECT_TRUE(engine::io::Files::Exists(DownloadedPath(40)));
}

TEST_F(LevelDownloadTest, BothHostsDownLeavesNoFileAndReportsFalse) {
    _server.Route(RemotePath(PRIMARY, 41), TestHttpResponse(503));
    // The fallback answers 200 but sends only the first 30 bytes of the level, so a good status
    // alone must not count as success.
    _server.Route(RemotePath(FALLBACK, 41), TestHttpResponse(200, LevelBody(41).substr(0, 30)));
    Build();
    EXPECT_FALSE(Download(41));
    EXPECT_EQ(LogCount("[Warning][LevelDownloadService]: [Level] Download failed for 41: "), 2);
    EXPECT_TRUE(DownloadedFolder().empty()) << "a damaged body is never kept, not even as a temporary file";

    // Unreachable hosts: the same answer.
    SetSetting("primary_content_host", "http://127.0.0.1:1");
    SetSetting("fallback_content_host", "http://127.0.0.1:1");
    EXPECT_FALSE(Download(41));
    EXPECT_EQ(LogCount("[Level] Download failed for 41: "), 4);
    EXPECT_FALSE(Downloads().IsDownloadedLevel(41));
}

TEST_F(LevelDownloadTest, TwoDownloadsOfOneFileMakeOneExchange) {
    // The 100 ms delay keeps the first exchange open while the second task starts. Without it the
    // second could simply find the finished file and prove nothing about sharing.
    _server.Route(RemotePath(PRIMARY, 42), TestHttpResponse(200, LevelBody(42)).WithDelay(std::chrono::milliseconds(100)));
    Build();
    int answers = 0;
    bool bothOk = true;
    const auto take = [&](bool ok) {
        ++answers;
        bothOk = bothOk && ok;
    };
    // Both tasks report to the same callback, so two answers mean that the task which sent no
    // request was answered too. The captured locals must stay alive until both have arrived.
    auto first = _resources->GetNewTask([&] { return Downloads().DownloadLevel(42, take); });
    auto second = _resources->GetNewTask([&] { return Downloads().DownloadLevel(42, take); });
    first->Start();
    second->Start();
    FramesUntil([&] { return answers == 2; });
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(bothOk);
    EXPECT_EQ(_server.Requests().size(), 1u);
}

TEST_F(LevelDownloadTest, AStoppedDownloadReleasesItsFile) {
    // The long delay makes sure that the body has not arrived when the task is stopped.
    _server.Route(RemotePath(PRIMARY, 43), TestHttpResponse(200, LevelBody(43)).WithDelay(std::chrono::milliseconds(5000)));
    Build();
    // Passes no callback, which DownloadLevel() has to accept.
    auto task = _resources->GetNewTask([this] { return Downloads().DownloadLevel(43, nullptr); });
    task->Start();
    // Active downloads are looked up by relative remote path, through a static call. An entry left
    // behind by a stopped task would make the file look busy to whoever asks for it next.
    EXPECT_TRUE(LevelDownloadService::IsDownloadActive("Levels/english/43.level"));
    task->Stop();
    // The release is checked one frame after Stop(), not immediately.
    Frames(1);
    EXPECT_FALSE(LevelDownloadService::IsDownloadActive("Levels/english/43.level"));
    EXPECT_FALSE(Downloads().IsDownloadedLevel(43));
}

TEST_F(LevelDownloadTest, ALevelFoundNowhereLocallyIsDownloadedAndReadFromTheDownloadedFolder) {
    // The list has the single entry 500, so index 1 stands for level id 500. Index and id differ,
    // which shows that the request is made with the id.
    WriteList("level_list_0", "500");
    _server.Route(RemotePath(PRIMARY, 500), {200, LevelBody(500)});
    Build();
    auto level = Load([this](auto callback) { return Levels().LoadLevelData(1, callback); });
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, 500);
    EXPECT_TRUE(_resources->WasLastLevelLoadedFromDownloaded());

    // A damaged copy on the device is dropped and fetched again by the same load: the player
    // gets the level, not the menu.
    ASSERT_TRUE(engine::io::Files::WriteAllText(DownloadedPath(500), "garbage"));
    level = Load([this](auto callback) { return Levels().LoadLevelData(1, callback); });
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, 500);
    // One request came from the first load and one from the load that met the damaged copy. That
    // load deletes the file, fetches it anew and still returns the level.
    EXPECT_EQ(RequestsFor(RemotePath(PRIMARY, 500)), 2);
    EXPECT_EQ(LogCount("[Warning][LevelResourcesManager]: Deleted damaged downloaded level: 500"), 1);
    EXPECT_TRUE(Downloads().IsDownloadedLevel(500));

    // Damaged again and no host can deliver it now: null (the menu), and nothing is left behind.
    ASSERT_TRUE(engine::io::Files::WriteAllText(DownloadedPath(500), "garbage"));
    // Replaces the earlier good route. The fallback has no route for this level, so the deleted
    // copy cannot be replaced.
    _server.Route(RemotePath(PRIMARY, 500), {404, ""});
    EXPECT_EQ(Load([this](auto callback) { return Levels().LoadLevelData(1, callback); }), nullptr);
    EXPECT_FALSE(Downloads().IsDownloadedLevel(500));
}

TEST_F(LevelDownloadTest, PrefetchFetchesTheMissingFilesOfTheWindowOneByOne) {
    // 80 entries: indices 105..114 loop to entries 25..34 (ids 25..34).
    std::string list;
    // Each id equals its 1-based position, which makes the window easy to follow: index 105 in a
    // list of 80 is entry 105 - 80 = 25.
    for (int id = 1; id <= 80; ++id) list += (id > 1 ? "," : "") + std::to_string(id);
    WriteList("level_list_0", list);
    // Level 25 is packaged and 26 already downloaded, so neither may be requested. The first
    // request must be for 27.
    WritePackagedLevel(25, LevelBytes(25));
    WriteDownloadedLevel(26, LevelBytes(26));
    for (int id = 27; id <= 34; ++id) {
        // Level 30 has no route on either host. The primary and then the fallback are tried for it
        // before the prefetch goes on to 31.
        if (id != 30) _server.Route(RemotePath(PRIMARY, id), {200, LevelBody(id)});
    }
    Build();
    Run(_resources->EnsureUpcomingLevelsPrefetched(5));

    std::vector<std::string> expected;
    for (int id = 27; id <= 34; ++id) {
        expected.push_back(RemotePath(PRIMARY, id));
        if (id == 30) expected.push_back(RemotePath(FALLBACK, 30));  // a failure does not stop the rest
    }
    std::vector<std::string> asked;
    for (const auto& request : _server.Requests()) asked.push_back(request.path);
    // Comparing whole sequences checks the order and also that no extra request was made.
    EXPECT_EQ(asked, expected) << "in window order, never in parallel";
    EXPECT_FALSE(Downloads().IsDownloadedLevel(30));
    EXPECT_TRUE(Downloads().IsDownloadedLevel(34));
}

TEST_F(LevelDownloadTest, PrefetchWithoutAListAndDeletingWhatWasNeverDownloadedDoNothing) {
    Build();
    Run(_resources->EnsureUpcomingLevelsPrefetched(5));
    EXPECT_TRUE(_server.Requests().empty());

    // No such file exists yet, so the call must not claim a deletion in the log. The same call
    // after the file is written must log one.
    _resources->DeleteDownloadedLevel(12);
    EXPECT_EQ(LogCount("Deleted downloaded level"), 0);
    WriteDownloadedLevel(12, LevelBytes(12));
    _resources->DeleteDownloadedLevel(12);
    EXPECT_EQ(LogCount("[Info][LevelDownloadService]: Deleted downloaded level: 12"), 1);
    EXPECT_FALSE(engine::io::Files::Exists(DownloadedPath(12)));
}

}  // namespace
