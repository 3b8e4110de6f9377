// The options object on its own: what it answers with no game around it, the start-up in each
// kind of build, and the downloaded level check over level folders laid out by the test.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/DebugOptions/SROptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/DebugPanel/DebugPanel.h"
#include "services/DebugPanel/DebugPanelOverlay.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/TempDir.h"

using services::DebugPanel;

namespace {

// A console line without the colour a warning is shown in.
std::string Plain(std::string line) {
    // Erases up to and including the first '>': "<color=red>abc</color>" becomes "abc</color>"
    // here and "abc" after the next line. If there were no '>', npos + 1 wraps to 0 and nothing is
    // erased.
    if (line.rfind("<color=", 0) == 0) line.erase(0, line.find('>') + 1);
    if (const size_t end = line.rfind("</color>"); end != std::string::npos) line.erase(end);
    return line;
}

// The options object, the panel and the scene are reached through static calls, so they outlive a
// single test. Tests therefore call OnStartup themselves with the build flags they want, and the
// fixture takes everything down afterwards.
class SROptionsTest : public ::testing::Test {
protected:
    // Also runs when an ASSERT ends a test early. Without it a started panel or its scene object
    // could reach the release build test, which expects neither to exist.
    void TearDown() override {
        SROptions::ResetForTests();
        engine::Scene::Clear();
    }
    LogCapture log;
};

// Every option, in the panel's order, with its category, sort number, name and kind.
TEST_F(SROptionsTest, TheDevelopmentBuildStartsThePanelWithEveryOptionInItsPlace) {
    SROptions::OnStartup(DebugBuildFlags{true, false, false});
    ASSERT_NE(SROptions::Current(), nullptr);
    ASSERT_TRUE(DebugPanel::IsInitialized());
    EXPECT_NE(engine::GameObject::Find(services::DebugPanelOverlay::OBJECT_NAME), nullptr);
    using Kind = services::DebugOption::Kind;
    // One expected option. Sort numbers may repeat within a category, as the three 6s under "06.
    // Ads" show, so the position in the table also fixes the order of such ties.
    struct Row {
        const char* category;
        int sort;
        const char* displayName;
        const char* name;
        Kind kind;
    };
    // clang-format off
    const Row expected[] = {
        {"01. Level", 1, "Set Current Level", "SetCurrentLevel", Kind::Int},
        {"01. Level", 2, "Win Level", "WinLevel", Kind::Action},
        {"01. Level", 4, "Show First Letter", "ShowFirstLetter", Kind::Bool},
        {"01. Level", 5, "Downloaded Level Check", "LevelCheck", Kind::Action},
        {"01. Level", 6, "Save Level Active", "SaveLevelActive", Kind::Bool},
        {"03. Inventory", 1, "Coins", "CoinsToAdd", Kind::Int},
        {"03. Inventory", 4, "Hint", "HintBoosterToAdd", Kind::Int},
        {"03. Inventory", 5, "Firework", "FireworkBoosterToAdd", Kind::Int},
        {"03. Inventory", 12, "Update Inventory", "UpdateInventory", Kind::Action},
        {"05. Gameplay", 1, "Max Single Column Word Count", "MaxSingleColumnWordCount", Kind::Int},
        {"05. Gameplay", 12, "Level End Progress", "LevelEndProgress", Kind::Int},
        {"05. Gameplay", 13, "Short Free Pack Cooldown", "ShortFreePackCooldown", Kind::Bool},
        {"05. Gameplay", 14, "Show All Extra Words", "ShowAllExtraWords", Kind::Action},
        {"05. Gameplay", 15, "Hide Celebration Texts", "HideCelebrationTexts", Kind::Bool},
        {"05. Gameplay", 16, "Level End Animation Type", "LevelEndAnimationType", Kind::Int},
        {"05. Gameplay", 17, "Logs Active", "LogsActive", Kind::Bool},
        {"05. Gameplay", 18, "Include Stack Trace", "IncludeStackTrace", Kind::Bool},
        {"05. Gameplay", 19, "File Logging Active", "FileLoggingActive", Kind::Bool},
        {"05. Gameplay", 20, "Expression Scenario", "DebugExpressionScenario", Kind::Enum},
        {"05. Gameplay", 21, "Show Expression", "ShowExpression", Kind::Action},
        {"05. Gameplay", 22, "Make Player Purchaser", "MakePlayerPurchaser", Kind::Action},
        {"06. Ads", 1, "ShowMeditationDebugger", "ShowMeditationDebugger", Kind::Action},
        {"06. Ads", 5, "Show Ads Monitor", "ShowAdsMonitor", Kind::Action},
        {"06. Ads", 6, "Hide Ads Monitor", "HideAdsMonitor", Kind::Action},
        {"06. Ads", 6, "Banner Active", "BannerActive", Kind::Bool},
        {"06. Ads", 6, "Interstitial Active", "InterstitialActive", Kind::Bool},
        {"06. Ads", 7, "Skip Rewarded", "SkipRewarded", Kind::Bool},
        {"07. Background", 1, "Active Background Index", "ActiveBackgroundIndex", Kind::Int},
        {"07. Background", 2, "Set Active Background", "SetActiveBackground", Kind::Action},
        {"08. Daily Dash", 1, "Reset Daily Dash", "ResetDailyDash", Kind::Action},
        {"08. Daily Puzzle", 1, "Add Debug Days", "AddDebugDays", Kind::Int},
        {"08. Daily Puzzle", 2, "Reset Daily Puzzle", "ResetDailyPuzzle", Kind::Action},
        {"09. Fortune Wheel", 1, "Complete Fortune Wheel", "CompleteFortuneWheel", Kind::Action},
        {"09. Fortune Wheel", 2, "Reset Fortune Wheel Data", "ResetFortuneWheelData", Kind::Action},
        {"09. Utility", 10, "Send Logs", "SendLogs", Kind::Action},
        {"10. Leaderboard", 2, "Finish As 1st", "FinishLeaderboardAsFirst", Kind::Action},
        {"10. Leaderboard", 3, "Finish As 2nd", "FinishLeaderboardAsSecond", Kind::Action},
        {"10. Leaderboard", 4, "Finish As 3rd", "FinishLeaderboardAsThird", Kind::Action},
        {"10. Leaderboard", 5, "Play Currency Collect", "PlayLeaderboardCurrencyCollect", Kind::Action},
        {"10. Saga Journey", 1, "Reset Saga Journey", "ResetSagaJourney", Kind::Action},
        {"10. Saga Journey", 2, "Complete Saga Journey Step", "CompleteSagaJourneyStep", Kind::Action},
        {"10. Saga Journey", 3, "Step Number", "SagaJourneyStepNumber", Kind::Int},
        {"10. Saga Journey", 4, "Go To Saga Journey Step", "GoToSagaJourneyStep", Kind::Action},
        {"11. Leaderboard", 1, "Tile Count", "LeaderboardTileCount", Kind::Int},
    };
    // clang-format on
    const auto options = DebugPanel::Options();
    // Must be an ASSERT: the loop below uses the index of options for expected as well, and a
    // longer option list would read past the end of the array.
    ASSERT_EQ(options.size(), std::size(expected));
    for (size_t i = 0; i < options.size(); ++i) {
        // Category and name failures print the index, because a wrong name would not tell which
        // row is meant; the other checks print the expected name.
        EXPECT_EQ(options[i]->category, expected[i].category) << i;
        EXPECT_EQ(options[i]->sort, expected[i].sort) << expected[i].name;
        EXPECT_EQ(options[i]->displayName, expected[i].displayName) << expected[i].name;
        EXPECT_EQ(options[i]->name, expected[i].name) << i;
        EXPECT_EQ(options[i]->kind, expected[i].kind) << expected[i].name;
    }
    // The enum option carries its value names for display. The count and one name near the end
    // catch a value that was added, dropped or moved.
    EXPECT_EQ(DebugPanel::Find("DebugExpressionScenario")->enumNames.size(), 9u);
    EXPECT_EQ(DebugPanel::Find("DebugExpressionScenario")->enumNames[7], "RareHardIncredible");
    // A second start-up keeps the one object.
    SROptions* first = SROptions::Current();
    // The same pointer and an unchanged option count together show that a repeated start-up
    // neither replaces the object nor registers its options a second time.
    SROptions::OnStartup(DebugBuildFlags{true, false, false});
    EXPECT_EQ(SROptions::Current(), first);
    EXPECT_EQ(DebugPanel::Options().size(), std::size(expected));
}

TEST_F(SROptionsTest, AReleaseBuildStartsNoPanelAndEditorBuildsDo) {
    SROptions::OnStartup(DebugBuildFlags{false, false, false});
    EXPECT_EQ(SROptions::Current(), nullptr);
    EXPECT_FALSE(DebugPanel::IsInitialized());
    EXPECT_EQ(engine::GameObject::Find(services::DebugPanelOverlay::OBJECT_NAME), nullptr);
    // Opening a panel that was never started has to be harmless: it simply stays closed.
    DebugPanel::Open();
    EXPECT_FALSE(DebugPanel::IsOpen());
    // Each of the other two flags is tried alone, to show that either is enough without the
    // development flag.
    for (const DebugBuildFlags flags : {DebugBuildFlags{false, true, false}, DebugBuildFlags{false, false, true}}) {
        SROptions::OnStartup(flags);
        EXPECT_NE(SROptions::Current(), nullptr);
        // Reset inside the loop, or the second round would pass on the object left by the first.
        SROptions::ResetForTests();
    }
    // This binary is a development build.
    EXPECT_TRUE(DebugBuildFlags::Current().development);
}

// Without a game around it, a button that needs a scene object only says what is missing.
TEST_F(SROptionsTest, ButtonsWithoutTheirSceneObjectWarnAndChangeNothing) {
    SROptions::OnStartup(DebugBuildFlags{true, false, false});
    // Pairs a button's option name with the exact console line expected when the object it works
    // on is absent.
    struct Case {
        const char* button;
        const char* warning;
    } cases[] = {
        {"WinLevel", "[Warning][SrOptions]: Win Level can only be used during gameplay."},
        {"ShowAllExtraWords", "[Warning][SrOptions]: Show All Extra Words can only be used during gameplay."},
        {"ShowExpression", "[Warning][SrOptions]: Show Expression can only be used during gameplay."},
        {"UpdateInventory", "[Warning][SrOptions]: UIManager is null"},
        {"SetActiveBackground", "[Warning][SrOptions]: BackgroundManager not found."},
        {"FinishLeaderboardAsFirst", "[Warning][SrOptions]: LeaderboardManager is null"},
        {"FinishLeaderboardAsThird", "[Warning][SrOptions]: LeaderboardManager is null"},
        {"PlayLeaderboardCurrencyCollect", "[Warning][SrOptions]: MainPanel is not open. Open the main menu first."},
    };
    SROptions& options = *SROptions::Current();
    // A non-zero amount gives the UpdateInventory press below something it could wrongly use up.
    options.CoinsToAdd = 7;
    for (const auto& c : cases) {
        // Press answers true even when the button can only warn, so its result says nothing about
        // whether the action worked. The log line is what shows the outcome.
        EXPECT_TRUE(DebugPanel::Press(c.button)) << c.button;
        EXPECT_TRUE(log.Contains(c.warning)) << c.button;
    }
    EXPECT_EQ(options.CoinsToAdd, 7) << "an inventory update without its manager keeps the amounts";
    // Without a data scope the values fall back to their own fields.
    EXPECT_TRUE(DebugPanel::SetValue("SetCurrentLevel", -3));
    EXPECT_EQ(DebugPanel::Value("SetCurrentLevel"), 1);
    // The background index is limited in the same way but starts at zero, so -5 reads back as 0.
    EXPECT_TRUE(DebugPanel::SetValue("ActiveBackgroundIndex", -5));
    EXPECT_EQ(DebugPanel::Value("ActiveBackgroundIndex"), 0);
    EXPECT_EQ(DebugPanel::Value("LeaderboardTileCount"), 0);
}

TEST_F(SROptionsTest, PropertyNoticesRaiseBothEventsAndThePanelsWithTheName) {
    SROptions::OnStartup(DebugBuildFlags{true, false, false});
    SROptions& options = *SROptions::Current();
    // All three handlers append to this one list under their own prefix, so the comparison at the
    // end fixes the order of the events as well as the name they carry.
    std::vector<std::string> seen;
    auto a = options.PropertyChanged.Subscribe([&](const std::string& n) { seen.push_back("panel " + n); });
    auto b =
        options.InterfacePropertyChangedEventHandler.Subscribe([&](const std::string& n) { seen.push_back("standard " + n); });
    auto c = DebugPanel::OnPropertyChanged().Subscribe([&](const std::string& n) { seen.push_back("shown " + n); });
    // Apply takes "name=value" text; for an enum option the value is the name of the enum member.
    DebugPanel::Apply("DebugExpressionScenario=RareHardPerfect");
    DebugPanel::Apply("MaxSingleColumnWordCount=9");  // not a notifying option
    // Exactly three entries: one change reaches the panel event, then the standard event, then the
    // panel's own notice. The second Apply must have added nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"panel DebugExpressionScenario", "standard DebugExpressionScenario",
                                              "shown DebugExpressionScenario"}));
    EXPECT_EQ(options.GetDebugExpressionScenario(), DebugExpressionScenario::RareHardPerfect);
}

