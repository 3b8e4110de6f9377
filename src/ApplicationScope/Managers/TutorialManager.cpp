#include "ApplicationScope/Managers/TutorialManager.h"

#include <algorithm>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Interfaces/IQueueableController.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TutorialArrow.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "ResourcesScope/Data/LevelData.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

engine::Routine WaitThenRun(float delaySeconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(delaySeconds);
    if (action) action();
}

bool Contains(const std::vector<std::u16string>& words, const std::u16string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

const char* BoosterLockKey(BoosterType type) {
    return type == BoosterType::Hint ? "TutorialManagerHintBoosterTutorial" : "TutorialManagerFireworkBoosterTutorial";
}

}  // namespace

// ---- lifecycle ----

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

// Optional: a scope without an interface (tools, board tests) still runs the tutorials' rules.
void TutorialManager::DeclareMembers(InjectionMembers& members) {
    members.Of<TutorialManager, VorelManager>()
        .InjectOptional(_uiManager)
        .InjectOptional(_dailyPuzzleManager)
        .InjectOptional(_popupQueueService)
        .InjectOptional(_pools);
}

void TutorialManager::Initialize() {
    if (_popupQueueService == nullptr) return;
    _popupShownConnection = _popupQueueService->OnPopupShownInitially.Subscribe([this](const std::string&) {
        _isWrongMoveHintHiddenByPopup = true;
        HideTutorialHandForPopup();
    });
    _queueEmptiedConnection = _popupQueueService->OnPopupQueueEmptied.Subscribe([this] {
        _isWrongMoveHintHiddenByPopup = false;
        RestoreTutorialHandAfterPopup();
    });
}

void TutorialManager::Reset() {
    _popupShownConnection.Disconnect();
    _queueEmptiedConnection.Disconnect();
    _boardScopeResetting.Disconnect();
    _boardScope = nullptr;
    _isWrongMoveHintHiddenByPopup = false;
    ClearGameplayRuntime();
    _shownPopupOpenData.reset();
}

// ---- status ----

bool TutorialManager::IsAnyTutorialActive() const {
    return _isForcedCollectionActive || _isUsageCountStepActive || _isExtraWordTutorialActive ||
           _isBoosterTutorialActive || _isDailyPuzzleButtonTutorialActive || _isSagaJourneyButtonTutorialActive ||
           _isSagaJourneyInfoTutorialActive || _isLeaderboardIconTutorialActive || _isLeaderboardInfoTutorialActive ||
           _isDailyPuzzleGemInfoStepActive || _isCurtainObstacleStep || _isCurtainCountStepActive;
}

TutorialPhaseEnum TutorialManager::GetTutorialTypeAvailability(TutorialTypeEnum type) const {
    switch (type) {
        case TutorialTypeEnum::GameplayTutorial:
            return StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY) == static_cast<int>(GameplayTutorialStep::Completed)
                       ? TutorialPhaseEnum::Completed
                       : TutorialPhaseEnum::InProgress;
        case TutorialTypeEnum::DailyPuzzleTutorial:
            return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) < static_cast<int>(DailyPuzzleTutorialStep::Completed)
                       ? TutorialPhaseEnum::InProgress
                       : TutorialPhaseEnum::Completed;
        case TutorialTypeEnum::ExtraWordTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::HintBoosterTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::FireworkBoosterTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::BackwardWordTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::SingleLetterTapTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::CurtainObstacleTutorial:
            return static_cast<TutorialPhaseEnum>(StoredValue(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY));
        case TutorialTypeEnum::LeaderboardTutorial:
        case TutorialTypeEnum::SagaJourneyTutorial:
            break;
    }
    return TutorialPhaseEnum::NotStarted;
}

bool TutorialManager::IsExtraWordTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::ExtraWordTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsHintBoosterTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::HintBoosterTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsFireworkBoosterTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::FireworkBoosterTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsBackwardWordTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::BackwardWordTutorial) == TutorialPhaseEnum::Completed;
}
bool TutorialManager::IsCurtainObstacleTutorialCompleted() const {
    return GetTutorialTypeAvailability(TutorialTypeEnum::CurtainObstacleTutorial) == TutorialPhaseEnum::Completed;
}

bool TutorialManager::IsDailyPuzzleTutorialCompleted() const {
    return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) > static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
}

bool TutorialManager::IsDailyPuzzleTutorialInProgress() const {
    const int step = StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY);
    return step == static_cast<int>(DailyPuzzleTutorialStep::FirstWord) ||
           step == static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
}

bool TutorialManager::IsDailyPuzzleGemInfoStepPending() const {
    return StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) == static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
}

bool TutorialManager::IsGameplayTutorialPendingForCurrentLevel() const {
    if (GetDataScope() == nullptr) return false;
    const int step = StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY);
    if (step == static_cast<int>(GameplayTutorialStep::Completed)) return false;
    const int level = CurrentLevel();
    if (level == GAMEPLAY_WORD_TUTORIAL_LEVEL) return true;
    if (level == GAMEPLAY_USAGE_COUNT_TUTORIAL_LEVEL) return step == static_cast<int>(GameplayTutorialStep::UsageCount);
    return false;
}

// ---- queries of every selection ----

bool TutorialManager::IsAllowedWord(const std::u16string& word) const {
    return _isForcedCollectionActive && !_allowedWord.empty() && word == _allowedWord;
}

bool TutorialManager::CanSelectLetterThroughTutorialOverlay(const WordLetter* letter) const {
    return _spotlight.CanSelect(letter);
}

bool TutorialManager::ShouldRefreshTutorialPathVisuals() const {
    return _isForcedCollectionActive || _isWrongMoveHintActive || _wrongMoveCount >= WRONG_MOVE_HINT_REQUIRED_COUNT;
}

