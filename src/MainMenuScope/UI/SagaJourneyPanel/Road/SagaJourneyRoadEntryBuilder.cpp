/*
 * Turns a count of completed steps into plain data for drawing a road: one entry per cell with its
 * nodes, rewards and revealed road pieces. For a single won step it also plans which pieces and
 * nodes to animate. Both rest on the same numbering, two steps to a cell, so a change to the
 * layout in one has to be made in the other. BuildProgressEntry expects the drawable step count
 * that BuildRoadCellEntries returns, not the service's total.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntryBuilder.h"

#include <fmt/format.h>

#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "TavrixSDK/Log/TavrixLog.h"

SagaJourneyRoadEntryBuilder::SagaJourneyRoadEntryBuilder(const SagaJourneyService& sagaJourneyService,
                                                         RoadPieceCounter getRoadPieceCount)
    : _sagaJourneyService(sagaJourneyService), _getRoadPieceCount(std::move(getRoadPieceCount)) {}

int SagaJourneyRoadEntryBuilder::BuildRoadCellEntries(std::vector<SagaJourneyRoadCellEntry>& result, int completedStepCount,
                                                      const engine::ui::Sprite& postcardSprite,
                                                      const std::string& postcardName) const {
    result.clear();
    const int total = _sagaJourneyService.TotalStepCount();
    // Integer division rounds down to whole patterns: if the multiple were 4, a total of 10 would
    // give 8. A total that does not fit is logged, and the road is still drawn with the rounded
    // count.
    const int drawable = total / STEP_PATTERN_MULTIPLE * STEP_PATTERN_MULTIPLE;
    if (total < STEP_PATTERN_MULTIPLE || total % STEP_PATTERN_MULTIPLE != 0) {
        TavrixLog::ErrorLog(
            fmt::format("Saga journey road level count {0} does not fit the step pattern, drawing {1} steps instead.", total,
                        drawable),
            SOURCE_NAME);
    }
    // The result has already been cleared, so a road too short to draw gives an empty list and a
    // count of 0.
    if (drawable <= 3) return 0;
    const int cellCount = drawable / NODES_PER_ROAD_CELL;
    result.reserve(static_cast<size_t>(cellCount));
    for (int k = 0; k < cellCount; ++k) {
        result.push_back(BuildRoadCellEntry(k, cellCount, drawable, completedStepCount, postcardSprite, postcardName));
    }
    return drawable;
}

SagaJourneyRoadCellEntry SagaJourneyRoadEntryBuilder::BuildRoadCellEntry(int cellIndex, int cellCount, int drawableStepCount,
                                                                         int completedStepCount,
                                                                         const engine::ui::Sprite& postcardSprite,
                                                                         const std::string& postcardName) const {
    const bool isTop = cellIndex + 1 == cellCount;
    SagaJourneyRoadCellEntry entry;
    entry.Variant = GetVariant(cellIndex, isTop);
    entry.PostcardSprite = postcardSprite;
    entry.PostcardName = postcardName;
    // The finish view waits until the last drawn step is done and no postcard is pending; until
    // then the top cell keeps its postcard.
    entry.IsFinishVisible = isTop && completedStepCount >= drawableStepCount && !_sagaJourneyService.HasPendingPostcard();

    const int s = cellIndex * NODES_PER_ROAD_CELL;
    // Neighbouring cells share a node: the third node of cell 0 and the first of cell 1 are both
    // step 2. The first slot is therefore visible only in the bottom cell, or the shared step
    // would be drawn twice.
    entry.Nodes.push_back(BuildNode(s, cellIndex == 0, completedStepCount));
    entry.Nodes.push_back(BuildNode(s + 1, true, completedStepCount));
    entry.Rewards.push_back(BuildReward(s, completedStepCount));
    entry.Rewards.push_back(BuildReward(s + 1, completedStepCount));

    if (isTop) {
        // The top cell has no third node. Its primary road is revealed in one go by its first
        // step, and the tail only by the last step of the whole road.
        entry.PrimaryRoadRevealedPieceCount = s < completedStepCount ? PieceCount(SagaJourneyStepVariant::Last, false) : 0;
        entry.TailRoadRevealedPieceCount =
            completedStepCount >= drawableStepCount ? PieceCount(SagaJourneyStepVariant::Last, true) : 0;
    } else {
        entry.Nodes.push_back(BuildNode(s + 2, true, completedStepCount));
        // The primary road of a lower cell is revealed in two parts, one per step. In cell 1,
        // where s is 2, 2 completed steps reveal nothing, 3 reveal the first part and 4 the whole.
        if (s + 1 < completedStepCount) {
            entry.PrimaryRoadRevealedPieceCount = PieceCount(entry.Variant, false);
        } else if (s < completedStepCount) {
            entry.PrimaryRoadRevealedPieceCount = PRIMARY_ROAD_FIRST_TRANSITION_PIECE_COUNT;
        }
    }
    return entry;
}

SagaJourneyStepProgressEntry SagaJourneyRoadEntryBuilder::BuildProgressEntry(int stepIndex, int drawableStepCount) const {
    SagaJourneyStepProgressEntry plan;
    const int cell = stepIndex / NODES_PER_ROAD_CELL;
    const bool isTopCell = cell == drawableStepCount / NODES_PER_ROAD_CELL - 1;
    plan.RoadCellIndex = cell;
    plan.RewardCellIndex = cell;
    plan.RewardIndexInCell = stepIndex % NODES_PER_ROAD_CELL;
    plan.Variant = GetVariant(cell, isTopCell);
    plan.IsTailRoad = stepIndex + 1 == drawableStepCount;
    plan.CompletedNodeCellIndex = GetNodeCellIndex(stepIndex);
    plan.CompletedNodeIndexInCell = GetNodeIndexInCell(stepIndex);
    // The last step has no next node to make current, so the cell index is marked as none.
    if (stepIndex + 1 >= drawableStepCount) {
        plan.CurrentNodeCellIndex = NO_CELL_INDEX;
        plan.CurrentNodeIndexInCell = 0;
    } else {
        plan.CurrentNodeCellIndex = GetNodeCellIndex(stepIndex + 1);
        plan.CurrentNodeIndexInCell = GetNodeIndexInCell(stepIndex + 1);
    }

    // The pieces chosen here are those the won step adds to what BuildRoadCellEntry reveals. With
    // 8 drawable steps, step 4 plays the first part of cell 2, step 5 the rest of it, step 6 the
    // whole primary road of the top cell and step 7 the tail.
    if (plan.IsTailRoad) {
        plan.RoadPieceStartIndex = 0;
        plan.RoadPieceCount = PieceCount(plan.Variant, true);
    } else if (stepIndex % 2 == 1) {
        plan.RoadPieceStartIndex = PRIMARY_ROAD_FIRST_TRANSITION_PIECE_COUNT;
        plan.RoadPieceCount = PieceCount(plan.Variant, false) - PRIMARY_ROAD_FIRST_TRANSITION_PIECE_COUNT;
    } else if (!isTopCell) {
        plan.RoadPieceStartIndex = 0;
        plan.RoadPieceCount = PRIMARY_ROAD_FIRST_TRANSITION_PIECE_COUNT;
    } else {
        plan.RoadPieceStartIndex = 0;
        plan.RoadPieceCount = PieceCount(SagaJourneyStepVariant::Last, false);
    }
    return plan;
}

SagaJourneyStepVariant SagaJourneyRoadEntryBuilder::GetVariant(int cellIndex, bool isLastCell) {
    // Being last wins over the even and odd alternation, so a top cell with an odd index is still
    // Last.
    if (isLastCell) return SagaJourneyStepVariant::Last;
    return cellIndex % 2 == 1 ? SagaJourneyStepVariant::OddCell : SagaJourneyStepVariant::EvenCell;
}

int SagaJourneyRoadEntryBuilder::GetNodeCellIndex(int stepIndex) {
    if (stepIndex <= 0) return 0;
    // An even step above 0 belongs to the cell below, where its visible node is: step 3 gives cell
    // 1 and step 4 also gives cell 1, in slots 1 and 2.
    return stepIndex % 2 == 1 ? (stepIndex - 1) / 2 : stepIndex / 2 - 1;
}

int SagaJourneyRoadEntryBuilder::GetNodeIndexInCell(int stepIndex) {
    if (stepIndex <= 0) return 0;
    // Has to agree with GetNodeCellIndex: odd steps take the middle slot, even ones the third, and
    // step 0 alone the first.
    return stepIndex % 2 == 1 ? 1 : 2;
}

SagaJourneyNodeState SagaJourneyRoadEntryBuilder::GetNodeState(int stepIndex, int completedStepCount) {
    if (stepIndex < completedStepCount) return SagaJourneyNodeState::Completed;
    // With 3 completed steps, steps 0 to 2 are Completed, step 3 is Current and the rest are
    // Locked.
    return stepIndex == completedStepCount ? SagaJourneyNodeState::Current : SagaJourneyNodeState::Locked;
}

SagaJourneyStepNodeEntry SagaJourneyRoadEntryBuilder::BuildNode(int stepIndex, bool isVisible, int completedStepCount) const {
    return {isVisible, stepIndex + 1, GetNodeState(stepIndex, completedStepCount)};
}

SagaJourneyStepRewardEntry SagaJourneyRoadEntryBuilder::BuildReward(int stepIndex, int completedStepCount) const {
    SagaJourneyStepRewardEntry reward;
    reward.IsCollected = stepIndex < completedStepCount;
    // A step without a reward row stays invisible with amount 0, yet still reports whether it is
    // collected.
    if (const auto row = _sagaJourneyService.GetStepReward(stepIndex)) {
        reward.IsVisible = row->Value > 0;
        reward.ItemType = static_cast<::ItemType>(row->ItemType);
        reward.Amount = row->Value;
    }
    return reward;
}

int SagaJourneyRoadEntryBuilder::PieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const {
    // Without a counter every road has 0 pieces.
    return _getRoadPieceCount ? _getRoadPieceCount(variant, isTailRoad) : 0;
}