// Lays out list and level folders in a temporary directory, runs the static check on them and
// hands back its console lines. No options object is needed for that, so there is no TearDown; the
// one test that starts the options cleans up by itself.
class DownloadedLevelCheckTest : public ::testing::Test {
protected:
    // Creates the folders on the way, so a test only names the file it wants. Binary mode keeps a
    // "\r\n" in the text exactly as given on every platform, which the splitting test depends on.
    void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The content "x" is no real level. It is enough because the check counts a level as present
    // when its file exists.
    void Level(const char* language, int id) { Write(_dir / "Levels" / language / (std::to_string(id) + ".level"), "x"); }
    // Runs the check and keeps only the lines with its tag, stripped of colour. Nothing here
    // clears the log, so a second call in the same test can return the first call's lines too;
    // such a test should look at the last line.
    std::vector<std::string> Check() {
        SROptions::CheckLevelLists(_dir / "LevelLists", _dir / "Levels");
        std::vector<std::string> lines;
        for (const std::string& line : _log.Lines()) {
            if (line.find("[DownloadedLevelCheck]") != std::string::npos) lines.push_back(Plain(line));
        }
        return lines;
    }
    TempDir _dir;
    LogCapture _log;
};

TEST_F(DownloadedLevelCheckTest, EachListIsCheckedAgainstItsLanguagesLevelFiles) {
    // Pieces split at commas, line ends, spaces and tabs; pieces that are no number are dropped.
    Write(_dir / "LevelLists" / "english" / "level_list_0", "3, 1,2\r\n7\tx,,5");
    // Must give no line of its own in the result, even with its extension in capitals.
    Write(_dir / "LevelLists" / "english" / "level_list_0.META", "ignored");
    Write(_dir / "LevelLists" / "english" / "daily_list", "1,2");
    // Has text but no usable number, so it is reported as empty and not as a list with nothing
    // missing.
    Write(_dir / "LevelLists" / "english" / "empty_list", " ,abc, ");
    // A missing level folder is no separate error: both listed levels count as missing, giving
    // "2/2".
    Write(_dir / "LevelLists" / "german" / "level_list_0", "1,2");  // no level folder at all
    // A language folder without files still gets an answer, the "no level lists found" warning.
    std::filesystem::create_directories(_dir / "LevelLists" / "turkish");
    for (int id : {1, 2, 3}) Level("english", id);
    // The order is part of the expectation: languages by name, then the lists of each by name, so
    // the daily list comes before level list 0 although it was written later. Underscores in file
    // names are shown as spaces.
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           "[Info][DownloadedLevelCheck]: english - daily list - 2/0 tüm levellar var.",
                           "[Warning][DownloadedLevelCheck]: english - empty list - level list is empty or unreadable.",
                           "[Warning][DownloadedLevelCheck]: english - level list 0 - 5/2 - 5,7 nolu levellar eksik.",
                           "[Warning][DownloadedLevelCheck]: german - level list 0 - 2/2 - 1,2 nolu levellar eksik.",
                           "[Warning][DownloadedLevelCheck]: turkish - no level lists found.",
                       }));
}

