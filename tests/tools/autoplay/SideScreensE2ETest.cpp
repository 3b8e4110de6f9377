// The journey's side-screen visits on a fresh game past the levels that unlock them, by touch
// alone: each starts and ends on the home screen, and none meets a fault, a silent button or an
// error line.
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "LetterbreakPaths.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/tools/autoplay/AutoplayTestSupport.h"
#include "tools/autoplay/Board.h"
#include "tools/autoplay/Journey.h"
#include "tools/autoplay/Ledger.h"
#include "tools/autoplay/Session.h"
#include "tools/autoplay/SideScreens.h"
#include "tools/autoplay/Touch.h"

namespace autoplay {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// A Saturday noon: the weekend event is on.
constexpr engine::DateTime SATURDAY{2026, 12, 26, 12, 0, 0, 0};
constexpr int START_LEVEL = 40;  // past the wheel, the leaderboard, the dash and the weekend event
constexpr int WINS_A_DAY = 3;    // enough for the dash's first reward and the weekend's first stage

using autoplaytest::Joined;

class SideScreensE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_side_screens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _session = std::make_unique<Session>(std::filesystem::path(LETTERBREAK_BUILD_DIR) / "data",
                                             std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote");
        _touch = std::make_unique<Touch>(*_session);
    }
    void TearDown() override {
        _touch.reset();
        _session.reset();
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
        std::filesystem::remove(LedgerState());
    }
    std::filesystem::path LedgerState() const { return _dir.parent_path() / (_dir.filename().string() + ".ledger.json"); }

    // A player long past the first levels, whose one-time menu tutorials are behind them; the
    // leaderboard's intro and today's wheel are still ahead.
    void Boot() {
        std::vector<std::string> faults;
        _session->Clock().SetLocal(SATURDAY);
        const bool booted = _session->Boot(
            _dir, [] { autoplaytest::SeedPastTheFirstTutorials(START_LEVEL); }, faults);
        ASSERT_TRUE(booted) << Joined(faults);
        ASSERT_TRUE(_session->StepUntil([&] { return _session->MenuReady(); }, 6000)) << "start-up never opened the menu";
    }

    // A campaign level from the Play button, won on the board, and back home; a win that ends a
    // chapter offers only the next chapter, whose level is won too.
    void WinLevel(JourneyContext& ctx) {
        ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
        ASSERT_TRUE(_touch->TapNamed("StartLevelMenuView")) << Joined(_touch->Faults());
        for (int level = 0; level < 3; ++level) {
            ASSERT_TRUE(_session->StepUntil([&] { return _session->LevelRunning(); }, 6000)) << "no level opened";
            const BoardResult result = PlayBoard(*_session, _touch.get());
            ASSERT_TRUE(result.won) << Joined(result.faults);
            ASSERT_TRUE(_session->StepUntil([&] { return _session->MenuReady(); }, 6000)) << "the win never returned to the menu";
            if (SettleHome(ctx)) return;
            ASSERT_TRUE(_touch->Find("NextChapterMenuView").has_value()) << Joined(_touch->Faults());
            _touch->Faults().clear();
            ASSERT_TRUE(_touch->TapNamed("NextChapterMenuView")) << Joined(_touch->Faults());
        }
        FAIL() << "three chapters in a row";
    }

    std::filesystem::path _dir;
    std::unique_ptr<Session> _session;
    std::unique_ptr<Touch> _touch;
};

TEST_F(SideScreensE2ETest, EveryVisitRunsByTouchFromHomeToHomeOverTwoDays) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The game's own guard ends an ad whose close never arrives, and says so.
    std::vector<std::string> guarded;
    _session->SetLogListener([&](std::string_view line) {
        if (line.find("did not close within") != std::string_view::npos) guarded.emplace_back(line);
    });
    std::mt19937 rng(2027);
    // What the visits read off the screens, held against what the game booked.
    Ledger ledger(_dir / "prefs.db", LedgerState());
    std::vector<std::string> visited;
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        DayReport report;
        report.day = day;
        JourneyContext ctx{*_touch, rng, day, &ledger, *_session, _session->Clock(), report, SystemLanguage::English};
        for (int win = 0; win < WINS_A_DAY; ++win) ASSERT_NO_FATAL_FAILURE(WinLevel(ctx));
        ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
        for (const VisitEntry& entry : RegisteredVisits()) {
            SCOPED_TRACE(entry.name);
            EXPECT_TRUE(entry.visit(ctx)) << Joined(_touch->Faults());
            EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
            _touch->Faults().clear();
            visited.push_back(entry.name);
        }
        const SystemLanguage to = day == 0 ? SystemLanguage::German : SystemLanguage::English;
        ASSERT_TRUE(RegisteredLanguageChange()) << "no language change registered";
        EXPECT_TRUE(RegisteredLanguageChange()(ctx, to)) << Joined(_touch->Faults());
        EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), to);
        EXPECT_EQ(Joined(_touch->Faults()), "");
        // Every reward a visit read off the screen was booked, and once. (The level ends' own
        // rewards are the level player's to read.)
        for (const std::string& fault : ledger.Check()) {
            EXPECT_EQ(fault.find("shown but not booked"), std::string::npos) << fault;
            EXPECT_EQ(fault.find("booked twice"), std::string::npos) << fault;
        }
        EXPECT_EQ(Joined(_session->ErrorLines()), "");
        // Every visit that pays read what it paid off the screen.
        for (const char* source :
             {"wheel free spin coin", "wheel rewarded spin coin", "shop purchase coin", "shop approved order coin"})
            EXPECT_GT(report.rewards[source], 0) << source;
        _touch->Faults().clear();
        _session->ClearErrorLines();
        _session->Clock().AdvanceSeconds(86400);
    }
    EXPECT_GE(visited.size(), 16u);
    // The second day's first rewarded spin never reported its close.
    EXPECT_TRUE(std::any_of(guarded.begin(), guarded.end(), [](const std::string& line) {
        return line.find("Rewarded ad did not close") != std::string::npos;
    })) << Joined(guarded);
}

// The profile visit changes the picture on the days it saves: the ticked picture is the chosen
// one, and tapping it again changes nothing, so the visit must pick another and see the tick move.
TEST_F(SideScreensE2ETest, ProfileVisitsSaveAnotherPictureEveryTime) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    std::mt19937 rng(2);  // a seed whose picks would land on the chosen picture
    DayReport report;
    report.day = 1;  // a day the visit saves
    JourneyContext ctx{*_touch, rng, 1, nullptr, *_session, _session->Clock(), report, SystemLanguage::English};
    ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    ASSERT_TRUE(VisitLeaderboard(ctx)) << Joined(_touch->Faults());  // its intro unlocks the profile tile
    ASSERT_TRUE(SettleHome(ctx)) << Joined(_touch->Faults());
    ASSERT_TRUE(_touch->Find("ProfileMenuView").has_value()) << "no profile tile after the leaderboard's intro";
    const auto selected = [] { return engine::io::Prefs::GetInt(DataScope::ConfigKey(Keys::SELECTED_AVATAR_ID_KEY), 0); };
    for (int visit = 0; visit < 24; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        const int before = selected();
        ASSERT_TRUE(VisitProfile(ctx)) << Joined(_touch->Faults());
        EXPECT_EQ(Joined(_touch->Faults()), "");
        EXPECT_TRUE(AtHome(*_session)) << "the visit did not end on the home screen";
        EXPECT_NE(selected(), before) << "the saved picture is the one chosen before";
    }
    EXPECT_EQ(Joined(_session->ErrorLines()), "");
}

}  // namespace
}  // namespace autoplay