void TutorialManager::SetWordTutorialPathVisualsActive(bool active) {
    if (!_isForcedCollectionActive && !_isWrongMoveHintActive) return;
    TutorialHand* hand = _spotlight.Hand();
    if (hand == nullptr) return;
    if (active) {
        hand->GetGameObject().SetActive(true);
        hand->RestartPath();
    } else {
        hand->PausePathAndClearHighlights();
        hand->GetGameObject().SetActive(false);
    }
}

// ---- gameplay triggers ----

void TutorialManager::TryStartGameplayTutorial(const LevelData& levelData, const LevelProgressSaveData* saveData,
                                               ITutorialBoard& gridManager) {
    const int step = StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY);
    if (step == static_cast<int>(GameplayTutorialStep::Completed)) return;
    // The first-play tutorial belongs to the campaign levels; a daily level never runs it.
    if (IsDailyPuzzleLevelInPlay()) return;
    const int level = CurrentLevel();
    if (level == GAMEPLAY_WORD_TUTORIAL_LEVEL) {
        if (!levelData.TargetWords.has_value() || levelData.TargetWords->empty()) return;
        HoldBoard(gridManager);
        BuildGameplayForcedWords(gridManager);
        if (_forcedWords.empty()) return;
        std::vector<std::u16string> collected;
        if (saveData != nullptr && saveData->CollectedTargetWords.has_value()) {
            for (const std::string& word : *saveData->CollectedTargetWords) collected.push_back(engine::text::Utf8ToUtf16(word));
        }
        const int index = FirstUncollectedForcedWordIndex(collected);
        if (index >= static_cast<int>(_forcedWords.size())) {
            // Every forced word is in: the usage count waits for level 2.
            Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
            _forcedWords.clear();
            return;
        }
        _currentForcedWordIndex = index;
        Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(StepForForcedWordIndex(index)));
        BeginForcedWordStep(true);
        return;
    }
    if (level == GAMEPLAY_USAGE_COUNT_TUTORIAL_LEVEL && step == static_cast<int>(GameplayTutorialStep::UsageCount)) {
        HoldBoard(gridManager);
        BeginUsageCountStep();
    }
}

void TutorialManager::BuildGameplayForcedWords(ITutorialBoard& gridManager) {
    _forcedWords.clear();
    _currentForcedWordIndex = 0;
    const std::vector<std::u16string> order = gridManager.GetTargetWordsInDisplayOrder();
    if (order.empty()) return;
    std::u16string first = order.front();
    for (const std::u16string& word : order) {
        if (gridManager.HasHorizontalTutorialPath(word)) {
            first = word;
            break;
        }
    }
    _forcedWords.push_back(first);
    if (order.size() == 1) return;
    std::u16string second;
    if (order.back() != first) {
        second = order.back();
    } else {
        for (const std::u16string& word : order) {
            if (word != first) {
                second = word;
                break;
            }
        }
    }
    if (second.empty()) return;
    _forcedWords.push_back(second);
    for (const std::u16string& word : order) {
        if (word != first && word != second) {
            _forcedWords.push_back(word);
            break;
        }
    }
}

GameplayTutorialStep TutorialManager::StepForForcedWordIndex(int index) {
    switch (index) {
        case 0: return GameplayTutorialStep::FirstWord;
        case 1: return GameplayTutorialStep::SecondWord;
        default: return GameplayTutorialStep::ThirdWord;
    }
}

int TutorialManager::FirstUncollectedForcedWordIndex(const std::vector<std::u16string>& collected) const {
    for (size_t i = 0; i < _forcedWords.size(); ++i) {
        if (!Contains(collected, _forcedWords[i])) return static_cast<int>(i);
    }
    return static_cast<int>(_forcedWords.size());
}

void TutorialManager::TryStartDailyPuzzleLevelTutorial(ITutorialBoard& gridManager) {
    const int step = StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY);
    const bool atFirstWord = step == static_cast<int>(DailyPuzzleTutorialStep::FirstWord);
    const bool atGemInfo = step == static_cast<int>(DailyPuzzleTutorialStep::GemInfo);
    if (!atFirstWord && !atGemInfo) return;
    if (IsAnyOtherTutorialBlocking()) return;
    if (gridManager.GetTargetWordsInDisplayOrder().size() < 2) return;
    HoldBoard(gridManager);
    if (atGemInfo) {
        BeginDailyPuzzleGemInfoStep();
        return;
    }
    const std::u16string word = gridManager.GetDailyPuzzleTutorialForcedWord();
    if (word.empty()) return;
    _forcedWords = {word};
    _currentForcedWordIndex = 0;
    _isDailyPuzzleForcedWordStep = true;
    BeginForcedWordStep(false);
}

void TutorialManager::TryStartCurtainObstacleTutorial(ITutorialBoard& gridManager) {
    const auto phase = GetTutorialTypeAvailability(TutorialTypeEnum::CurtainObstacleTutorial);
    if (phase == TutorialPhaseEnum::Completed || _isCurtainObstacleStep || _isCurtainCountStepActive) return;
    if (IsDailyPuzzleLevelInPlay()) return;
    // A count step already shown once comes back even over another tutorial.
    if (phase != TutorialPhaseEnum::InProgress && IsAnyOtherTutorialBlocking()) return;
    CurtainObstacle* curtain = nullptr;
    if (!gridManager.TryGetClosedCurtainObstacle(curtain) || curtain == nullptr) return;
    HoldBoard(gridManager);
    if (phase != TutorialPhaseEnum::InProgress) {
        std::u16string word;
        if (gridManager.TryGetNearestCollectableTutorialWord(curtain, word) && !word.empty()) {
            _forcedWords = {word};
            _currentForcedWordIndex = 0;
            // A word that opens the curtain would take its number away before it is explained:
            // then the number comes first and the word after it.
            if (curtain->RemainingTargetWordCount() <= 1) {
                _isCurtainWordAfterCount = true;
                BeginCurtainCountStep(curtain, false);
                return;
            }
            BeginCurtainObstacleWordStep(*curtain);
            return;
        }
    }
    BeginCurtainCountStep(curtain);
}

