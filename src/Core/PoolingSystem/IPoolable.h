#pragma once

// A pooled class. Reset runs when an object comes back to its pool, before it is deactivated.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Reset() = 0;

    // Kept by the object's pool: whether it waits there, so a second return is caught without
    // a search through the idle list.
    bool IsIdleInPool() const { return _idleInPool; }
    void SetIdleInPool(bool idle) { _idleInPool = idle; }

private:
    bool _idleInPool = false;
};
