#pragma once

// A scope that appears on screen. Show() is called once its scene opening has ended.
class ISceneScope {
public:
    virtual ~ISceneScope() = default;
    virtual void Show() = 0;
    // The back key asks the scene first whether it leads back to the menu; true when it did.
    virtual bool TryReturnToMainMenuFromBack() { return false; }
};
