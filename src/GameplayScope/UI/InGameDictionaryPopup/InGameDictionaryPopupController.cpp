/*
 * Decides which word the dictionary popup shows and when a page may turn. Show copies the words,
 * definitions and feedback into parallel vectors, borrows two pages and shows the starting word.
 * Arrows and released drags change _currentIndex first and then ask the popup to animate.
 * _isWordTransitionInProgress stays set from the start of a turn until the popup calls
 * OnWordTransitionCompleted, and turns asked for in between are dropped.
 */
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void InGameDictionaryPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<InGameDictionaryPopupController, BasePopupController>()
        .Inject(_wordDefinitionService)
        .InjectOptional(_soundManager);
}

// ---- lifecycle ----

void InGameDictionaryPopupController::Initialize() {
    BasePopupController::Initialize();
    _dictionaryPopup = dynamic_cast<InGameDictionaryPopup*>(GetPopup());
}

void InGameDictionaryPopupController::Reset() {
    // Runs while _dictionaryPopup is still set, because the popup has to let go of the pages
    // before they return to the pool.
    ReturnWordPages();
    _foundTargetWords.clear();
    _definitions.clear();
    _wordFeedbackStates.clear();
    _currentIndex = 0;
    _isWordTransitionInProgress = false;
    _isLiveHorizontalDrag = false;
    _dictionaryPopup = nullptr;
    BasePopupController::Reset();
}

// State from an earlier showing is cleared first, so missing open data or data of another type
// leaves no words and leads to the empty state.
void InGameDictionaryPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _foundTargetWords.clear();
    _definitions.clear();
    _wordFeedbackStates.clear();
    _currentIndex = 0;
    _isWordTransitionInProgress = false;
    _isLiveHorizontalDrag = false;
    if (const auto* data = dynamic_cast<const InGameDictionaryPopupOpenData*>(popupOpenData.get())) {
        _foundTargetWords = data->FoundTargetWords;
        _definitions = data->Definitions;
        _wordFeedbackStates = data->WordFeedbackStates;
        _currentIndex = data->StartIndex;
    }
    // The parallel arrays may come shorter than the words; what is missing reads as empty.
    _definitions.resize(_foundTargetWords.size());
    // With 3 words and 1 entry, two empty entries are added; surplus entries are cut off. One
    // index is then valid in all three vectors.
    _wordFeedbackStates.resize(_foundTargetWords.size());
    // A start index past either end would bind no word; it lands on the nearest one.
    if (HasFoundWords()) _currentIndex = std::clamp(_currentIndex, 0, static_cast<int>(_foundTargetWords.size()) - 1);
    // Pages still held from an earlier showing are used again instead of borrowing a second pair.
    if (HasFoundWords() && !HoldsWordPages()) AcquireWordPages();
    // The open data is given away here, so everything needed from it has been copied above.
    BasePopupController::Show(std::move(popupOpenData));
    if (_dictionaryPopup == nullptr) return;
    // Borrowing can fail even when there are words, and the popup then falls back to the empty
    // state.
    if (HasFoundWords() && HoldsWordPages()) {
        ShowCurrentWord();
    } else {
        _dictionaryPopup->ShowEmptyState();
    }
}

void InGameDictionaryPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // The pages go back after the hide has completed rather than at the call, so they stay with
    // the popup while it closes.
    BasePopupController::Hide(std::move(onAnimationComplete), [this, onHideActionComplete = std::move(onHideActionComplete)] {
        // The queue may have shown this popup again by now; that showing keeps the pages.
        if (!IsOpen()) ReturnWordPages();
        if (onHideActionComplete) onHideActionComplete();
    });
}

// Takes both pages or none, since a turn needs one page leaving and one arriving. If the pool
// yields just one, that one is handed back and the members stay as they were.
void InGameDictionaryPopupController::AcquireWordPages() {
    ResourcesScope* resources = GetResourcesScope();
    InGameDictionaryWordPage* current = resources != nullptr ? resources->GetObject<InGameDictionaryWordPage>() : nullptr;
    InGameDictionaryWordPage* incoming = resources != nullptr ? resources->GetObject<InGameDictionaryWordPage>() : nullptr;
    if (current == nullptr || incoming == nullptr || _dictionaryPopup == nullptr) {
        TavrixLog::ErrorLog("Dictionary word pages are not available; the popup shows no word page.",
                            "InGameDictionaryPopupController");
        if (resources != nullptr && current != nullptr) resources->ReturnObject(*current);
        if (resources != nullptr && incoming != nullptr) resources->ReturnObject(*incoming);
        return;
    }
    _currentWordPage = current;
    _incomingWordPage = incoming;
    _dictionaryPopup->SetWordPages(*current, *incoming);
}

// The popup settles and drops the pages before the pool gets them. After an odd number of turns
// its current page is the one called incoming here, which does not matter because both are
// returned. A repeated call finds the references empty and returns nothing twice.
void InGameDictionaryPopupController::ReturnWordPages() {
    if (_dictionaryPopup != nullptr) _dictionaryPopup->ReleaseWordPages();
    ResourcesScope* resources = GetResourcesScope();
    for (engine::WeakRef<InGameDictionaryWordPage>* page : {&_currentWordPage, &_incomingWordPage}) {
        if (InGameDictionaryWordPage* object = page->Get(); object != nullptr && resources != nullptr)
            resources->ReturnObject(*object);
        *page = nullptr;
    }
}

// ---- navigation ----

