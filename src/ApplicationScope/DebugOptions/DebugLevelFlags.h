#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/DebugOptions/DebugExpressionScenario.h"

// Debug switches that the level code reads and the debug options set; they hold for the process.
struct DebugLevelFlags {
    static inline bool SaveLevelActive = true;   // off: level progress is not saved
    static inline bool ShowFirstLetter = false;  // on: target words show their first letter
};

// Debug switches of the menu's level-end screen; they hold for the process.
struct DebugMenuFlags {
    static inline bool HideCelebrationText = false;  // on: the level-end celebration texts stay hidden
    static inline int LevelEndAnimationType = 0;     // a stored number only
};

// What the debug options can do to the level in play; the gameplay scope's game manager is one.
class IDebugLevel {
public:
    virtual ~IDebugLevel() = default;
    virtual void DebugWinLevel() = 0;
    virtual std::vector<std::u16string> DebugCollectAllExtraWords() = 0;  // the words it collected
};

// The level's praise, played on demand; the gameplay scope's expression manager is one.
class IDebugExpressions {
public:
    virtual ~IDebugExpressions() = default;
    virtual void DebugShowExpressionScenario(DebugExpressionScenario scenario) = 0;
};

// What the debug options reach of the open main menu; the main panel is one.
class IDebugMainPanel {
public:
    virtual ~IDebugMainPanel() = default;
    // The leaderboard tile's collect flight with that many points; false when none started.
    virtual bool DebugPlayLeaderboardCurrencyCollect(int scoreGain) = 0;
    // The leaderboard tile, when it shows, jumps to the rank at once.
    virtual void DebugShowLeaderboardRank(int rank) = 0;
    // The fortune wheel reads its day's stored state again, and its tile shows it.
    virtual void DebugRefreshFortuneWheel() = 0;
};

// A leaderboard screen that lists the standings; it rebuilds its rows after a debug score change
// while it is active.
class IDebugLeaderboardList {
public:
    virtual ~IDebugLeaderboardList() = default;
    virtual void DebugRefreshEntries() = 0;
};
