#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"

// The coins granted after a watched interstitial; 0 or less grants nothing.
struct InterstitialRewardPopupOpenData : PopupOpenData {
    int RewardAmount = 0;
    // When set, asked as the coins are granted, in their booking: false grants nothing. A once-
    // a-day reward is claimed here, so the claim and the coins reach the disk together and a kill
    // before the collection shows the reward again rather than losing it.
    std::function<bool()> ClaimReward;
};
