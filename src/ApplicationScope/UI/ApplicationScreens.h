#pragma once

class UIManager;

// The shop's screens, which the menu and the gameplay scene both open. The UI manager's facades
// for them are defined beside this installer.
class ApplicationScreens {
public:
    ApplicationScreens() = delete;

    static void Install(UIManager& uiManager);
};
