#pragma once
#include "Core/UISystem/Panel/PanelOpenData.h"

struct FortuneWheelPanelOpenData : PanelOpenData {
    // Opened over the level-completed screen: its dark overlay stays when the wheel closes.
    bool KeepPanelOverlayOnHide = false;
};
