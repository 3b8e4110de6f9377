#pragma once

class UIManager;

// The main menu folder's screens: the menu panels, the side modes' and the leaderboard's screens
// and the menu popups. The UI manager's facades for them are defined beside this installer.
class MainMenuScreens {
public:
    MainMenuScreens() = delete;

    static void Install(UIManager& uiManager);
};
