#pragma once
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Interfaces/IMainCameraProvider.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Camera.h"

// The orthographic gameplay camera that canvases, pools, input and boards point at. It may be
// missing; every caller checks. Main thread only.
class CameraManager final : public VorelManager, public IMainCameraProvider {
public:
    void CreateMembers(BaseScope& scope) override;  // finds the main camera
    void Reset() override;

    engine::ui::Camera* GetMainCamera() const override { return _mainCamera.Get(); }

private:
    engine::WeakRef<engine::ui::Camera> _mainCamera;
};
