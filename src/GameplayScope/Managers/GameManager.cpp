#include "GameplayScope/Managers/GameManager.h"

#include <cmath>

#include <fmt/format.h>

#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Managers/InputManager.h"
#include "GameplayScope/Managers/ScopeLookup.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"

namespace {
std::vector<std::string> ToUtf8(const std::vector<std::u16string>& words) {
    std::vector<std::string> result;
    result.reserve(words.size());
    for (const auto& word : words) result.push_back(engine::text::Utf16ToUtf8(word));
    return result;
}

std::vector<std::u16string> ToUtf16(const std::optional<std::vector<std::string>>& words) {
    std::vector<std::u16string> result;
    if (!words) return result;
    result.reserve(words->size());
    for (const auto& word : *words) result.push_back(engine::text::Utf8ToUtf16(word));
    return result;
}
}  // namespace

void GameManager::DeclareMembers(InjectionMembers& members) {
    members.Of<GameManager, VorelManager>()
        .Inject(_inputManager)
        .Inject(_gridManager)
        .Inject(_objectiveService)
        .Inject(_wordPathService)
        .Inject(_levelManager)
        .Inject(_extraWordService)
        .Inject(_obstacleService)
        .Inject(_playerStatisticsService)
        .Inject(_timeManager)
        .Inject(_bonusLevelService);
}

void GameManager::Initialize() {
    VorelManager::Initialize();
    if (_objectiveService != nullptr) {
        _targetWordCollectedConnection =
            _objectiveService->OnTargetWordCollected.Subscribe([this](const std::u16string& word) { HandleTargetWordCollected(word); });
    }
    if (_bonusLevelService != nullptr) {
        // Coins left on a bonus board stop counting once its timer runs out.
        _bonusTimerExpiredConnection = _bonusLevelService->OnTimerExpired.Subscribe([this] {
            if (_gridManager != nullptr && _gridManager->TargetWordBoard() != nullptr) _gridManager->TargetWordBoard()->DisableCoinCurrency();
            SaveProgress();
        });
    }
}

void GameManager::Reset() {
    VorelManager::Reset();
    _targetWordCollectedConnection.Disconnect();
    _bonusTimerExpiredConnection.Disconnect();
    _levelWon = false;
    _gameStarted = false;
    _transitionStarted = false;
    _currentLevelIndex = 0;
    _mode = GameMode::Campaign;
    _pendingDailyPuzzleGemCollectCount = 0;
    ++_dailyPuzzleCurrencyRespawnVersion;
    _pendingLevelWinAfterGemCollect = false;
}

void GameManager::Update() { OnUpdate(); }

void GameManager::OnUpdate() {
    if (_inputManager != nullptr) _inputManager->OnUpdate();
}

GameplayScope* GameManager::GetGameplayScope() const { return dynamic_cast<GameplayScope*>(Scope()); }

// ---- the level ----

void GameManager::StartGame(int currentLevelIndex, const LevelData& currentLevelData, const LevelProgressSaveData* saveData,
                            GameMode mode) {
    _currentLevelData = currentLevelData;
    _currentLevelIndex = currentLevelIndex;
    _levelStartTime = _timeManager != nullptr ? _timeManager->GetLocalDateTime() : TimeManager::GetLocalDateTimeStatic();
    _levelWon = false;
    _mode = mode;
    _pendingLevelWinAfterGemCollect = false;
    _pendingDailyPuzzleGemCollectCount = 0;
    ++_dailyPuzzleCurrencyRespawnVersion;

    const bool valid = _levelManager != nullptr && _levelManager->IsSaveDataValid(saveData, currentLevelIndex, &currentLevelData);

    if (_bonusLevelService != nullptr) _bonusLevelService->SetupForLevel(currentLevelIndex, mode);
    InGameBoosterManager* boosters = FindOptional<InGameBoosterManager>(Scope());
    if (boosters != nullptr) boosters->SetupForLevel(mode);
    if (_wordPathService != nullptr) _wordPathService->FindWordPaths(currentLevelData);
    if (_gridManager != nullptr) _gridManager->CreateBoard(currentLevelData, currentLevelIndex, mode);
    if (_obstacleService != nullptr) _obstacleService->Setup(currentLevelData);

    if (_objectiveService != nullptr) _objectiveService->SetObjectives(currentLevelData.TargetWords, currentLevelData.ExtraWords);
    if (_playerStatisticsService != nullptr) _playerStatisticsService->BeginLevel();

    const LevelProgressSaveData* save = saveData;
    if (valid) {
        ApplySaveData(*saveData);
    } else if (saveData != nullptr) {
        TavrixLog::WarningLog("Level progress save data is incompatible with current level. Clearing save.", LOG_TAG);
        ClearStoredProgress();
        save = nullptr;
    }
    (void)save;
    if (_gridManager != nullptr) _gridManager->PlayFadeAnimation(false);
    _gameStarted = true;
    if (mode == GameMode::SagaJourney && boosters != nullptr) boosters->TryCollectCompletedSagaHint();

    if (valid && _gridManager != nullptr && _gridManager->IsGridEmpty()) {
        CheckLevelWin();
        if (_levelWon) return;
    }
    StartBonusTimer();
}

