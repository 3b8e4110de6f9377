#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/routine/Routine.h"

struct LevelData;

// One sense of a dictionary word: its part of speech (may be empty) and its definition.
struct WordDefinitionSense {
    std::string Pos;
    std::string Definition;
};

struct WordDefinitionEntry {
    std::optional<std::vector<WordDefinitionSense>> Senses;
};

// Liked (true), disliked (false) or no choice.
using WordFeedbackState = std::optional<bool>;

// Dictionary definitions of the level's words, read from the built-in shards (one file per
// first letter), and the player's likes and dislikes of the level session, mirrored into the
// stored feedback records so they survive a restart. Words compare ignoring case. Main thread.
class WordDefinitionService final : public VorelService {
public:
    static constexpr const char* DEFINITIONS_FOLDER = "Definitions/english";
    static constexpr const char* LOG_TAG = "WordDefinitionService";

    void Initialize() override;  // clears entries, shards, feedback and the completed level's words
    void Reset() override;       // the same, the feedback callback, and the session

    void SetSession(int levelIndex, GameMode mode);
    int SessionLevelIndex() const { return _sessionLevelIndex; }
    GameMode SessionMode() const { return _sessionMode; }
    void SetWordFeedbackChangedCallback(std::function<void()> callback) { onWordFeedbackChanged = std::move(callback); }

    // Reads, one after another, every shard the level's target and extra words need.
    engine::Routine LoadDefinitionsForLevel(const LevelData& levelData);
    // Adds a shard's JSON text (what LoadDefinitionsForLevel does with each file).
    void MergeShard(const std::string& json);
    static std::string GetShardKey(const std::u16string& word);

    bool TryGetDefinition(const std::u16string& word, WordDefinitionEntry& entry) const;
    std::string GetDefinitionText(const std::u16string& word) const;
    std::vector<std::string> GetDefinitionTexts(const std::vector<std::u16string>& words) const;

    bool TryRegisterWordFeedback(const std::u16string& word, bool isLiked);
    WordFeedbackState GetWordFeedback(const std::u16string& word) const;
    std::vector<WordFeedbackState> GetWordFeedbackStates(const std::vector<std::u16string>& words) const;
    int GetLikedWordCount() const { return static_cast<int>(_likedWords.size()); }
    int GetDislikedWordCount() const { return static_cast<int>(_dislikedWords.size()); }
    std::vector<std::string> GetLikedWords() const;
    std::vector<std::string> GetDislikedWords() const;
    void RestoreWordFeedback(const std::vector<std::string>& likedWords, const std::vector<std::string>& dislikedWords);

    // Keeps a won campaign level's words, their definitions and feedback for the main menu.
    void CaptureCompletedLevelWords(const std::vector<std::string>& words);
    const std::optional<std::vector<std::string>>& GetCompletedLevelTargetWords() const { return _completedLevelTargetWords; }
    const std::vector<std::string>& GetCompletedLevelDefinitions() const { return _completedLevelDefinitions; }
    const std::vector<WordFeedbackState>& GetCompletedLevelWordFeedback() const { return _completedLevelWordFeedback; }

    int LoadedShardCount() const { return static_cast<int>(_loadedShards.size()); }

    std::function<void()> onWordFeedbackChanged;

private:
    // Words are kept by their case-folded UTF-8 form, with the form first seen for display.
    using WordSet = std::map<std::string, std::string>;

    static std::string Fold(std::string_view utf8);
    engine::Routine LoadShard(std::string shardKey);
    void ClearEntries();
    void ClearWordFeedback();
    void ClearCompletedLevelWords();
    void PersistCompletedLevelWordFeedback();
    void PersistInProgressWordFeedback();
    static void AddWords(WordSet& set, const std::vector<std::string>& words);

    std::set<std::string> _loadedShards;
    WordSet _likedWords;
    WordSet _dislikedWords;
    std::map<std::string, WordDefinitionEntry> _entries;  // by folded word
    std::optional<std::vector<std::string>> _completedLevelTargetWords;
    std::vector<std::string> _completedLevelDefinitions;
    std::vector<WordFeedbackState> _completedLevelWordFeedback;
    int _sessionLevelIndex = 0;
    GameMode _sessionMode = GameMode::Campaign;
};