void TutorialManager::TryStartBackwardWordTutorial(ITutorialBoard& gridManager) {
    if (IsBackwardWordTutorialCompleted() || IsAnyOtherTutorialBlocking() || IsDailyPuzzleLevelInPlay()) return;
    const std::vector<std::u16string> order = gridManager.GetTargetWordsInDisplayOrder();
    if (order.empty()) return;
    const int middleRow = gridManager.GetMiddleGridRow();
    std::u16string chosen;
    std::u16string firstCandidate;
    for (const std::u16string& word : order) {
        if (gridManager.IsTargetWordCollected(word) || !gridManager.HasRightToLeftTutorialPath(word)) continue;
        if (firstCandidate.empty()) firstCandidate = word;
        if (gridManager.HasRightToLeftTutorialPathOnRow(word, middleRow)) {
            chosen = word;
            break;
        }
    }
    if (chosen.empty()) chosen = firstCandidate;
    if (chosen.empty()) return;
    HoldBoard(gridManager);
    _forcedWords = {chosen};
    _currentForcedWordIndex = 0;
    _isBackwardWordStep = true;
    BeginForcedWordStep(true);
}

std::optional<BoosterType> TutorialManager::GetPendingBoosterTutorialType() const {
    const int level = CurrentLevel();
    if (level >= RemoteValues::BoosterData.HintFirstLevel && !IsHintBoosterTutorialCompleted()) return BoosterType::Hint;
    if (level >= RemoteValues::BoosterData.FireworkFirstLevel && !IsFireworkBoosterTutorialCompleted()) {
        return BoosterType::Firework;
    }
    return std::nullopt;
}

bool TutorialManager::IsBoosterTutorialActiveFor(BoosterType boosterType) const {
    return _isBoosterTutorialActive && _activeBoosterTutorialType == boosterType;
}

void TutorialManager::TryStartBoosterTutorials() {
    if (IsAnyOtherTutorialBlocking() || _isBoosterTutorialActive) return;
    const std::optional<BoosterType> pending = GetPendingBoosterTutorialType();
    if (!pending.has_value()) return;
    StartBoosterTutorial(*pending);
}

// ---- the forced-word step ----

void TutorialManager::BeginForcedWordStep(bool delayTutorialHandForLevelOpen) {
    if (_currentForcedWordIndex < 0 || _currentForcedWordIndex >= static_cast<int>(_forcedWords.size())) return;
    ClearWrongMoveHint();
    _allowedWord = _forcedWords[static_cast<size_t>(_currentForcedWordIndex)];
    _isForcedCollectionActive = true;
    _delayTutorialHandForLevelOpen = delayTutorialHandForLevelOpen;
    LockGameplayUIInput();

    const bool isGameplayWord = !_isDailyPuzzleForcedWordStep && !_isBackwardWordStep && !_isCurtainObstacleStep;
    const bool isOverlayWord = isGameplayWord && _currentForcedWordIndex < GAMEPLAY_OVERLAY_FORCED_WORD_COUNT;
    if (_isDailyPuzzleForcedWordStep) {
        _spotlight.RaisePlayArea();
    } else if (_isBackwardWordStep || isOverlayWord) {
        RaiseForcedWordLetters();
    }
    ShowTutorialPathVisualsForAllowedWord();
    // The third gameplay word plays without popup and overlay: every tile can be touched.
    if (isGameplayWord && !isOverlayWord) return;
    ShowTutorialPopup(_isBackwardWordStep ? TutorialPopupStep::BackwardWord : TutorialPopupStep::ForcedSwipeWord,
                      _allowedWord, _currentForcedWordIndex, _isDailyPuzzleForcedWordStep);
}

void TutorialManager::OnForcedTargetWordCollectStarted(const std::u16string& word) {
    if (!_isForcedCollectionActive || word != _allowedWord) return;
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.ClearHighlight();
    if (_isDailyPuzzleForcedWordStep) {
        HideTutorialPopup(nullptr);
        if (Board() != nullptr) Board()->SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::BottomRow);
        LockGameplayInputForTransition();
        return;
    }
    _spotlight.RestoreLetters();
    const bool isGameplayWord = !_isBackwardWordStep && !_isCurtainObstacleStep;
    if (!isGameplayWord || _currentForcedWordIndex < GAMEPLAY_OVERLAY_FORCED_WORD_COUNT) HideTutorialPopup(nullptr);
}

void TutorialManager::OnForcedTargetWordCollected(const std::u16string& word) {
    if (!_isForcedCollectionActive || word != _allowedWord) return;
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.ClearHighlight();
    if (_isDailyPuzzleForcedWordStep) {
        CompleteDailyPuzzleForcedWord();
        return;
    }
    if (_isBackwardWordStep) {
        CompleteBackwardWordTutorial();
        return;
    }
    if (_isCurtainObstacleStep) {
        if (_isCurtainWordAfterCount) {
            CompleteCurtainWordAfterCount();
            return;
        }
        BeginCurtainCountStep(_spotlight.RaisedCurtain());
        return;
    }
    ++_currentForcedWordIndex;
    if (_currentForcedWordIndex < static_cast<int>(_forcedWords.size())) {
        Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(StepForForcedWordIndex(_currentForcedWordIndex)));
        BeginForcedWordStep(false);
        return;
    }
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::UsageCount));
    FinishForcedWords();
}

void TutorialManager::FinishForcedWords() {
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    _forcedWords.clear();
    _currentForcedWordIndex = 0;
    _delayTutorialHandForLevelOpen = false;
    UnlockGameplayUIInput();
    UnlockGameplayInputForTransition();
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.RestoreLetters();
    _spotlight.ClearHighlight();
}

// ---- usage count (level 2) ----

