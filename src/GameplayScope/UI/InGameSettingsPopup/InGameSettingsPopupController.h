#pragma once
#include "Core/UISystem/Popup/BasePopupController.h"

class ISceneOpener;
class MusicManager;
class SoundManager;

// Music, sound and vibration switches, back to the menu and support, during a level.
class InGameSettingsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "InGameSettingsPopup";
    static constexpr const char* BACK_TO_MENU_SOURCE = "ingame_back_to_menu";

    std::string GetControllerName() const override { return "InGameSettingsPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    // settingsButtonIndex is the player-config key itself (282 music, 283 sound, 284 vibration).
    void ToggleSetting(int settingsButtonIndex, bool isOn);
    bool IsSettingEnabled(int settingsButtonIndex) const;
    // Hides, then opens the main menu with the source "ingame_back_to_menu".
    void OnBackToMenuButtonClicked();
    // Queues the help centre marked as opened from gameplay, then hides.
    void ShowHelpCenterFullScreenPopup();

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }

private:
    SoundManager* _soundManager = nullptr;  // injected
    MusicManager* _musicManager = nullptr;  // injected
    ISceneOpener* _sceneOpener = nullptr;   // injected when the scope changes scenes
};
