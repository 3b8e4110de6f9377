#pragma once
#include <optional>
#include <string>

#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class InGameDictionaryPopupController;
class InGameDictionaryWordPage;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The dictionary dialog: header, the definitions panel holding two pooled word pages (the one
// shown and the one sliding in), arrows with "i/n" below, and an empty state. Pages slide by the
// panel's width; a sideways drag moves both pages with the finger. Main thread only.
class InGameDictionaryPopup final : public BasePopup {
public:
    static constexpr const char* INPUT_LOCK_SOURCE = "InGameDictionaryPopup";
    static constexpr float WORD_SLIDE_DURATION = 0.35f;
    static constexpr engine::Ease WORD_SLIDE_EASE = engine::Ease::OutCubic;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    // ---- lifecycle ----
    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override { StartGenericShowAnimation(); }

    // ---- pages ----
    void SetWordPages(InGameDictionaryWordPage& currentWordPage, InGameDictionaryWordPage& incomingWordPage);
    void ReleaseWordPages();
    void ClearWordContent();
    void ShowEmptyState();
    void RestoreContentState();

    // ---- words ----
    void ShowWord(int index, int count, const std::u16string& word, const std::string& definition,
                  std::optional<bool> wordFeedback);
    // Slides the neighbour in: from the right for the next word, from the left for the previous.
    void SlideToWord(bool isNext, int index, int count, const std::u16string& word, const std::string& definition,
                     std::optional<bool> wordFeedback);
    // A live drag at an edge: the page stays put and no neighbour shows.
    void UpdateHorizontalDrag(float offset);
    // A live drag toward a neighbour: both pages follow the finger.
    void UpdateHorizontalDrag(float offset, const std::u16string& word, const std::string& definition,
                              std::optional<bool> wordFeedback, bool isNext);
    void FinishHorizontalDrag(bool isNext, int index, int count);
    void CancelHorizontalDrag();

    // ---- queries ----
    InGameDictionaryWordPage* GetCurrentWordPage() const { return _currentWordPage.Get(); }
    InGameDictionaryWordPage* GetIncomingWordPage() const { return _incomingWordPage.Get(); }
    bool IsWordSlideActive() const { return _isWordSlideActive; }
    bool IsLiveHorizontalDrag() const { return _isLiveHorizontalDrag; }
    float GetPanelWidth() const;
    const std::string& GetWordText() const;
    const std::string& GetDefinitionText() const;
    const std::string& GetIndexText() const;
    bool IsEmptyStateVisible() const;
    VorelButton* GetPreviousButton() const { return _previousWordButton.Get(); }
    VorelButton* GetNextButton() const { return _nextWordButton.Get(); }
    VorelButton* GetHideButton() const { return _hideButton.Get(); }

private:
    void OnHideButtonClicked();
    void OnPreviousWordButtonClicked();
    void OnNextWordButtonClicked();
    void OnWordFeedback(const std::u16string& word, bool isLiked);
    void OnHorizontalPageDrag(float offset);
    void OnHorizontalPageDragEnd(float offset);
    void SetEmptyStateVisible(bool isVisible);
    void RestoreWordPages();
    void StoreNavigationState(int index, int count);
    void LockWordSlideInput();
    void UnlockWordSlideInput();
    void ApplyNavigationButtons();
    void BeginLiveHorizontalDrag();
    void PlayWordSlide(float slideAmount, std::function<void()> onComplete);
    void CompleteWordSlide();
    void CompleteCancelledWordSlide();
    void HideIncomingWordPage();
    void FinishWordTransition();
    void BindPage(InGameDictionaryWordPage& page, const std::u16string& word, const std::string& definition,
                  std::optional<bool> wordFeedback);

    // Set by the template.
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<VorelButton> _hideButton;
    engine::WeakRef<engine::ui::RectTransform> _definitionsPanel;
    engine::WeakRef<engine::GameObject> _emptyStatePanel;
    engine::WeakRef<VorelText> _emptyStateText;
    engine::WeakRef<VorelButton> _previousWordButton;
    engine::WeakRef<VorelButton> _nextWordButton;
    engine::WeakRef<VorelText> _wordIndexText;

    InGameDictionaryPopupController* _popupController = nullptr;
    engine::Sequence _wordSlideSequence;
    engine::WeakRef<InGameDictionaryWordPage> _currentWordPage;
    engine::WeakRef<InGameDictionaryWordPage> _incomingWordPage;
    bool _isLiveHorizontalDrag = false;
    bool _hasBoundIncomingForDrag = false;
    bool _horizontalDragIsNext = false;
    bool _isWordSlideActive = false;
    int _navCurrentIndex = 0;
    int _navTotalCount = 0;
    bool _canGoPrevious = false;
    bool _canGoNext = false;
    // While shown; let go when the view dies.
    VorelLockHold _gameplayInputLockHold;
    VorelLockHold _mainMenuInputLockHold;
};
