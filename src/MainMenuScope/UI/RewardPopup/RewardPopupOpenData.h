#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct RewardPopupOpenData : PopupOpenData {
    int RewardAmount = 0;
    bool UseInGameCoinHolder = false;
};
