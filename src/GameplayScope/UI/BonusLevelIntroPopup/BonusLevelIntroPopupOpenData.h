#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"

// Runs when the bonus intro has played, just before the popup hides.
struct BonusLevelIntroPopupOpenData : PopupOpenData {
    std::function<void()> OnIntroAnimationCompleted;
};
