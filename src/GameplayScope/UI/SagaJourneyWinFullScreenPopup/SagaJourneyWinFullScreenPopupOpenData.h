#pragma once
#include <functional>

#include "Core/UISystem/Popup/PopupOpenData.h"

// OnAnimationCompleted: the entrance has played. OnFadeOutStarted: the exit starts fading.
struct SagaJourneyWinFullScreenPopupOpenData : PopupOpenData {
    std::function<void()> OnAnimationCompleted;
    std::function<void()> OnFadeOutStarted;
};
