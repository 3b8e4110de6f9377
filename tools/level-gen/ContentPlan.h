#pragma once
#include <string>
#include <vector>

#include "LevelBuilder.h"

// Which levels a language ships and where they go: the campaign (first part packaged, the rest
// on the content hosts), the daily puzzles, and the saga roads with their own board shapes.
class ContentPlan {
public:
    static constexpr int PACKAGED_CAMPAIGN_LEVELS = 60;
    static constexpr int REMOTE_CAMPAIGN_LEVELS = 200;
    static constexpr int DAILY_LEVELS = 60;
    static constexpr int DAILY_FIRST_ID = 1001;
    static constexpr int SAGA_ROADS = 2;
    static constexpr int SAGA_LEVELS_PER_LIST = 60;  // one road at the default step count
    static constexpr int SAGA_FIRST_ID = 2001;

    static LevelBlueprint Campaign(int index);  // 1-based campaign index; its level id is the index
    static LevelBlueprint Daily(int day);       // 0-based day
    static LevelBlueprint Saga(int step);       // 0-based position in the saga pool

    // Campaign indices that are bonus levels, with their timer in seconds.
    static std::vector<std::pair<int, int>> BonusLevels();

    // Saga board outlines, top row first, 'X' a cell.
    static const std::vector<std::vector<std::string>>& SagaShapes();
};
