#pragma once
#include <string>
#include <vector>

#include "Core/UISystem/Popup/PopupOpenData.h"

class ExtraWordService;

// The extra-word meter and this level's extra words, for the extra-words popup.
struct ExtraWordsPopupOpenData : PopupOpenData {
    ::ExtraWordService* ExtraWordService = nullptr;
    std::vector<std::u16string> ExtraWords;
    int CurrentProgress = 0;
    int TotalProgress = 0;
    int Reward = 0;
};
