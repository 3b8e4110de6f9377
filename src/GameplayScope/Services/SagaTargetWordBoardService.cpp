#include "GameplayScope/Services/SagaTargetWordBoardService.h"

#include <algorithm>

#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

void SagaTargetWordBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaTargetWordBoardService, VorelService>()
        .Inject(_objectiveService)
        .Inject(_gridManager)
        .Inject(_randomService);
}

void SagaTargetWordBoardService::Reset() {
    VorelService::Reset();
    _onTargetWordsCreated.Clear();
    _completedTickEndTime = 0.0;
    ClearHintState();
    ClearGroupState();
}

void SagaTargetWordBoardService::ClearGroupState() {
    _groupLengthsInDisplayOrder.clear();
    _totalWordCountByLength.clear();
    _remainingWordCountByLength.clear();
    _wordsInDisplayOrder.clear();
    _countedWords.clear();
    _alreadyFoundGroupLength = 0;
}

void SagaTargetWordBoardService::ClearHintState() {
    _hintWord.clear();
    _hintRevealedLetterCount = 0;
    _hintCandidatesBuffer.clear();
}

engine::Transform* SagaTargetWordBoardService::TargetWordsContext() const {
    engine::GameObject* context = _targetWordsContext.Get();
    return context != nullptr ? &context->GetTransform() : nullptr;
}

// ---- building ----

void SagaTargetWordBoardService::CreateTargetWords(const LevelData& levelData, float areaHeight) {
    (void)areaHeight;  // the grid manager places the goals
    ClearGroupState();

    if (engine::GameObject* old = _targetWordsContext.Get()) engine::GameObject::Destroy(*old);
    _targetWordsContext = nullptr;
    if (engine::Transform* boardContext = _gridManager != nullptr ? _gridManager->BoardContext() : nullptr) {
        engine::GameObject& context = engine::GameObject::Create(TARGET_WORDS_CONTEXT_NAME, &boardContext->GetGameObject());
        context.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        _targetWordsContext = &context;
    }

    if (levelData.TargetWords) {
        for (const WordEntry& entry : *levelData.TargetWords) {
            if (entry.Word.empty()) continue;
            _wordsInDisplayOrder.push_back(entry.Word);
            const int length = static_cast<int>(entry.Word.size());
            if (_totalWordCountByLength.count(length) == 0) _groupLengthsInDisplayOrder.push_back(length);
            ++_totalWordCountByLength[length];
            ++_remainingWordCountByLength[length];
        }
    }
    std::sort(_groupLengthsInDisplayOrder.begin(), _groupLengthsInDisplayOrder.end());
    std::stable_sort(_wordsInDisplayOrder.begin(), _wordsInDisplayOrder.end(),
                     [](const std::u16string& a, const std::u16string& b) { return a.size() < b.size(); });
    _onTargetWordsCreated.Invoke();
}

void SagaTargetWordBoardService::RecreatePreservingState(const LevelData& levelData, float areaHeight) {
    const std::map<int, int> remaining = _remainingWordCountByLength;
    const std::unordered_set<std::u16string> counted = _countedWords;
    CreateTargetWords(levelData, areaHeight);
    for (const auto& [length, count] : remaining) {
        if (_remainingWordCountByLength.count(length) != 0) _remainingWordCountByLength[length] = count;
    }
    _countedWords = counted;
}

void SagaTargetWordBoardService::ReturnTargetWordObjects() {
    ClearHintState();
    if (engine::GameObject* context = _targetWordsContext.Get()) engine::GameObject::Destroy(*context);
    _targetWordsContext = nullptr;
}

// ---- counting ----

int SagaTargetWordBoardService::GetRemainingWordCount(int length) const {
    auto it = _remainingWordCountByLength.find(length);
    return it != _remainingWordCountByLength.end() ? it->second : 0;
}

int SagaTargetWordBoardService::GetTotalWordCount(int length) const {
    auto it = _totalWordCountByLength.find(length);
    return it != _totalWordCountByLength.end() ? it->second : 0;
}

bool SagaTargetWordBoardService::TryConsumeWord(const std::u16string& word, int& length, int& remaining) {
    if (word.empty() || _countedWords.count(word) != 0) return false;
    _countedWords.insert(word);
    length = static_cast<int>(word.size());
    auto it = _remainingWordCountByLength.find(length);
    if (it == _remainingWordCountByLength.end()) return false;
    it->second = std::max(0, it->second - 1);
    remaining = it->second;
    if (word == _hintWord) ClearHintState();  // the hint word was found some other way
    return true;
}

void SagaTargetWordBoardService::RevealTargetWord(const std::u16string& word, bool isInstant) {
    (void)isInstant;  // the counter's animation belongs to the group view
    int length = 0;
    int remaining = 0;
    TryConsumeWord(word, length, remaining);
}

