/*
 * Loads word definitions from JSON shards, one per initial letter, and keeps the player's like or
 * dislike for each word. Definitions and feedback are looked up by the same folded key, so letter
 * case does not matter. Definitions outlive a change of session, while feedback belongs to the
 * level and mode given to SetSession. Until CaptureCompletedLevelWords runs, new feedback is saved
 * as the in-progress record; after it, as the pending record built from the captured words.
 */
#include "ApplicationScope/Dictionary/WordDefinitionService.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "ApplicationScope/Data/InProgressDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/PendingDictionaryWordFeedbackSaveData.h"
#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/Data/LevelData.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"
#include "engine/io/TextUtf.h"

namespace {
// A missing member or one that is not a string gives an empty string, so a malformed sense does
// not throw.
std::string ReadString(const nlohmann::json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}
}  // namespace

// Lowercases with a fixed "en" rather than the selected language, so keys stored earlier still
// match on lookup.
std::string WordDefinitionService::Fold(std::string_view utf8) { return engine::text::ToLower(utf8, "en"); }

// Both are cleared together: with a shard key left behind, LoadShard would return early and its
// definitions would not come back.
void WordDefinitionService::ClearEntries() {
    _entries.clear();
    _loadedShards.clear();
}

void WordDefinitionService::ClearWordFeedback() {
    _likedWords.clear();
    _dislikedWords.clear();
}

// Resetting the optional also sends later feedback back to the in-progress record, since
// TryRegisterWordFeedback tests it.
void WordDefinitionService::ClearCompletedLevelWords() {
    _completedLevelTargetWords.reset();
    _completedLevelDefinitions.clear();
    _completedLevelWordFeedback.clear();
}

void WordDefinitionService::Initialize() {
    VorelService::Initialize();
    ClearEntries();
    ClearWordFeedback();
    ClearCompletedLevelWords();
}

void WordDefinitionService::Reset() {
    ClearEntries();
    ClearWordFeedback();
    ClearCompletedLevelWords();
    onWordFeedbackChanged = nullptr;
    _sessionLevelIndex = 0;
    _sessionMode = GameMode::Campaign;
    VorelService::Reset();
}

// Call this before RestoreWordFeedback, which compares the stored record with the level and mode
// set here. Loaded definitions are kept.
void WordDefinitionService::SetSession(int levelIndex, GameMode mode) {
    _sessionLevelIndex = levelIndex;
    _sessionMode = mode;
    ClearWordFeedback();
    ClearCompletedLevelWords();
}

// ---- definitions ----

std::string WordDefinitionService::GetShardKey(const std::u16string& word) {
    // The key is the lowercase first letter: "Apple" and "apple" both give "a". An empty word, or
    // one starting outside A to Z such as "école", gives "_".
    if (word.empty()) return "_";
    const char16_t first = word.front();
    const char16_t upper = (first >= u'a' && first <= u'z') ? static_cast<char16_t>(first - u'a' + u'A') : first;
    if (upper >= u'A' && upper <= u'Z') return std::string(1, static_cast<char>(upper - u'A' + 'a'));
    return "_";
}

// The keys are gathered before the first co_await, so levelData is not read once loading has
// suspended. The set removes repeats: "cat", "Car" and "dog" load just "c" and "d", one after the
// other.
engine::Routine WordDefinitionService::LoadDefinitionsForLevel(const LevelData& levelData) {
    std::set<std::string> keys;  // sorted: "_" before the letters
    for (const auto* list : {&levelData.TargetWords, &levelData.ExtraWords}) {
        if (!list->has_value()) continue;
        for (const auto& entry : **list) {
            if (!entry.Word.empty()) keys.insert(GetShardKey(entry.Word));
        }
    }
    for (const std::string& key : keys) co_await LoadShard(key);
}

// The key is taken by value so that the coroutine holds its own copy across suspensions.
engine::Routine WordDefinitionService::LoadShard(std::string shardKey) {
    if (_loadedShards.count(shardKey) != 0) co_return;
    // Counted as loaded first: a missing or broken shard is not asked for again.
    _loadedShards.insert(shardKey);
    const std::string path = (engine::io::Files::AssetsDir() / DEFINITIONS_FOLDER / (shardKey + ".json")).string();
    // Named callbacks: a lambda temporary inside a co_await expression is miscompiled here.
    auto exists = std::make_shared<bool>(false);
    // The flag is shared with the callback and starts false, so a callback that does not run
    // counts as a missing file.
    VorelFileService::BoolCallback onExists = [exists](bool value) { *exists = value; };
    co_await VorelFileService::IsFileExist(path, onExists);
    if (!*exists) {
        TavrixLog::WarningLog("Missing word definition shard: " + path, LOG_TAG);
        co_return;
    }
    auto text = std::make_shared<std::optional<std::string>>();
    VorelFileService::TextCallback onRead = [text](std::string value) { *text = std::move(value); };
    co_await VorelFileService::ReadText(path, onRead);
    // Without a value from the read nothing is merged, and the shard still counts as loaded.
    if (text->has_value()) MergeShard(**text);
}

