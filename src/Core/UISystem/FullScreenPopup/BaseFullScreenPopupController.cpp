#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

#include <utility>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"

void BaseFullScreenPopupController::CreateMembers(UIManager& uiManager) { _uiManager = &uiManager; }

void BaseFullScreenPopupController::CreateMembers(std::string viewName) { _viewName = std::move(viewName); }

void BaseFullScreenPopupController::Initialize() {
    ResourcesScope* resources = GetResourcesScope();
    _baseFullPopup = resources != nullptr ? resources->GetFullScreenPopup<BaseFullScreenPopup>(_viewName) : nullptr;
    if (_baseFullPopup == nullptr) return;
    _baseFullPopup->Initialize(*this);
    _baseFullPopup->GetGameObject().SetActive(false);
}

void BaseFullScreenPopupController::Reset() {
    if (_baseFullPopup != nullptr) {
        _baseFullPopup->Reset();
        if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnFullScreenPopup(_baseFullPopup->GetGameObject());
    }
    _baseFullPopup = nullptr;
    _openData.reset();
}

bool BaseFullScreenPopupController::IsOpen() const {
    return _baseFullPopup != nullptr && _baseFullPopup->GetGameObject().ActiveSelf();
}

void BaseFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    _openData = std::dynamic_pointer_cast<PopupOpenData>(std::move(openData));
    if (_uiManager == nullptr) return;
    _uiManager->ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false);
    if (_baseFullPopup == nullptr) return;
    if (engine::GameObject* parent = _uiManager->GetLayerParent(SortingLayer())) {
        _baseFullPopup->GetGameObject().SetParent(parent, false);
    }
    _baseFullPopup->OnShown(_openData.get());
    _baseFullPopup->StartShowAnimation();
}

void BaseFullScreenPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    if (_baseFullPopup != nullptr) {
        if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnFullScreenPopup(_baseFullPopup->GetGameObject());
        _baseFullPopup->OnHide();
    }
    const bool excluded = _openData != nullptr && _openData->ExcludeFromQueue;
    if (!excluded && _uiManager != nullptr) _uiManager->HidePopup();
    if (onAnimationComplete) onAnimationComplete();
    if (onHideActionComplete) onHideActionComplete();
}

DataScope* BaseFullScreenPopupController::GetDataScope() const {
    return _uiManager != nullptr ? _uiManager->GetDataScope() : nullptr;
}

ResourcesScope* BaseFullScreenPopupController::GetResourcesScope() const {
    return _uiManager != nullptr ? _uiManager->GetResourcesScope() : nullptr;
}
