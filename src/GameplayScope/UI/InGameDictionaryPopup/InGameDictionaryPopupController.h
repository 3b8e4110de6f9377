#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Core/UISystem/Popup/BasePopupController.h"

class InGameDictionaryPopup;
class WordDefinitionService;

// The found words one page at a time with their definitions and the like and dislike buttons.
// Serves the level in play and the main menu after a won level. Main thread only.
class InGameDictionaryPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "InGameDictionaryPopup";
    static constexpr float HORIZONTAL_COMMIT_THRESHOLD = 80.0f;

    std::string GetControllerName() const override { return "InGameDictionaryPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;

    // ---- navigation ----
    void ShowPreviousWord();
    void ShowNextWord();
    // A finished horizontal drag of the page: past 80 units turns the page, otherwise nothing.
    void OnHorizontalPageDragEnd(float offset);
    void OnWordTransitionCompleted() { _isWordTransitionInProgress = false; }
    // A like (true) or dislike (false) on the shown word.
    void SendWordFeedback(const std::u16string& word, bool isLiked);

    // ---- queries ----
    bool HasFoundWords() const { return !_foundTargetWords.empty(); }
    bool CanShowPreviousWord() const { return HasFoundWords() && _currentIndex > 0; }
    bool CanShowNextWord() const { return HasFoundWords() && _currentIndex < static_cast<int>(_foundTargetWords.size()) - 1; }
    int GetCurrentIndex() const { return _currentIndex; }
    const std::vector<std::u16string>& GetFoundTargetWords() const { return _foundTargetWords; }
    const std::vector<std::optional<bool>>& GetWordFeedbackStates() const { return _wordFeedbackStates; }
    std::string GetDefinition(int index) const;
    std::optional<bool> GetFeedback(int index) const;

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }

private:
    void ShowCurrentWord();
    void MoveTo(int index, bool isNext);

    WordDefinitionService* _wordDefinitionService = nullptr;  // injected
    InGameDictionaryPopup* _dictionaryPopup = nullptr;
    std::vector<std::u16string> _foundTargetWords;
    std::vector<std::string> _definitions;
    std::vector<std::optional<bool>> _wordFeedbackStates;
    int _currentIndex = 0;
    bool _isWordTransitionInProgress = false;
};
