/*
 * Exercises curtains, the obstacles that cover cells until enough target words are collected,
 * first alone and then through ObstacleService. Board wires paths, grid, objectives and obstacles
 * together, and its Collect plays a word in two stages: the objectives raise their event, which
 * the curtains count, and then the usage of the word is applied to the grid. RecordingView keeps
 * the animation callbacks so that a test decides when the drawing ends. That separates the moment
 * a cell is free for the rules from the moment its letter is shown. The remaining tests cover
 * restored progress, rejected level data and the reset.
 */
#include <gtest/gtest.h>

#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

// Nothing is validated here, so the tests can also build curtains with no cells or with a
// requirement of zero. The caller owns the result.
std::unique_ptr<ObstacleData> Curtain(int id, int requiredWords, std::vector<ObstacleCellData> cells) {
    auto data = std::make_unique<CurtainObstacleData>();
    data->Id = id;
    data->RequiredWords = requiredWords;
    data->Cells = std::move(cells);
    return data;
}

// One level played by the rule engine alone.
struct Board {
    // The services below are handed the addresses of other members. Members are destroyed in
    // reverse order, so obstacles goes first, ahead of the objectives, grid and paths it was
    // given.
    LevelData level;
    WordPathService paths;
    WordGrid grid;
    ObjectiveService objectives;
    ObstacleService obstacles;

    // Paths are found before the cells that need them. Setup of the obstacles is left to the test,
    // which may want to install a view provider or a listener first and has to check the result.
    explicit Board(LevelData l) : level(std::move(l)) {
        paths.FindWordPaths(level);
        grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
        grid.BuildCells(level, paths);
        objectives.SetObjectives(level.TargetWords, level.ExtraWords);
        objectives.SetWordGrid(&grid);
        obstacles.Bind(&objectives, &paths);
        obstacles.SetWordGrid(&grid);
    }
    // TryCollect raises the event that the curtains count, so a curtain opened by this word has
    // already unblocked its paths when the usage is consumed. A failed assertion leaves only this
    // function, not the calling test.
    void Collect(const std::u16string& word) {
        ASSERT_EQ(objectives.TryCollect(word), CollectResult::Collected);
        grid.ApplyUsageCounts(paths.ConsumeTargetWordUsage(word, objectives.PendingTargetWords()), paths);
    }
    // x is the position in a row and y the index of the row in the MakeLevel list. The cell must
    // hold a letter, because the pointer is used unchecked.
    bool LetterShown(int x, int y) { return grid(x, y)->GetWordLetter()->VisualsActive(); }
};

// Records what the curtain asks for and plays nothing. Opening therefore stays unfinished until a
// test calls onOpenEffect and onComplete itself, and both are empty before PlayOpenAnimation has
// run.
class RecordingView : public CurtainObstacle::View {
public:
    std::vector<std::pair<int, bool>> counts;  // shown number, instant
    std::vector<bool> openStates;
    std::function<void()> onComplete, onOpenEffect;
    void SetRemainingTargetWordCount(int remaining, bool isInstant) override { counts.emplace_back(remaining, isInstant); }
    void SetOpen(bool isOpen, bool) override { openStates.push_back(isOpen); }
    void PlayOpenAnimation(std::function<void()> complete, std::function<void()> effect) override {
        onComplete = std::move(complete);
        onOpenEffect = std::move(effect);
    }
};

}  // namespace

