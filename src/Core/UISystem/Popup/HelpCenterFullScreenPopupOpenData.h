#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

// Beside the popup bases because both the menu and a level open the help centre.
struct HelpCenterFullScreenPopupOpenData : PopupOpenData {
    bool OpenedFromGameplay = false;  // a level's input and banner are held while it is open
};
