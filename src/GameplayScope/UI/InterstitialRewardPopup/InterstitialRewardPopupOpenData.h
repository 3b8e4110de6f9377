#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

// The coins granted after a watched interstitial; 0 or less grants nothing.
struct InterstitialRewardPopupOpenData : PopupOpenData {
    int RewardAmount = 0;
};
