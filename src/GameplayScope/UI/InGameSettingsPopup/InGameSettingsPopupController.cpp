/*
 * Carries out what the settings dialog asks for: it stores switches in the player config, passes
 * them on to the sound and music managers, and leaves for the main menu or the help centre. The
 * stored config is what IsSettingEnabled reads back, so a switch shows the saved value and not a
 * manager's state.
 */
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"

#include <memory>

#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/ISceneOpener.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Popup/HelpCenterFullScreenPopupOpenData.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"

void InGameSettingsPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<InGameSettingsPopupController, BasePopupController>()
        .Inject(_soundManager)
        .Inject(_musicManager)
        .InjectOptional(_sceneOpener);
}

// Stores first, then tells the manager concerned. The vibration key matches neither branch, so
// that switch is just stored.
void InGameSettingsPopupController::ToggleSetting(int settingsButtonIndex, bool isOn) {
    if (DataScope* data = GetDataScope()) {
        data->UpdatePlayerConfig(settingsButtonIndex, isOn ? 1 : 0);
        data->SaveUnlessLevelMoveWaits();  // a switch the player flipped survives a kill
    }
    if (settingsButtonIndex == PlayerConfigKeyConstants::SOUND_ENABLED_KEY) {
        if (_soundManager != nullptr) _soundManager->ToggleEnabled(isOn);
    } else if (settingsButtonIndex == PlayerConfigKeyConstants::MUSIC_ENABLED_KEY) {
        if (_musicManager != nullptr) _musicManager->ToggleEnabled(isOn, true);  // a level is open: its loop starts at once
    }
}

bool InGameSettingsPopupController::IsSettingEnabled(int settingsButtonIndex) const {
    const DataScope* data = GetDataScope();
    // Exactly 1 means on; any other value, or no data scope, reads as off.
    return data != nullptr && data->GetPlayerConfig(settingsButtonIndex) == 1;
}

void InGameSettingsPopupController::OnBackToMenuButtonClicked() {
    // Copied to a local so the callback captures the opener and not this, and need not reach into
    // the controller after the hide. It is null where no opener was injected.
    ISceneOpener* opener = _sceneOpener;
    Hide(nullptr, [opener] {
        if (opener != nullptr)
            opener->OpenScene(SceneType::MainMenu, std::make_shared<MainMenuTransferData>(false, BACK_TO_MENU_SOURCE));
    });
}

void InGameSettingsPopupController::ShowHelpCenterFullScreenPopup() {
    if (_uiManager != nullptr) {
        HelpCenterFullScreenPopupOpenData openData;
        openData.Source = "InGameSettingsPopupController";
        openData.OpenedFromGameplay = true;
        _uiManager->ShowHelpCenterFullScreenPopup(openData);
    }
    // Outside the check above, so the dialog closes even without a UI manager.
    Hide(nullptr, nullptr);
}