TEST(CurtainObstacle, CountsCollectedWordsAndOpensAtTheRequirement) {
    RecordingView view;
    CurtainObstacle curtain;
    curtain.SetView(&view);
    // The data is a temporary that is gone after this statement, so the curtain has to take over
    // what it needs during Initialize.
    curtain.Initialize(*Curtain(3, 2, {{0, 0}, {1, 0}}), nullptr);
    EXPECT_EQ(view.counts, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_TRUE(curtain.IsBlocking());

    int opened = 0, effects = 0;
    // The result tells whether this very word opened the curtain. With a requirement of 2, the
    // first word leaves 1 and gives false, the second leaves 0 and gives true.
    EXPECT_FALSE(curtain.RegisterTargetWordCollected([&] { ++opened; }, [&] { ++effects; }));
    EXPECT_EQ(view.counts.back(), (std::pair<int, bool>{1, false})) << "animated from 2 to 1";
    EXPECT_TRUE(curtain.RegisterTargetWordCollected([&] { ++opened; }, [&] { ++effects; }));
    EXPECT_TRUE(curtain.IsOpen());
    EXPECT_FALSE(curtain.IsBlocking());
    // The curtain is open for the rules already, while both callbacks wait for the view.
    EXPECT_EQ(opened + effects, 0) << "the drawing calls back on its own schedule";
    view.onOpenEffect();
    view.onComplete();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_FALSE(curtain.RegisterTargetWordCollected(nullptr, nullptr)) << "a third word changes nothing";
    EXPECT_EQ(curtain.RemainingTargetWordCount(), 0);

    EXPECT_EQ(curtain.GetCoveredCellBounds({1, 0}).x, 0.5f);
    // A cell the curtain does not cover is an error of the caller and throws; no empty bounds are
    // returned.
    EXPECT_THROW(curtain.GetCoveredCellBounds({2, 0}), std::invalid_argument);

    // Restored progress is clamped to the requirement: 5 of 2 leaves 0 words, and -3 counts as
    // none collected, leaving 2. A restore can also close a curtain that was open, and it updates
    // the number without animation.
    curtain.RestoreTargetWordProgress(5);
    EXPECT_TRUE(curtain.IsOpen());
    EXPECT_EQ(view.counts.back(), (std::pair<int, bool>{0, true}));
    curtain.RestoreTargetWordProgress(-3);
    EXPECT_FALSE(curtain.IsOpen());
    EXPECT_EQ(curtain.RemainingTargetWordCount(), 2);
}

TEST(ObstacleService, CurtainsBlockTheirCellsUntilEnoughTargetWordsAreCollected) {
    // Curtain 1 (one word) covers the C, curtain 2 (three words) covers the E.
    LevelData level = MakeLevel({u"ABC", u"DE-"}, {u"AB", u"AD", u"BC", u"DE"});
    // The obstacle list is optional and has to be created before anything is added.
    level.Obstacles.emplace();
    level.Obstacles->push_back(Curtain(1, 1, {{2, 0}}));
    level.Obstacles->push_back(Curtain(2, 3, {{1, 1}}));
    Board board(std::move(level));
    // Reads the level held by the board, because the local one was moved into it.
    ASSERT_TRUE(board.obstacles.Setup(board.level));
    EXPECT_TRUE(board.obstacles.IsCellCovered({2, 0}));
    EXPECT_FALSE(board.LetterShown(2, 0));
    EXPECT_FALSE(board.LetterShown(1, 1));
    EXPECT_TRUE(board.LetterShown(0, 0));
    // Borrowed from board.paths and used again after the curtain opens, to see the same path
    // change from blocked to free.
    const WordPath* path = nullptr;
    ASSERT_TRUE(board.paths.TryGetFirstPath(u"BC", path));
    EXPECT_TRUE(board.paths.IsPathBlocked(path)) << "the rules see the curtain";

    int disappeared = 0;
    // The id check also guards the restore further down: an event for curtain 2 would fail here.
    board.obstacles.OnCurtainDisappear.SubscribeForever([&](const CurtainObstacle& c) {
        EXPECT_EQ(c.Id(), 1);
        ++disappeared;
    });
    // One word satisfies curtain 1 and takes curtain 2 from 3 to 2. No view provider is set, so
    // the opened curtain disappears within this call.
    board.Collect(u"AB");
    EXPECT_EQ(disappeared, 1);
    CurtainObstacle* closed = nullptr;
    ASSERT_TRUE(board.obstacles.TryGetClosedCurtainObstacle(closed));
    EXPECT_EQ(closed->Id(), 2);
    EXPECT_EQ(closed->RemainingTargetWordCount(), 2);
    EXPECT_FALSE(board.obstacles.IsCellCovered({2, 0}));
    EXPECT_TRUE(board.LetterShown(2, 0));
    EXPECT_FALSE(board.paths.IsPathBlocked(path)) << "unblocked before the word's counts were consumed";
    EXPECT_FALSE(board.LetterShown(1, 1));

    // Five words exceed the three that curtain 2 asks for, so it opens without any word being
    // played.
    board.obstacles.RestoreTargetWordProgress(5);
    EXPECT_FALSE(board.obstacles.TryGetClosedCurtainObstacle(closed));
    EXPECT_TRUE(board.obstacles.BlockedCells().empty());
    EXPECT_TRUE(board.LetterShown(1, 1));
    // An opened curtain stays in the service and can still be looked up by its id; only an unknown
    // id fails.
    Obstacle* found = nullptr;
    EXPECT_TRUE(board.obstacles.TryGetObstacle(2, found));
    EXPECT_FALSE(board.obstacles.TryGetObstacle(9, found));
}

TEST(ObstacleService, AnOpeningCurtainUnblocksAtOnceAndShowsItsLettersWhenTheDrawingIsDone) {
    LevelData level = MakeLevel({u"ABC"}, {u"AB", u"BC"});
    level.Obstacles.emplace();
    level.Obstacles->push_back(Curtain(1, 1, {{2, 0}}));
    Board board(std::move(level));
    RecordingView view;
    // Installed before Setup, which already sends the closed state to the view. One view is enough
    // as the level has one curtain.
    board.obstacles.SetCurtainViewProvider([&](CurtainObstacle&) { return &view; });
    std::vector<std::string> order;
    board.obstacles.OnCurtainOpenEffect.SubscribeForever([&](const CurtainObstacle&) { order.push_back("open effect"); });
    board.obstacles.OnCurtainDisappear.SubscribeForever([&](const CurtainObstacle&) { order.push_back("disappear"); });
    ASSERT_TRUE(board.obstacles.Setup(board.level));
    EXPECT_EQ(view.openStates, (std::vector<bool>{false}));

    board.Collect(u"AB");
    // The rules and the picture part ways here: the cell is free at once, but its letter stays
    // hidden until the view has reported back.
    EXPECT_FALSE(board.obstacles.IsCellCovered({2, 0}));
    EXPECT_FALSE(board.LetterShown(2, 0)) << "still under the opening curtain";
    view.onOpenEffect();
    view.onComplete();
    EXPECT_TRUE(board.LetterShown(2, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"open effect", "disappear"}));
}

