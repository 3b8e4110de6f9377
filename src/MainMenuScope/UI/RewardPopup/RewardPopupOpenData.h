#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

// Coins the caller has already granted; the popup only shows them and flies them to a counter.
struct RewardPopupOpenData : PopupOpenData {
    int RewardAmount = 0;
    bool UseInGameCoinHolder = false;  // opened from a level: the in-game counter takes the coins
};