void GameManager::StartBonusTimer() {
    if (_bonusLevelService == nullptr || !_bonusLevelService->IsBonusLevel() || !_bonusLevelService->IsTimerActive()) return;
    _bonusLevelService->RefreshTimerText();
    if (!_bonusLevelService->HasPlayedCurrencyIntro()) {
        _bonusLevelService->MarkCurrencyIntroPlayed();
        if (_gridManager != nullptr && _gridManager->TargetWordBoard() != nullptr) {
            _gridManager->TargetWordBoard()->PlayCoinCurrencyRevealAnimations();
        }
    }
    _bonusLevelService->StartTimer();
}

void GameManager::ApplySaveData(const LevelProgressSaveData& saveData) {
    const std::vector<std::u16string> collectedTargets = ToUtf16(saveData.CollectedTargetWords);
    const std::vector<std::u16string> collectedExtras = ToUtf16(saveData.CollectedExtraWords);
    if (_objectiveService != nullptr) _objectiveService->RestoreCollectedWords(collectedTargets, collectedExtras);
    if (_obstacleService != nullptr) _obstacleService->RestoreTargetWordProgress(static_cast<int>(collectedTargets.size()));
    if (_gridManager != nullptr) {
        _gridManager->ApplySaveData(&saveData);
        for (const auto& word : collectedTargets) _gridManager->RevealTargetWord(word, true);
        _gridManager->ApplyHintTargetWordProgress(saveData.HintTargetWordProgress.value_or(std::vector<HintTargetWordProgress>{}),
                                                  collectedTargets);
    }
    if (_playerStatisticsService != nullptr) {
        _playerStatisticsService->RestoreLevelProgress(static_cast<int>(collectedTargets.size()),
                                                       static_cast<int>(collectedExtras.size()), saveData.ElapsedSeconds,
                                                       saveData.TimeToFirstHardWordSeconds);
    }
}

void GameManager::SaveProgress() {
    if (!SaveLevelActive || _levelWon || !_gameStarted || _gridManager == nullptr) return;
    LevelProgressSaveData record = _gridManager->CaptureSaveData(_currentLevelIndex);
    std::vector<std::u16string> collectedTargets;
    if (_objectiveService != nullptr) {
        collectedTargets = _objectiveService->GetCollectedTargetWords();
        record.CollectedTargetWords = ToUtf8(collectedTargets);
        record.CollectedExtraWords = ToUtf8(_objectiveService->GetCollectedExtraWords());
    }
    record.HintTargetWordProgress = _gridManager->CaptureHintTargetWordProgress(collectedTargets);
    if (_playerStatisticsService != nullptr) {
        record.ElapsedSeconds = _playerStatisticsService->GetElapsedLevelSeconds();
        record.TimeToFirstHardWordSeconds = _playerStatisticsService->GetTimeToFirstHardWordSeconds();
    }
    if (_bonusLevelService != nullptr) _bonusLevelService->SaveTimerState();
    StoreProgress(record);
}

void GameManager::StoreProgress(const LevelProgressSaveData& record) {
    switch (_mode) {
        case GameMode::Campaign:
            if (_levelManager != nullptr) _levelManager->SaveLevelProgress(record);
            break;
        case GameMode::DailyPuzzle:
        case GameMode::SagaJourney:
            // Their sessions keep their own records; until those stores exist a resumed daily
            // or saga level starts fresh.
            break;
    }
}

void GameManager::ClearStoredProgress() {
    if (_mode == GameMode::Campaign && _levelManager != nullptr) _levelManager->ClearLevelProgress();
}

void GameManager::HandleApplicationPause(bool paused) {
    if (!_gameStarted || _levelWon) return;
    if (paused) {
        if (_bonusLevelService != nullptr) _bonusLevelService->PauseTimer();
        SuspendLevel();
        return;
    }
    if (_playerStatisticsService != nullptr) _playerStatisticsService->ResumeLevelTimer();
    if (_bonusLevelService != nullptr) _bonusLevelService->ResumeTimer();
    if (_gridManager != nullptr && _gridManager->IsGridEmpty()) CheckLevelWin();
}