void TutorialManager::BeginUsageCountStep() {
    ClearWrongMoveHint();
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    _isUsageCountStepActive = true;
    LockGameplayUIInput();
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.ClearHighlight();
    _spotlight.RestoreLetters();
    _spotlight.RaiseUsageCountLetter();
    LockGameplayInputForTransition();
    ShowTutorialPopup(TutorialPopupStep::UsageCountInfo);
}

void TutorialManager::CompleteUsageCountStep() {
    _spotlight.RestoreUsageCountLetter();
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    _forcedWords.clear();
    _isUsageCountStepActive = false;
    UnlockGameplayUIInput();
    UnlockGameplayInputForTransition();
    _spotlight.ClearHighlight();
    Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    HideTutorialPopup(_runtime.Guard([this] {
        _spotlight.RestoreLetters();
        _spotlight.RestoreUsageCountLetter();
        _spotlight.SetBoard(nullptr);
    }));
}

// ---- backward word ----

void TutorialManager::CompleteBackwardWordTutorial() {
    Store(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    TavrixAnalytics::SendEvent(TUTORIAL_COMPLETE_EVENT);
    _isBackwardWordStep = false;
    FinishForcedWords();
    if (Board() != nullptr) TryStartCurtainObstacleTutorial(*Board());
    TryStartBoosterTutorials();
}

// ---- daily puzzle ----

void TutorialManager::CompleteDailyPuzzleForcedWord() {
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    _forcedWords.clear();
    _currentForcedWordIndex = 0;
    _isDailyPuzzleForcedWordStep = false;
    _spotlight.RestorePlayArea();
    Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::GemInfo));
    _isDailyPuzzleGemInfoStepActive = true;
    LockGameplayUIInput();
    LockGameplayInputForTransition();
    if (_dailyPuzzleGemInfoStartTask) _dailyPuzzleGemInfoStartTask->Stop();
    _dailyPuzzleGemInfoStartTask = StartDelayedAction(DAILY_PUZZLE_GEM_INFO_START_DELAY, [this] {
        _dailyPuzzleGemInfoStartTask.reset();
        if (_isDailyPuzzleGemInfoStepActive) BeginDailyPuzzleGemInfoStep();
    });
    if (!_dailyPuzzleGemInfoStartTask) BeginDailyPuzzleGemInfoStep();
}

void TutorialManager::BeginDailyPuzzleGemInfoStep() {
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    _isDailyPuzzleGemInfoStepActive = true;
    LockGameplayUIInput();
    LockGameplayInputForTransition();
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.ClearHighlight();
    _spotlight.RestorePlayArea();
    if (Board() != nullptr) {
        Board()->SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::BottomRow);
        Board()->RefreshDailyPuzzleCurrency();
    }
    _spotlight.RaiseGemCell();
    ShowTutorialPopup(TutorialPopupStep::DailyPuzzleGemInfo);
}

void TutorialManager::CompleteDailyPuzzleGemInfoStep() {
    _isDailyPuzzleGemInfoStepActive = false;
    UnlockGameplayUIInput();
    UnlockGameplayInputForTransition();
    _spotlight.RestoreGemCell();
    if (Board() != nullptr) Board()->SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::Random);
    Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::Completed));
    HideTutorialPopup(_runtime.Guard([this] {
        _spotlight.SetBoard(nullptr);
        TryStartBoosterTutorials();
    }));
}

// ---- curtain ----

void TutorialManager::BeginCurtainObstacleWordStep(CurtainObstacle& curtain) {
    ClearWrongMoveHint();
    _allowedWord = _forcedWords.front();
    _isForcedCollectionActive = true;
    _isCurtainObstacleStep = true;
    _delayTutorialHandForLevelOpen = true;
    LockGameplayUIInput();
    _spotlight.RaiseCurtain(&curtain);
    RaiseForcedWordLetters();
    ShowTutorialPathVisualsForAllowedWord();
    ShowTutorialPopup(TutorialPopupStep::CurtainCollectWord, _allowedWord);
}

void TutorialManager::BeginCurtainCountStep(CurtainObstacle* curtain, bool clearsForcedWords) {
    ClearWrongMoveHint();
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    if (clearsForcedWords) _forcedWords.clear();
    _currentForcedWordIndex = 0;
    _isCurtainObstacleStep = false;
    _delayTutorialHandForLevelOpen = false;
    _isCurtainCountStepActive = true;
    LockGameplayUIInput();
    LockGameplayInputForTransition();
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.ClearHighlight();
    _spotlight.RestoreLetters();
    _spotlight.RaiseCurtain(curtain);
    // The selection colour of the active chapter background.
    if (curtain != nullptr && !curtain->IsOpen() && Board() != nullptr) {
        curtain->SetTutorialCircleVisible(true, Board()->GetSelectionColor().BaseColor);
    }
    Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
    ShowTutorialPopup(TutorialPopupStep::CurtainCountInfo);
}

void TutorialManager::CompleteCurtainCountStep() {
    _isCurtainCountStepActive = false;
    UnlockGameplayUIInput();
    UnlockGameplayInputForTransition();
    if (_isCurtainWordAfterCount && !_forcedWords.empty() && _spotlight.RaisedCurtain() != nullptr &&
        !_spotlight.RaisedCurtain()->IsOpen()) {
        // The number is explained; now the word that opens the curtain.
        CurtainObstacle* curtain = _spotlight.RaisedCurtain();
        HideTutorialPopup(_runtime.Guard([this, curtain] {
            if (!_isCurtainWordAfterCount) return;
            curtain->SetTutorialCircleVisible(false, engine::ui::Color::White());
            BeginCurtainObstacleWordStep(*curtain);
        }));
        return;
    }
    _isCurtainWordAfterCount = false;
    _spotlight.RestoreCurtain();
    Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    HideTutorialPopup(_runtime.Guard([this] {
        if (Board() != nullptr) TryStartBackwardWordTutorial(*Board());
        if (!IsAnyTutorialActive()) TryStartBoosterTutorials();
        if (!IsAnyTutorialActive()) _spotlight.SetBoard(nullptr);
    }));
}

