// The UI manager's facade through which screens outside the gameplay folder open the dictionary
// without building its open data.
#include <memory>

#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"

void UIManager::ShowInGameDictionaryPopup(const std::string& source, const std::vector<std::u16string>& words,
                                          const std::vector<std::string>& definitions,
                                          const std::vector<std::optional<bool>>& wordFeedbackStates, int startIndex) {
    InGameDictionaryPopupOpenData data;
    data.Source = source;
    data.FoundTargetWords = words;
    data.Definitions = definitions;
    data.WordFeedbackStates = wordFeedbackStates;
    data.StartIndex = startIndex;
    ShowInGameDictionaryPopup(data);
}