void GameManager::SuspendLevel() {
    if (_playerStatisticsService != nullptr) _playerStatisticsService->PauseLevelTimer();
    SaveProgress();
}

void GameManager::HandleLevelExit() {
    if (_gameStarted && !_levelWon) SuspendLevel();
}

void GameManager::ReturnToMainMenu() {
    if (_levelWon) return;
    if (_inputManager != nullptr) _inputManager->CancelSelection();
    if (GameplayScope* scope = GetGameplayScope()) {
        scope->OpenMainMenu(std::make_shared<MainMenuTransferData>(false, BACK_TO_MENU_SOURCE_NAME), {});
    }
}

// ---- words ----

void GameManager::HandleTargetWordCollected(const std::u16string& word) {
    if (_objectiveService != nullptr && _playerStatisticsService != nullptr &&
        _objectiveService->GetTargetWordType(word) == WordType::Hard) {
        _playerStatisticsService->RegisterHardTargetWordCollected();
    }
}

void GameManager::OnExtraWordCollected(const std::u16string& extraWord) {
    (void)extraWord;
    RegisterExtraWordCollectProgress();
    if (_gridManager != nullptr) _gridManager->SetAllWordPreviewLettersVisibility(false);
}

bool GameManager::RegisterExtraWordCollectProgress() {
    return _extraWordService != nullptr && _extraWordService->RegisterExtraWordCollected();
}

// ---- the win ----

void GameManager::CheckLevelWin() {
    if (_levelWon || _objectiveService == nullptr || !_objectiveService->AreObjectivesFinished()) return;
    if (_pendingDailyPuzzleGemCollectCount > 0) {
        _pendingLevelWinAfterGemCollect = true;
        return;
    }
    CompleteLevelWin();
}

void GameManager::CompleteLevelWin() {
    _levelWon = true;
    if (_bonusLevelService != nullptr) _bonusLevelService->HandleLevelWon();
    InputLock::GameplayInputLock().Increase(WIN_LOCK_KEY);
    InputLock::GameplayUIInputLock().Increase(WIN_LOCK_KEY);

    if (_mode == GameMode::Campaign) {
        if (_playerStatisticsService != nullptr) _playerStatisticsService->CompleteLevel();
        if (_levelManager != nullptr) _levelManager->HandleLevelCompleted();
    }
    const std::vector<std::u16string> extraWords =
        _objectiveService != nullptr ? _objectiveService->GetCollectedExtraWords() : std::vector<std::u16string>{};
    switch (_mode) {
        case GameMode::Campaign:
            SendCampaignLevelCompletedAnalytics(extraWords);
            if (_levelManager != nullptr) _levelManager->AdvanceToNextLevel();
            if (DataScope* data = GetDataScope()) data->IncrementLevelEndProgress();
            break;
        case GameMode::DailyPuzzle:
            SendDailyPuzzleLevelCompletedAnalytics(extraWords);
            break;
        case GameMode::SagaJourney:
            break;
    }
    // No praise is shown on this board yet: the board animation starts at once.
    const float delay = 0.0f;
    auto task = GetNewTask([this, delay] { return StartBoardAnimationAfterDelay(delay); });
    task->Start();
}

AnalyticsParameters GameManager::CreateLevelCompletedParameters(const std::vector<std::u16string>& collectedExtraWords) const {
    const DataScope* data = GetDataScope();
    const LastLevelStatistics statistics = data != nullptr ? data->GetLastLevelStatistics() : LastLevelStatistics{};
    std::string joined;
    for (size_t i = 0; i < collectedExtraWords.size(); ++i) {
        if (i > 0) joined += ",";
        joined += engine::text::Utf16ToUtf8(collectedExtraWords[i]);
    }
    AnalyticsParameters parameters;
    parameters.emplace_back("level_id", _currentLevelData ? _currentLevelData->Id : 0);
    parameters.emplace_back("language", LocalizationSystem::GetSelectedLanguageString());
    parameters.emplace_back("duration", statistics.DurationSeconds);
    parameters.emplace_back("had_invalid_selection", statistics.HadInvalidSelection);
    parameters.emplace_back("extra_words", joined);
    parameters.emplace_back("liked_word_count", 0);
    parameters.emplace_back("disliked_word_count", 0);
    parameters.emplace_back("time_to_first_hard_word_sec",
                            _playerStatisticsService != nullptr ? _playerStatisticsService->GetTimeToFirstHardWordSeconds() : -1);
    return parameters;
}

