#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"

#include <algorithm>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"

void InGameDictionaryPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<InGameDictionaryPopupController, BasePopupController>().Inject(_wordDefinitionService);
}

void InGameDictionaryPopupController::Initialize() {
    BasePopupController::Initialize();
    _dictionaryPopup = dynamic_cast<InGameDictionaryPopup*>(_popup);
}

void InGameDictionaryPopupController::Reset() {
    _foundTargetWords.clear();
    _definitions.clear();
    _wordFeedbackStates.clear();
    _currentIndex = 0;
    _isWordTransitionInProgress = false;
    _dictionaryPopup = nullptr;
    BasePopupController::Reset();
}

void InGameDictionaryPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _foundTargetWords.clear();
    _definitions.clear();
    _wordFeedbackStates.clear();
    _isWordTransitionInProgress = false;
    if (const auto* data = dynamic_cast<const InGameDictionaryPopupOpenData*>(popupOpenData.get())) {
        _foundTargetWords = data->FoundTargetWords;
        _definitions = data->Definitions;
        _wordFeedbackStates = data->WordFeedbackStates;
        _currentIndex = data->StartIndex;
    }
    // The parallel arrays may come shorter than the words; missing entries read as empty.
    _wordFeedbackStates.resize(_foundTargetWords.size());
    // A start index past either end would show nothing; it lands on the nearest word.
    _currentIndex = _foundTargetWords.empty() ? 0 : std::clamp(_currentIndex, 0, static_cast<int>(_foundTargetWords.size()) - 1);
    BasePopupController::Show(std::move(popupOpenData));
    if (_dictionaryPopup == nullptr) return;
    if (HasFoundWords()) {
        ShowCurrentWord();
    } else {
        _dictionaryPopup->ShowEmptyState();
    }
}

std::string InGameDictionaryPopupController::GetDefinition(int index) const {
    return index >= 0 && index < static_cast<int>(_definitions.size()) ? _definitions[static_cast<size_t>(index)] : std::string();
}

std::optional<bool> InGameDictionaryPopupController::GetFeedback(int index) const {
    return index >= 0 && index < static_cast<int>(_wordFeedbackStates.size()) ? _wordFeedbackStates[static_cast<size_t>(index)]
                                                                                : std::nullopt;
}

void InGameDictionaryPopupController::ShowCurrentWord() {
    if (_dictionaryPopup == nullptr || !HasFoundWords()) return;
    _dictionaryPopup->ShowWord(_foundTargetWords[static_cast<size_t>(_currentIndex)], GetDefinition(_currentIndex), GetFeedback(_currentIndex),
                               _currentIndex, static_cast<int>(_foundTargetWords.size()), 0);
}

void InGameDictionaryPopupController::MoveTo(int index, bool isNext) {
    _isWordTransitionInProgress = true;
    _currentIndex = index;
    if (_dictionaryPopup == nullptr) {
        _isWordTransitionInProgress = false;
        return;
    }
    _dictionaryPopup->ShowWord(_foundTargetWords[static_cast<size_t>(_currentIndex)], GetDefinition(_currentIndex), GetFeedback(_currentIndex),
                               _currentIndex, static_cast<int>(_foundTargetWords.size()), isNext ? 1 : -1);
}

void InGameDictionaryPopupController::ShowPreviousWord() {
    if (!CanShowPreviousWord() || _isWordTransitionInProgress) return;
    MoveTo(_currentIndex - 1, false);
}

void InGameDictionaryPopupController::ShowNextWord() {
    if (!CanShowNextWord() || _isWordTransitionInProgress) return;
    MoveTo(_currentIndex + 1, true);
}

void InGameDictionaryPopupController::OnHorizontalPageDragEnd(float offset) {
    if (!HasFoundWords() || _isWordTransitionInProgress) return;
    if (offset < -HORIZONTAL_COMMIT_THRESHOLD && CanShowNextWord()) {
        MoveTo(_currentIndex + 1, true);
    } else if (offset > HORIZONTAL_COMMIT_THRESHOLD && CanShowPreviousWord()) {
        MoveTo(_currentIndex - 1, false);
    } else {
        ShowCurrentWord();
    }
}

void InGameDictionaryPopupController::SendWordFeedback(const std::u16string& word, bool isLiked) {
    if (!HasFoundWords() || _wordDefinitionService == nullptr) return;
    if (!_wordDefinitionService->TryRegisterWordFeedback(word, isLiked)) return;
    if (_currentIndex >= 0 && _currentIndex < static_cast<int>(_wordFeedbackStates.size())) {
        _wordFeedbackStates[static_cast<size_t>(_currentIndex)] = isLiked;
    }
    if (_dictionaryPopup != nullptr) _dictionaryPopup->SetFeedbackLook(isLiked);
}
