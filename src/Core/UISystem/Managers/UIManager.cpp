#include "Core/UISystem/Managers/UIManager.h"

#include "ApplicationScope/Managers/CameraManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"

void UIManager::DeclareMembers(InjectionMembers& members) {
    members.Of<UIManager, VorelManager>()
        .Inject(_cameraManager)
        .Inject(_uiLayerManager)
        .Inject(_popupQueueService);
}

void UIManager::Initialize() { _uiCamera = _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr; }

void UIManager::Reset() { _popups.clear(); }

bool UIManager::IsAnyPopupOpen() const { return _popupQueueService != nullptr && _popupQueueService->IsAnyPopupOpen(); }

engine::GameObject* UIManager::GetLayerParent(UISortingLayer layer) const {
    return _uiLayerManager != nullptr ? _uiLayerManager->GetLayer(layer) : nullptr;
}
