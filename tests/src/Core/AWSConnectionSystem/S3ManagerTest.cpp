/*
 * Runs the storage manager against local HTTP servers and checks what it sends, logs and leaves on
 * disk. The first fixture points the manager at a log server through environment settings and
 * covers log uploads: truncation, signing, retries and refusals. The second fixture adds an object
 * store that checks signatures, and covers uploads, downloads, the test-level listing, time-outs
 * and encrypted credentials. A test puts its settings in place, calls Started to create and
 * initialise the manager, then runs frames by hand until a task is done. Signatures are checked
 * again in TearDown, so each test vouches for its own requests.
 */
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Core/AWSConnectionSystem/S3Manager.h"
#include "DataScope/DataScope.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/S3TestServer.h"
#include "support/SigV4Verifier.h"
#include "support/TestHttpServer.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

using testsupport::TestHttpResponse;
using testsupport::TestHttpServer;

class S3ManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Log uploads carry this id in the X-Player-Id header and are refused when it is absent.
        engine::io::Prefs::SetString(DataScope::PLAYER_ID_KEY, "5b0e9f4c-2a61-4c3e-9d7a-3f1e2b4c5d6e");
        SetSetting(S3Manager::ACCESS_KEY_SETTING, "test-key");
        SetSetting(S3Manager::SECRET_KEY_SETTING, "test-secret");
        // Sends log uploads to the local server. The address is read at each upload, so tests may
        // change it after Started.
        SetSetting(S3Manager::DEVELOPMENT_LOG_HOST_SETTING, logServer.BaseUrl());
        logServer.Route(S3Manager::DEVELOPMENT_LOG_UPLOAD_PATH, TestHttpResponse(201));
    }
    void TearDown() override {
        // Runs for every test of the fixture, whatever its subject, so an upload with a bad
        // signature fails even where nobody looked for one.
        ExpectSignedLogUploads(logServer.Requests());
        // Environment variables outlive the test, so each name that was set is removed. A name
        // listed twice, or cleared already, does no harm.
        for (const std::string& key : _set) ::unsetenv(engine::io::Settings::EnvironmentName(key).c_str());
        // The override is static and would otherwise shorten the time-out in later tests.
        S3Manager::SetLogUploadTimeoutForTests(std::nullopt);
        ServicesTest::TearDown();
    }

    // Each log upload as it arrived carries a valid signature for the log host's service.
    static void ExpectSignedLogUploads(const std::vector<testsupport::TestHttpRequestRecord>& requests) {
        // The keys are those from SetUp. A test that uploads logs with other keys would fail here.
        const testsupport::SigV4Verifier verifier({{"test-key", "test-secret"}}, "us-east-1", "execute-api");
        for (const auto& request : requests) {
            const auto verdict = verifier.Verify(request);
            EXPECT_TRUE(verdict.ok) << request.method << " " << request.target << ": " << verdict.code << ": " << verdict.message
                                    << "\n"
                                    << verdict.canonicalRequest;
        }
    }

    void SetSetting(const std::string& key, const std::string& value) {
        ::setenv(engine::io::Settings::EnvironmentName(key).c_str(), value.c_str(), 1);
        // Remembered for TearDown. Setting a key again replaces its value and merely lists the
        // name twice.
        _set.push_back(key);
    }
    // Leaves the name in the list, which is harmless since removing an unset variable does
    // nothing.
    void ClearSetting(const std::string& key) { ::unsetenv(engine::io::Settings::EnvironmentName(key).c_str()); }

    // One turn of the game loop. Finished HTTP work is handed over first, so that the routines run
    // in the same frame can see it; objects marked for destruction go after the routines have run,
    // and Compact comes last.
    void Frame() {
        engine::net::Http::WaitAndStep(5);
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::RoutineScheduler::RunFrame();
        engine::RoutineScheduler::RunEndOfFrame();
        engine::Scene::FlushDestroyed();
        engine::RoutineScheduler::Compact();
    }
    // Real time moves a tenth of a second a frame, so retry waits pass.
    void RunUntilDone(const std::shared_ptr<VorelTask>& task) {
        // At most 3000 frames, or 300 s on the simulated clock, so a task that never ends fails
        // the test and does not hang it. A retry wait of 2 s takes about 20 frames.
        for (int i = 0; i < 3000 && !task->IsDone(); ++i) {
            realtime += 0.1;
            Frame();
        }
        // A failed assertion here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(task->IsDone());
    }
    // Initialize reads the credentials, endpoint and time-out, so settings for those must be in
    // place before this call, or Initialize must be called again after changing them.
    S3Manager& Started() {
        scope->CreateManager(s3, engine::GameObject::Create("Managers"));
        s3->Initialize();
        // Waits a few frames for the connection attempt but does not insist on it. Tests that need
        // a client check HasClient themselves.
        for (int i = 0; i < 5 && !s3->IsConnectionAttemptDone(); ++i) Frame();
        return *s3;
    }
    void Upload(const std::string& content) {
        std::stringstream stream(content);
        // The stream is a local, so the helper waits for the upload before returning.
        RunUntilDone(s3->UploadLogs(stream));
    }

    TestHttpServer logServer;
    // Null until Started has created the manager.
    S3Manager* s3 = nullptr;

