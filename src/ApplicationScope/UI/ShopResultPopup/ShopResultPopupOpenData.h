/*
 * Tells the result popup which outcome to show; Failed unless set.
 */
#pragma once
#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultEnum.h"
#include "Core/UISystem/Popup/PopupOpenData.h"

struct ShopResultPopupOpenData : PopupOpenData {
    PurchaseResultEnum PurchaseResult = PurchaseResultEnum::Failed;
};
