#include "ApplicationScope/Dictionary/WordDefinitionService.h"

void WordDefinitionService::Clear() {
    _definitionEntries.clear();
    _likedWords.clear();
    _dislikedWords.clear();
    _completedLevelWords.clear();
}

void WordDefinitionService::Initialize() { Clear(); }

void WordDefinitionService::Reset() {
    Clear();
    onWordFeedbackChanged = nullptr;
    _sessionLevelIndex = 0;
    _sessionMode = GameMode::Campaign;
}

void WordDefinitionService::SetSession(int levelIndex, GameMode mode) {
    _sessionLevelIndex = levelIndex;
    _sessionMode = mode;
    _likedWords.clear();
    _dislikedWords.clear();
    _completedLevelWords.clear();
}
