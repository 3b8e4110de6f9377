#include "ApplicationScope/Managers/CameraManager.h"

#include "engine/ui/Camera.h"

void CameraManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _mainCamera = engine::ui::Camera::Main();
}

void CameraManager::Reset() {
    // The rotation and size tweens are started on the camera and die with it; nothing else holds.
    _mainCamera = nullptr;
}
