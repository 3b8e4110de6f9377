#pragma once
#include <string>
#include <vector>

#include "Core/UISystem/Popup/BasePopupController.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSectionEntry.h"

class HapticManager;
class SoundManager;
class WordDefinitionService;

// The saga level's found words grouped by length; a word opens the dictionary on it and this
// popup returns when the dictionary closes. Main thread only.
class SagaWordsCollectedPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "SagaWordsCollectedPopup";
    static constexpr const char* SOURCE = "SagaWordsCollectedPopup";
    static constexpr int SHORT_WORD_COLUMN_COUNT = 5;
    static constexpr int LONG_WORD_COLUMN_COUNT = 4;
    static constexpr int LONG_WORD_LETTER_COUNT = 6;

    std::string GetControllerName() const override { return "SagaWordsCollectedPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Reset() override;

    // Sections by letter count, ascending; blank words skipped.
    const std::vector<SagaWordsCollectedSectionEntry>& BuildSectionEntries();
    // Opens the dictionary on the word and queues this popup again; nothing when the dictionary
    // is unavailable or the word is not listed.
    void OnWordClicked(const std::u16string& word);

    const std::vector<std::u16string>& GetWords() const { return _words; }

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }

private:
    WordDefinitionService* _wordDefinitionService = nullptr;  // injected
    SoundManager* _soundManager = nullptr;                    // injected, optional
    HapticManager* _hapticManager = nullptr;                  // injected, optional
    std::vector<SagaWordsCollectedSectionEntry> _sectionEntries;
    std::vector<std::u16string> _words;
};
