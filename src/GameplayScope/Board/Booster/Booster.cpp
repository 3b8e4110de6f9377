/*
 * Stores the four collaborators a booster works through; the pointers are neither checked nor
 * owned here.
 */
#include "GameplayScope/Board/Booster/Booster.h"

void Booster::Initialize(Manager* boosterManager, Grid* gridManager, VisualFX* visualFXManager, Camera* cameraManager) {
    _boosterManager = boosterManager;
    _gridManager = gridManager;
    _visualFXManager = visualFXManager;
    _cameraManager = cameraManager;
}
