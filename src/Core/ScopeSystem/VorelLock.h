#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A named counting lock: locked while any holder has increased it more often than decreased.
// The source key only goes to the log; the lock keeps just the count. Main thread only.
class VorelLock {
public:
    static constexpr const char* GAMEPLAY_INPUT_LOCK_NAME = "GameplayInputLock";
    static constexpr const char* GAMEPLAY_UI_INPUT_LOCK_NAME = "GameplayUIInputLock";
    static constexpr const char* MAIN_MENU_INPUT_LOCK_NAME = "MainMenuInputLock";
    static constexpr const char* SHOP_INPUT_LOCK_NAME = "ShopInputLock";

    explicit VorelLock(std::string name);

    void Increase(std::string_view source);
    // A decrease with nothing held is reported to the crash relay and ignored: the count never
    // goes below 0.
    void Decrease(std::string_view source);
    void Reset();  // releases every holder at once

    bool IsLocked() const { return _count > 0; }
    // True in the frame the last holder let go: a touch that frame belongs to what held the lock
    // (the popup button that closed it), not to what lies under it.
    bool WasReleasedThisFrame() const;
    int Count() const { return _count; }
    const std::string& Name() const { return _name; }
    // Counts the resets, so a holder from before a reset does not release a newer hold.
    int ResetCount() const { return _resetCount; }

private:
    std::string _name;
    int _count = 0;
    int64_t _releasedFrame = -1;
    int _resetCount = 0;
};

// One holder's share of a VorelLock: taken once, released once, and released when its owner
// dies, so a view destroyed mid-flow never leaves the lock held. A hold taken before the lock
// was reset is simply forgotten. Main thread only.
class VorelLockHold {
public:
    VorelLockHold() = default;
    ~VorelLockHold() { Release(); }
    VorelLockHold(const VorelLockHold&) = delete;
    VorelLockHold& operator=(const VorelLockHold&) = delete;

    // Increases lock under source unless this hold already holds a lock.
    void Take(VorelLock& lock, std::string source);
    void Release();
    bool IsHeld() const { return _lock != nullptr; }

private:
    VorelLock* _lock = nullptr;
    std::string _source;
    int _resetCount = 0;
};
