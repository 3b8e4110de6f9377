/*
 * Each lock is a function-local static, built at the first call and returned by reference, so
 * callers of one method share the same object and its state.
 */
#include "Core/ScopeSystem/Utility/InputLock.h"

VorelLock& InputLock::GameplayInputLock() {
    static VorelLock lock(VorelLock::GAMEPLAY_INPUT_LOCK_NAME);
    return lock;
}

VorelLock& InputLock::GameplayUIInputLock() {
    static VorelLock lock(VorelLock::GAMEPLAY_UI_INPUT_LOCK_NAME);
    return lock;
}

VorelLock& InputLock::MainMenuInputLock() {
    static VorelLock lock(VorelLock::MAIN_MENU_INPUT_LOCK_NAME);
    return lock;
}

VorelLock& InputLock::ShopInputLock() {
    static VorelLock lock(VorelLock::SHOP_INPUT_LOCK_NAME);
    return lock;
}
