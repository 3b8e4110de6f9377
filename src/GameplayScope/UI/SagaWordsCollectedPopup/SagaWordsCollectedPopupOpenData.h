#pragma once
#include <string>
#include <vector>

#include "Core/UISystem/Popup/PopupOpenData.h"

// The saga level's found target words, in the order found.
struct SagaWordsCollectedPopupOpenData : PopupOpenData {
    std::vector<std::u16string> Words;
};
