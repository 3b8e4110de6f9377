#pragma once
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// One increase of a bot's timeline: points added at a minute of the season (0..1440).
struct LeaderboardBotScoreEntry {
    int32_t Minute = 0;
    int32_t Amount = 0;

    bool operator==(const LeaderboardBotScoreEntry&) const = default;
};

void to_json(RecordJson& json, const LeaderboardBotScoreEntry& record);
void from_json(const RecordJson& json, LeaderboardBotScoreEntry& record);
