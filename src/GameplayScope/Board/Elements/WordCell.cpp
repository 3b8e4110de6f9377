/*
 * Keeps a cell's shown state and scale in the model and mirrors them to a scene object when one is
 * attached. The setters store the value first and then push it, and SetVisualController replays
 * the stored values, so the cell can be set up before or after its object arrives.
 */
#include "GameplayScope/Board/Elements/WordCell.h"

#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void WordCell::Initialize(WordCellData& wordCellData) {
    _wordCellData = &wordCellData;
    _index = wordCellData.Index;
    SetActive(true);
}

void WordCell::SetActive(bool isActive) {
    _isActive = isActive;
    if (WordCellVisualController* visuals = GetVisualController()) {
        // Compares with the object's own flag, not the old _isActive, because SetActiveState may
        // have changed the state ahead of the view.
        if (visuals->GetGameObject().ActiveSelf() != isActive) visuals->GetGameObject().SetActive(isActive);
    }
}

void WordCell::SetCellScale(float scale) {
    _cellScale = scale;
    WordCellVisualController* visuals = GetVisualController();
    if (visuals == nullptr) return;
    // A cell taken ahead already stands at its scale: setting it again would drop every world
    // frame under it.
    const engine::Vector3 now = visuals->GetTransform().LocalScale();
    if (now.x != scale || now.y != scale || now.z != scale) visuals->GetTransform().SetLocalScale({scale, scale, scale});
}

void WordCell::SetVisualController(WordCellVisualController* visualController) {
    _visualController.Reset(visualController);
    // Null just detaches: the state and scale stay stored for the next object.
    if (visualController == nullptr) return;
    visualController->Bind(this);
    SetCellScale(_cellScale);
    SetActive(_isActive);
}

WordCellVisualController* WordCell::GetVisualController() const { return _visualController.Get(); }
