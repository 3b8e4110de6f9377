#pragma once
#include <functional>
#include <string>
#include <vector>

#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"

class SagaJourneyService;

// Turns the committed saga road into the road cells the road view draws and plans the animation
// of one won step. Touches no view: the road-piece counts come from a counter the panel answers
// from the road view's cell template.
class SagaJourneyRoadEntryBuilder {
public:
    using RoadPieceCounter = std::function<int(SagaJourneyStepVariant variant, bool isTailRoad)>;

    static constexpr const char* SOURCE_NAME = "SagaJourneyRoadEntryBuilder";
    static constexpr int NO_CELL_INDEX = -1;
    static constexpr int NODES_PER_ROAD_CELL = 2;
    static constexpr int STEP_PATTERN_MULTIPLE = 4;
    static constexpr int PRIMARY_ROAD_FIRST_TRANSITION_PIECE_COUNT = 8;

    SagaJourneyRoadEntryBuilder(const SagaJourneyService& sagaJourneyService, RoadPieceCounter getRoadPieceCount);

    // Refills result from the bottom cell up; returns the drawable step count (a multiple of 4, or 0).
    int BuildRoadCellEntries(std::vector<SagaJourneyRoadCellEntry>& result, int completedStepCount,
                             const engine::ui::Sprite& postcardSprite, const std::string& postcardName) const;
    SagaJourneyRoadCellEntry BuildRoadCellEntry(int cellIndex, int cellCount, int drawableStepCount, int completedStepCount,
                                                const engine::ui::Sprite& postcardSprite, const std::string& postcardName) const;
    // The plan for the step just won (the panel passes completed - 1).
    SagaJourneyStepProgressEntry BuildProgressEntry(int stepIndex, int drawableStepCount) const;

    static SagaJourneyStepVariant GetVariant(int cellIndex, bool isLastCell);
    static int GetNodeCellIndex(int stepIndex);
    static int GetNodeIndexInCell(int stepIndex);
    static SagaJourneyNodeState GetNodeState(int stepIndex, int completedStepCount);

private:
    SagaJourneyStepNodeEntry BuildNode(int stepIndex, bool isVisible, int completedStepCount) const;
    SagaJourneyStepRewardEntry BuildReward(int stepIndex, int completedStepCount) const;
    int PieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const;

    const SagaJourneyService& _sagaJourneyService;
    RoadPieceCounter _getRoadPieceCount;
};
