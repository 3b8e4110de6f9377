#pragma once
#include <cstdint>

// What the last finished level counted; filled by the player statistics, stored by the data scope.
struct LastLevelStatistics {
    int32_t TargetWordsCollected = 0;
    int32_t BonusWordsCollected = 0;
    int32_t DurationSeconds = 0;
    bool HadInvalidSelection = false;

    bool operator==(const LastLevelStatistics&) const = default;
};