void TutorialManager::CompleteCurtainWordAfterCount() {
    _isCurtainWordAfterCount = false;
    _isCurtainObstacleStep = false;
    Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    FinishForcedWords();
    _spotlight.RestoreCurtain();
    HideTutorialPopup(_runtime.Guard([this] {
        if (Board() != nullptr) TryStartBackwardWordTutorial(*Board());
        if (!IsAnyTutorialActive()) TryStartBoosterTutorials();
        if (!IsAnyTutorialActive()) _spotlight.SetBoard(nullptr);
    }));
}

// ---- extra word ----

void TutorialManager::TryStartExtraWordTutorial() {
    if (IsExtraWordTutorialCompleted() || _isExtraWordTutorialActive || IsAnyOtherTutorialBlocking()) return;
    HideWrongMoveHint();
    _isExtraWordTutorialActive = true;
    if (_uiManager != nullptr) {
        _uiManager->SetExtraWordViewVisible(true);
        if (engine::ui::RectTransform* meter = _uiManager->GetExtraWordViewRectTransform()) {
            RaiseInterfaceElement(*meter, _raisedExtraWordViewParent);
        }
        _uiManager->SetExtraWordViewTutorialClickMode(true);
        ShowTutorialArrow(_uiManager->GetExtraWordViewTransform(), TutorialArrowPlacement::ExtraWord);
    }
    if (!_isExtraWordInputLockHeld) {
        InputLock::GameplayInputLock().Increase(EXTRA_WORD_LOCK_KEY);
        _isExtraWordInputLockHeld = true;
    }
    ShowTutorialPopup(TutorialPopupStep::ExtraWordInfo);
    Store(Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
}

void TutorialManager::EndExtraWordTutorial() {
    _isExtraWordTutorialActive = false;
    HideTutorialArrow();
    if (_isExtraWordInputLockHeld) {
        InputLock::GameplayInputLock().Decrease(EXTRA_WORD_LOCK_KEY);
        _isExtraWordInputLockHeld = false;
    }
    if (_uiManager != nullptr) {
        if (engine::ui::RectTransform* meter = _uiManager->GetExtraWordViewRectTransform()) {
            RestoreInterfaceElement(*meter, _raisedExtraWordViewParent);
        }
        _uiManager->SetExtraWordViewTutorialClickMode(false);
    }
}

void TutorialManager::CompleteExtraWordTutorialInteraction(Action onComplete) {
    if (!_isExtraWordTutorialActive) {
        if (onComplete) onComplete();
        return;
    }
    EndExtraWordTutorial();
    HideTutorialPopup(nullptr);
    if (onComplete) onComplete();
}

// ---- boosters ----

void TutorialManager::StartBoosterTutorial(BoosterType boosterType) {
    HideWrongMoveHint();
    _isBoosterTutorialActive = true;
    _activeBoosterTutorialType = boosterType;
    if (_uiManager != nullptr) {
        if (engine::ui::RectTransform* button = _uiManager->GetBoosterViewRectTransform(boosterType)) {
            RaiseInterfaceElement(*button, _raisedBoosterButtonParent);
        }
        _uiManager->SetBoosterViewTutorialClickMode(boosterType, true);
        ShowTutorialArrow(_uiManager->GetBoosterViewRectTransform(boosterType),
                          boosterType == BoosterType::Hint ? TutorialArrowPlacement::Hint : TutorialArrowPlacement::Firework);
    }
    if (!_isBoosterInputLockHeld) {
        InputLock::GameplayInputLock().Increase(BoosterLockKey(boosterType));
        _isBoosterInputLockHeld = true;
    }
    const bool isHint = boosterType == BoosterType::Hint;
    ShowTutorialPopup(isHint ? TutorialPopupStep::HintBoosterInfo : TutorialPopupStep::FireworkBoosterInfo);
    Store(isHint ? Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY : Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY,
          static_cast<int>(TutorialPhaseEnum::Completed));
}

void TutorialManager::EndBoosterTutorial(Action afterHide) {
    const std::optional<BoosterType> type = _activeBoosterTutorialType;
    _isBoosterTutorialActive = false;
    _activeBoosterTutorialType.reset();
    HideTutorialArrow();
    if (_isBoosterInputLockHeld && type.has_value()) {
        InputLock::GameplayInputLock().Decrease(BoosterLockKey(*type));
        _isBoosterInputLockHeld = false;
    }
    if (_uiManager != nullptr && type.has_value()) {
        if (engine::ui::RectTransform* button = _uiManager->GetBoosterViewRectTransform(*type)) {
            RestoreInterfaceElement(*button, _raisedBoosterButtonParent);
        }
        _uiManager->SetBoosterViewTutorialClickMode(*type, false);
    }
    HideTutorialPopup(_runtime.Guard([this, afterHide = std::move(afterHide)] {
        if (afterHide) afterHide();
        TryStartBoosterTutorials();
    }));
}

void TutorialManager::CompleteBoosterTutorialInteraction(BoosterType boosterType, Action onComplete) {
    if (!IsBoosterTutorialActiveFor(boosterType)) {
        if (onComplete) onComplete();
        return;
    }
    EndBoosterTutorial(std::move(onComplete));
}

// ---- Got it ----

void TutorialManager::OnTutorialGotItClicked() {
    if (_isDailyPuzzleGemInfoStepActive) {
        CompleteDailyPuzzleGemInfoStep();
    } else if (_isBoosterTutorialActive) {
        EndBoosterTutorial(nullptr);
    } else if (_isCurtainCountStepActive) {
        CompleteCurtainCountStep();
    } else if (_isUsageCountStepActive) {
        CompleteUsageCountStep();
    }
}

// ---- single-letter tap notice ----

void TutorialManager::TryShowSingleLetterTapTutorial(float gridBackgroundTopWorldY) {
    if (IsAnyTutorialActive() || IsDailyPuzzleLevelInPlay() || CurrentLevel() > SINGLE_LETTER_TAP_TUTORIAL_MAX_LEVEL) return;
    const int count = StoredValue(Keys::SINGLE_LETTER_TAP_COUNT_KEY) + 1;
    if (count < SINGLE_LETTER_TAP_TUTORIAL_REQUIRED_COUNT) {
        Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, count);
        return;
    }
    Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, 0);
    if (_uiManager != nullptr) _uiManager->ShowGridTopNotification(gridBackgroundTopWorldY, SINGLE_LETTER_TAP_NOTICE_KEY);
    OnGridTopNotificationRequested.Invoke(gridBackgroundTopWorldY, SINGLE_LETTER_TAP_NOTICE_KEY);
}

