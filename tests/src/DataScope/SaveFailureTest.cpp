// A win recorded while the store cannot take it (the disk full, another process holding the
// database) is not lost: a real child process records it, the fault comes and goes, the child
// is killed with SIGKILL, and the store it leaves behind is opened again.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"
#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "support/ChildProcess.h"
#include "support/HookedVfs.h"
#include "support/TempDir.h"
#include "tests/support/PersistenceTestSupport.h"

using engine::io::Prefs;

namespace {

constexpr const char* CHILD_DIR_ENV = "LETTERBREAK_SAVE_FAULT_CHILD_DIR";
constexpr const char* DISK_FULL_MARKER = "disk-full";
constexpr const char* DB_NAME = "prefs.db";

std::unique_ptr<DataScope> OpenData() {
    auto data = std::make_unique<DataScope>(nullptr);
    data->SetSelectedLanguageProvider([] { return std::string("english"); });
    data->InitializeManagers();
    return data;
}

// The child: the game's store on a disk that is full while the marker file exists. Commands:
// 'w' records a win as the level manager does, 's' runs the frame loop for two retry periods.
// Each reports whether changes are still pending, then the current level.
[[noreturn]] void RunChild(const std::filesystem::path& dir) {
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    engine::io::Files::SetPersistentDir(dir);
    RemoteValues::ResetForTests();
    RemoteConfigService defaults;
    defaults.Initialize();
    FullDiskVfs disk(dir / DISK_FULL_MARKER);
    if (!Prefs::Open(dir / DB_NAME)) ::_exit(3);
    std::unique_ptr<DataScope> data = OpenData();
    engine::platform::HeadlessBackend backend{};
    engine::FrameLoop loop(backend);
    const auto report = [&data] {
        ChildProcess::Report(Prefs::HasPendingChanges() ? 1 : 0);
        ChildProcess::Report(data->GetCurrentLevel());
    };
    report();
    for (char command; (command = ChildProcess::NextCommand()) != '\0';) {
        if (command == 'w') {
            data->ClearLevelProgress();
            data->SetCurrentLevel(data->GetCurrentLevel() + 1);
        } else if (command == 's') {
            loop.Run(2 * engine::FrameLoop::PREFS_RETRY_FRAMES);
        }
        report();
    }
    ::_exit(0);
}

// Before the tests, so everything the game needs is constructed; the child never returns.
class ChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* dir = std::getenv(CHILD_DIR_ENV)) RunChild(dir);
    }
};
const auto* const g_childEnvironment = ::testing::AddGlobalTestEnvironment(new ChildEnvironment);

struct Report {
    bool pending = false;
    int level = 0;
};

std::optional<Report> ReadReport(ChildProcess& child) {
    const std::optional<int> pending = child.Read();
    const std::optional<int> level = child.Read();
    if (!pending || !level) return std::nullopt;
    return Report{*pending != 0, *level};
}

using SaveFailureTest = PersistenceTest;

TEST_F(SaveFailureTest, AWinMadeWhileSavesFailSurvivesAKillOnceTheStoreCanTakeIt) {
    struct Case {
        const char* fault;
        bool freedBeforeTheKill;
    };
    // Disk full, then freed, then kill -9: the frame loop's retry wrote the win. A lock held
    // past the kill: the next start writes it.
    const Case cases[] = {{"disk full", true}, {"database held by another process", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TempDir dir;
        const bool diskFull = std::string(c.fault) == "disk full";
        ChildProcess child({{CHILD_DIR_ENV, dir.Path().string()}});
        ASSERT_TRUE(child.IsRunning());
        const std::optional<Report> started = ReadReport(child);
        ASSERT_TRUE(started.has_value()) << "the child did not start";
        const int levelBefore = started->level;

        sqlite3* holder = nullptr;
        if (diskFull) {
            std::ofstream(dir / DISK_FULL_MARKER) << "full";
        } else {
            ASSERT_EQ(sqlite3_open((dir / DB_NAME).c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        ASSERT_TRUE(child.Send('w'));
        const std::optional<Report> won = ReadReport(child);
        ASSERT_TRUE(won.has_value());
        EXPECT_TRUE(won->pending) << "the save went through the fault";
        EXPECT_EQ(won->level, levelBefore + 1);

        if (c.freedBeforeTheKill) std::filesystem::remove(dir / DISK_FULL_MARKER);
        ASSERT_TRUE(child.Send('s'));
        const std::optional<Report> stepped = ReadReport(child);
        ASSERT_TRUE(stepped.has_value());
        EXPECT_EQ(stepped->pending, !c.freedBeforeTheKill);
        ASSERT_TRUE(child.KillNow());
        if (holder != nullptr) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }

        engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
        ASSERT_TRUE(Prefs::Open(dir / DB_NAME));
        EXPECT_FALSE(Prefs::IsSaveFailing());
        EXPECT_EQ(OpenData()->GetCurrentLevel(), levelBefore + 1) << "the win was lost";
        Prefs::Close();
        engine::SetEngineLogSink({});
    }
}

}  // namespace