// An absent obstacle list is a valid level, so Setup succeeds.
TEST(ObstacleService, ALevelWithoutObstaclesBlocksNothing) {
    Board board(MakeLevel({u"AB"}, {u"AB"}));
    EXPECT_TRUE(board.obstacles.Setup(board.level));
    EXPECT_TRUE(board.obstacles.BlockedCells().empty());
    EXPECT_TRUE(board.LetterShown(0, 0));
    EXPECT_TRUE(board.LetterShown(1, 0));
}

TEST(ObstacleService, InvalidObstacleEntriesStopTheSetUpWithTheirMessage) {
    // Each case fills the list of a new level with one kind of mistake, and the message must name
    // the obstacle concerned. In the last case the reported cell (1, 0) is the one with three
    // covered neighbours: (0, 0), (2, 0) and (1, 1).
    struct Case {
        const char* message;
        std::function<void(std::vector<std::unique_ptr<ObstacleData>>&)> fill;
        // clang-format off
    } cases[] = {
        {"Level contains null obstacle data.", [](auto& list) { list.push_back(nullptr); }},
        {"Obstacle id 4 is not unique in the level.",
         [](auto& list) {
             // The first curtain is valid by itself, so this case also shows that it is dropped
             // when the second one is refused.
             list.push_back(Curtain(4, 1, {{0, 0}}));
             list.push_back(Curtain(4, 1, {{1, 0}}));
         }},
        {"Obstacle 6 does not contain any cells.", [](auto& list) { list.push_back(Curtain(6, 1, {})); }},
        {"Curtain obstacle 7 required_words must be greater than zero.",
         [](auto& list) { list.push_back(Curtain(7, 0, {{0, 0}})); }},
        {"Curtain obstacle 8 contains an unsupported cell shape at (1, 0).",
         [](auto& list) { list.push_back(Curtain(8, 1, {{0, 0}, {1, 0}, {2, 0}, {1, 1}})); }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Has to exist before Setup runs in order to catch its error line.
        LogCapture log;
        LevelData level = MakeLevel({u"ABC", u"DEF"}, {u"AB"});
        level.Obstacles.emplace();
        c.fill(*level.Obstacles);
        Board board(std::move(level));
        EXPECT_FALSE(board.obstacles.Setup(board.level));
        EXPECT_TRUE(log.Contains(std::string("[Error][ObstacleService]: ") + c.message));
        EXPECT_TRUE(board.obstacles.Obstacles().empty()) << "nothing half built";
        EXPECT_TRUE(board.obstacles.BlockedCells().empty());
        // (0, 0) is covered by a curtain in several cases, so a visible letter means the refused
        // set-up left no cover behind.
        EXPECT_TRUE(board.LetterShown(0, 0));
    }
}

// After the reset the curtain is gone while the objectives still raise their event. A subscription
// left behind would count the word for an obstacle that no longer exists.
TEST(ObstacleService, ResetStopsCountingWords) {
    LevelData level = MakeLevel({u"AB"}, {u"AB"});
    level.Obstacles.emplace();
    level.Obstacles->push_back(Curtain(1, 1, {{0, 0}}));
    Board board(std::move(level));
    ASSERT_TRUE(board.obstacles.Setup(board.level));
    board.obstacles.Reset();
    EXPECT_TRUE(board.obstacles.Obstacles().empty());
    EXPECT_EQ(board.objectives.TryCollect(u"AB"), CollectResult::Collected);
}