void TutorialManager::ResetSingleLetterTapCount() {
    if (GetDataScope() == nullptr || StoredValue(Keys::SINGLE_LETTER_TAP_COUNT_KEY) == 0) return;
    Store(Keys::SINGLE_LETTER_TAP_COUNT_KEY, 0);
}

// ---- wrong-move hint ----

bool TutorialManager::IsWrongMoveHintEligible() const {
    return !IsAnyTutorialActive() && !IsDailyPuzzleLevelInPlay() && CurrentLevel() <= WRONG_MOVE_HINT_MAX_LEVEL;
}

void TutorialManager::RegisterWrongMove(ITutorialBoard& gridManager) {
    if (_isWrongMoveHintActive || !IsWrongMoveHintEligible()) return;
    HoldBoard(gridManager);
    ++_wrongMoveCount;
}

void TutorialManager::HideWrongMoveHint() {
    const bool handBelongsToHint = _isWrongMoveHintActive && !_isForcedCollectionActive;
    ClearWrongMoveHint();
    if (handBelongsToHint) _spotlight.ReturnHand();
}

void TutorialManager::ClearWrongMoveHint() {
    _isWrongMoveHintActive = false;
    _wrongMoveHintWord.clear();
    _wrongMoveCount = 0;
}

void TutorialManager::RefreshForcedWordHighlight() {
    if (_isForcedCollectionActive) {
        // The touch that started the selection hid the hand; it comes back from the first tile.
        if (TutorialHand* hand = _spotlight.Hand()) {
            hand->GetGameObject().SetActive(true);
            hand->RestartPath();
        } else {
            ShowTutorialPathVisualsForAllowedWord();
        }
        return;
    }
    if (_isWrongMoveHintActive) {
        TutorialHand* hand = _spotlight.Hand();
        if (hand != nullptr) {
            hand->GetGameObject().SetActive(true);
            hand->RestartPath();
        } else if (Board() != nullptr && Board()->TryGetTutorialWordPathLetters(_wrongMoveHintWord, _tutorialHandLettersBuffer)) {
            _spotlight.PlayHand(_tutorialHandLettersBuffer);
        }
        return;
    }
    TryShowWrongMoveHint();
}

void TutorialManager::TryShowWrongMoveHint() {
    if (_wrongMoveCount < WRONG_MOVE_HINT_REQUIRED_COUNT || !IsWrongMoveHintEligible() || Board() == nullptr) return;
    TargetWordLetter* letter = nullptr;
    TargetWord* targetWord = nullptr;
    if (!Board()->TryGetTopmostUnrevealedTargetWordLetter(letter, targetWord) || targetWord == nullptr) return;
    _wrongMoveHintWord = targetWord->Word();
    if (Board()->TryGetTutorialWordPathLetters(_wrongMoveHintWord, _tutorialHandLettersBuffer)) {
        _spotlight.ReturnHand();
        _spotlight.PlayHand(_tutorialHandLettersBuffer);
    }
    if (_spotlight.Hand() != nullptr) {
        _isWrongMoveHintActive = true;
        _wrongMoveCount = 0;
        // A popup on screen hides the hand until the queue runs dry.
        if (_isWrongMoveHintHiddenByPopup) HideTutorialHandForPopup();
    } else {
        _wrongMoveHintWord.clear();
    }
}

// ---- the hand ----

bool TutorialManager::FillAllowedWordPath(std::vector<WordLetter*>& letters) const {
    letters.clear();
    if (Board() == nullptr || _allowedWord.empty()) return false;
    if (_isBackwardWordStep) return Board()->TryGetRightToLeftTutorialWordPathLetters(_allowedWord, letters);
    return Board()->TryGetTutorialWordPathLetters(_allowedWord, letters);
}

bool TutorialManager::ShouldStartHandAtOnce() const {
    if (_isDailyPuzzleForcedWordStep) return true;
    const bool isGameplayWord = !_isBackwardWordStep && !_isCurtainObstacleStep;
    const bool isEarlyWord = _isBackwardWordStep || (isGameplayWord && _currentForcedWordIndex < GAMEPLAY_OVERLAY_FORCED_WORD_COUNT);
    return isEarlyWord && !_delayTutorialHandForLevelOpen && !_isCurtainObstacleStep;
}

void TutorialManager::ShowTutorialPathVisualsForAllowedWord() {
    if (!FillAllowedWordPath(_tutorialHandLettersBuffer)) return;
    if (ShouldStartHandAtOnce()) {
        StopPendingTutorialHandStart();
        _spotlight.ReturnHand();
        _spotlight.PlayHand(_tutorialHandLettersBuffer);
        return;
    }
    _spotlight.ReturnHand();
    if (_tutorialHandStartTask != nullptr) return;
    const bool isGameplayWord = !_isDailyPuzzleForcedWordStep && !_isBackwardWordStep && !_isCurtainObstacleStep;
    const bool isThirdWord = isGameplayWord && _currentForcedWordIndex >= GAMEPLAY_OVERLAY_FORCED_WORD_COUNT;
    StartDelayedTutorialHand(isThirdWord ? THIRD_WORD_HAND_START_DELAY : TUTORIAL_HAND_START_DELAY);
}

