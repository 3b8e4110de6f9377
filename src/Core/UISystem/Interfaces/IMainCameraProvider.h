#pragma once

namespace engine::ui {
class Camera;
}

// The scene's main camera as the application scope knows it; null while there is none.
class IMainCameraProvider {
public:
    virtual ~IMainCameraProvider() = default;
    virtual engine::ui::Camera* GetMainCamera() const = 0;
};
