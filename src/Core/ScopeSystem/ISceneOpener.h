#pragma once
#include <memory>

#include "Core/ScopeSystem/SceneType.h"

class ScopeTransferData;

// Changes the scene for a screen that only knows where the player goes next. The application
// registers it; scopes without one (tools, tests) leave the current scene in place.
class ISceneOpener {
public:
    virtual ~ISceneOpener() = default;
    virtual void OpenScene(SceneType scene, std::shared_ptr<ScopeTransferData> data) = 0;
};
