#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Core/UISystem/Popup/PopupOpenData.h"

// The found words with their definitions and the player's choices, parallel arrays. A feedback
// state is liked (true), disliked (false) or none. StartIndex is the word shown first.
struct InGameDictionaryPopupOpenData : PopupOpenData {
    std::vector<std::u16string> FoundTargetWords;
    std::vector<std::string> Definitions;
    std::vector<std::optional<bool>> WordFeedbackStates;
    int StartIndex = 0;
};
