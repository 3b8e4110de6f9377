/*
 * Builds saga roads of chosen lengths and checks the cell entries and step plans that the road
 * builder makes from them. BuildRoad writes the remote values and the level pool, wipes the stored
 * progress, builds the service and then creates the builder on it, so it comes first in every
 * test. Cells then refills the shared _cells vector for a given completed count, and the checks
 * read that vector. Steps and cells count from 0, while the level numbers on the nodes count from
 * 1.
 */
#include <string>

#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntryBuilder.h"
#include "tests/support/SagaJourneyTestSupport.h"

namespace {

using namespace sagatest;
using Variant = SagaJourneyStepVariant;
using State = SagaJourneyNodeState;

// The three piece counts differ from each other, so a road drawn with another road's length shows
// up as a wrong number.
constexpr int MIDDLE_PIECES = 14;
constexpr int LAST_PIECES = 10;
constexpr int TAIL_PIECES = 6;

class SagaJourneyRoadEntryBuilderTest : public SagaFixture {
protected:
    // Can be called several times in one test. The old builder was made on the old service, so it
    // is dropped before the root and a new one is made at the end.
    void BuildRoad(int stepCount) {
        RemoteValues::SagaJourneyData.RoadStepCount = stepCount;
        // Each row holds a step, an item type and an amount. Step 2 is worth 0 on purpose, and
        // step 200 lies past the end of every road built here.
        RemoteValues::SagaJourneyData.RoadRewards =
            std::vector<SagaJourneyStepRewardData>{{1, 1, 50}, {2, 1, 0}, {3, 4, 1}, {4, 5, 2}, {200, 1, 5}};
        std::string pool;
        // Makes the list "2001,2002,...,2064": 64 levels, enough for the longest road of 60 steps
        // to have one each.
        for (int i = 0; i < 64; ++i) pool += (i ? "," : "") + std::to_string(2001 + i);
        WritePool(0, pool);
        _builder.reset();
        _root.reset();
        engine::io::Prefs::DeleteAll();  // a stored road keeps its own step count
        Build();
        ASSERT_EQ(Service().TotalStepCount(), stepCount);
        // Stands in for the real road art: it tells the builder how many pieces a road has. Only
        // the top cell has a tail road, so the other variants answer 0 for it.
        _builder = std::make_unique<SagaJourneyRoadEntryBuilder>(Service(), [](Variant variant, bool isTailRoad) {
            if (variant != Variant::Last) return isTailRoad ? 0 : MIDDLE_PIECES;
            return isTailRoad ? TAIL_PIECES : LAST_PIECES;
        });
    }
    // Refills _cells and returns how many steps are drawn, which is less than the road's length
    // when that does not fit the pattern.
    int Cells(int completed) { return _builder->BuildRoadCellEntries(_cells, completed, "postcard_11", "Lisbon"); }
    // Puts a cell's nodes into one list that is easy to compare. The minus sign marks a hidden
    // node, so -3 means that level 3 is present in the cell but not shown.
    static std::vector<int> Numbers(const SagaJourneyRoadCellEntry& cell) {
        std::vector<int> numbers;
        for (const auto& node : cell.Nodes) numbers.push_back(node.IsVisible ? node.LevelNumber : -node.LevelNumber);
        return numbers;
    }

