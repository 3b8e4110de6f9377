/*
 * Carries whether the shop was opened from gameplay; false unless set.
 */
#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct ShopPopupOpenData : PopupOpenData {
    bool OpenedFromGameplay = false;
};
