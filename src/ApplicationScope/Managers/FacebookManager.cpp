#include "ApplicationScope/Managers/FacebookManager.h"

#include "services/Social/ISocialService.h"

void FacebookManager::Initialize() {
    services::ISocialService& social = services::ISocialService::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init([] { services::ISocialService::Current().ActivateApp(); });
}
