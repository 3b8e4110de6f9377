#pragma once

// A pooled class. Reset runs when an object comes back to its pool, before it is deactivated.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Reset() = 0;
};
