#pragma once
#include "Core/UISystem/Popup/PopupOpenData.h"

struct ShareFeedbackPopupOpenData : PopupOpenData {
    int Rating = 0;  // the stars given on the rating popup
};