    std::unique_ptr<SagaJourneyRoadEntryBuilder> _builder;
    std::vector<SagaJourneyRoadCellEntry> _cells;
};

// Which step sits in which cell and slot (a hidden node is shown negative), and the variants.
TEST_F(SagaJourneyRoadEntryBuilderTest, ASixtyStepRoadHasThirtyCellsFromTheBottomUp) {
    BuildRoad(60);
    ASSERT_EQ(Cells(0), 60);
    // Each cell adds two steps, so 60 steps make 30 cells. The first shows levels 1 to 3, and each
    // later one starts with a hidden copy of the last node below it. Cell 28 ends at 59, which
    // leaves only 60 for the top: 3 + 28 * 2 + 1 = 60.
    ASSERT_EQ(_cells.size(), 30u);
    EXPECT_EQ(Numbers(_cells[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Numbers(_cells[1]), (std::vector<int>{-3, 4, 5}));
    EXPECT_EQ(Numbers(_cells[29]), (std::vector<int>{-59, 60}));
    EXPECT_EQ(_cells[0].Variant, Variant::EvenCell);
    EXPECT_EQ(_cells[1].Variant, Variant::OddCell);
    EXPECT_EQ(_cells[28].Variant, Variant::EvenCell);
    // By its index this cell would be an odd one; being the top cell takes precedence.
    EXPECT_EQ(_cells[29].Variant, Variant::Last);
    EXPECT_EQ(_cells[29].PostcardSprite, engine::ui::Sprite("postcard_11"));
    EXPECT_EQ(_cells[29].PostcardName, "Lisbon");
    EXPECT_EQ(LogCount("does not fit the step pattern"), 0);
}

// Node states and built road over progress states of an eight-step road (4 cells: 3 middle, 1 top).
TEST_F(SagaJourneyRoadEntryBuilderTest, NodesAndRoadFollowTheCompletedCount) {
    BuildRoad(8);
    struct Case {
        int completed;
        std::vector<State> cell0;
        int cell0Road, cell1Road, topRoad, topTail;
    };
    // With n steps completed the road reaches node n + 1. One step brings it to the middle node of
    // cell 0, 8 of 14 pieces; two steps reach node 3 and fill the cell; the third starts cell 1,
    // where node 4 is again 8 pieces in. At 6 the current node is 7, still in cell 2, so the top
    // road is empty. The eighth step has no next node and fills the tail.
    const std::vector<Case> cases = {
        {0, {State::Current, State::Locked, State::Locked}, 0, 0, 0, 0},
        {1, {State::Completed, State::Current, State::Locked}, 8, 0, 0, 0},
        {2, {State::Completed, State::Completed, State::Current}, MIDDLE_PIECES, 0, 0, 0},
        {3, {State::Completed, State::Completed, State::Completed}, MIDDLE_PIECES, 8, 0, 0},
        {6, {State::Completed, State::Completed, State::Completed}, MIDDLE_PIECES, MIDDLE_PIECES, 0, 0},
        {7, {State::Completed, State::Completed, State::Completed}, MIDDLE_PIECES, MIDDLE_PIECES, LAST_PIECES, 0},
        {8, {State::Completed, State::Completed, State::Completed}, MIDDLE_PIECES, MIDDLE_PIECES, LAST_PIECES, TAIL_PIECES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("completed " + std::to_string(c.completed));
        ASSERT_EQ(Cells(c.completed), 8);
        std::vector<State> states;
        for (const auto& node : _cells[0].Nodes) states.push_back(node.State);
        EXPECT_EQ(states, c.cell0);
        EXPECT_EQ(_cells[0].PrimaryRoadRevealedPieceCount, c.cell0Road);
        EXPECT_EQ(_cells[1].PrimaryRoadRevealedPieceCount, c.cell1Road);
        EXPECT_EQ(_cells[3].PrimaryRoadRevealedPieceCount, c.topRoad);
        EXPECT_EQ(_cells[3].TailRoadRevealedPieceCount, c.topTail);
        // Compares two truth values: the tail must be empty in every cell but the top one, and
        // there exactly as long as fewer than 8 steps are completed.
        for (const auto& cell : _cells) EXPECT_EQ(cell.TailRoadRevealedPieceCount == 0, &cell != &_cells[3] || c.completed < 8);
    }
}

// Road lengths that do not fit the pattern are drawn rounded down, with one error line each.
TEST_F(SagaJourneyRoadEntryBuilderTest, StepCountsOffThePatternAreDrawnRoundedDown) {
    // Pairs of road length and drawn steps. In these cases the length falls to a multiple of four:
    // 10 gives 8, 3 gives 0 and nothing is drawn, and 4 fits as it is.
    const std::vector<std::pair<int, int>> cases = {{10, 8}, {3, 0}, {4, 4}};
    for (const auto& [total, drawable] : cases) {
        SCOPED_TRACE("total " + std::to_string(total));
        BuildRoad(total);
        const std::string line = "Saga journey road level count " + std::to_string(total) +
                                 " does not fit the step pattern, drawing " + std::to_string(drawable) + " steps instead.";
        // Taken after the build, so the difference below counts only what the Cells call logs.
        const int before = LogCount(line);
        EXPECT_EQ(Cells(0), drawable);
        EXPECT_EQ(_cells.size(), static_cast<size_t>(drawable / 2));
        EXPECT_EQ(LogCount(line) - before, total == drawable ? 0 : 1);
    }
}

TEST_F(SagaJourneyRoadEntryBuilderTest, BadgesShowRewardsWorthSomethingAndTurnCollected) {
    BuildRoad(8);
    Cells(2);
    using Reward = SagaJourneyStepRewardEntry;
    // The fields are visible, collected, item type and amount. With two steps completed, the
    // badges of steps 0 and 1 in cell 0 are collected and those from step 2 on are not. Collected
    // does not depend on visible, as step 0 shows.
    EXPECT_EQ(_cells[0].Rewards[0], (Reward{false, true, ItemType::None, 0})) << "step 0 has no row";
    EXPECT_EQ(_cells[0].Rewards[1], (Reward{true, true, ItemType::Coin, 50}));
    EXPECT_EQ(_cells[1].Rewards[0], (Reward{false, false, ItemType::Coin, 0})) << "a row worth 0 is hidden";
    EXPECT_EQ(_cells[1].Rewards[1], (Reward{true, false, ItemType::Hint, 1}));
    EXPECT_EQ(_cells[2].Rewards[0], (Reward{true, false, ItemType::Firework, 2}));
    // Every cell keeps both badge slots even when one is hidden, so a slot index stays valid.
    for (const auto& cell : _cells) EXPECT_EQ(cell.Rewards.size(), 2u);
}

// The top cell keeps the postcard while it is pending and shows the finish view once collected.
TEST_F(SagaJourneyRoadEntryBuilderTest, TheFinishReplacesThePostcardOnlyAfterTheCollect) {
    BuildRoad(4);
    Cells(3);
    EXPECT_FALSE(_cells[1].IsFinishVisible) << "road not won";
    // Wins all four steps through the service, because the pending postcard comes from its
    // progress and not from the count handed to the builder.
    for (int i = 0; i < 4; ++i) Service().RegisterStepWin(0, 1);
    ASSERT_TRUE(Service().HasPendingPostcard());
    Cells(Service().CompletedStepCount());
    EXPECT_FALSE(_cells[1].IsFinishVisible);
    EXPECT_EQ(_cells[1].TailRoadRevealedPieceCount, TAIL_PIECES);
    // Only this call lies between the two builds, so it alone brings the finish view in.
    Service().ConsumePendingPostcard();
    Cells(Service().CompletedStepCount());
    EXPECT_TRUE(_cells[1].IsFinishVisible);
    EXPECT_FALSE(_cells[0].IsFinishVisible);
}

TEST_F(SagaJourneyRoadEntryBuilderTest, ProgressPlansGrowTheRightRoadToTheNextNode) {
    BuildRoad(8);
    using Plan = SagaJourneyStepProgressEntry;
    // variant, road cell, tail, piece start, piece count, completed node, current node, reward
    const std::vector<std::pair<int, Plan>> cases = {
        {0, Plan{Variant::EvenCell, 0, false, 0, 8, 0, 0, 0, 1, 0, 0}},
        {1, Plan{Variant::EvenCell, 0, false, 8, MIDDLE_PIECES - 8, 0, 1, 0, 2, 0, 1}},
        {2, Plan{Variant::OddCell, 1, false, 0, 8, 0, 2, 1, 1, 1, 0}},
        {5, Plan{Variant::EvenCell, 2, false, 8, MIDDLE_PIECES - 8, 2, 1, 2, 2, 2, 1}},
        {6, Plan{Variant::Last, 3, false, 0, LAST_PIECES, 2, 2, 3, 1, 3, 0}},
        {7, Plan{Variant::Last, 3, true, 0, TAIL_PIECES, 3, 1, -1, 0, 3, 1}},
    };
    for (const auto& [step, plan] : cases) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Cells is not called in this test: a plan needs no built entries, only the step and the
        // road's length.
        EXPECT_EQ(_builder->BuildProgressEntry(step, 8), plan);
    }
}

}  // namespace