void WordDefinitionService::MergeShard(const std::string& json) {
    nlohmann::json root;
    try {
        root = engine::io::ParseJson(json);
    } catch (const nlohmann::json::exception& e) {
        TavrixLog::WarningLog(std::string("Word definition shard could not be parsed: ") + e.what(), LOG_TAG);
        return;
    }
    // find is called just on an object; for other roots the type test below short-circuits before
    // the iterator is used.
    const auto entries = root.is_object() ? root.find("entries") : root.end();
    if (!root.is_object() || entries == root.end() || !entries->is_object()) {
        TavrixLog::WarningLog("Word definition shard was empty.", LOG_TAG);
        return;
    }
    for (const auto& [word, value] : entries->items()) {
        WordDefinitionEntry entry;
        if (value.is_object()) {
            const auto senses = value.find("senses");
            if (senses != value.end() && senses->is_array()) {
                // An empty array leaves Senses set but empty, and a missing one leaves it unset.
                // GetDefinitionText returns no text for both.
                entry.Senses.emplace();
                for (const auto& sense : *senses) {
                    if (!sense.is_object()) continue;
                    entry.Senses->push_back({ReadString(sense, "pos"), ReadString(sense, "def")});
                }
            }
        }
        // Words that differ only in case share a key, and the later one replaces the earlier. A
        // word without senses is stored too, so TryGetDefinition still finds it.
        _entries[Fold(word)] = std::move(entry);
    }
}

// On false, entry is left untouched.
bool WordDefinitionService::TryGetDefinition(const std::u16string& word, WordDefinitionEntry& entry) const {
    if (word.empty()) return false;
    const auto it = _entries.find(Fold(engine::text::Utf16ToUtf8(word)));
    if (it == _entries.end()) return false;
    entry = it->second;
    return true;
}

// Numbers the senses from 1, one per line, and omits an empty part of speech: {"noun", "A pet"}
// and {"", "To whip"} give "1. (noun) A pet", then "2. To whip".
std::string WordDefinitionService::GetDefinitionText(const std::u16string& word) const {
    WordDefinitionEntry entry;
    if (!TryGetDefinition(word, entry) || !entry.Senses || entry.Senses->empty()) return {};
    std::string text;
    for (size_t i = 0; i < entry.Senses->size(); ++i) {
        const WordDefinitionSense& sense = (*entry.Senses)[i];
        if (i > 0) text += "\n";
        text += std::to_string(i + 1) + ". ";
        if (!sense.Pos.empty()) text += "(" + sense.Pos + ") ";
        text += sense.Definition;
    }
    return text;
}

// Gives one text per word in the same order, empty where nothing is found, so indexes match those
// of words.
std::vector<std::string> WordDefinitionService::GetDefinitionTexts(const std::vector<std::u16string>& words) const {
    std::vector<std::string> texts;
    texts.reserve(words.size());
    for (const auto& word : words) texts.push_back(GetDefinitionText(word));
    return texts;
}

// ---- feedback ----

WordFeedbackState WordDefinitionService::GetWordFeedback(const std::u16string& word) const {
    // True means liked, false disliked and nullopt no feedback. The liked set is checked first and
    // wins if a word is in both.
    const std::string key = Fold(engine::text::Utf16ToUtf8(word));
    if (_likedWords.count(key) != 0) return true;
    if (_dislikedWords.count(key) != 0) return false;
    return std::nullopt;
}

std::vector<WordFeedbackState> WordDefinitionService::GetWordFeedbackStates(const std::vector<std::u16string>& words) const {
    std::vector<WordFeedbackState> states;
    states.reserve(words.size());
    for (const auto& word : words) states.push_back(GetWordFeedback(word));
    return states;
}

