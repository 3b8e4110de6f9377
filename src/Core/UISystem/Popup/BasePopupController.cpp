#include "Core/UISystem/Popup/BasePopupController.h"

#include <utility>

#include <fmt/format.h>

#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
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
    _isShown = false;
    _isHiding = false;
}

bool BasePopupController::IsOpen() const { return _popup != nullptr && _popup->GetGameObject().ActiveSelf(); }

void BasePopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _openData = std::dynamic_pointer_cast<PopupOpenData>(std::move(popupOpenData));
    if (_uiManager == nullptr) return;
    if (_popup == nullptr) {
        // Nothing to show: give the queue its slot back instead of waiting for a hide that never comes.
        TavrixLog::WarningLog(fmt::format("Popup {0} has no view and is skipped.", _viewName), "Popup");
        if (!IsExcludedFromQueue()) _uiManager->HidePopup();
        return;
    }
    _isShown = true;
    _uiManager->ActivateOverlay(
        UsesOverlay(), [this] { HandleOverlayPointerUp(); }, [this] { HandleOverlayPointerDown(); }, OverlayFadeDuration(),
        OverlayOpacity(), OverlayClickSoundType(), OverlayClickHapticEnabled());
    if (engine::GameObject* parent = _uiManager->GetLayerParent(SortingLayer())) {
        _popup->GetGameObject().SetParent(parent, false);
    }
    _popup->OnShown(_openData.get());
    _popup->StartShowAnimation();
}

void BasePopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // Only the shown popup hides: a second hide would report to the queue again and take down
    // whichever popup the queue has shown since.
    if (_uiManager == nullptr || _isHiding || !_isShown) return;
    _isHiding = true;
    auto afterAnimation = [this, onAnimationComplete = std::move(onAnimationComplete),
                           onHideActionComplete = std::move(onHideActionComplete)] {
        _isHiding = false;
        _isShown = false;
        if (_popup != nullptr) {
            if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnPopup(_popup->GetGameObject());
            _popup->OnHide();
        }
        if (onAnimationComplete) onAnimationComplete();
        if (!IsExcludedFromQueue() && _uiManager != nullptr) _uiManager->HidePopup();
        if (onHideActionComplete) onHideActionComplete();
    };
    BasePopup* popup = _popup;
    std::shared_ptr<VorelTask> hide = _uiManager->GetNewTask([popup] { return popup->StartHideAnimation(); });
    // A host that takes no routine (the application switching its container off as it closes)
    // cannot play the animation: the popup goes at once rather than staying half hidden.
    if (!hide->CanRun()) {
        afterAnimation();
        return;
    }
    hide->Start(std::move(afterAnimation));
}

DataScope* BasePopupController::GetDataScope() const { return _uiManager != nullptr ? _uiManager->GetDataScope() : nullptr; }

ResourcesScope* BasePopupController::GetResourcesScope() const {
    return _uiManager != nullptr ? _uiManager->GetResourcesScope() : nullptr;
}

bool BasePopupController::IsExcludedFromQueue() const { return _openData != nullptr && _openData->ExcludeFromQueue; }