void TutorialManager::StartDelayedTutorialHand(float delaySeconds) {
    _tutorialHandStartTask = StartDelayedAction(delaySeconds, [this] {
        _tutorialHandStartTask.reset();
        if (!_isForcedCollectionActive || ShouldStartHandAtOnce()) return;
        if (!FillAllowedWordPath(_tutorialHandLettersBuffer)) return;
        _spotlight.ReturnHand();
        _spotlight.PlayHand(_tutorialHandLettersBuffer);
    });
}

void TutorialManager::StopPendingTutorialHandStart() {
    if (_tutorialHandStartTask) _tutorialHandStartTask->Stop();
    _tutorialHandStartTask.reset();
}

void TutorialManager::HideTutorialHandForPopup() {
    // Only the wrong-move hint steps aside for popups; forced-word hands belong to their step.
    if (!_isWrongMoveHintActive || _isForcedCollectionActive) return;
    TutorialHand* hand = _spotlight.Hand();
    if (hand == nullptr || !hand->GetGameObject().ActiveSelf()) return;
    hand->PausePathAndClearHighlights();
    hand->GetGameObject().SetActive(false);
}

void TutorialManager::RestoreTutorialHandAfterPopup() {
    if (!_isWrongMoveHintActive || _isForcedCollectionActive) return;
    if (TutorialHand* hand = _spotlight.Hand()) {
        hand->GetGameObject().SetActive(true);
        hand->RestartPath();
        return;
    }
    if (Board() != nullptr && Board()->TryGetTutorialWordPathLetters(_wrongMoveHintWord, _tutorialHandLettersBuffer)) {
        _spotlight.PlayHand(_tutorialHandLettersBuffer);
    }
}

// ---- interface spotlights ----

void TutorialManager::RaiseInterfaceElement(engine::ui::RectTransform& element, engine::WeakRef<engine::Transform>& formerParent) {
    if (_uiManager == nullptr) return;
    if (formerParent.Get() == nullptr) formerParent = element.Parent();
    _uiManager->SetLayer(element, UISortingLayer::Animation, false);
    element.SetAsLastSibling();
}

void TutorialManager::RestoreInterfaceElement(engine::ui::RectTransform& element, engine::WeakRef<engine::Transform>& formerParent) {
    engine::Transform* parent = formerParent.Get();
    formerParent.Reset();
    // Without its remembered parent the element stays where it is rather than leave its panel.
    if (_uiManager == nullptr || parent == nullptr) return;
    _uiManager->SetLayer(element, UISortingLayer::Panel, false, parent);
}

// ---- arrow ----

void TutorialManager::ShowTutorialArrow(engine::Transform* target, TutorialArrowPlacement placement) {
    if (target == nullptr) return;
    HideTutorialArrow();
    TutorialArrow& arrow = BoardObjectPools::Take<TutorialArrow>(_pools, target->GetGameObject());
    _tutorialArrow = &arrow;
    arrow.PointAt(target, placement);
}

void TutorialManager::HideTutorialArrow() {
    TutorialArrow* arrow = GetTutorialArrow();
    _tutorialArrow.Reset();
    if (arrow != nullptr) BoardObjectPools::Return(_pools, *arrow);
}

TutorialArrow* TutorialManager::GetTutorialArrow() const { return _tutorialArrow.Get(); }

bool TutorialManager::TryGetTutorialArrowWorldPosition(engine::Vector3& position) const {
    const TutorialArrow* arrow = GetTutorialArrow();
    if (arrow == nullptr) return false;
    position = arrow->GetArrowWorldPosition();
    return true;
}

// ---- spotlights ----

void TutorialManager::RaiseForcedWordLetters() {
    std::vector<WordLetter*> letters;
    if (!FillAllowedWordPath(letters)) letters.clear();
    _spotlight.RaiseLetters(letters);
}


engine::Transform* TutorialManager::GetWordPreviewTransform() const {
    return Board() != nullptr ? Board()->GetWordPreviewTransform() : nullptr;
}

// ---- locks ----

void TutorialManager::LockGameplayUIInput() {
    if (_isGameplayUIInputLockedForTutorial) return;
    InputLock::GameplayUIInputLock().Increase(LOCK_KEY);
    _isGameplayUIInputLockedForTutorial = true;
}

void TutorialManager::UnlockGameplayUIInput() {
    if (!_isGameplayUIInputLockedForTutorial) return;
    InputLock::GameplayUIInputLock().Decrease(LOCK_KEY);
    _isGameplayUIInputLockedForTutorial = false;
}

void TutorialManager::LockGameplayInputForTransition() {
    if (_isGameplayInputLockedForTutorialTransition) return;
    InputLock::GameplayInputLock().Increase(LOCK_KEY);
    _isGameplayInputLockedForTutorialTransition = true;
}

void TutorialManager::UnlockGameplayInputForTransition() {
    if (!_isGameplayInputLockedForTutorialTransition) return;
    InputLock::GameplayInputLock().Decrease(LOCK_KEY);
    _isGameplayInputLockedForTutorialTransition = false;
}

// ---- popup ----

