#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"

struct BackgroundTransitionFullScreenPopupOpenData : PopupOpenData {
    std::function<void()> OnTransitionComplete;  // runs once the screen has closed
};
