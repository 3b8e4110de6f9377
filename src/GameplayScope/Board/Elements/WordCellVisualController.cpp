/*
 * Creates a cell's scene object under a given parent, and clears its cell link and restores its
 * name on reset.
 */
#include "GameplayScope/Board/Elements/WordCellVisualController.h"

#include "engine/scene/GameObject.h"

WordCellVisualController& WordCellVisualController::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create(OBJECT_NAME, &parent);
    return object.AddComponent<WordCellVisualController>();
}

void WordCellVisualController::Reset() {
    _cell = nullptr;
    GetGameObject().SetName(OBJECT_NAME);
}
