/*
 * Sizes the main camera for a level and moves it back to make room for a banner. The camera is
 * looked up in CreateMembers and held by a weak reference, so the sizing and banner methods fetch
 * the pointer anew and fall back or give up when it is null. AdjustAccordingToBanner first stores
 * the configured size, then applies it, and only then reads the camera's size to turn banner
 * pixels into world units.
 */
#include "ApplicationScope/Managers/CameraManager.h"

#include <algorithm>

#include "Core/UISystem/Services/SafeAreaService.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"

void CameraManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _mainCamera = engine::ui::Camera::Main();
}

void CameraManager::Reset() {
    _rotateTween.Kill(true);
    _orthographicSizeTween.Kill(true);
    _rotateTween = {};
    _orthographicSizeTween = {};
    _gridStartYAngle = 0.0f;
}

float CameraManager::CalculateOrthographicSize(const engine::GameObject* target) const {
    const engine::ui::Camera* camera = _mainCamera.Get();
    if (camera == nullptr || target == nullptr || !camera->Orthographic()) return _orthographicSize;
    if (SafeAreaService::DeviceType == VorelDeviceType::Tablet && !DefineSymbolUtility::IsLevelEditor()) return _orthographicSize;
    return std::max(_orthographicSize, MIN_LEVEL_ORTHOGRAPHIC_SIZE);
}

void CameraManager::SetLevelCameraSettings(const engine::GameObject* gridContainer) {
    engine::ui::Camera* camera = _mainCamera.Get();
    if (camera == nullptr) return;
    const float size = std::max(CalculateOrthographicSize(gridContainer), _orthographicSize);
    // Nothing configured and nothing calculated (a tablet, no grid): a size of 0 would show nothing.
    if (size > 0.0f) camera->SetOrthographicSize(size);
}

void CameraManager::AdjustAccordingToBanner(engine::Rect bannerRect, const engine::GameObject* gridContainer) {
    _orthographicSize = BANNER_ORTHOGRAPHIC_SIZE;
    SetLevelCameraSettings(gridContainer);
    engine::ui::Camera* camera = _mainCamera.Get();
    if (camera == nullptr) return;
    const float screenHeight = static_cast<float>(std::max(1, engine::Screen::Height()));
    // The orthographic size is half the visible height. At size 5.3 on a screen 1060 pixels high,
    // a pixel is 10.6 / 1060 = 0.01 units, so a 100 pixel banner gives an offset of 0.575.
    const float worldPerPixel = 2.0f * camera->OrthographicSize() / screenHeight;
    const float offset = std::max(0.0f, bannerRect.height) * worldPerPixel * BANNER_OFFSET_FACTOR;
    engine::Transform& transform = camera->GetGameObject().GetTransform();
    engine::Vector3 position = transform.LocalPosition();
    // Moves by the change only: going from an offset of 0.575 to 0 adds 0.575 to z.
    position.z -= offset - _bannerOffset;
    transform.SetLocalPosition(position);
    _bannerOffset = offset;
}
