/*
 * Moves a panel's view between the Panel layer and the resources scope, with the view's active
 * flag serving as the open state. Show parents and activates the view but does not call its
 * OnShown; Hide waits for the view's animation before handing the view back. CreateMembers has to
 * supply the UI manager first, because the layer and both scopes are reached through it.
 */
#include "Core/UISystem/Panel/BasePanelController.h"

#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"

void BasePanelController::CreateMembers(UIManager& uiManager) { _uiManager = &uiManager; }

void BasePanelController::Initialize(BasePanel* panel) {
    _panel = panel;
    if (_panel != nullptr) _panel->GetGameObject().SetActive(false);
}

engine::Routine BasePanelController::Reset() {
    if (_panel != nullptr) {
        // Without a UI manager there is no scope to return the view to, and it is only
        // deactivated.
        if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnPanel(_panel->GetGameObject());
        _panel->GetGameObject().SetActive(false);
    }
    co_return;
}

void BasePanelController::Show(const PanelOpenData& panelOpenData) {
    (void)panelOpenData;
    if (_panel == nullptr || _uiManager == nullptr) return;
    if (engine::GameObject* parent = _uiManager->GetLayerParent(UISortingLayer::Panel)) {
        _panel->GetGameObject().SetParent(parent, false);
    }
    _panel->GetGameObject().SetActive(true);
}

engine::Routine BasePanelController::Hide(Action onComplete) {
    if (_panel != nullptr) {
        // Nothing here deactivates the view until this routine ends, so IsOpen stays true while
        // the animation plays.
        co_await _panel->StartHideAnimation();
        if (ResourcesScope* resources = GetResourcesScope()) resources->ReturnPanel(_panel->GetGameObject());
        _panel->OnHide();
        _panel->GetGameObject().SetActive(false);
    }
    // Runs even when there is no view, so a caller waiting for the hide still gets its answer.
    if (onComplete) onComplete();
}

bool BasePanelController::IsOpen() const { return _panel != nullptr && _panel->GetGameObject().ActiveSelf(); }

bool BasePanelController::IsShowHideSequenceComplete() const {
    if (_panel == nullptr) return true;
    const engine::Sequence& sequence = _panel->ShowHideSequence();
    return !sequence.IsActive() || sequence.IsComplete();
}

DataScope* BasePanelController::GetDataScope() const { return _uiManager != nullptr ? _uiManager->GetDataScope() : nullptr; }

ResourcesScope* BasePanelController::GetResourcesScope() const {
    return _uiManager != nullptr ? _uiManager->GetResourcesScope() : nullptr;
}
