// The journey's kills: seeded points, the progress file beside the data folder, the worker that
// kills itself at its point and the supervisor that starts it again.
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Supervisor.h"
#include "support/TempDir.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(KillPlanTest, TheSeedFixesThePointsAndSpreadsThemOverTheJourney) {
    const auto plan = autoplay::PlanKills(2027, 30, 30, 5000);
    ASSERT_EQ(plan.size(), 30u);
    EXPECT_EQ(plan, autoplay::PlanKills(2027, 30, 30, 5000)) << "reproducible";
    EXPECT_NE(plan, autoplay::PlanKills(2028, 30, 30, 5000));
    for (size_t k = 0; k < plan.size(); ++k) {
        EXPECT_EQ(plan[k].day, static_cast<int>(k)) << "one kill in each thirtieth of the journey";
        EXPECT_GE(plan[k].frame, 60);
        EXPECT_LE(plan[k].frame, 5000);
    }
    // Plain frames and every window take turns.
    std::set<std::string> windows;
    for (const autoplay::KillPoint& point : plan) windows.insert(point.window);
    EXPECT_EQ(windows, (std::set<std::string>{"", "level_end", "ad", "order"}));
    const auto two = autoplay::PlanKills(7, 2, 3);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_LE(two[0].day, 1);
    EXPECT_GE(two[1].day, 1);
    EXPECT_LE(two[1].day, 2);
    EXPECT_TRUE(autoplay::PlanKills(7, 0, 3).empty());
}

TEST(JourneyProgressTest, LivesBesideTheDataFolderAndIsReplacedWhole) {
    TempDir dir;
    const auto path = autoplay::JourneyProgress::PathFor(dir.Path() / "journey/");
    EXPECT_EQ(path, dir.Path() / "journey.journey.json");
    EXPECT_FALSE(autoplay::JourneyProgress::Load(path)) << "absent";

    autoplay::JourneyProgress progress;
    progress.day = 4;
    progress.step = 7;
    progress.clockUtcMs = 1'790'000'000'123;
    progress.rng = "5489 1 2";
    progress.kills = 3;
    progress.journey = {{"played", {{"campaign", 41}}}};
    ASSERT_TRUE(progress.Save(path));
    const auto loaded = autoplay::JourneyProgress::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->day, 4);
    EXPECT_EQ(loaded->step, 7);
    EXPECT_EQ(loaded->clockUtcMs, 1'790'000'000'123);
    EXPECT_EQ(loaded->rng, "5489 1 2");
    EXPECT_EQ(loaded->kills, 3);
    EXPECT_EQ(loaded->journey["played"]["campaign"], 41);
    EXPECT_FALSE(loaded->finished);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file is left";

    std::ofstream(path) << "{\"day\":";
    EXPECT_FALSE(autoplay::JourneyProgress::Load(path)) << "damaged";
}

TEST(KillSwitchTest, RaisesSigkillOnItselfAtItsFrameOfItsDayOrAtTheEndOfAShorterDay) {
    // The frames of the days before its day do not count towards its point: a worker that
    // plays a long day first still dies 300 frames into the next one.
    autoplay::KillSwitch kill(autoplay::KillPoint{2, 300, ""});
    for (int frame = 0; frame < 5000; ++frame) kill.OnFrame(1);
    kill.OnFrame(1, true);
    for (int frame = 1; frame < 300; ++frame) kill.OnFrame(2);
    kill.OnFrame(3, true);
    EXPECT_EXIT(kill.OnFrame(2), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EXIT(kill.OnFrame(2, true), ::testing::KilledBySignal(SIGKILL), "");
    // One aimed at a window waits past its frame for the window, which no game here opens,
    // and takes the day's end.
    autoplay::KillSwitch aimed(autoplay::KillPoint{0, 10, "ad"});
    for (int frame = 0; frame < 1000; ++frame) aimed.OnFrame(0);
    EXPECT_EXIT(aimed.OnFrame(0, true), ::testing::KilledBySignal(SIGKILL), "");
    autoplay::KillSwitch unarmed;
    for (int frame = 0; frame < 1000; ++frame) unarmed.OnFrame(0);
    unarmed.OnFrame(0, true);
}

TEST(KillSwitchTest, LeavesItsNoteOfTheKillForTheNextStartsLedger) {
    TempDir dir;
    const auto note = autoplay::JourneyProgress::PathFor(dir.Path() / "journey", autoplay::KILL_NOTE_SUFFIX);
    autoplay::KillSwitch kill(autoplay::KillPoint{0, 120, ""}, note);
    for (int frame = 1; frame < 120; ++frame) kill.OnFrame(0);
    EXPECT_FALSE(std::filesystem::exists(note)) << "written only as it kills";
    EXPECT_EXIT(kill.OnFrame(0), ::testing::KilledBySignal(SIGKILL), "");
    const auto written = autoplay::KillNote::Load(note);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->killFrame, 120);
}

