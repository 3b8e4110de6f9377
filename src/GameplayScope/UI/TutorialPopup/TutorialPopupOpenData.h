#pragma once
#include <string>

#include "Core/UISystem/Popup/PopupOpenData.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupStep.h"

// What the tutorial popup shows: the step and, for the swipe steps, the highlighted word. The
// tutorial manager sets Source "TutorialManager" and leaves it in the queue.
struct TutorialPopupOpenData : PopupOpenData {
    TutorialPopupStep Step = TutorialPopupStep::ForcedSwipeWord;
    std::u16string TargetWord;
    int ForcedWordIndex = 0;
    bool IsDailyPuzzleSwipe = false;
};
