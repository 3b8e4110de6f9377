#pragma once
#include <map>
#include <string>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class CameraManager;
class PopupQueueService;
class UILayerManager;
namespace engine::ui {
class Camera;
}

// Panels and popups of the application. At start-up it takes the main camera as its interface
// camera; screens register themselves as they are built. Main thread only.
class UIManager final : public VorelManager {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // after the camera manager and the UI layers
    void Reset() override;

    engine::ui::Camera* GetUICamera() const { return _uiCamera; }
    bool IsAnyPopupOpen() const;
    engine::GameObject* GetLayerParent(UISortingLayer layer) const;

private:
    CameraManager* _cameraManager = nullptr;          // injected
    UILayerManager* _uiLayerManager = nullptr;        // injected
    PopupQueueService* _popupQueueService = nullptr;  // injected
    engine::ui::Camera* _uiCamera = nullptr;
    std::map<std::string, engine::WeakRef<engine::GameObject>> _popups;
};