class SupervisorTest : public ::testing::Test {
protected:
    // A worker that notes its arguments and, given a kill point, writes its progress and kills
    // itself; `last` runs at the end of a worker without one.
    autoplay::SupervisorOptions Options(const std::string& last, int kills) {
        const std::string script = "echo \"$*\" >> '" + (_dir.Path() / "starts").string() +
                                   "'\n"
                                   "case \"$*\" in *--kill-day*) echo '{\"day\":0}' > '" +
                                   _progress.string() + "'; kill -9 $$;; esac\n" + last;
        return {"/bin/sh", {"-c", script, "worker", "--journey-worker"}, _progress, autoplay::PlanKills(11, kills, 3)};
    }

    TempDir _dir;
    std::filesystem::path _progress = _dir.Path() / "journey.journey.json";
};

TEST_F(SupervisorTest, StartsTheWorkerAgainAfterEachKillWithTheNextPoint) {
    autoplay::SupervisorOptions options = Options("exit 0", 2);
    const auto plan = options.kills;
    autoplay::Supervisor supervisor(options);
    EXPECT_EQ(supervisor.Run(), 0) << ::testing::PrintToString(supervisor.Faults());
    EXPECT_EQ(supervisor.KillsSurvived(), 2);
    const auto started = [](const autoplay::KillPoint& point) {
        return fmt::format("--journey-worker {0}", fmt::join(autoplay::KillSwitch::Arguments(point), " "));
    };
    EXPECT_THAT(Lines(_dir.Path() / "starts"), ElementsAre(started(plan[0]), started(plan[1]), "--journey-worker"));
    const auto progress = autoplay::JourneyProgress::Load(_progress);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->kills, 2) << "the supervisor adds each kill to the progress the worker reads";
}

TEST_F(SupervisorTest, AWorkerThatDiesOtherwiseOrEndsBeforeItsKillIsAFault) {
    struct Case {
        const char* last;
        int kills;
        int status;
        const char* fault;  // nullptr: none
    } cases[] = {
        {"exit 1", 1, 1, nullptr},  // the journey's own faults: its status, after the kill
        {"kill -SEGV $$", 1, 1, "a journey worker died of signal 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        std::filesystem::remove(_dir.Path() / "starts");
        autoplay::Supervisor supervisor(Options(c.last, c.kills));
        EXPECT_EQ(supervisor.Run(), c.status);
        if (c.fault != nullptr) {
            EXPECT_THAT(supervisor.Faults(), ElementsAre(HasSubstr(c.fault)));
        } else {
            EXPECT_TRUE(supervisor.Faults().empty());
        }
    }
    // A worker that never raises its kill: it ended with the kill still planned.
    autoplay::SupervisorOptions options = Options("exit 0", 1);
    options.arguments[1] = "exit 0";
    autoplay::Supervisor supervisor(options);
    EXPECT_EQ(supervisor.Run(), 1);
    EXPECT_THAT(supervisor.Faults(), ElementsAre("the journey ended with 1 of 1 kills still planned"));
}

}  // namespace
