#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/Data/ItemType.h"
#include "engine/ui/SpriteRegistry.h"

// The art variant of a road cell: the middle cells alternate from the bottom up, the top cell has its own.
enum class SagaJourneyStepVariant { EvenCell = 0, OddCell = 1, Last = 2 };

enum class SagaJourneyNodeState { Locked = 0, Current = 1, Completed = 2 };

struct SagaJourneyStepNodeEntry {
    bool IsVisible = false;
    int LevelNumber = 0;  // step index + 1
    SagaJourneyNodeState State = SagaJourneyNodeState::Locked;

    bool operator==(const SagaJourneyStepNodeEntry&) const = default;
};

struct SagaJourneyStepRewardEntry {
    bool IsVisible = false;  // the step has a reward row worth more than 0
    bool IsCollected = false;
    ::ItemType ItemType = ::ItemType::None;
    int Amount = 0;

    bool operator==(const SagaJourneyStepRewardEntry&) const = default;
};

// One road cell: steps 2k and 2k + 1 of cell k, drawn from the bottom cell up.
struct SagaJourneyRoadCellEntry {
    std::vector<SagaJourneyStepNodeEntry> Nodes;      // 3, or 2 in the top cell, in slot order
    std::vector<SagaJourneyStepRewardEntry> Rewards;  // 2, in slot order
    SagaJourneyStepVariant Variant = SagaJourneyStepVariant::EvenCell;
    int PrimaryRoadRevealedPieceCount = 0;
    int TailRoadRevealedPieceCount = 0;
    engine::ui::Sprite PostcardSprite;
    std::string PostcardName;
    bool IsFinishVisible = false;  // the top cell shows the finish view instead of the postcard
};

// The plan of one won step's animation.
struct SagaJourneyStepProgressEntry {
    SagaJourneyStepVariant Variant = SagaJourneyStepVariant::EvenCell;
    int RoadCellIndex = 0;
    bool IsTailRoad = false;
    int RoadPieceStartIndex = 0;
    int RoadPieceCount = 0;
    int CompletedNodeCellIndex = 0;
    int CompletedNodeIndexInCell = 0;
    int CurrentNodeCellIndex = 0;  // -1 when the won step was the road's last
    int CurrentNodeIndexInCell = 0;
    int RewardCellIndex = 0;
    int RewardIndexInCell = 0;

    bool operator==(const SagaJourneyStepProgressEntry&) const = default;
};
