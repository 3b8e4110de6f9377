#pragma once

class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void Initialize() = 0;  // creates the initial objects
};
