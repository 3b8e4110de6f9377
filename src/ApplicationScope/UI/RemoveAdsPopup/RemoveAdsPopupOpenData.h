#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct RemoveAdsPopupOpenData : PopupOpenData {
    bool IsForcedShow = false;  // offered by the game, not asked for by the player
};