void SagaTargetWordBoardService::PlayTargetWordLetterCollectEffects(const std::u16string& word,
                                                                    std::function<void(int)> onLetterHit,
                                                                    std::function<void()> onComplete) {
    // Without a flight the word lands at once; the collect manager still gets both callbacks.
    if (_alreadyFoundGroupLength == static_cast<int>(word.size())) _alreadyFoundGroupLength = 0;
    RevealTargetWord(word, true);
    if (onLetterHit) onLetterHit(0);
    if (onComplete) onComplete();
}

void SagaTargetWordBoardService::PlayTargetWordFoundFeedback(const std::u16string& word, float shakeStartDelay) {
    (void)shakeStartDelay;
    StopTargetWordFoundFeedback();
    const int length = static_cast<int>(word.size());
    if (_totalWordCountByLength.count(length) != 0) _alreadyFoundGroupLength = length;
}

void SagaTargetWordBoardService::PlayTargetWordsFallAnimation(std::function<void()> onComplete) {
    PlayLettersFadeAnimation(true);
    if (onComplete) onComplete();
}

float SagaTargetWordBoardService::GetLevelWinFadeDelay() const {
    return static_cast<float>(std::max(0.0, _completedTickEndTime - engine::Time::GameTime()));
}

// ---- hints ----

bool SagaTargetWordBoardService::IsCollected(const std::u16string& word) const {
    return _objectiveService != nullptr && _objectiveService->IsCollected(word);
}

bool SagaTargetWordBoardService::TryStartHintWord() {
    _hintCandidatesBuffer.clear();
    for (const std::u16string& word : _wordsInDisplayOrder) {
        if (!IsCollected(word) && _countedWords.count(word) == 0) _hintCandidatesBuffer.push_back(word);
    }
    if (_hintCandidatesBuffer.empty()) return false;
    const int count = static_cast<int>(_hintCandidatesBuffer.size());
    const int pick = _randomService != nullptr ? _randomService->Next(0, count) : 0;
    _hintWord = _hintCandidatesBuffer[static_cast<size_t>(std::clamp(pick, 0, count - 1))];
    _hintRevealedLetterCount = 0;
    return true;
}

bool SagaTargetWordBoardService::TryRevealNextHintLetter(std::function<void(const std::u16string&)> onWordCompleted) {
    if (_hintWord.empty() && !TryStartHintWord()) return false;
    const int i = _hintRevealedLetterCount;
    if (i >= static_cast<int>(_hintWord.size())) return false;
    _hintRevealedLetterCount = i + 1;
    if (_hintRevealedLetterCount == static_cast<int>(_hintWord.size()) && onWordCompleted) {
        const std::u16string word = _hintWord;  // the callback may collect it and end the hint
        onWordCompleted(word);
    }
    return true;
}

bool SagaTargetWordBoardService::TryGetFullyRevealedHintWord(std::u16string& word) const {
    word = _hintWord;
    return !_hintWord.empty() && _hintRevealedLetterCount >= static_cast<int>(_hintWord.size()) && !IsCollected(_hintWord);
}

bool SagaTargetWordBoardService::TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    letter = nullptr;
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter,
                                                                              TargetWord*& targetWord) const {
    letter = nullptr;
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) {
    (void)count;
    letters.clear();
    return false;
}

// ---- queries ----

bool SagaTargetWordBoardService::TryGetTargetWord(const std::u16string&, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetTargetWordForLetter(const TargetWordLetter*, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetCollectedTargetWordAt(engine::Vector3, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::ContainsTargetWordGroup(engine::Vector3 worldPoint) const {
    (void)worldPoint;  // the goals panel and group views answer this once they are drawn
    return false;
}

bool SagaTargetWordBoardService::IsTargetWordCollected(const std::u16string& word) const { return IsCollected(word); }

engine::Vector3 SagaTargetWordBoardService::GetFirstTargetWordWorldPosition() const { return {0.0f, 0.0f, 0.0f}; }

// ---- saves ----

std::vector<HintTargetWordProgress> SagaTargetWordBoardService::CaptureHintTargetWordProgress(
    const std::vector<std::u16string>& collectedTargetWords) const {
    (void)collectedTargetWords;
    if (_hintWord.empty() || _hintRevealedLetterCount < 1) return {};
    HintTargetWordProgress record;
    record.Word = engine::text::Utf16ToUtf8(_hintWord);
    record.RevealedLetterCount = _hintRevealedLetterCount;
    return {record};
}

void SagaTargetWordBoardService::ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& hintProgress,
                                                             const std::vector<std::u16string>& collectedTargetWords) {
    if (hintProgress.empty()) return;
    const HintTargetWordProgress& record = hintProgress.front();
    const std::u16string word = engine::text::Utf8ToUtf16(record.Word);
    if (word.empty() || record.RevealedLetterCount <= 0) return;
    if (IsCollected(word) || std::find(collectedTargetWords.begin(), collectedTargetWords.end(), word) != collectedTargetWords.end()) {
        return;
    }
    _hintWord = word;
    _hintRevealedLetterCount = std::min(record.RevealedLetterCount, static_cast<int>(word.size()));
}

void SagaTargetWordBoardService::SetTargetWordsSortingLayer(const std::string& layer) {
    GridManager::SetSortingLayerRecursive(TargetWordsContext(), layer);
}