void TutorialManager::ShowTutorialPopup(TutorialPopupStep step, const std::u16string& targetWord, int forcedWordIndex,
                                        bool isDailyPuzzleSwipe) {
    auto openData = std::make_shared<TutorialPopupOpenData>();
    openData->Source = POPUP_SOURCE;
    openData->ExcludeFromQueue = false;
    openData->Step = step;
    openData->TargetWord = targetWord;
    openData->ForcedWordIndex = forcedWordIndex;
    openData->IsDailyPuzzleSwipe = isDailyPuzzleSwipe;
    _shownPopupOpenData = *openData;
    TutorialPopupController* controller = GetTutorialPopupController();
    if (controller == nullptr) return;
    controller->NotifyQueued();
    _uiManager->AddPopupQueue(TutorialPopupController::VIEW_NAME, openData, PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

TutorialPopupController* TutorialManager::GetTutorialPopupController() {
    // The gameplay folder installs it; a scope without an interface has none.
    TutorialPopupController* controller = _uiManager != nullptr ? _uiManager->GetTutorialPopupController() : nullptr;
    if (controller != nullptr) controller->SetTutorialManager(this);
    return controller;
}

void TutorialManager::HideTutorialPopup(Action onHideComplete) {
    _shownPopupOpenData.reset();
    TutorialPopupController* controller = GetTutorialPopupController();
    if (controller == nullptr) {
        if (onHideComplete) onHideComplete();
        return;
    }
    controller->HideTutorial(std::move(onHideComplete));
}

// ---- saving and clearing ----

void TutorialManager::PersistTutorialStateForSave(const std::vector<std::u16string>& collectedTargetWords) {
    if (!_isForcedCollectionActive) return;
    const bool allowedCollected = !_allowedWord.empty() && Contains(collectedTargetWords, _allowedWord);
    if (_isDailyPuzzleForcedWordStep) {
        if (allowedCollected &&
            StoredValue(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY) <= static_cast<int>(DailyPuzzleTutorialStep::FirstWord)) {
            Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::GemInfo));
        }
        return;
    }
    if (_isBackwardWordStep) {
        if (allowedCollected && !IsBackwardWordTutorialCompleted()) {
            Store(Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
        }
        return;
    }
    if (_isCurtainObstacleStep) {
        if (allowedCollected && !IsCurtainObstacleTutorialCompleted()) {
            Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
        }
        return;
    }
    if (_forcedWords.empty()) return;
    const int index = FirstUncollectedForcedWordIndex(collectedTargetWords);
    const GameplayTutorialStep step = index >= static_cast<int>(_forcedWords.size()) ? GameplayTutorialStep::UsageCount
                                                                                     : StepForForcedWordIndex(index);
    if (StoredValue(Keys::GAMEPLAY_TUTORIAL_STEP_KEY) != static_cast<int>(step)) {
        Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(step));
    }
}

void TutorialManager::HoldBoard(ITutorialBoard& gridManager) {
    _spotlight.SetBoard(&gridManager);
    // The level may end without its scope calling back (a destroyed scope): clean up then too.
    BaseScope* scope = gridManager.TutorialBoardScope();
    if (scope == nullptr || scope == _boardScope) return;
    _boardScope = scope;
    _boardScopeResetting = scope->OnResetting.Subscribe([this] {
        _boardScope = nullptr;
        _boardScopeResetting.Disconnect();
        CleanupGameplayTutorialRuntime();
    });
}

void TutorialManager::CleanupGameplayTutorialRuntime() {
    const bool wasActive = IsAnyTutorialActive();
    ClearGameplayRuntime();
    if (wasActive) HideTutorialPopup(nullptr);
    _shownPopupOpenData.reset();
}

void TutorialManager::ClearForcedCollectionState() {
    _isUsageCountStepActive = false;
    UnlockGameplayUIInput();
    UnlockGameplayInputForTransition();
    _isForcedCollectionActive = false;
    _allowedWord.clear();
    _forcedWords.clear();
    _currentForcedWordIndex = 0;
    _isDailyPuzzleForcedWordStep = false;
    _isBackwardWordStep = false;
    _isCurtainObstacleStep = false;
    _delayTutorialHandForLevelOpen = false;
    ClearWrongMoveHint();
    StopPendingTutorialHandStart();
    _spotlight.ReturnHand();
    _spotlight.RestoreAll();
    _tutorialHandLettersBuffer.clear();
    _spotlight.SetBoard(nullptr);
}

void TutorialManager::ClearGameplayRuntime() {
    _runtime.Renew();
    ClearForcedCollectionState();
    if (_isExtraWordTutorialActive || _isExtraWordInputLockHeld) EndExtraWordTutorial();
    if (_isBoosterTutorialActive || _isBoosterInputLockHeld) {
        const std::optional<BoosterType> type = _activeBoosterTutorialType;
        _isBoosterTutorialActive = false;
        _activeBoosterTutorialType.reset();
        HideTutorialArrow();
        if (type.has_value()) {
            if (_isBoosterInputLockHeld) InputLock::GameplayInputLock().Decrease(BoosterLockKey(*type));
            if (_uiManager != nullptr) {
                if (engine::ui::RectTransform* button = _uiManager->GetBoosterViewRectTransform(*type)) {
                    RestoreInterfaceElement(*button, _raisedBoosterButtonParent);
                }
                _uiManager->SetBoosterViewTutorialClickMode(*type, false);
            }
        }
        _isBoosterInputLockHeld = false;
    }
    if (_dailyPuzzleGemInfoStartTask) _dailyPuzzleGemInfoStartTask->Stop();
    _dailyPuzzleGemInfoStartTask.reset();
    _isDailyPuzzleGemInfoStepActive = false;
    _isCurtainCountStepActive = false;
    _isCurtainWordAfterCount = false;
}

// ---- helpers ----

int TutorialManager::StoredValue(int key) const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(key) : 0;
}

void TutorialManager::Store(int key, int value) {
    if (DataScope* dataScope = GetDataScope()) dataScope->UpdatePlayerConfig(key, value);
}

int TutorialManager::CurrentLevel() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetCurrentLevel() : 0;
}

bool TutorialManager::IsDailyPuzzleLevelInPlay() const {
    return _dailyPuzzleManager != nullptr && _dailyPuzzleManager->IsSessionActive();
}

std::shared_ptr<VorelTask> TutorialManager::StartDelayedAction(float delaySeconds, Action action) {
    if (Scope() == nullptr) return nullptr;
    std::shared_ptr<VorelTask> task =
        GetNewTask([delaySeconds, action = std::move(action)] { return WaitThenRun(delaySeconds, action); });
    task->Start();
    return task;
}
