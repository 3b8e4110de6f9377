#pragma once

// A scope that appears on screen. Show() is called once its scene opening has ended.
class ISceneScope {
public:
    virtual ~ISceneScope() = default;
    virtual void Show() = 0;
};
