#pragma once

class UIManager;

// The gameplay folder's screens: the in-game panel and the popups of a level. The UI manager's
// facades for them are defined beside this installer.
class GameplayScreens {
public:
    GameplayScreens() = delete;

    // Adds every gameplay screen controller to the UI manager's registry, in show-table order.
    static void Install(UIManager& uiManager);
};
