#pragma once
// The board as a player plays it: each target word dragged over its tiles' screen positions
// through the scripted pointer, a tutorial's "Got it" tapped, until the level is won. What keeps
// a player from finishing is a fault.
#include <cstdint>
#include <string>
#include <vector>

namespace autoplay {

class Session;
class Touch;

struct BoardResult {
    int levelId = -1;
    bool won = false;
    int64_t frames = 0;  // from the first drag's wait to the win
    int words = 0;       // target words dragged
    std::vector<std::string> faults;
};

// Plays the running level to its win. With a touch driver the tutorial's buttons are tapped
// through it (found on screen, and a tap that changes nothing is its fault).
BoardResult PlayBoard(Session& session, Touch* touch);

}  // namespace autoplay
