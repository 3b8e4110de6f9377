#pragma once
#include "Core/ScopeSystem/VorelManager.h"

// Start-up of the social-network service; used for nothing else.
class FacebookManager final : public VorelManager {
public:
    void Initialize() override;  // activates the app, initialising the service first when needed
};
