/*
 * Turns the found words into sections by length and reacts to a tap on one of them. Show copies
 * the words out of the open data, and the view then calls BuildSectionEntries to group, sort and
 * label them. OnWordClicked passes the full list to the dictionary popup, asks for this popup
 * again with the same words, and hides the current one.
 */
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"

#include <algorithm>

#include <fmt/format.h>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupOpenData.h"
#include "engine/io/TextUtf.h"

namespace {
// Only space, tab, line feed and carriage return count as blank.
bool IsBlank(const std::u16string& word) {
    return std::all_of(word.begin(), word.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
}
}  // namespace

void SagaWordsCollectedPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaWordsCollectedPopupController, BasePopupController>()
        .Inject(_wordDefinitionService)
        .InjectOptional(_soundManager)
        .InjectOptional(_hapticManager);
}

void SagaWordsCollectedPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    // Read before the pointer is moved into the base call. Missing data or data of another type
    // gives an empty list, so words from an earlier showing do not stay.
    const auto* data = dynamic_cast<const SagaWordsCollectedPopupOpenData*>(popupOpenData.get());
    _words = data != nullptr ? data->Words : std::vector<std::u16string>{};
    BasePopupController::Show(std::move(popupOpenData));
}

void SagaWordsCollectedPopupController::Reset() {
    _sectionEntries.clear();
    _words.clear();
    BasePopupController::Reset();
}

const std::vector<SagaWordsCollectedSectionEntry>& SagaWordsCollectedPopupController::BuildSectionEntries() {
    _sectionEntries.clear();
    for (const std::u16string& word : _words) {
        if (word.empty() || IsBlank(word)) continue;
        // Looking at the front word is valid because each entry gets a word as soon as it is
        // created. Length is counted in UTF-16 units. CAT, HOUSE, DOG become CAT and DOG under 3,
        // and HOUSE under 5.
        auto entry = std::find_if(_sectionEntries.begin(), _sectionEntries.end(),
                                  [&](const SagaWordsCollectedSectionEntry& e) { return e.Words.front().size() == word.size(); });
        if (entry == _sectionEntries.end()) {
            _sectionEntries.emplace_back();
            entry = std::prev(_sectionEntries.end());
        }
        entry->Words.push_back(word);
    }
    std::stable_sort(_sectionEntries.begin(), _sectionEntries.end(),
                     [](const SagaWordsCollectedSectionEntry& a, const SagaWordsCollectedSectionEntry& b) {
                         return a.Words.front().size() < b.Words.front().size();
                     });
    for (SagaWordsCollectedSectionEntry& entry : _sectionEntries) {
        const int letterCount = static_cast<int>(entry.Words.front().size());
        entry.Header = LocalizationSystem::Localize(fmt::format("id_saga_{0}_letter_found", letterCount));
        // Longer words need wider cells: 5 letters still give five columns, 6 letters give four.
        entry.ColumnCount = letterCount < LONG_WORD_LETTER_COUNT ? SHORT_WORD_COLUMN_COUNT : LONG_WORD_COLUMN_COUNT;
        entry.DisplayWords.clear();
        for (const std::u16string& word : entry.Words) {
            // DisplayWords stays index for index with Words, because the section shows the one and
            // reports the other when tapped.
            entry.DisplayWords.push_back(WordDisplayExtensions::ToDisplayWord(engine::text::Utf16ToUtf8(word)));
        }
    }
    return _sectionEntries;
}

void SagaWordsCollectedPopupController::OnWordClicked(const std::u16string& word) {
    const DataScope* data = GetDataScope();
    if (data == nullptr || !data->IsDictionaryAvailable() || _words.empty() || _uiManager == nullptr) return;
    const auto found = std::find(_words.begin(), _words.end(), word);
    // The sound and haptic come after these checks, so a tap that opens nothing gives no feedback.
    // A word listed twice resolves to its first position.
    if (found == _words.end()) return;
    if (_soundManager != nullptr) _soundManager->PlaySound(SoundType::UIClickNoSlide);
    if (_hapticManager != nullptr) _hapticManager->PlayHaptic(engine::HapticPattern::Selection);
    // A copy, so the requests below do not depend on _words staying unchanged while popups are
    // shown and hidden.
    const std::vector<std::u16string> words = _words;
    InGameDictionaryPopupOpenData dictionary;
    dictionary.Source = SOURCE;
    dictionary.FoundTargetWords = words;
    if (_wordDefinitionService != nullptr) {
        dictionary.Definitions = _wordDefinitionService->GetDefinitionTexts(words);
        dictionary.WordFeedbackStates = _wordDefinitionService->GetWordFeedbackStates(words);
    }
    // An index into the whole list, blanks included, which is the same list given as
    // FoundTargetWords. It does not match a position inside a section.
    dictionary.StartIndex = static_cast<int>(found - _words.begin());
    _uiManager->ShowInGameDictionaryPopup(dictionary);
    // Back to this list when the dictionary closes.
    SagaWordsCollectedPopupOpenData again;
    again.Source = SOURCE;
    again.Words = words;
    _uiManager->ShowSagaWordsCollectedPopup(again);
    // Hidden last, once the dictionary and then this list have both been requested.
    Hide(nullptr, nullptr);
}
