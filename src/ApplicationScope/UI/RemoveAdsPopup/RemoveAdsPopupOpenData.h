#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct RemoveAdsPopupOpenData : PopupOpenData {
};
