/*
 * Keeps a panel's rectangle between Initialize and Reset, returns it to a full-parent pose at each
 * show, and drops the show or hide sequence when the panel is hidden.
 */
#include "Core/UISystem/Panel/BasePanel.h"

#include "Core/UISystem/Panel/PanelOpenData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void BasePanel::Initialize(BasePanelController& panelController) {
    (void)panelController;
    _rectTransform = engine::ui::RectTransform::Of(GetGameObject());
}

void BasePanel::Reset() { _rectTransform = nullptr; }

void BasePanel::OnShown(const PanelOpenData& panelOpenData) {
    (void)panelOpenData;
    // Null before Initialize and after Reset; the pose is then left alone, but the show animation
    // still starts.
    if (_rectTransform != nullptr) {
        _rectTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
        _rectTransform->SetLocalRotationZ(0.0f);
        _rectTransform->SetLocalScale({1.0f, 1.0f, 1.0f});
        _rectTransform->Stretch();
    }
    StartShowAnimation();
}

void BasePanel::OnHide() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(true);
    _showHideSequence = {};
}
