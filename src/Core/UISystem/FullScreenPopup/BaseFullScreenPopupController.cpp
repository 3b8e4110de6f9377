/*
 * Drives one full-screen popup from fetching its view to giving it back. Both CreateMembers
 * overloads must run before Initialize, which reaches the resources through the manager and finds
 * the view by its name. Show stores the open data and sets the shown flag; Hide relies on both to
 * decide whether it acts at all and whether the queue is told.
 */
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

#include <utility>

#include <fmt/format.h>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"

void BaseFullScreenPopupController::CreateMembers(UIManager& uiManager) { _uiManager = &uiManager; }

void BaseFullScreenPopupController::CreateMembers(std::string viewName) { _viewName = std::move(viewName); }

void BaseFullScreenPopupController::Initialize() {
    ResourcesScope* resources = GetResourcesScope();
    // With no manager, and so no resources scope, the view stays null: HasView and IsOpen then
    // answer false and Show takes its skip path.
    _baseFullPopup = resources != nullptr ? resources->GetFullScreenPopup<BaseFullScreenPopup>(_viewName) : nullptr;
    if (_baseFullPopup == nullptr) return;
    _baseFullPopup->Initialize(*this);
    _baseFullPopup->GetGameObject().SetActive(false);
}

void BaseFullScreenPopupController::Reset() {
    if (_baseFullPopup != nullptr) {
        _baseFullPopup->Reset();
        // The view is handed back while the pointer still names it; the pointer is dropped only
        // afterwards.
        if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnFullScreenPopup(_baseFullPopup->GetGameObject());
    }
    _baseFullPopup = nullptr;
    _openData.reset();
    _isShown = false;
}

bool BaseFullScreenPopupController::IsOpen() const {
    return _baseFullPopup != nullptr && _baseFullPopup->GetGameObject().ActiveSelf();
}

void BaseFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    // Data of another kind casts to null, and null data counts as not excluded, so the popup is
    // treated as queued.
    _openData = std::dynamic_pointer_cast<PopupOpenData>(std::move(openData));
    if (_uiManager == nullptr) return;
    const bool excluded = _openData != nullptr && _openData->ExcludeFromQueue;
    if (_baseFullPopup == nullptr) {
        // Nothing to show: give the queue its slot back instead of waiting for a hide that never comes.
        TavrixLog::WarningLog(fmt::format("Popup {0} has no view and is skipped.", _viewName), "Popup");
        if (!excluded) _uiManager->HidePopup();
        return;
    }
    _isShown = true;
    _uiManager->ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false);
    // The parent is set before OnShown, because OnShown stretches the view to fill whatever parent
    // it has.
    if (engine::GameObject* parent = _uiManager->GetLayerParent(SortingLayer())) {
        _baseFullPopup->GetGameObject().SetParent(parent, false);
    }
    _baseFullPopup->OnShown(_openData.get());
    _baseFullPopup->StartShowAnimation();
}

void BaseFullScreenPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // Only the shown screen hides: a second hide would take down the queue's next popup.
    if (!_isShown) return;
    // Cleared before anything else runs, so a Hide made from HidePopup or from a callback returns
    // at once.
    _isShown = false;
    if (_baseFullPopup != nullptr) {
        // The view pointer is kept, unlike in Reset, so the same controller can be shown again
        // without another Initialize.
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