TEST_F(DownloadedLevelCheckTest, AMissingOrEmptyListFolderStopsWithItsWarning) {
    // First case: the temporary directory is still empty, so the only line is the warning with the
    // path that was looked for.
    EXPECT_EQ(Check(), (std::vector<std::string>{"[Warning][DownloadedLevelCheck]: LevelLists folder not found at: " +
                                                 (_dir / "LevelLists").string()}));
    std::filesystem::create_directories(_dir / "LevelLists");
    // A file directly under LevelLists is not a language, so the folder still counts as having
    // none.
    Write(_dir / "LevelLists" / "stray_file", "1");
    const auto lines = Check();
    // Only the last line is compared, because the earlier "not found" warning may still be in the
    // captured log.
    EXPECT_EQ(lines.back(), "[Warning][DownloadedLevelCheck]: No language folders found under LevelLists.");
}

// The button checks the assets folder's lists: one answer per list of every language.
TEST_F(DownloadedLevelCheckTest, TheButtonChecksTheShippedLists) {
    SROptions::OnStartup(DebugBuildFlags{true, false, false});
    DebugPanel::Press("LevelCheck");
    int lists = 0;
    for (const std::string& line : _log.Lines()) {
        // Pressing the button may log other things as well; only lines with the check's tag count
        // as answers. The colour can stay, since the tests below only search for parts of the
        // line.
        if (line.find("[DownloadedLevelCheck]") == std::string::npos) continue;
        ++lists;
        // The bonus lists pair each level with its seconds ("15:90"), pieces that are no whole
        // number: the check reads them as empty.
        const bool bonus = line.find(" - bonus level list ") != std::string::npos;
        // A bonus list must be reported as empty, while the others must be either complete or
        // short of some levels. Missing levels are thus allowed, but a campaign, daily or saga
        // list that reads as empty fails.
        EXPECT_TRUE(bonus ? line.find("level list is empty or unreadable.") != std::string::npos
                          : line.find("tüm levellar var.") != std::string::npos ||
                                line.find("nolu levellar eksik.") != std::string::npos)
            << line;
    }
    // A lower bound of 21 answers, so more lists, such as the bonus ones, may be added without
    // touching this test.
    EXPECT_GE(lists, 7 * 3) << "seven languages, each with its campaign, daily and saga lists";
    // This fixture does not reset the options or the scene, so what the start-up created is
    // removed here. The checks above are EXPECTs, which do not leave the test early, so a failed
    // one still gets here.
    SROptions::ResetForTests();
    engine::Scene::Clear();
}

}  // namespace
