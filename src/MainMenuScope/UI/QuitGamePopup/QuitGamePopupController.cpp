#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupController.h"

#include "DataScope/DataScope.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/platform/Application.h"

void QuitGamePopupController::QuitGame() {
    // What the store holds in memory reaches the disk before the loop stops; the shutdown's pause
    // saves whatever the scopes still add.
    if (DataScope* data = GetDataScope()) data->GetPlayerPrefsManager().Save();
    TavrixLog::Log("The player quit the game.", "QuitGamePopup");
    engine::Application::Quit();
}
