#pragma once
#include "engine/scene/Component.h"

class BaseScope;

// Relays the platform's pause and quit to the application scope; a quit arrives as a pause.
// Notifications before Initialize are ignored. (The frame loop saves the preference store on
// both itself.)
class ApplicationPauseUtility final : public engine::Component {
public:
    void Initialize(BaseScope* scope) { _applicationScope = scope; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    BaseScope* _applicationScope = nullptr;
};