// Returns false, without saving or notifying, when the word already has this feedback. Otherwise
// the word moves from the opposite set to the chosen one, so it is not left in both.
bool WordDefinitionService::TryRegisterWordFeedback(const std::u16string& word, bool isLiked) {
    const WordFeedbackState current = GetWordFeedback(word);
    if (current.has_value() && *current == isLiked) return false;
    const std::string utf8 = engine::text::Utf16ToUtf8(word);
    const std::string key = Fold(utf8);
    (isLiked ? _dislikedWords : _likedWords).erase(key);
    (isLiked ? _likedWords : _dislikedWords)[key] = utf8;
    // Once the level's words are captured, the pending record is built from the snapshot, so the
    // matching slot has to change before saving.
    if (_completedLevelTargetWords) {
        for (size_t i = 0; i < _completedLevelTargetWords->size(); ++i) {
            if (Fold((*_completedLevelTargetWords)[i]) != key) continue;
            if (i < _completedLevelWordFeedback.size()) _completedLevelWordFeedback[i] = isLiked;
            break;
        }
        PersistCompletedLevelWordFeedback();
    } else {
        PersistInProgressWordFeedback();
    }
    // Called after the sets and the save are updated, so a listener that queries the service sees
    // the new state.
    if (onWordFeedbackChanged) onWordFeedbackChanged();
    return true;
}

// Returns the spellings as registered, not the folded keys.
std::vector<std::string> WordDefinitionService::GetLikedWords() const {
    std::vector<std::string> words;
    for (const auto& [key, word] : _likedWords) words.push_back(word);
    return words;
}

std::vector<std::string> WordDefinitionService::GetDislikedWords() const {
    std::vector<std::string> words;
    for (const auto& [key, word] : _dislikedWords) words.push_back(word);
    return words;
}

// Skips empty words. For "Cat" then "CAT" a single entry remains, spelled "CAT".
void WordDefinitionService::AddWords(WordSet& set, const std::vector<std::string>& words) {
    for (const auto& word : words) {
        if (!word.empty()) set[Fold(word)] = word;
    }
}

void WordDefinitionService::RestoreWordFeedback(const std::vector<std::string>& likedWords,
                                                const std::vector<std::string>& dislikedWords) {
    ClearWordFeedback();
    const DataScope* data = GetDataScope();
    const auto stored = data != nullptr ? data->LoadInProgressDictionaryWordFeedback() : std::nullopt;
    // A stored record for this level and mode replaces the passed lists entirely; the two are not
    // merged. A list missing from the record counts as empty.
    if (stored && stored->Level == _sessionLevelIndex && stored->Mode == _sessionMode) {
        AddWords(_likedWords, stored->LikedWords.value_or(std::vector<std::string>{}));
        AddWords(_dislikedWords, stored->DislikedWords.value_or(std::vector<std::string>{}));
        return;
    }
    AddWords(_likedWords, likedWords);
    AddWords(_dislikedWords, dislikedWords);
}

// Definitions and feedback are copied by index alongside words, so the shards and feedback must be
// in place before this call.
void WordDefinitionService::CaptureCompletedLevelWords(const std::vector<std::string>& words) {
    _completedLevelTargetWords = words;
    std::vector<std::u16string> wide;
    wide.reserve(words.size());
    for (const auto& word : words) wide.push_back(engine::text::Utf8ToUtf16(word));
    _completedLevelDefinitions = GetDefinitionTexts(wide);
    _completedLevelWordFeedback = GetWordFeedbackStates(wide);
    // The pending record is written before the in-progress one is cleared, so feedback on these
    // words is not dropped in between.
    PersistCompletedLevelWordFeedback();
    if (DataScope* data = GetDataScope()) data->ClearInProgressDictionaryWordFeedback();
}

// Writes two parallel lists and leaves out words without feedback: for words a, b, c with true,
// none, false it saves a, c and true, false.
void WordDefinitionService::PersistCompletedLevelWordFeedback() {
    DataScope* data = GetDataScope();
    if (data == nullptr || !_completedLevelTargetWords) return;
    PendingDictionaryWordFeedbackSaveData record;
    record.Words.emplace();
    record.IsLiked.emplace();
    for (size_t i = 0; i < _completedLevelTargetWords->size() && i < _completedLevelWordFeedback.size(); ++i) {
        if (!_completedLevelWordFeedback[i].has_value()) continue;
        record.Words->push_back((*_completedLevelTargetWords)[i]);
        record.IsLiked->push_back(*_completedLevelWordFeedback[i]);
    }
    // With nothing to save, the pending record is cleared so that an earlier one does not remain.
    if (record.Words->empty()) {
        data->ClearPendingDictionaryWordFeedback();
        return;
    }
    record.Language = LocalizationSystem::GetSelectedLanguageString();
    data->SavePendingDictionaryWordFeedback(record);
}

// Rewrites both full lists each time, tagged with the level and mode that RestoreWordFeedback
// checks.
void WordDefinitionService::PersistInProgressWordFeedback() {
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    InProgressDictionaryWordFeedbackSaveData record;
    record.Level = _sessionLevelIndex;
    record.Mode = _sessionMode;
    record.LikedWords = GetLikedWords();
    record.DislikedWords = GetDislikedWords();
    data->SaveInProgressDictionaryWordFeedback(record);
}
