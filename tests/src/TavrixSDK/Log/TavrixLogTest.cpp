/*
 * Exercises the file logger from the call to the bytes on disk. A test logs lines, which are
 * queued for a writer; Flush, RollCheckNowForTests or Shutdown then brings the files up to date so
 * they can be read back. A manual clock fixes the timestamps and the file names, and a temporary
 * folder and a console sink catch the output. The upload fixture adds a scene, a routine host and
 * a frame loop, because an upload handler is a routine that may span several frames while the
 * writer is stopped. Logger state is global, so every test starts and ends with a reset.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/EngineLog.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the byte-order mark and line ends as they are on disk. A file that cannot be
// opened gives an empty string, so a missing file shows up as a failed comparison.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines of a log file without its byte-order mark.
std::vector<std::string> LinesOf(const fs::path& path) {
    std::string text = ReadAll(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::stringstream ss(text);
    // getline gives no extra entry for the final line break, but a blank line in the file does
    // come back as "". Expected lists use "" for exactly that.
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

// Builds for example "t2 #17 ppp...". The sscanf pattern in the many-writers test reads the two
// numbers back, so both must change together.
std::string WorkerLine(int t, int i, const std::string& padding) {
    return "t" + std::to_string(t) + " #" + std::to_string(i) + " " + padding;
}

// Creates the parent folders too. The content is plain 'x' with neither a byte-order mark nor a
// line end, so the first line logged into such a file continues the run of x's.
void WriteBytes(const fs::path& path, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

class TavrixLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _clock.SetLocal({2026, 12, 20, 5, 28, 58, 123});
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tavrixlog-XXXXXX";
        _dir = mkdtemp(pattern);
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        // Fast cycles; the roll check only when a test asks for it.
        TavrixLog::SetWriterCadenceForTests(1, 60000);
        // The sink captures the fixture, so TearDown removes it. The lock lets a line arrive on
        // one thread while a test reads Console() on another.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_consoleMutex);
            _console.emplace_back(line);
        });
    }

    void TearDown() override {
        TavrixLog::ResetForTests();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        // The cadence is global as well, so the fast test values are replaced here to keep them
        // from reaching other tests.
        TavrixLog::SetWriterCadenceForTests(100, TavrixLog::FILE_SIZE_CHECK_INTERVAL);
        std::error_code ec;
        // The error_code overload does not throw on a failed removal, so cleaning up cannot turn a
        // passing test into a failing one.
        fs::remove_all(_dir, ec);
    }

    fs::path LogFile(const std::string& name) const { return _dir / "Logs" / name; }

    std::vector<std::string> Console() {
        std::lock_guard lock(_consoleMutex);
        return _console;
    }

    // Must stay declared before _scope, which is built from it. Members are destroyed in reverse
    // order, so the scope ends while the clock still exists.
    engine::ManualClock _clock;
    engine::ScopedClock _scope{_clock};
    fs::path _dir;
    std::mutex _consoleMutex;
    std::vector<std::string> _console;
};

TEST_F(TavrixLogTest, EachOperationWritesItsPrefixedLineWithTheCallTime) {
    TavrixLog::Log("loaded", "DataScope");
    TavrixLog::Log("", "DataScope");  // dropped: empty message
    TavrixLog::Log("no tag", "");     // dropped: empty tag
    TavrixLog::WarningLog("careful", "Lock");
    TavrixLog::ErrorLog("broken", "");  // no emptiness check beyond Log
    // 58.123 s plus 1.001 s gives 59.124 s. All five lines are flushed together afterwards, so the
    // two different stamps show that the time is taken at the call and not at the write.
    _clock.AdvanceMilliseconds(1001);
    TavrixLog::AssertLog("never", "Assert");
    TavrixLog::TestLog("probe");
    TavrixLog::Flush();

    const fs::path file = LogFile("Log_2026-12-20_1.log");
    EXPECT_EQ(TavrixLog::CurrentFilePath(), file);
    EXPECT_EQ(ReadAll(file).substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> expected = {
        "[20-12-2026 05:28:58:123] [Info][DataScope]: loaded",
        "[20-12-2026 05:28:58:123] [Warning][Lock]: careful",
        "[20-12-2026 05:28:58:123] [Error][]: broken",
        "[20-12-2026 05:28:59:124] [Assert][Assert]: never",
        "[20-12-2026 05:28:59:124] [Test]: probe",
    };
    EXPECT_EQ(LinesOf(file), expected);
    EXPECT_TRUE(Console().empty()) << "console output is off by default";
}

TEST_F(TavrixLogTest, StackTraceOptionOnlyAddsALineBreak) {
    TavrixLog::SetIncludeStackTrace(true);
    TavrixLog::Log("with trace", "T");
    TavrixLog::SetIncludeStackTrace(false);
    TavrixLog::Log("without", "T");
    TavrixLog::Flush();
    // The option adds one blank entry after the line it was on for, and no trace text. The next
    // line, logged with the option off, has none.
    const std::vector<std::string> expected = {"[20-12-2026 05:28:58:123] [Info][T]: with trace", "",
                                               "[20-12-2026 05:28:58:123] [Info][T]: without"};
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")), expected);
}

TEST_F(TavrixLogTest, ConsoleLinesCarryTheColourOfSeverityAndType) {
    TavrixLog::SetDisplayLoggingActive(true);
    struct Case {
        TavrixLogType type;
        const char* expected;
    };
    // The type colours only Info lines, and Undefined leaves the line without a colour tag. The
    // other severities, logged below, have a colour of their own.
    const Case infos[] = {
        {TavrixLogType::Undefined, "[Info][t]: m"},
        {TavrixLogType::InDevelopment, "<color=#64DBE7>[Info][t]: m</color>"},
        {TavrixLogType::Database, "<color=#DBB84C>[Info][t]: m</color>"},
        {TavrixLogType::Gameplay, "<color=#FFFFFA>[Info][t]: m</color>"},
        {TavrixLogType::UI, "<color=#BCA25D>[Info][t]: m</color>"},
        {TavrixLogType::Analytics, "<color=#C255D4>[Info][t]: m</color>"},
        {TavrixLogType::Ads, "<color=#5AC897>[Info][t]: m</color>"},
        {TavrixLogType::IAP, "<color=#A6F15A>[Info][t]: m</color>"},
    };
    std::vector<std::string> expected;
    for (const Case& c : infos) {
        TavrixLog::Log("m", "t", c.type);
        expected.emplace_back(c.expected);
    }
    TavrixLog::WarningLog("m", "t");
    TavrixLog::ErrorLog("m", "t");
    TavrixLog::AssertLog("m", "t");
    TavrixLog::TestLog("m");
    expected.insert(expected.end(), {"<color=#D4D223>[Warning][t]: m</color>", "<color=#DB161B>[Error][t]: m</color>",
                                     "<color=#FF69B4>[Assert][t]: m</color>", "<color=#64DBE7>[Test]: m</color>"});
    // There is no Flush before this check, so the lines have to reach the sink within the logging
    // call itself. They carry no timestamp, unlike the lines in the file.
    EXPECT_EQ(Console(), expected);
}

TEST_F(TavrixLogTest, EngineErrorsAndExceptionsAreCopiedButWarningsAreNot) {
    // No TavrixLog call has been made yet, so the logger is started explicitly before the engine
    // messages are raised.
    TavrixLog::EnsureStarted();
    engine::EngineWarning("just a warning");
    engine::EngineLog(engine::EngineLogLevel::Info, "plain");
    engine::EngineError("texture missing");
    engine::EngineLog(engine::EngineLogLevel::Exception, "null reference");
    TavrixLog::Flush();
    // Copied engine messages are followed by a blank line each, even though the stack trace option
    // was not turned on.
    const std::vector<std::string> expected = {"[20-12-2026 05:28:58:123] [Error][EngineLog]: texture missing", "",
                                               "[20-12-2026 05:28:58:123] [Exception][EngineLog]: null reference", ""};
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")), expected);
}

TEST_F(TavrixLogTest, TurningFileLoggingOffStopsQueuingButKeepsTheWriter) {
    TavrixLog::Log("before", "T");
    TavrixLog::SetFileLoggingActive(false);
    TavrixLog::Log("while off", "T");
    TavrixLog::Flush();  // the writer still runs and writes what was queued
    TavrixLog::SetFileLoggingActive(true);
    TavrixLog::Log("after", "T");
    TavrixLog::Flush();
    // "while off" is missing for good: it was never queued, so turning file logging on again does
    // not bring it back.
    const std::vector<std::string> expected = {"[20-12-2026 05:28:58:123] [Info][T]: before",
                                               "[20-12-2026 05:28:58:123] [Info][T]: after"};
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")), expected);
}

TEST_F(TavrixLogTest, RollsToANewFileOnANewDay) {
    TavrixLog::Log("day one", "T");
    TavrixLog::Flush();
    // Moving the clock alone does not change the file. The roll check compares the day, and the
    // cadence from SetUp keeps a periodic check from getting in first.
    _clock.SetLocal({2026, 12, 21, 0, 0, 1, 0});
    TavrixLog::Log("just after midnight", "T");  // before the check: still the old day's file
    TavrixLog::RollCheckNowForTests();
    TavrixLog::Log("day two", "T");
    TavrixLog::Flush();

    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")),
              (std::vector<std::string>{"[20-12-2026 05:28:58:123] [Info][T]: day one",
                                        "[21-12-2026 00:00:01:000] [Info][T]: just after midnight"}));
    // The new day starts again at number 1. The line stamped 00:00:01 before the check stays in
    // the old file, so a file can end with lines of the following day.
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-21_1.log")),
              (std::vector<std::string>{"[21-12-2026 00:00:01:000] [Info][T]: day two"}));
    EXPECT_EQ(TavrixLog::CurrentFilePath(), LogFile("Log_2026-12-21_1.log"));
}

TEST_F(TavrixLogTest, RollsToTheNextNumberOnceTheFileReachesOneMebibyte) {
    // 20 bytes short of the limit: the first line pushes it over.
    WriteBytes(LogFile("Log_2026-12-20_1.log"), TavrixLog::MAX_FILE_SIZE - 20);
    // This line has 51 characters, more than the 20 bytes left. No Flush follows, so the roll
    // check has to write queued lines before it measures the file.
    TavrixLog::Log("fills the file", "T");
    TavrixLog::RollCheckNowForTests();
    TavrixLog::Log("next file", "T");
    TavrixLog::Flush();
    EXPECT_GE(fs::file_size(LogFile("Log_2026-12-20_1.log")), static_cast<uintmax_t>(TavrixLog::MAX_FILE_SIZE));
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_2.log")),
              (std::vector<std::string>{"[20-12-2026 05:28:58:123] [Info][T]: next file"}));
}

TEST_F(TavrixLogTest, RestartPicksTheDaysHighestFileUnlessItIsFull) {
    // One restart: the files already in the folder with their sizes, and the name the writer
    // should then use.
    struct Case {
        std::vector<std::pair<std::string, size_t>> existing;
        std::string expected;
    };
    // The limit itself counts as full: a file of max - 1 bytes is continued, while one of max
    // bytes leads to the next number. With numbers 1 and 3 present the writer takes 3, without
    // filling the gap at 2, and it ignores number 9 of the day before.
    const int64_t max = TavrixLog::MAX_FILE_SIZE;
    const Case cases[] = {
        {{}, "Log_2026-12-20_1.log"},
        {{{"Log_2026-12-20_1.log", max - 1}}, "Log_2026-12-20_1.log"},
        {{{"Log_2026-12-20_1.log", max}}, "Log_2026-12-20_2.log"},
        {{{"Log_2026-12-20_1.log", 10}, {"Log_2026-12-20_3.log", 10}, {"Log_2026-12-19_9.log", 10}}, "Log_2026-12-20_3.log"},
        {{{"Log_2026-12-20_4.log", max}}, "Log_2026-12-20_5.log"},
    };
    for (const Case& c : cases) {
        // The reset makes the Log call below a fresh start. The folder is emptied only after it,
        // and the persistent folder given in SetUp is expected to survive the reset.
        TavrixLog::ResetForTests();
        std::error_code ec;
        fs::remove_all(_dir / "Logs", ec);
        for (const auto& [name, size] : c.existing) WriteBytes(LogFile(name), size);
        TavrixLog::Log("restart", "T");
        TavrixLog::Flush();
        EXPECT_EQ(TavrixLog::CurrentFilePath().filename().string(), c.expected);
        // Searches the whole text instead of comparing lines, because in a continued file the new
        // line is glued to the x's that WriteBytes left without a line end.
        EXPECT_NE(ReadAll(LogFile(c.expected)).find("[Info][T]: restart"), std::string::npos) << c.expected;
        // An appended file gets no second byte-order mark.
        if (!c.existing.empty() && c.expected == c.existing.back().first) {
            // WriteBytes puts no mark in the file, so finding one here would mean that the writer
            // added it while appending.
            EXPECT_EQ(ReadAll(LogFile(c.expected)).find("\xEF\xBB\xBF"), std::string::npos);
        }
    }
}

TEST_F(TavrixLogTest, StartDeletesFilesDatedMoreThanSevenDaysBack) {
    // The date in the name decides, as all these files were written just now. 13 December is
    // exactly seven days before the 20th and stays, 12 December is eight days back and goes. Names
    // that are not a valid dashed date are left alone: other text, 30 February, or a date without
    // dashes.
    const std::vector<std::string> kept = {"Log_2026-12-13_1.log", "Log_2026-12-20_1.log", "notes.txt", "Log_2026-02-30_1.log",
                                           "Log_20261201_1.log"};
    const std::vector<std::string> deleted = {"Log_2026-12-12_1.log", "Log_2026-12-12_2.log", "Log_2025-06-01_1.log"};
    for (const auto& name : kept) WriteBytes(LogFile(name), 5);
    for (const auto& name : deleted) WriteBytes(LogFile(name), 5);

    TavrixLog::Log("start", "T");
    TavrixLog::Flush();

    for (const auto& name : kept) EXPECT_TRUE(fs::exists(LogFile(name))) << name;
    for (const auto& name : deleted) EXPECT_FALSE(fs::exists(LogFile(name))) << name;
    const auto console = Console();
    ASSERT_FALSE(console.empty());
    // Console display is off in this test, so this notice reaches the sink regardless of that
    // setting.
    EXPECT_EQ(console.back(), "Deleted 3 old log file(s).");
}

TEST_F(TavrixLogTest, AFolderFilledInOneDayIsTrimmedOldestFirstToItsLimit) {
    // Twenty full files of today: the age rule keeps them all, the size limit does not.
    const auto now = fs::file_time_type::clock::now();
    for (int n = 1; n <= 20; ++n) {
        const fs::path file = LogFile("Log_2026-12-20_" + std::to_string(n) + ".log");
        WriteBytes(file, static_cast<size_t>(TavrixLog::MAX_FILE_SIZE));
        // Gives the files distinct ages, with number 1 at 59 minutes and number 20 at 40 minutes,
        // so that "oldest first" has one clear order. It has to follow WriteBytes, since writing
        // renews the time.
        fs::last_write_time(file, now - std::chrono::minutes(60 - n));
    }
    TavrixLog::Log("start", "T");
    TavrixLog::Flush();

    // Adds up real sizes after the start, so the file just opened by the writer counts towards the
    // limit too.
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(_dir / "Logs")) total += entry.file_size();
    EXPECT_LE(total, static_cast<uintmax_t>(TavrixLog::MAX_FOLDER_SIZE));
    EXPECT_FALSE(fs::exists(LogFile("Log_2026-12-20_1.log"))) << "the oldest goes first";
    EXPECT_TRUE(fs::exists(LogFile("Log_2026-12-20_19.log")));
    EXPECT_TRUE(fs::exists(LogFile("Log_2026-12-21_1.log")) || fs::exists(LogFile("Log_2026-12-20_21.log")) ||
                fs::exists(LogFile("Log_2026-12-20_20.log")))
        << "the file being written stays";
}

TEST_F(TavrixLogTest, AFileThatCannotBeOpenedIsReportedAndRetriedAtTheNextCheck) {
    // A plain file named Logs makes it impossible to create or open anything below that path,
    // whatever rights the user running the test has.
    WriteBytes(_dir / "Logs", 1);  // a file where the folder should be
    TavrixLog::Log("lost: no file", "T");
    TavrixLog::Flush();
    bool reported = false;
    for (const auto& line : Console()) {
        // Compares only the start of the line, because the text after the last colon is the reason
        // for the failure and differs between systems.
        reported |=
            line.rfind("TavrixLog: Failed to open log file at " + LogFile("Log_2026-12-20_1.log").string() + ": ", 0) == 0;
    }
    EXPECT_TRUE(reported);
    // An empty path is how the logger says that no file is open. The upload tests rely on the same
    // signal.
    EXPECT_TRUE(TavrixLog::CurrentFilePath().empty());

    fs::remove(_dir / "Logs");
    fs::create_directories(_dir / "Logs");
    // With the folder in place, the check itself has to open the file, without a reset or a
    // restart.
    TavrixLog::RollCheckNowForTests();
    TavrixLog::Log("written again", "T");
    TavrixLog::Flush();
    const auto lines = LinesOf(LogFile("Log_2026-12-20_1.log"));
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, so the test leaves open what became of the line logged while
    // there was no file.
    EXPECT_EQ(lines.back(), "[20-12-2026 05:28:58:123] [Info][T]: written again");
}

TEST_F(TavrixLogTest, AFailedRollGoesToTheNonFatalHandler) {
    std::vector<std::string> reports;
    std::mutex reportsMutex;
    TavrixLog::SetNonFatalErrorHandler([&](std::string text) {
        // Guards against the handler being called on a thread other than the one that reads the
        // list below.
        std::lock_guard lock(reportsMutex);
        reports.push_back(std::move(text));
    });
    WriteBytes(LogFile("Log_2026-12-20_1.log"), TavrixLog::MAX_FILE_SIZE - 1);
    fs::create_directories(LogFile("Log_2026-12-20_2.log"));  // the next name is taken by a folder
    // One byte is left in file 1, so this line fills it and the check has to move on to number 2,
    // where a folder makes the open fail.
    TavrixLog::Log("pushes it over", "T");
    TavrixLog::RollCheckNowForTests();
    std::lock_guard lock(reportsMutex);
    // Must be an ASSERT, since the next check reads element 0. The text says "new log file",
    // unlike the message for a failure at start, which goes to the console.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("Failed to open new log file at " + LogFile("Log_2026-12-20_2.log").string() + ": ", 0), 0u)
        << reports[0];
}

TEST_F(TavrixLogTest, LinesLoggedAfterShutdownAreWrittenByTheExitDrain) {
    TavrixLog::Log("before quit", "T");
    TavrixLog::Shutdown();  // the quit event
    TavrixLog::Log("saving on the way out", "T");
    TavrixLog::Shutdown();  // the exit handler
    // The test never calls Flush, so each Shutdown has to write what is queued, and the second
    // must still work after the first has stopped the writer.
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")),
              (std::vector<std::string>{"[20-12-2026 05:28:58:123] [Info][T]: before quit",
                                        "[20-12-2026 05:28:58:123] [Info][T]: saving on the way out"}));
}

// An empty component whose only use is to give the routine host something in the scene to run
// routines on.
struct UploadHost : engine::Component {};

// The upload runs on the routine host in the frame loop.
class TavrixLogUploadTest : public TavrixLogTest {
protected:
    void SetUp() override {
        // The base comes first, so the clock, folder and console sink are in place before the host
        // exists.
        TavrixLogTest::SetUp();
        engine::Scene::Clear();
        engine::Time::Reset();
        _hostObject = &engine::GameObject::Create("TavrixSDK");
        TavrixRoutineHost::Initialize(_hostObject->AddComponent<UploadHost>());
    }
    void TearDown() override {
        // Clearing the scene stops an upload still waiting on the host. That happens before the
        // host is detached and before the base resets the logger.
        engine::Scene::Clear();
        TavrixRoutineHost::Detach();
        TavrixLogTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _loop.Step();
    }
    // Static because it supplies the initializer of _backend, before the fixture is fully built. A
    // fixed step makes every frame 1/60 s, however fast the machine is.
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    engine::platform::HeadlessBackend _backend{Config()};
    engine::FrameLoop _loop{_backend};
    engine::GameObject* _hostObject = nullptr;
};

TEST_F(TavrixLogUploadTest, UploadGetsTheClosedFileAndLinesLoggedMeanwhileFollowAfterIt) {
    bool release = false;
    std::string uploadedPath;
    std::string uploadedText;
    // The body runs up to its first co_await inside SendLogs, so the path and text can be checked
    // right after that call. The routine then stays suspended until a frame finds release true.
    TavrixLog::SetUploadLogsHandler([&](std::string path) -> engine::Routine {
        uploadedPath = path;
        uploadedText = ReadAll(path);
        co_await engine::WaitUntil([&] { return release; });
    });
    TavrixLog::Log("before upload", "T");
    TavrixLog::SendLogs();
    EXPECT_EQ(uploadedPath, LogFile("Log_2026-12-20_1.log").string());
    // No Flush came before SendLogs, so the call itself has to write the queued line and close the
    // file before the handler reads it.
    EXPECT_NE(uploadedText.find("[Info][T]: before upload"), std::string::npos) << "the last drain ran first";
    EXPECT_TRUE(TavrixLog::CurrentFilePath().empty()) << "no file is open during the upload";

    _clock.AdvanceMilliseconds(2000);
    // Queued only, as the writer is stopped. It keeps the stamp of this call, 58.123 s plus 2 s,
    // which gives 05:29:00:123, though it is written after the upload.
    TavrixLog::Log("during upload", "T");
    TavrixLog::SendLogs();  // no open file: nothing
    Frames(3);
    EXPECT_TRUE(TavrixLog::CurrentFilePath().empty());
    release = true;
    Frames(2);
    TavrixLog::Log("after upload", "T");
    TavrixLog::Flush();
    // The file is far below the size limit, so the restarted writer continues number 1 instead of
    // opening number 2.
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")),
              (std::vector<std::string>{"[20-12-2026 05:28:58:123] [Info][T]: before upload",
                                        "[20-12-2026 05:29:00:123] [Info][T]: during upload",
                                        "[20-12-2026 05:29:00:123] [Info][T]: after upload"}));
}

TEST_F(TavrixLogUploadTest, AnUploadThatIsStoppedOrThrowsStillRestartsTheWriter) {
    // An hour-long wait cannot finish within the test, so only the destruction of the host can end
    // this upload.
    TavrixLog::SetUploadLogsHandler([](std::string) -> engine::Routine { co_await engine::WaitForSecondsRealtime(3600); });
    TavrixLog::Log("one", "T");
    TavrixLog::SendLogs();
    EXPECT_TRUE(TavrixLog::CurrentFilePath().empty());
    engine::GameObject::DestroyImmediate(*_hostObject);  // its routines stop
    Frames(1);
    // The writer has to come back even though the routine was cut off and never reached its end.
    EXPECT_EQ(TavrixLog::CurrentFilePath(), LogFile("Log_2026-12-20_1.log"));

    // The first host was destroyed above, so the second half needs a new one to get as far as
    // calling the handler.
    auto& host = engine::GameObject::Create("TavrixSDK").AddComponent<UploadHost>();
    TavrixRoutineHost::Initialize(host);
    // Without any co_ keyword this lambda is an ordinary function, so the exception leaves the
    // handler call itself and no routine is ever created.
    TavrixLog::SetUploadLogsHandler([](std::string) -> engine::Routine { throw std::runtime_error("no network"); });
    TavrixLog::SendLogs();
    Frames(1);
    TavrixLog::Log("two", "T");
    TavrixLog::Flush();
    const auto lines = LinesOf(LogFile("Log_2026-12-20_1.log"));
    // The three lines are "one", the error about the upload, and "two". The error is logged by
    // TavrixLog itself under its own tag.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[20-12-2026 05:28:58:123] [Error][TavrixLog]: Log upload failed to start: no network");
    EXPECT_EQ(lines[2], "[20-12-2026 05:28:58:123] [Info][T]: two");
}

TEST_F(TavrixLogUploadTest, AfterUploadingAFullFileTheWriterMovesToTheNextNumber) {
    WriteBytes(LogFile("Log_2026-12-20_1.log"), TavrixLog::MAX_FILE_SIZE - 10);
    TavrixLog::SetUploadLogsHandler([](std::string) -> engine::Routine { co_return; });
    TavrixLog::Log("pushes the file over the limit", "T");
    TavrixLog::SendLogs();  // the upload ends at once; the writer restarts inside the call
    // No roll check and no frame is needed: the restart picks a file by the same rule as a first
    // start and finds number 1 full.
    EXPECT_EQ(TavrixLog::CurrentFilePath(), LogFile("Log_2026-12-20_2.log"));
}

TEST_F(TavrixLogTest, UploadThatCannotRunStillRestartsFileLogging) {
    bool called = false;
    TavrixLog::SetUploadLogsHandler([&](std::string) -> engine::Routine {
        called = true;
        co_return;
    });
    TavrixLog::Log("before upload", "T");
    // This test uses the base fixture, which sets up no host. Logging has to go on in the same
    // file although the handler never ran.
    TavrixLog::SendLogs();  // no routine host yet: the upload is dropped
    TavrixLog::Log("after upload", "T");
    TavrixLog::Flush();
    EXPECT_FALSE(called);
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")).size(), 2u);
    EXPECT_EQ(TavrixLog::CurrentFilePath(), LogFile("Log_2026-12-20_1.log"));
}

TEST_F(TavrixLogTest, SendLogsWithoutHandlerOrWithFileLoggingOffDoesNothing) {
    TavrixLog::Log("a", "T");
    TavrixLog::SendLogs();
    // There was no Flush, so the file has to be open as soon as the first Log has started the
    // writer. SendLogs without a handler must not close it.
    EXPECT_EQ(TavrixLog::CurrentFilePath(), LogFile("Log_2026-12-20_1.log"));
    int calls = 0;
    TavrixLog::SetUploadLogsHandler([&](std::string) -> engine::Routine {
        ++calls;
        co_return;
    });
    TavrixLog::SetFileLoggingActive(false);
    TavrixLog::SendLogs();
    TavrixLog::SetFileLoggingActive(true);
    // Here a handler is set, so the count of 0 comes from file logging being off at the time of
    // the call.
    EXPECT_EQ(calls, 0);
    TavrixLog::Log("b", "T");
    TavrixLog::Flush();
    EXPECT_EQ(LinesOf(LogFile("Log_2026-12-20_1.log")).size(), 2u);
}

// Several threads log while the file rolls by size at every writer cycle: every line arrives
// exactly once and each thread's lines keep their order across files.
TEST_F(TavrixLogTest, ManyWritersLoseNothingWhileTheFileRolls) {
    // Brings the size check down to every cycle, where the fixture normally keeps it out of the
    // way.
    TavrixLog::SetWriterCadenceForTests(1, 1);
    constexpr int kThreads = 6;
    constexpr int kLines = 3000;
    const std::string padding(150, 'p');
    TavrixLog::EnsureStarted();
    // Halfway every worker waits until the first ~1.3 MB have rolled over; in the second half
    // the main thread keeps asking for roll checks while the workers write.
    std::latch halfway(kThreads);
    std::latch resume(1);
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i) {
                // Each worker reports in and then parks, so the first roll check below runs with
                // exactly half of the lines logged and nobody writing.
                if (i == kLines / 2) {
                    halfway.count_down();
                    resume.wait();
                }
                TavrixLog::Log(WorkerLine(t, i, padding), "Worker");
            }
            // Tells the main thread when to stop asking for roll checks. It cannot join first, as
            // the checks are meant to overlap with the writing.
            done++;
        });
    }
    halfway.wait();
    TavrixLog::RollCheckNowForTests();
    resume.count_down();
    while (done.load() < kThreads) TavrixLog::RollCheckNowForTests();
    // All workers must have finished before Flush, or lines could still be logged after the files
    // are read.
    for (auto& th : threads) th.join();
    TavrixLog::Flush();

    // Keyed by the number so that files are read in the order they were written. Sorted as text,
    // number 10 would come before number 2.
    std::map<int, fs::path> files;
    for (const auto& entry : fs::directory_iterator(_dir / "Logs")) {
        const std::string name = entry.path().filename().string();
        // Drops the 15-character prefix, and stoi stops at the dot: "10.log" gives 10.
        files[std::stoi(name.substr(std::string("Log_2026-12-20_").size()))] = entry.path();
    }
    // The first half is 9000 lines of at least 198 characters, about 1.78 million, so the check
    // made while the workers were parked has to roll.
    EXPECT_GE(files.size(), 2u) << "the first half alone is past 1 MiB";
    // Holds the index expected next from each thread. A lost, repeated or reordered line breaks
    // the match at once, and carrying the values over from file to file checks the order across
    // rolls.
    std::vector<int> next(kThreads, 0);
    for (const auto& [number, path] : files) {
        for (const std::string& line : LinesOf(path)) {
            int t = -1, i = -1;
            // The clock stands still, so the timestamp can be part of the pattern. A result of 2
            // means both numbers were read; a line torn by another thread would not match.
            ASSERT_EQ(std::sscanf(line.c_str(), "[20-12-2026 05:28:58:123] [Info][Worker]: t%d #%d", &t, &i), 2) << line;
            ASSERT_TRUE(t >= 0 && t < kThreads);
            ASSERT_EQ(i, next[t]) << "thread " << t << " in file " << number;
            next[t]++;
        }
    }
    // Catches lines missing at the very end, which the comparison inside the loop cannot notice.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
}

}  // namespace
