#pragma once
#include "Core/ScopeSystem/VorelManager.h"

// Start-up of the social-network service; used for nothing else. While the service's own
// interface covers the game, game time stands still.
class FacebookManager final : public VorelManager {
public:
    void Initialize() override;  // activates the app, initialising the service first when needed

private:
    void OnInitComplete();

    double _initializeStartTime = 0.0;
};