void InGameDictionaryPopupController::ShowCurrentWord() {
    if (_dictionaryPopup == nullptr || !HasFoundWords()) return;
    const size_t i = static_cast<size_t>(_currentIndex);
    _dictionaryPopup->ShowWord(_currentIndex, static_cast<int>(_foundTargetWords.size()), _foundTargetWords[i], _definitions[i],
                               _wordFeedbackStates[i]);
}

void InGameDictionaryPopupController::SlideToCurrentWord(bool isNext) {
    if (_dictionaryPopup == nullptr) {
        // Without a popup nobody would report the end of the turn, so the flag set by the caller
        // is cleared here.
        _isWordTransitionInProgress = false;
        return;
    }
    const size_t i = static_cast<size_t>(_currentIndex);
    _dictionaryPopup->SlideToWord(isNext, _currentIndex, static_cast<int>(_foundTargetWords.size()), _foundTargetWords[i],
                                  _definitions[i], _wordFeedbackStates[i]);
}

// A tap during a running turn is ignored, not queued. From index 2 the index becomes 1 at once,
// and the slide then brings in the word already selected.
void InGameDictionaryPopupController::ShowPreviousWord() {
    if (!HasFoundWords() || _isWordTransitionInProgress || !CanShowPreviousWord()) return;
    _isWordTransitionInProgress = true;
    --_currentIndex;
    SlideToCurrentWord(false);
}

void InGameDictionaryPopupController::ShowNextWord() {
    if (!HasFoundWords() || _isWordTransitionInProgress || !CanShowNextWord()) return;
    _isWordTransitionInProgress = true;
    ++_currentIndex;
    SlideToCurrentWord(true);
}

void InGameDictionaryPopupController::OnHorizontalPageDrag(float offset) {
    // The first move sets both flags, so later moves of the same drag pass this check, while a
    // drag during an arrow slide has just the transition flag and is refused.
    if (!HasFoundWords() || (_isWordTransitionInProgress && !_isLiveHorizontalDrag)) return;
    _isWordTransitionInProgress = true;
    _isLiveHorizontalDrag = true;
    if (_dictionaryPopup == nullptr) return;
    // Dragging left gives a negative offset and uncovers the next word on the right.
    const bool isNext = offset < 0.0f;
    const bool hasNeighbour = isNext ? CanShowNextWord() : CanShowPreviousWord();
    if (!hasNeighbour || offset == 0.0f) {
        _dictionaryPopup->UpdateHorizontalDrag(0.0f);
        return;
    }
    // The drag merely previews this word; _currentIndex changes on release, so dragging back costs
    // nothing.
    const size_t neighbour = static_cast<size_t>(_currentIndex + (isNext ? 1 : -1));
    _dictionaryPopup->UpdateHorizontalDrag(offset, _foundTargetWords[neighbour], _definitions[neighbour],
                                           _wordFeedbackStates[neighbour], isNext);
}

void InGameDictionaryPopupController::OnHorizontalPageDragEnd(float offset) {
    if (!HasFoundWords() || !_isLiveHorizontalDrag) return;
    // The drag is over but the transition flag stays set, keeping new turns out until the closing
    // slide finishes.
    _isLiveHorizontalDrag = false;
    if (_dictionaryPopup == nullptr) {
        _isWordTransitionInProgress = false;
        return;
    }
    const int count = static_cast<int>(_foundTargetWords.size());
    // The comparison is strict, so an offset exactly at the threshold slides back. So does a long
    // drag past the first or last word, which has no neighbour to commit to.
    if (offset < -HORIZONTAL_COMMIT_THRESHOLD && CanShowNextWord()) {
        ++_currentIndex;
        _dictionaryPopup->FinishHorizontalDrag(true, _currentIndex, count);
    } else if (offset > HORIZONTAL_COMMIT_THRESHOLD && CanShowPreviousWord()) {
        --_currentIndex;
        _dictionaryPopup->FinishHorizontalDrag(false, _currentIndex, count);
    } else {
        _dictionaryPopup->CancelHorizontalDrag();
    }
}

// The popup also calls this when it resets its pages, so it may arrive with no turn in progress.
void InGameDictionaryPopupController::OnWordTransitionCompleted() {
    _isWordTransitionInProgress = false;
    _isLiveHorizontalDrag = false;
}

void InGameDictionaryPopupController::PlayWordTurnSound() {
    if (_soundManager != nullptr) _soundManager->PlaySound(SoundType::UIClickInstantOpen);
}

// ---- feedback ----

void InGameDictionaryPopupController::SendWordFeedback(const std::u16string& word, bool isLiked) {
    if (!HasFoundWords() || _wordDefinitionService == nullptr) return;
    // If the service does not accept the feedback, the stored choice stays as it was.
    if (!_wordDefinitionService->TryRegisterWordFeedback(word, isLiked)) return;
    // The page that was tapped may be the one sliding out, so the choice is kept for its word,
    // not for whichever word the index has moved on to.
    const int index = FindWordIndex(word);
    if (index >= 0) _wordFeedbackStates[static_cast<size_t>(index)] = isLiked;
}

// The current index is tried first to settle duplicates: for a word at 1 and 4 with index 4
// showing, the result is 4, where a plain search would give 1. An unknown word gives -1.
int InGameDictionaryPopupController::FindWordIndex(const std::u16string& word) const {
    if (_currentIndex >= 0 && _currentIndex < static_cast<int>(_foundTargetWords.size()) &&
        _foundTargetWords[static_cast<size_t>(_currentIndex)] == word) {
        return _currentIndex;
    }
    const auto found = std::find(_foundTargetWords.begin(), _foundTargetWords.end(), word);
    return found != _foundTargetWords.end() ? static_cast<int>(found - _foundTargetWords.begin()) : -1;
}
