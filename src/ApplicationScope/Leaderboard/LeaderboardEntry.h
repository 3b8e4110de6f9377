#pragma once
#include <string>

// One ranked row of the tournament. Frame 100 is the leaderboard frame won by a first place.
struct LeaderboardEntry {
    int Rank = 0;  // from 1; 0 until ranks are assigned
    std::string Name;
    int Score = 0;
    int AvatarId = 0;
    int FrameId = 0;
    int LeaderboardWinCount = 0;
    bool IsPlayer = false;

    bool operator==(const LeaderboardEntry&) const = default;
};
