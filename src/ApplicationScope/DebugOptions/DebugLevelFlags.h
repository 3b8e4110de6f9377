#pragma once
#include <string>
#include <vector>

// Debug switches that the level code reads and the debug options set; they hold for the process.
struct DebugLevelFlags {
    static inline bool SaveLevelActive = true;   // off: level progress is not saved
    static inline bool ShowFirstLetter = false;  // on: target words show their first letter
};

// What the debug options can do to the level in play; the gameplay scope's game manager is one.
class IDebugLevel {
public:
    virtual ~IDebugLevel() = default;
    virtual void DebugWinLevel() = 0;
    virtual std::vector<std::u16string> DebugCollectAllExtraWords() = 0;  // the words it collected
};
