/*
 * Turns word ratings into analytics events along two paths that share one stored record. One path
 * reads words and ratings from the bound definition service and runs only while the pending flag
 * is set; the other replays the record loaded from the data scope. After sending, either path
 * clears that record. Bind has to come first, because both sources start out null.
 */
#include "MainMenuScope/UI/MainPanel/LevelCompleted/CompletedLevelWordFeedback.h"

#include <string>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

namespace {
void SendFeedback(const std::string& word, bool isLiked, const std::string& language) {
    TavrixAnalytics::SendEvent(CompletedLevelWordFeedback::EVENT_NAME,
                               {{"word", word}, {"is_liked", isLiked}, {"language", language}});
}
}  // namespace

void CompletedLevelWordFeedback::Bind(DataScope* data, WordDefinitionService* definitions) {
    _data = data;
    _definitions = definitions;
}

void CompletedLevelWordFeedback::SendCompletedLevelDictionaryFeedback() {
    if (!_hasPendingCompletedLevelDictionaryFeedback) return;
    // Lowered before any other check, so a second call returns at once.
    _hasPendingCompletedLevelDictionaryFeedback = false;
    if (_definitions != nullptr) {
        const auto& words = _definitions->GetCompletedLevelTargetWords();
        const auto& states = _definitions->GetCompletedLevelWordFeedback();
        if (words) {
            const std::string language = LocalizationSystem::GetSelectedLanguageString();
            for (size_t i = 0; i < words->size() && i < states.size(); ++i) {
                // Tests whether a rating exists, not its value: ratings of liked, none, disliked
                // send two events, the dislike included.
                if (states[i].has_value()) SendFeedback((*words)[i], *states[i], language);
            }
        }
    }
    // What was just sent must not go out a second time from the stored record.
    if (_data != nullptr) _data->ClearPendingDictionaryWordFeedback();
}

void CompletedLevelWordFeedback::SendPersistedDictionaryWordFeedback() {
    if (_data == nullptr) return;
    const auto record = _data->LoadPendingDictionaryWordFeedback();
    if (!record || !record->Words || record->Words->empty()) return;
    // Words and ratings pair up by index, so three words with two ratings cannot be matched.
    if (!record->IsLiked || record->IsLiked->size() != record->Words->size()) {
        _data->ClearPendingDictionaryWordFeedback();  // damaged: dropped unsent
        return;
    }
    // The language stored with the words wins, as the selected one may differ by now.
    const std::string language = record->Language.empty() ? LocalizationSystem::GetSelectedLanguageString() : record->Language;
    for (size_t i = 0; i < record->Words->size(); ++i) SendFeedback((*record->Words)[i], (*record->IsLiked)[i], language);
    _data->ClearPendingDictionaryWordFeedback();
}