void GameManager::SendCampaignLevelCompletedAnalytics(const std::vector<std::u16string>& collectedExtraWords) {
    AnalyticsParameters parameters = CreateLevelCompletedParameters(collectedExtraWords);
    parameters.emplace_back("is_daily_puzzle", false);
    parameters.emplace_back("game_mode", static_cast<int>(GameMode::Campaign));
    TavrixAnalytics::SendLevelCompleted(std::move(parameters));
}

void GameManager::SendDailyPuzzleLevelCompletedAnalytics(const std::vector<std::u16string>& collectedExtraWords) {
    TavrixAnalytics::SendEvent(DAILY_PUZZLE_LEVEL_COMPLETED_EVENT_NAME, CreateLevelCompletedParameters(collectedExtraWords));
}

engine::Routine GameManager::StartBoardAnimationAfterDelay(float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    co_await WaitForCollectAnimations();
    co_await engine::WaitForSeconds(LEVEL_WIN_FALL_ANIMATION_DELAY);
    const float fade = _gridManager != nullptr ? _gridManager->GetLevelWinFadeDelay() : 0.0f;
    if (fade > 0.0f) co_await engine::WaitForSeconds(fade);
    if (_gridManager == nullptr) {
        OnLevelWinAnimationCompleted();
        co_return;
    }
    _gridManager->PlayLevelWinAnimation({}, [this] { OnLevelWinAnimationCompleted(); });
    // A fall whose tiles were taken away never reports back; the player still gets home.
    float waited = 0.0f;
    while (!_transitionStarted && waited < WIN_ANIMATION_MAX_WAIT_SECONDS) {
        co_await engine::NextFrame();
        waited += engine::Time::UnscaledDeltaTime();
    }
    if (!_transitionStarted) OnLevelWinAnimationCompleted();
}

engine::Routine GameManager::WaitForCollectAnimations() {
    // Coin and event-item flights report through the effects manager once it has them.
    co_return;
}

void GameManager::OnLevelWinAnimationCompleted() {
    if (_transitionStarted) return;
    _transitionStarted = true;
    TransitionToMainMenu();
}

void GameManager::TransitionToMainMenu() {
    if (_mode == GameMode::Campaign && _levelManager != nullptr) {
        if (const DataScope* data = GetDataScope()) _levelManager->StartUpcomingLevelsPrefetch(data->GetCurrentLevel());
    }
    auto transfer = std::make_shared<MainMenuTransferData>(false, GetMainMenuSourceName());
    if (GameplayScope* scope = GetGameplayScope()) {
        scope->OpenMainMenu(std::move(transfer), [this] { return ShowInterstitialWithRewardPopup(); });
    }
}

engine::Routine GameManager::ShowInterstitialWithRewardPopup() {
    if (!AdvertisementManager::IsInterstitialReady(false)) co_return;
    // The callbacks may come after this routine was given up; they only touch the shared flags.
    auto completed = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    AdvertisementManager::ShowInterstitial(false, [completed] { *completed = true; }, [failed] { *failed = true; });
    const double deadline = engine::Time::RealtimeSinceStartup() + INTERSTITIAL_WAIT_TIMEOUT_SECONDS;
    while (!*completed && !*failed && engine::Time::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
    if (!*completed) {
        if (!*failed) {
            engine::Time::SetTimeScale(1.0f);
            TavrixLog::WarningLog("Interstitial callback timed out, continuing the scene transition.", LOG_TAG);
        }
        co_return;
    }
    if (*failed || !AdvertisementManager::TryConsumeDailyInterstitialReward()) co_return;
    // The reward popup comes with the in-game popups; the reward is counted for the player now.
    ++_interstitialRewardsOffered;
}

std::string GameManager::GetMainMenuSourceName() const {
    switch (_mode) {
        case GameMode::DailyPuzzle: return DAILY_PUZZLE_COMPLETED_SOURCE_NAME;
        case GameMode::SagaJourney: return SAGA_JOURNEY_COMPLETED_SOURCE_NAME;
        case GameMode::Campaign: break;
    }
    return LEVEL_COMPLETED_SOURCE_NAME;
}

// ---- debug ----

void GameManager::DebugWinLevel() {
    if (!_levelWon) CompleteLevelWin();
}

std::vector<std::u16string> GameManager::DebugCollectAllExtraWords() {
    std::vector<std::u16string> words = _objectiveService != nullptr ? _objectiveService->GetUncollectedExtraWords()
                                                                     : std::vector<std::u16string>{};
    for (const auto& word : words) {
        if (_objectiveService->TryCollect(word) != CollectResult::ExtraWordCollected) continue;
        if (_playerStatisticsService != nullptr) _playerStatisticsService->RegisterBonusWordCollected();
        OnExtraWordCollected(word);
    }
    if (!words.empty() && !_levelWon) SaveProgress();
    return words;
}
