#include "Core/UISystem/Popup/BasePopupController.h"

#include <utility>

#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"

void BasePopupController::CreateMembers(UIManager& uiManager, std::string viewName) {
    _uiManager = &uiManager;
    _viewName = std::move(viewName);
}

void BasePopupController::Initialize() {
    ResourcesScope* resources = GetResourcesScope();
    _popup = resources != nullptr ? resources->GetPopup<BasePopup>(_viewName) : nullptr;
    if (_popup == nullptr) return;
    _popup->Initialize(*this);
    _popup->GetGameObject().SetActive(false);
}

void BasePopupController::Reset() {
    if (_popup != nullptr) {
        _popup->Reset();
        if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnPopup(_popup->GetGameObject());
    }
    _uiManager = nullptr;
    _popup = nullptr;
}

bool BasePopupController::IsOpen() const { return _popup != nullptr && _popup->GetGameObject().ActiveSelf(); }

void BasePopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _openData = std::dynamic_pointer_cast<PopupOpenData>(std::move(popupOpenData));
    if (_uiManager == nullptr) return;
    _uiManager->ActivateOverlay(
        UsesOverlay(), [this] { HandleOverlayPointerUp(); }, [this] { HandleOverlayPointerDown(); }, OverlayFadeDuration(),
        OverlayOpacity(), OverlayClickSoundType(), OverlayClickHapticEnabled());
    if (_popup == nullptr) return;
    if (engine::GameObject* parent = _uiManager->GetLayerParent(SortingLayer())) {
        _popup->GetGameObject().SetParent(parent, false);
    }
    _popup->OnShown(_openData.get());
    _popup->StartShowAnimation();
}

void BasePopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    if (_uiManager == nullptr || _isHiding) return;
    _isHiding = true;
    auto afterAnimation = [this, onAnimationComplete = std::move(onAnimationComplete),
                           onHideActionComplete = std::move(onHideActionComplete)] {
        _isHiding = false;
        if (_popup != nullptr) {
            if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnPopup(_popup->GetGameObject());
            _popup->OnHide();
        }
        if (onAnimationComplete) onAnimationComplete();
        const bool excluded = _openData != nullptr && _openData->ExcludeFromQueue;
        if (!excluded && _uiManager != nullptr) _uiManager->HidePopup();
        if (onHideActionComplete) onHideActionComplete();
    };
    if (_popup == nullptr) {
        afterAnimation();
        return;
    }
    BasePopup* popup = _popup;
    _uiManager->GetNewTask([popup] { return popup->StartHideAnimation(); })->Start(std::move(afterAnimation));
}

DataScope* BasePopupController::GetDataScope() const { return _uiManager != nullptr ? _uiManager->GetDataScope() : nullptr; }

ResourcesScope* BasePopupController::GetResourcesScope() const {
    return _uiManager != nullptr ? _uiManager->GetResourcesScope() : nullptr;
}
