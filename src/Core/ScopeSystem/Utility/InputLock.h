#pragma once
#include "Core/ScopeSystem/VorelLock.h"

// The four global input locks, each created on first use and alive for the whole process.
class InputLock {
public:
    InputLock() = delete;

    static VorelLock& GameplayInputLock();    // touches on the board
    static VorelLock& GameplayUIInputLock();  // buttons of the in-game interface
    static VorelLock& MainMenuInputLock();    // buttons of the main menu
    static VorelLock& ShopInputLock();        // buttons of the shop
};
