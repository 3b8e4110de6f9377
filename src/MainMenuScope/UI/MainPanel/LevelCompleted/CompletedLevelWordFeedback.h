#pragma once

class DataScope;
class WordDefinitionService;

// Sends the likes and dislikes the player gave the words of a finished level as
// "dictionary_word_feedback" events, once: either the completed level's (when the level-end
// screen is left) or the record a finished level left behind (on any other menu entry).
class CompletedLevelWordFeedback {
public:
    static constexpr const char* EVENT_NAME = "dictionary_word_feedback";

    void Bind(DataScope* data, WordDefinitionService* definitions);

    // The level-completed screen opened: its words' feedback is still to be sent.
    void SetPending(bool isPending) { _hasPendingCompletedLevelDictionaryFeedback = isPending; }
    bool IsPending() const { return _hasPendingCompletedLevelDictionaryFeedback; }

    void SendCompletedLevelDictionaryFeedback();
    void SendPersistedDictionaryWordFeedback();

private:
    DataScope* _data = nullptr;
    WordDefinitionService* _definitions = nullptr;
    bool _hasPendingCompletedLevelDictionaryFeedback = false;
};
