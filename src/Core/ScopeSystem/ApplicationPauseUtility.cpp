/*
 * Forwards pause and quit to one borrowed scope pointer, which must stay valid while notifications
 * can arrive.
 */
#include "Core/ScopeSystem/ApplicationPauseUtility.h"

#include "Core/ScopeSystem/BaseScope.h"

void ApplicationPauseUtility::OnApplicationPause(bool paused) {
    if (_applicationScope == nullptr) return;
    _applicationScope->OnApplicationPause(paused);
}

void ApplicationPauseUtility::OnApplicationQuit() { OnApplicationPause(true); }
