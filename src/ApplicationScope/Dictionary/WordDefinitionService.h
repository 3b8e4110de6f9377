#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"

// Dictionary definitions of the level's words and the player's likes and dislikes. Main thread.
class WordDefinitionService final : public VorelService {
public:
    void Initialize() override;  // clears entries, feedback and the completed level's words
    void Reset() override;       // the same, the feedback callback, and the session

    void SetSession(int levelIndex, GameMode mode);
    int SessionLevelIndex() const { return _sessionLevelIndex; }
    GameMode SessionMode() const { return _sessionMode; }
    const std::vector<std::string>& GetLikedWords() const { return _likedWords; }
    const std::vector<std::string>& GetDislikedWords() const { return _dislikedWords; }

    std::function<void()> onWordFeedbackChanged;

private:
    void Clear();

    std::vector<std::string> _definitionEntries;
    std::vector<std::string> _likedWords;
    std::vector<std::string> _dislikedWords;
    std::vector<std::string> _completedLevelWords;
    int _sessionLevelIndex = 0;
    GameMode _sessionMode = GameMode::Campaign;
};
