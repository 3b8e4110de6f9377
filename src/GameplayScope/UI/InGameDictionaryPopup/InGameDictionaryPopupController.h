#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "Core/UISystem/Popup/BasePopupController.h"
#include "engine/scene/WeakRef.h"

class InGameDictionaryPopup;
class InGameDictionaryWordPage;
class SoundManager;
class WordDefinitionService;

// The found words one page at a time with their definitions and the like and dislike buttons.
// Serves the level in play and the main menu after a won level. Two pooled pages are held while
// the popup is open. Main thread only.
class InGameDictionaryPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "InGameDictionaryPopup";
    static constexpr float HORIZONTAL_COMMIT_THRESHOLD = 80.0f;  // units of the pages' parent

    std::string GetControllerName() const override { return "InGameDictionaryPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    // ---- lifecycle ----
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    // The pages go back to their pool before onHideActionComplete runs.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // ---- navigation ----
    void ShowPreviousWord();
    void ShowNextWord();
    // A sideways drag of the page: the neighbour on that side follows the finger.
    void OnHorizontalPageDrag(float offset);
    // Its release: past 80 units toward an existing neighbour turns the page, otherwise it
    // snaps back.
    void OnHorizontalPageDragEnd(float offset);
    void OnWordTransitionCompleted();
    // A like (true) or dislike (false) on a shown word.
    void SendWordFeedback(const std::u16string& word, bool isLiked);
    void PlayWordTurnSound();

    // ---- queries ----
    bool HasFoundWords() const { return !_foundTargetWords.empty(); }
    bool CanShowPreviousWord() const { return HasFoundWords() && _currentIndex > 0; }
    bool CanShowNextWord() const { return HasFoundWords() && _currentIndex < static_cast<int>(_foundTargetWords.size()) - 1; }
    bool IsWordTransitionInProgress() const { return _isWordTransitionInProgress; }
    int GetCurrentIndex() const { return _currentIndex; }
    const std::vector<std::u16string>& GetFoundTargetWords() const { return _foundTargetWords; }
    const std::vector<std::optional<bool>>& GetWordFeedbackStates() const { return _wordFeedbackStates; }
    bool HoldsWordPages() const { return _currentWordPage.Get() != nullptr; }

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }

private:
    void AcquireWordPages();
    void ReturnWordPages();
    void ShowCurrentWord();
    void SlideToCurrentWord(bool isNext);
    int FindWordIndex(const std::u16string& word) const;

    WordDefinitionService* _wordDefinitionService = nullptr;  // injected
    SoundManager* _soundManager = nullptr;                    // injected, optional
    InGameDictionaryPopup* _dictionaryPopup = nullptr;
    engine::WeakRef<InGameDictionaryWordPage> _currentWordPage;
    engine::WeakRef<InGameDictionaryWordPage> _incomingWordPage;
    std::vector<std::u16string> _foundTargetWords;
    std::vector<std::string> _definitions;
    std::vector<std::optional<bool>> _wordFeedbackStates;
    int _currentIndex = 0;
    bool _isWordTransitionInProgress = false;
    bool _isLiveHorizontalDrag = false;
};