private:
    // Names of the settings to remove in TearDown, in the order they were set and possibly
    // repeated.
    std::vector<std::string> _set;
};

TEST_F(S3ManagerTest, ALogUploadSendsTheLastMebibyteWithItsHeadersAndASignature) {
    Started();
    const size_t limit = S3Manager::MAX_LOG_FILE_SIZE_BYTES;
    // One byte over the limit, with both ends marked. Keeping the last bytes means F goes and L
    // stays, so the body must equal the text from index 1 on.
    std::string big(limit + 1, 'x');
    big.front() = 'F';  // the one byte that must be dropped
    big.back() = 'L';
    Upload(big);
    // Asserted before indexing, since an empty list would be read out of bounds.
    ASSERT_EQ(logServer.Requests().size(), 1u);
    const auto request = logServer.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body.size(), limit);
    EXPECT_EQ(request.body, big.substr(1));
    EXPECT_TRUE(
        Logged("<color=#D4D223>[Warning][Log Upload]: Log file is 1048577 bytes. Uploading the last 1048576 bytes.</color>"));
    EXPECT_TRUE(Logged("[Info][Log Upload]: Logs successfully uploaded."));
    EXPECT_EQ(request.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(request.Header("X-Player-Id"), "5b0e9f4c-2a61-4c3e-9d7a-3f1e2b4c5d6e");
    EXPECT_EQ(request.Header("X-Platform"), "android");
    EXPECT_EQ(request.Header("X-App-Version"), S3Manager::GetValidAppVersion());
    // The id is made anew for each upload, so only its shape can be checked: lower-case hex in
    // groups of 8, 4, 4, 4 and 12.
    EXPECT_TRUE(std::regex_match(request.Header("X-Upload-Id").value_or(""),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    const std::string authorization = request.Header("Authorization").value_or("");
    // The credential also holds the date, which changes, so the parts before and after it are
    // checked separately.
    EXPECT_TRUE(authorization.starts_with("AWS4-HMAC-SHA256 Credential=test-key/")) << authorization;
    EXPECT_NE(authorization.find("/us-east-1/execute-api/aws4_request"), std::string::npos) << authorization;
    // The secret is only used to compute the signature and must not travel in the header.
    EXPECT_EQ(authorization.find("test-secret"), std::string::npos);

    // Exactly the limit goes whole, without the warning.
    const std::string exact(limit, 'y');
    // The other side of the boundary: cutting starts above the limit, not at it.
    Upload(exact);
    ASSERT_EQ(logServer.Requests().size(), 2u);
    EXPECT_EQ(logServer.Requests()[1].body, exact);
}

TEST_F(S3ManagerTest, RetryableFailuresAreTriedThreeTimesWithTheSameUploadIdOthersOnce) {
    Started();
    // The answers the server gives in turn, the number of requests that should reach it, and the
    // log line the upload should end with.
    struct Case {
        std::vector<TestHttpResponse> answers;
        size_t requests;
        const char* logLine;
    };
    // Statuses 503, 500 and 429 are worth another try, up to three attempts in all, and a success
    // on the third ends as a success. The refusals 400 and 403 would get the same answer again, so
    // they are sent once.
    const Case cases[] = {
        {{503, 503, 503}, 3, "Log upload failed. HTTP status: 503"},
        {{500, 429, 200}, 3, "Logs successfully uploaded."},
        {{400}, 1, "Log upload failed. HTTP status: 400"},
        {{403}, 1, "Log upload failed. HTTP status: 403"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // A new server for each case starts with an empty request list, so the count below belongs
        // to this case alone. The setting has to follow, as the address changes too.
        TestHttpServer server;
        server.RouteSequence(S3Manager::DEVELOPMENT_LOG_UPLOAD_PATH, c.answers);
        SetSetting(S3Manager::DEVELOPMENT_LOG_HOST_SETTING, server.BaseUrl());
        std::stringstream stream("a log line\n");
        auto task = s3->UploadLogs(stream);
        // The retry waits are real time: 1 s before the second attempt, 2 s before the third.
        std::vector<double> sentAt;
        // Not RunUntilDone, because the arrival times are needed: the clock moves in finer steps
        // of 0.05 s and each new request is noted with the time at which it was first seen.
        for (int i = 0; i < 3000 && !task->IsDone(); ++i) {
            realtime += 0.05;
            Frame();
            while (sentAt.size() < server.Requests().size()) sentAt.push_back(realtime);
        }
        ASSERT_TRUE(task->IsDone());
        ASSERT_EQ(server.Requests().size(), c.requests);
        const auto requests = server.Requests();
        // TearDown checks only logServer, so the requests to this server are verified here.
        ExpectSignedLogUploads(requests);  // a retry is signed again
        // The id names the upload and not the attempt, so the receiver can recognise a retry as
        // the same log.
        for (const auto& request : requests) EXPECT_EQ(request.Header("X-Upload-Id"), requests[0].Header("X-Upload-Id"));
        if (c.requests == 3) {
            // A request is seen up to one step after it arrives, and the HTTP thread may lag the
            // game clock on a busy machine, so only the lower bounds are exact: no retry goes early.
            EXPECT_GE(sentAt[1] - sentAt[0], 1.0 - 0.05 - 1e-9);
            // A request may be noted up to one 0.05 s step late, so a true gap of 2 s can measure
            // as 1.95 s; the tiny extra allows for rounding in the sums.
            EXPECT_GE(sentAt[2] - sentAt[1], 2.0 - 0.05 - 1e-9);
        }
        EXPECT_TRUE(LoggedContaining(std::string("[Log Upload]: ") + c.logLine));
    }
}

TEST_F(S3ManagerTest, ADownOrSlowLogServerIsAConnectionFailureAndIsRetried) {
    Started();
    // Much shorter than the 3 s delay below, so each attempt gives up before the answer comes.
    S3Manager::SetLogUploadTimeoutForTests(0.3);
    {
        TestHttpServer slow;
        slow.Route(S3Manager::DEVELOPMENT_LOG_UPLOAD_PATH, TestHttpResponse(201).WithDelay(std::chrono::milliseconds(3000)));
        SetSetting(S3Manager::DEVELOPMENT_LOG_HOST_SETTING, slow.BaseUrl());
        Upload("slow\n");
        // A time-out counts as retryable, so all three attempts arrive at the server although none
        // is answered in time.
        EXPECT_EQ(slow.Requests().size(), 3u);
    }
    // A port that was just found free has nobody listening, so the connection fails outright
    // instead of timing out.
    SetSetting(S3Manager::DEVELOPMENT_LOG_HOST_SETTING,
               "http://127.0.0.1:" + std::to_string(testsupport::S3TestServer::FreePort()));
    Upload("down\n");
    // Status 0 stands for no HTTP response at all, which tells a connection failure apart from an
    // error the server sent.
    EXPECT_TRUE(LoggedContaining("[Error][Log Upload]: Log upload failed. HTTP status: 0, error: "));
}

TEST_F(S3ManagerTest, NothingIsSentWithoutKeysAPlayerIdOrABody) {
    Started();
    // The three refusals are set up one at a time, with the other conditions met, so each log line
    // can come from just one cause.
    Upload("");
    EXPECT_TRUE(Logged("<color=#DB161B>[Error][Log Upload]: Log file is empty.</color>"));
    engine::io::Prefs::DeleteKey(DataScope::PLAYER_ID_KEY);
    Upload("line\n");
    EXPECT_TRUE(Logged("<color=#DB161B>[Error][Log Upload]: Log upload failed. Player ID is missing.</color>"));
    // Put back so that the upload further down is refused for its lack of keys and not for the
    // player id.
    engine::io::Prefs::SetString(DataScope::PLAYER_ID_KEY, "id");

    // No access key configured: nothing built in, so nothing is sent.
    ClearSetting(S3Manager::ACCESS_KEY_SETTING);
    ClearSetting(S3Manager::SECRET_KEY_SETTING);
    // The keys are read during initialisation, so clearing the settings takes effect with this
    // second call.
    s3->Initialize();
    Frame();
    EXPECT_FALSE(s3->HasClient());
    Upload("line\n");
    // The warning comes from initialising without keys, the error from the upload that was tried
    // anyway.
    EXPECT_TRUE(Logged("<color=#D4D223>[Warning][S3 Service]: Object storage credentials are not configured.</color>"));
    EXPECT_TRUE(Logged("<color=#DB161B>[Error][Log Upload]: Log upload refused: no access key is configured.</color>"));
    // Covers all three refusals at once: each one is decided before a request is made.
    EXPECT_TRUE(logServer.Requests().empty());
}

TEST_F(S3ManagerTest, AppVersionsAreSanitisedAndObjectKeysCannotEscape) {
    // Letters, digits and the signs . _ + - are kept and any other byte becomes a dash, so the two
    // UTF-8 bytes of "ä" give two dashes. An empty version becomes "0", and the 40-character one
    // is cut to 32.
    const std::pair<const char*, const char*> versions[] = {
        {"1.2.3", "1.2.3"},
        {"1.2 beta/7", "1.2-beta-7"},
        {"", "0"},
        {"v1+build_9-rc", "v1+build_9-rc"},
        {"0123456789012345678901234567890123456789", "01234567890123456789012345678901"},
        {"ä1", "--1"}};
    for (const auto& [in, out] : versions) EXPECT_EQ(S3Manager::SanitizeAppVersion(in), out) << in;

    for (const char* key : {"levels/1.level", "logs/a/b.log", "a"}) EXPECT_TRUE(S3Manager::IsSafeObjectKey(key)) << key;
    // Refused are an empty key, a leading slash, "." or ".." as a path part, an empty part between
    // two slashes, a backslash and a control character.
    for (const char* key : {"", "/etc/passwd", "../x", "levels/../../x", "a//b", "a\\b", "levels/./x", "a\nb"}) {
        EXPECT_FALSE(S3Manager::IsSafeObjectKey(key)) << key;
    }
    // Every listed key to a file of its own directly in the test-level folder.
    const std::pair<std::string, std::optional<std::string>> names[] = {
        {"levels/7.level", "7.level"},
        {"levels/english", "english"},  // not a file over the campaign's "english" folder
        {"levels/english/3.level", "english%2F3.level"},
        {"levels/a%2Fb", "a%252Fb"},  // never the same name as "levels/a/b"
        {"levels/a/b", "a%2Fb"},
        {"levels/", std::nullopt},
        {"levels/sub/", std::nullopt},
        {"levels/..", std::nullopt},
        {"levels/../x", std::nullopt},
        {"other/7.level", std::nullopt},
        {"levels/" + std::string(255, 'n'), std::string(255, 'n')},
        {"levels/" + std::string(256, 'n'), std::nullopt},  // longer than a file name may be
    };
    // A slash within the name is written as %2F and a percent sign as %25, so different keys
    // cannot meet in one name: "a/b" gives "a%2Fb", while a key that already reads "a%2Fb" gives
    // "a%252Fb". Keys outside "levels/", keys without a file name and names over 255 bytes give no
    // name, and such a key is not downloaded.
    for (const auto& [key, name] : names) EXPECT_EQ(S3Manager::SafeDownloadFileName(key), name) << key;
}

// Adds an object store that verifies signatures and a folder for local files. Its count of refused
// requests is compared with expectedRejections at the end of each test, so a request the store
// turned away cannot go unnoticed.
class S3StorageTest : public S3ManagerTest {
protected:
    void SetUp() override {
        // The base comes first, because it sets log-server keys that the next lines replace with
        // the ones the store knows.
        S3ManagerTest::SetUp();
        SetSetting(S3Manager::ENDPOINT_SETTING, store.Endpoint());
        SetSetting(S3Manager::ACCESS_KEY_SETTING, testsupport::S3TestServer::ACCESS_KEY);
        SetSetting(S3Manager::SECRET_KEY_SETTING, testsupport::S3TestServer::SECRET_KEY);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("letterbreak-s3-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Every request that reached the store was signed as S3 checks it; a test that sends
        // refused ones on purpose says how many.
        const auto rejected = store.Rejected();
        EXPECT_EQ(rejected.size(), expectedRejections);
        // The verdicts are printed only when the count is off, so tests that provoke refusals stay
        // quiet.
        if (rejected.size() != expectedRejections) {
            for (const auto& verdict : rejected) {
                ADD_FAILURE() << verdict.method << " " << verdict.target << ": " << verdict.code << ": " << verdict.message
                              << "\n"
                              << verdict.canonicalRequest;
            }
        }
        std::filesystem::remove_all(dir);
        // Last, since it removes the settings and takes down the services.
        S3ManagerTest::TearDown();
    }
    // A client that goes around the manager, to prepare or inspect the store independently. It
    // always has the right access key; a test may hand in another secret to be refused.
    S3Client StoreClient(std::string secret = testsupport::S3TestServer::SECRET_KEY) const {
        return S3Client(store.Endpoint(), S3Manager::BUCKET_NAME,
                        {testsupport::S3TestServer::ACCESS_KEY, std::move(secret), "", ""});
    }
    // Puts an object straight into the store and fails with the store's own error text, so a
    // faulty setup is not mistaken for a faulty manager.
    void Put(const std::string& key, const std::string& body) {
        auto put = StoreClient().PutObject(key, std::vector<uint8_t>(body.begin(), body.end()), "application/octet-stream");
        ASSERT_EQ(put->SendAndWait(), engine::net::HttpResult::Success) << S3Client::ErrorText(*put);
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::S3TestServer store{S3Manager::BUCKET_NAME};
    std::filesystem::path dir;
    // Counts each request the store turns away, including those a test sends through its own
    // client. A request the manager refuses by itself never arrives and does not count.
    size_t expectedRejections = 0;
};

TEST_F(S3StorageTest, AnUploadedFileIsInTheBucketAndComesBackByteForByte) {
    Started();
    ASSERT_TRUE(s3->HasClient());
    std::string bytes;
    // 7 shares no factor with 256, so i * 7 % 256 passes through all 256 byte values, zero and
    // line breaks among them. Text handling anywhere on the way would change the data.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the upload opens it.
    std::ofstream(dir / "in.bin", std::ios::binary) << bytes;
    // The key has a space in it, which must be encoded the same way in the request and in the
    // signature or the store refuses it.
    RunUntilDone(s3->UploadFile(dir / "in.bin", "logs/player one/in.bin"));
    EXPECT_TRUE(Logged("[Info][Server]: File successfully uploaded"));

    // Read back around the manager: the object and its content type are what the store holds.
    S3Client client(store.Endpoint(), S3Manager::BUCKET_NAME,
                    {testsupport::S3TestServer::ACCESS_KEY, testsupport::S3TestServer::SECRET_KEY, "", ""});
    auto get = client.GetObject("logs/player one/in.bin");
    get->SendAndWait();
    ASSERT_TRUE(get->Succeeded()) << S3Client::ErrorText(*get);
    EXPECT_EQ(get->Text(), bytes);
    EXPECT_EQ(get->GetResponseHeader("Content-Type"), "application/octet-stream");

    RunUntilDone(s3->DownloadFile(dir / "out.bin", "logs/player one/in.bin"));
    EXPECT_EQ(Read(dir / "out.bin"), bytes);
    EXPECT_TRUE(Logged("[Info][S3 Service]: File successfully downloaded"));

    RunUntilDone(s3->DownloadFile(dir / "missing.bin", "logs/nobody.bin"));
    EXPECT_TRUE(Logged("<color=#DB161B>[Error][S3 Service]: Error: NoSuchKey: The specified key does not exist.</color>"));
    // A failed download must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.bin"));
}

TEST_F(S3StorageTest, TestLevelsAreDownloadedIntoTheirOwnFolderAndNeverOverTheLevelCache) {
    Started();
    S3Client client(store.Endpoint(), S3Manager::BUCKET_NAME,
                    {testsupport::S3TestServer::ACCESS_KEY, testsupport::S3TestServer::SECRET_KEY, "", ""});
    const std::string big(200000, 'b');  // more than two chunks
    // Each key tests one rule: a body larger than a chunk, a file named like a folder, a key below
    // that same name, two names that differ only in case, and a key outside "levels/".
    for (const auto& [key, body] : std::vector<std::pair<std::string, std::string>>{{"levels/1.level", "one"},
                                                                                    {"levels/2.level", big},
                                                                                    {"levels/english", "a file"},
                                                                                    {"levels/english/3.level", "three"},
                                                                                    {"levels/Case.level", "upper"},
                                                                                    {"levels/case.level", "lower"},
                                                                                    {"other/3.level", "not a test level"}}) {
        auto put = client.PutObject(key, std::vector<uint8_t>(body.begin(), body.end()), "application/octet-stream");
        ASSERT_EQ(put->SendAndWait(), engine::net::HttpResult::Success) << S3Client::ErrorText(*put);
    }
    RunUntilDone(s3->DownloadTestLevels());
    const auto folder = S3Manager::TestLevelsFolder();
    EXPECT_EQ(Read(folder / "1.level"), "one");
    EXPECT_EQ(Read(folder / "2.level"), big);
    // "english" exists as a file while "levels/english/3.level" lies next to it as
    // "english%2F3.level", so no folder of that name is needed.
    EXPECT_EQ(Read(folder / "english"), "a file");
    EXPECT_EQ(Read(folder / "english%2F3.level"), "three");
    // Checks that "other/3.level" was left out, and that the nested "3.level" did not lose the
    // front part of its name.
    EXPECT_FALSE(std::filesystem::exists(folder / "3.level"));
    // Two names a case-blind file system takes for one: the first listed only.
    EXPECT_EQ(Read(folder / "Case.level"), "upper");
    EXPECT_FALSE(std::filesystem::exists(folder / "case.level"));
    // The skipped key is reported, so a level that fails to turn up can be explained from the log.
    EXPECT_TRUE(LoggedContaining("[Warning][S3 Service]: Listed key skipped: its file name is taken by another key."));
    // The campaign's level cache is left alone: a file "english" there would stand where its
    // English levels' folder must go.
    EXPECT_FALSE(std::filesystem::exists(engine::io::Files::PersistentDir() / "DownloadedLevels"));
    EXPECT_TRUE(Logged("[Info][S3 Service]: Download test levels operation is completed."));
}

TEST_F(S3StorageTest, AListingOfMoreTestLevelsThanTheCapDownloadsOnlyTheFirstOnes) {
    TestHttpServer fake;
    std::string listing = "<ListBucketResult>";
    // 500 entries more than the cap. Per the warning checked below the cap is 1000, so 1500 are
    // listed and a third must be dropped.
    for (size_t i = 0; i < S3Manager::MAX_LISTED_TEST_LEVELS + 500; ++i)
        listing += "<Contents><Key>levels/" + std::to_string(i) + ".level</Key></Contents>";
    fake.Route("/kelvaro", TestHttpResponse(200, listing + "</ListBucketResult>"));
    // The endpoint is read at initialisation, so it has to change before Started.
    SetSetting(S3Manager::ENDPOINT_SETTING, fake.BaseUrl());
    Started();
    RunUntilDone(s3->DownloadTestLevels());
    size_t gets = 0;
    // The request for the listing goes to "/kelvaro" itself and does not match the prefix, so only
    // requests for files are counted.
    for (const auto& request : fake.Requests()) gets += request.path.starts_with("/kelvaro/levels/") ? 1 : 0;
    EXPECT_EQ(gets, S3Manager::MAX_LISTED_TEST_LEVELS);
    EXPECT_TRUE(
        LoggedContaining("[Warning][S3 Service]: The listing holds more than 1000 test levels; only the first 1000 are "
                         "downloaded."));
}

TEST_F(S3StorageTest, AWrongKeyADownStoreAndABrokenListingEndInLoggedErrors) {
    // Set before Started, so that the manager takes the unknown key when it initialises.
    SetSetting(S3Manager::ACCESS_KEY_SETTING, "NOT-A-KEY");
    Started();
    std::ofstream(dir / "in.bin") << "x";
    RunUntilDone(s3->UploadFile(dir / "in.bin", "logs/in.bin"));
    EXPECT_TRUE(LoggedContaining("[Error][Server]: Error: InvalidAccessKeyId"));
    // The upload with the unknown key reached the store and was turned away; TearDown expects
    // exactly this one refusal.
    expectedRejections = 1;

    // Keys from outside text never reach the store.
    RunUntilDone(s3->UploadFile(dir / "in.bin", "../escape.bin"));
    EXPECT_TRUE(Logged("<color=#DB161B>[Error][Server]: Error: the object key is not allowed.</color>"));

    // The same store lists hostile keys and answers 500 for one of the files.
    SetSetting(S3Manager::ACCESS_KEY_SETTING, testsupport::S3TestServer::ACCESS_KEY);
    // Picks up the valid access key; until then the manager would go on signing with the wrong
    // one.
    s3->Initialize();
    Frame();
    // Stored before the listing is overridden. Put uses its own client and does not depend on the
    // manager's settings.
    Put("levels/ok.level", "fine");
    Put("levels/broken.level", "never served");
    store.Override("/kelvaro",
                   TestHttpResponse(200,
                                    "<ListBucketResult><Contents><Key>levels/../../evil.level</Key></Contents>"
                                    "<Contents><Key>levels/a\\b.level</Key></Contents><Contents><Key>levels/</Key></Contents>"
                                    "<Contents><Key>levels/ok.level</Key></Contents>"
                                    "<Contents><Key>levels/broken.level</Key></Contents></ListBucketResult>"));
    // One file fails on the server side, to show that the good file next to it still arrives.
    store.Override(
        "/kelvaro/levels/broken.level",
        TestHttpResponse(500, "<Error><Code>InternalError</Code><Message>We encountered an internal error.</Message></Error>"));
    RunUntilDone(s3->DownloadTestLevels());
    const auto folder = S3Manager::TestLevelsFolder();
    EXPECT_EQ(Read(folder / "ok.level"), "fine");
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.level"));
    // Two levels above the folder is one of the places the listed key "levels/../../evil.level"
    // could climb to.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path().parent_path() / "evil.level"));
    // The hostile keys were dropped by the manager before any request was made, not merely turned
    // down by the store.
    for (const auto& request : store.Requests()) EXPECT_EQ(request.target.find(".."), std::string::npos) << request.target;
    EXPECT_TRUE(
        Logged("<color=#DB161B>[Error][S3 Service]: Download failed for broken.level: InternalError: We encountered an internal "
               "error.</color>"));

    // With the server gone even the listing fails, and the task must still finish with a logged
    // error.
    store.Stop();
    RunUntilDone(s3->DownloadTestLevels());
    EXPECT_TRUE(LoggedContaining("[Error][S3 Service]: List test levels failed: "));
}

// The store refuses what S3 refuses, so a broken signature cannot pass: a wrong secret, no
// signature, and a signed request replayed with another key or another body. Nothing refused
// is stored.
TEST_F(S3StorageTest, TheStoreRefusesAWrongSecretNoSignatureAndAnAlteredRequest) {
    Started();
    const std::string body = "level bytes";
    const std::vector<uint8_t> bytes(body.begin(), body.end());
    auto wrongSecret = StoreClient("not-the-secret").PutObject("levels/w.level", bytes, "application/octet-stream");
    wrongSecret->SendAndWait();
    EXPECT_EQ(wrongSecret->ResponseCode(), 403);
    EXPECT_TRUE(S3Client::ErrorText(*wrongSecret).starts_with("SignatureDoesNotMatch")) << S3Client::ErrorText(*wrongSecret);
    // A plain PUT without an Authorization header. The store answers with AccessDenied here, and
    // with SignatureDoesNotMatch when a signature is present but wrong.
    auto unsigned_ = engine::net::Http::Put(store.Endpoint() + "/kelvaro/levels/u.level", bytes, "application/octet-stream");
    unsigned_->SendAndWait();
    EXPECT_EQ(unsigned_->ResponseCode(), 403);
    EXPECT_TRUE(S3Client::ErrorText(*unsigned_).starts_with("AccessDenied")) << S3Client::ErrorText(*unsigned_);

    // The manager's own upload with a wrong secret ends in the store's error.
    SetSetting(S3Manager::SECRET_KEY_SETTING, "not-the-secret");
    // Initialises again so that the manager signs with the wrong secret.
    s3->Initialize();
    Frame();
    std::ofstream(dir / "in.bin") << body;
    RunUntilDone(s3->UploadFile(dir / "in.bin", "levels/m.level"));
    EXPECT_TRUE(LoggedContaining("[Error][Server]: Error: SignatureDoesNotMatch"));

    // A good request, replayed altered: to another key, or with another body and its hash.
    Put("levels/good.level", body);
    testsupport::TestHttpRequestRecord good;
    // Finds the accepted upload in the store's record, complete with its signed headers, to serve
    // as the template for the replays.
    for (const auto& request : store.Requests()) {
        if (request.method == "PUT" && request.path == "/kelvaro/levels/good.level") good = request;
    }
    // The record stays empty if no request matched, and the replays would then mean nothing.
    ASSERT_EQ(good.method, "PUT");
    testsupport::TestHttpRequestRecord otherKey = good;
    // The headers are kept, so the signature still belongs to the path of good.level.
    otherKey.target = otherKey.path = "/kelvaro/levels/r.level";
    testsupport::TestHttpRequestRecord otherBody = good;
    // A key of its own lets the lookup at the end tell whether this request was stored.
    otherBody.target = otherBody.path = "/kelvaro/levels/b.level";
    otherBody.body = "other bytes";
    for (auto& [name, value] : otherBody.headers) {
        // The hash header is brought into line with the new body, so the refusal has to come from
        // the signature and not from a body that does not match its hash.
        if (name == "x-amz-content-sha256") value = testsupport::SigV4Verifier::Sha256Hex(otherBody.body);
    }
    for (const auto* replay : {&otherKey, &otherBody}) {
        const TestHttpResponse answer = testsupport::S3TestServer::SendTo(store.Port(), *replay);
        EXPECT_EQ(answer.status, 403) << replay->target;
        EXPECT_NE(answer.body.find("<Code>SignatureDoesNotMatch</Code>"), std::string::npos) << answer.body;
    }
    // Wrong secret, no signature, the manager's own upload, and the two replays make five.
    expectedRejections = 5;

    // One lookup for each refused request, signed with the right keys, so a 404 means the object
    // is not there and not that access was denied.
    for (const char* key : {"levels/w.level", "levels/u.level", "levels/m.level", "levels/r.level", "levels/b.level"}) {
        auto get = StoreClient().GetObject(key);
        get->SendAndWait();
        EXPECT_EQ(get->ResponseCode(), 404) << key;
    }
    auto get = StoreClient().GetObject("levels/good.level");
    get->SendAndWait();
    // The original object is untouched by the replays made from it.
    EXPECT_EQ(get->Text(), body);
}

// A store that takes far longer than the configured time-out: every operation ends with the
// logged time-out error, nothing on disk is replaced, and other work goes on meanwhile.
TEST_F(S3StorageTest, ASlowStoreTimesOutEveryOperationWithALoggedErrorAndBlocksNothing) {
    TestHttpServer slow;
    // 20 s against a time-out of 0.3 s: the late answers cannot arrive in time even on a busy
    // machine.
    const auto late = std::chrono::milliseconds(20000);
    const std::string listing =
        "<ListBucketResult><Contents><Key>levels/late.level</Key></Contents>"
        "<Contents><Key>levels/quick.level</Key></Contents></ListBucketResult>";
    slow.Route("/kelvaro/late.bin", TestHttpResponse(200, "late").WithDelay(late));
    slow.Route("/kelvaro/quick.bin", TestHttpResponse(200, "quick"));
    slow.Route("/kelvaro/upload.bin", TestHttpResponse(200).WithDelay(late));
    slow.Route("/kelvaro/levels/late.level", TestHttpResponse(200, "late").WithDelay(late));
    slow.Route("/kelvaro/levels/quick.level", TestHttpResponse(200, "quick"));
    // Answers are given in turn: the first listing is late and fails, the second comes at once.
    // This fits the two DownloadTestLevels calls below, in that order.
    slow.RouteSequence("/kelvaro", {TestHttpResponse(200, listing).WithDelay(late), TestHttpResponse(200, listing)});
    SetSetting(S3Manager::ENDPOINT_SETTING, slow.BaseUrl());
    // Read at initialisation like the endpoint, so both are set before Started.
    SetSetting(S3Manager::REQUEST_TIMEOUT_SETTING, "0.3");
    Started();
    ASSERT_TRUE(s3->HasClient());

    // A download that never answers does not hold up the next one, nor replace the file it targets.
    std::ofstream(dir / "late.bin") << "kept";
    // Both downloads are started before any frame runs, so they are under way together and the
    // quick one has to finish past the stalled one.
    auto lateDownload = s3->DownloadFile(dir / "late.bin", "late.bin");
    auto quickDownload = s3->DownloadFile(dir / "quick.bin", "quick.bin");
    RunUntilDone(quickDownload);
    EXPECT_FALSE(lateDownload->IsDone());
    EXPECT_EQ(Read(dir / "quick.bin"), "quick");
    RunUntilDone(lateDownload);
    EXPECT_TRUE(LoggedContaining("[Error][S3 Service]: Error: Request timeout"));
    // The old content survives, so a download may replace its target only once the data has
    // arrived.
    EXPECT_EQ(Read(dir / "late.bin"), "kept");

    std::ofstream(dir / "upload.bin") << "x";
    RunUntilDone(s3->UploadFile(dir / "upload.bin", "upload.bin"));
    EXPECT_TRUE(LoggedContaining("[Error][Server]: Error: Request timeout"));
    // Holds for the whole test so far: a time-out must not be followed by the success message.
    EXPECT_FALSE(Logged("[Info][Server]: File successfully uploaded"));

    RunUntilDone(s3->DownloadTestLevels());
    EXPECT_TRUE(LoggedContaining("[Error][S3 Service]: List test levels failed: Request timeout"));

    // A quick listing with one slow file: the others arrive and the operation still completes.
    RunUntilDone(s3->DownloadTestLevels());
    const auto folder = S3Manager::TestLevelsFolder();
    EXPECT_EQ(Read(folder / "quick.level"), "quick");
    EXPECT_FALSE(std::filesystem::exists(folder / "late.level"));
    // Each file's failure is logged by name, while the operation as a whole still reports
    // completion.
    EXPECT_TRUE(LoggedContaining("[Error][S3 Service]: Download failed for late.level: Request timeout"));
    EXPECT_TRUE(Logged("[Info][S3 Service]: Download test levels operation is completed."));

    // What reached this stand-in store was signed as the real one checks it.
    const testsupport::SigV4Verifier verifier({{testsupport::S3TestServer::ACCESS_KEY, testsupport::S3TestServer::SECRET_KEY}},
                                              "us-east-1", "s3");
    // This server answers without checking signatures, and the store in the fixture saw none of
    // these requests, so they are verified here, including the ones that timed out.
    for (const auto& request : slow.Requests()) {
        const auto verdict = verifier.Verify(request);
        EXPECT_TRUE(verdict.ok) << request.target << ": " << verdict.code << ": " << verdict.message;
    }
}

TEST_F(S3StorageTest, CredentialsCanComeFromTheEncryptedFileWithTheConfiguredKey) {
    // With no keys in the environment, the encrypted file is the only place the credentials can
    // come from.
    ClearSetting(S3Manager::ACCESS_KEY_SETTING);
    ClearSetting(S3Manager::SECRET_KEY_SETTING);
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    // Points asset lookups at a folder of the test's own, so no real configuration file is read or
    // written.
    engine::io::Files::SetAssetsDir(assets);
    // The key and the IV are used twice: by EncryptFile to write the file and by the manager to
    // read it during Started.
    SetSetting(S3Manager::CONFIG_KEY_SETTING, std::string(64, 'a'));
    SetSetting(S3Manager::CONFIG_IV_SETTING, std::string(32, 'b'));
    const S3Config config{testsupport::S3TestServer::ACCESS_KEY, testsupport::S3TestServer::SECRET_KEY, "", "eu-west-1"};
    std::ofstream(assets / S3Manager::AWS_CONFIG_FILE) << config.ToJson();
    ASSERT_TRUE(S3Manager::EncryptFile());
    // The plain file is removed, so a client can only come from decrypting the other one.
    std::filesystem::remove(assets / S3Manager::AWS_CONFIG_FILE);
    Started();
    EXPECT_TRUE(s3->HasClient());
    EXPECT_TRUE(Logged("[Info][S3 Service]: File decrypted successfully."));

    // Without the configured key the file stays closed.
    ClearSetting(S3Manager::CONFIG_KEY_SETTING);
    // The encrypted file is still there; only its key is gone. Initialising again has to report
    // that instead of going on without a word.
    s3->Initialize();
    Frame();
    EXPECT_TRUE(Logged(
        "<color=#DB161B>[Error][S3 Service]: The credentials file cannot be read: no decryption key is configured.</color>"));
    // The assets folder is a static setting, and TearDown deletes the one used here, so it must
    // not stay in force.
    engine::io::Files::SetAssetsDir({});
}

}  // namespace
