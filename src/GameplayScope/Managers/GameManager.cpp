/*
 * Runs a level from its start to the return to the main menu. StartGame sets up the services for
 * the mode, builds the board, restores or drops the saved progress and only then lets saves
 * through. During play, collected words, pauses and the bonus timer lead to SaveProgress, which
 * gathers one record from several services and hands it to the manager of the current mode.
 * CheckLevelWin leads to CompleteLevelWin, which books the win in one commit and starts the
 * routine that plays the ending. The flags for started, won, transition begun and menu requested
 * keep late callbacks from saving or leaving twice, so their order matters.
 */
#include "GameplayScope/Managers/GameManager.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/Data/DailyPuzzleStatistics.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Managers/InputManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/DailyPuzzleBoardService.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WeekendEventBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupOpenData.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelOpenData.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupOpenData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"

namespace {
// The board and the objectives hold words as UTF-16, while save records and analytics take UTF-8.
// The order of the words is kept.
std::vector<std::string> ToUtf8(const std::vector<std::u16string>& words) {
    std::vector<std::string> result;
    result.reserve(words.size());
    for (const auto& word : words) result.push_back(engine::text::Utf16ToUtf8(word));
    return result;
}

// Word lists in a save record are optional. A missing list becomes an empty one, so the restore
// code can use its size and contents without testing for it.
std::vector<std::u16string> ToUtf16(const std::optional<std::vector<std::string>>& words) {
    std::vector<std::u16string> result;
    if (!words) return result;
    result.reserve(words->size());
    for (const auto& word : *words) result.push_back(engine::text::Utf8ToUtf16(word));
    return result;
}
}  // namespace

// The sound manager is the one optional member and is tested for null before use. The other
// injected members are used without a test, so they must be there before Initialize. The booster
// manager is not in this list because StartGame receives it as an argument.
void GameManager::DeclareMembers(InjectionMembers& members) {
    members.Of<GameManager, VorelManager>()
        .Inject(_uiManager)
        .Inject(_inputManager)
        .Inject(_gridManager)
        .Inject(_objectiveService)
        .Inject(_wordPathService)
        .Inject(_levelManager)
        .Inject(_dailyPuzzleManager)
        .Inject(_sagaJourneyManager)
        .Inject(_extraWordService)
        .Inject(_wordDefinitionService)
        .Inject(_visualFXManager)
        .Inject(_expressionManager)
        .Inject(_obstacleService)
        .Inject(_playerStatisticsService)
        .Inject(_tutorialManager)
        .Inject(_bonusLevelService)
        .Inject(_weekendEventService)
        .Inject(_dailyDashService)
        .Inject(_weekendEventBoardService)
        .Inject(_dailyPuzzleBoardService)
        .Inject(_leaderboardManager)
        .Inject(_timeManager)
        .InjectOptional(_soundManager);
}

void GameManager::Initialize() {
    VorelManager::Initialize();
    // Both handlers capture this directly and are not guarded by the lifetime, so the connections
    // are kept and Reset disconnects them.
    _bonusTimerExpiredConnection = _bonusLevelService->OnTimerExpired.Subscribe([this] { HandleBonusLevelTimerExpired(); });
    _targetWordCollectedConnection = _objectiveService->OnTargetWordCollected.Subscribe(
        [this](const std::u16string& word) { HandleTargetWordCollected(word); });
}

void GameManager::Reset() {
    VorelManager::Reset();
    // Renewing the lifetime retires the callbacks handed out through Guard: the word feedback
    // save, the level record writer and the end of the bonus intro. A callback that needs to die
    // with the level must be wrapped the same way.
    _lifetime.Renew();
    _targetWordCollectedConnection.Disconnect();
    _bonusTimerExpiredConnection.Disconnect();
    _levelWon = false;
    _gameStarted = false;
    _transitionStarted = false;
    _mainMenuRequested = false;
    _currentLevelIndex = 0;
    _mode = GameMode::Campaign;
    _pendingDailyPuzzleGemCollectCount = 0;
    // Kills the watch held by a gem respawn that is still waiting, so its delay ends without
    // touching the board service.
    _dailyPuzzleCurrencyRespawn.Renew();
    _pendingLevelWinAfterGemCollect = false;
    _wordDefinitionService->onWordFeedbackChanged = nullptr;
    // The data scope can outlive a level, so the writer is replaced by an empty one and later
    // commits no longer ask this manager for a record.
    if (DataScope* data = GetDataScope()) data->SetLevelRecordWriter({});
}

void GameManager::Update() { OnUpdate(); }

void GameManager::OnUpdate() { _inputManager->OnUpdate(); }

// Gives null when the owning scope is of another type, which is why callers test the result before
// they open the menu.
GameplayScope* GameManager::GetGameplayScope() const { return dynamic_cast<GameplayScope*>(Scope()); }

// ---- the level ----

void GameManager::StartGame(int currentLevelIndex, const LevelData& currentLevelData, const LevelProgressSaveData* saveData,
                            InGameBoosterManager* inGameBoosterManager, GameMode mode,
                            const DailyLevelProgressSaveData* dailySaveData) {
    _currentLevelData = currentLevelData;
    _currentLevelIndex = currentLevelIndex;
    _levelStartTime = _timeManager->GetLocalDateTime();
    // A manager can start one level after another, so the marks of the previous ending are cleared
    // here too. A leftover win flag would block saving, and a leftover menu request would block
    // the way out.
    _levelWon = false;
    _transitionStarted = false;
    _mainMenuRequested = false;
    _mode = mode;
    _inGameBoosterManager = inGameBoosterManager;

    // The flag is true for the daily puzzle and the saga. It matches the win code, where only a
    // campaign win adds to the player's score.
    _leaderboardManager->BeginLevel(mode != GameMode::Campaign);
    _pendingLevelWinAfterGemCollect = false;
    _pendingDailyPuzzleGemCollectCount = 0;
    _dailyPuzzleCurrencyRespawn.Renew();

    _wordDefinitionService->SetSession(currentLevelIndex, mode);
    _wordDefinitionService->onWordFeedbackChanged = _lifetime.Guard([this] { SaveProgress(); });

    // Decides once whether the stored record fits this level. The branches below dereference
    // saveData on the strength of this result alone, so it has to be false for a null record.
    const bool valid = LevelManager::IsSaveDataValid(saveData, currentLevelIndex, &currentLevelData);

    _bonusLevelService->SetupForLevel(currentLevelIndex, mode);
    if (_inGameBoosterManager != nullptr) _inGameBoosterManager->SetupForLevel(mode);
    _weekendEventService->SetupForLevel(mode);
    _dailyDashService->SetupForLevel(mode);
    if (mode == GameMode::SagaJourney) _sagaJourneyManager->BeginSession();

    _wordPathService->FindWordPaths(currentLevelData);
    _gridManager->CreateBoard(currentLevelData, currentLevelIndex, mode);
    _obstacleService->Setup(currentLevelData);

    // The panel data is read from services that are already set up: the top of the background
    // needs the finished board, and the bonus values need the bonus service to know the level and
    // its remaining time.
    InGamePanelOpenData panel;
    panel.Source = "GameplayScope";
    panel.ExtraWordService = _extraWordService;
    panel.WeekendEventService = _weekendEventService;
    panel.InGameBoosterManager = _inGameBoosterManager;
    panel.ObjectiveService = _objectiveService;
    panel.GridBackgroundTopWorldY = _gridManager->GetBackgroundTopWorldY();
    panel.IsNo3LetterLevel = LevelDataExtensions::HasNoThreeLetterTargetWords(&currentLevelData);
    // A bonus level whose time has run out is presented as a normal one. A level resumed with 12
    // seconds left still counts as a bonus level, one resumed with 0 does not, and
    // TryStartBonusLevelFlow applies the same test.
    panel.IsBonusLevel = _bonusLevelService->IsBonusLevel() && _bonusLevelService->GetRemainingSeconds() > 0.0f;
    panel.IsFireworkBoosterAvailable = mode != GameMode::SagaJourney;
    panel.Mode = mode;
    _uiManager->ShowInGamePanel(panel);

    // Objectives and statistics start empty here and ApplySaveData fills them afterwards. In the
    // other order the restored words and times would be overwritten by the fresh start.
    _objectiveService->SetObjectives(currentLevelData.TargetWords, currentLevelData.ExtraWords);
    _playerStatisticsService->BeginLevel();

    // From here on, save means the record that was accepted. It becomes null when the record is
    // rejected, so the weekend items and the tutorials below treat the level as new instead of
    // reading values from a dropped record.
    const LevelProgressSaveData* save = saveData;
    if (mode == GameMode::DailyPuzzle) {
        const std::vector<std::u16string> orderedTargetWords = _gridManager->GetTargetWordsInDisplayOrder();
        // A daily level resumes only when both halves are present: the board record and the daily
        // session. With a valid board record but no session, both are given up and the puzzle
        // begins again, because the gems could not be matched to the words.
        if (valid && dailySaveData != nullptr) {
            _dailyPuzzleManager->RestoreSession(*dailySaveData, orderedTargetWords);
            ApplySaveData(*saveData);
        } else {
            if (saveData != nullptr || dailySaveData != nullptr) {
                TavrixLog::WarningLog("Daily level progress save data is incompatible with current level. Clearing save.",
                                      LOG_TAG);
                _dailyPuzzleManager->ClearProgress();
            }
            _dailyPuzzleManager->BeginSession(orderedTargetWords);
            save = nullptr;
        }
        // While the daily tutorial is unfinished the gem follows a tutorial rule instead of the
        // normal one. The rule has to be set before RefreshCurrency below, which works under
        // whatever rule is in force.
        if (!_tutorialManager->IsDailyPuzzleTutorialCompleted()) {
            _dailyPuzzleBoardService->SetGemPlacementRule(_tutorialManager->IsDailyPuzzleGemInfoStepPending()
                                                              ? DailyPuzzleGemPlacementRule::BottomRow
                                                              : DailyPuzzleGemPlacementRule::TutorialWordMiddle);
        }
        _dailyPuzzleBoardService->RefreshCurrency();
        _uiManager->RefreshDailyPuzzleProgressView(false);
    } else if (valid) {
        ApplySaveData(*saveData);
    } else if (saveData != nullptr) {
        TavrixLog::WarningLog("Level progress save data is incompatible with current level. Clearing save.", LOG_TAG);
        // The daily puzzle has its own branch above, so only the saga and the campaign get here,
        // and each clears the progress kept by its own manager.
        if (mode == GameMode::SagaJourney) {
            _sagaJourneyManager->ClearProgress();
        } else {
            _levelManager->ClearLevelProgress();
        }
        save = nullptr;
    }

    _gridManager->PlayFadeAnimation(false);
    SetupWeekendEventItems(save);
    // After a Reset, SaveProgress returns at once until this flag is set. That keeps a board which
    // is still being built or restored from replacing the stored record.
    _gameStarted = true;
    // Any commit made while a move of this level waits for its save takes the record along.
    if (DataScope* data = GetDataScope()) data->SetLevelRecordWriter(_lifetime.Guard([this] { SaveProgress(); }));
    _uiManager->RefreshInGameDictionaryButton();
    if (_inGameBoosterManager != nullptr) {
        // A restored board may already hold target words that are complete, and collecting them
        // can win the level right here. The return then keeps tutorials and the bonus timer from
        // starting on top of the ending.
        _inGameBoosterManager->TryCollectCompletedTargetWords();
        if (_levelWon) return;
    }

    // Covers a record saved after the last move but before the win was booked, for example when
    // the app was closed while a gem was still flying. The board comes back empty, no further move
    // is possible, and the win is picked up here.
    if (valid && _gridManager->IsGridEmpty()) {
        CheckLevelWin();
        if (_levelWon) return;
    }

    _tutorialManager->TryStartGameplayTutorial(currentLevelData, save, *_gridManager);
    if (mode == GameMode::DailyPuzzle) {
        _tutorialManager->TryStartDailyPuzzleLevelTutorial(*_gridManager);
    } else {
        _tutorialManager->TryStartCurtainObstacleTutorial(*_gridManager);
        _tutorialManager->TryStartBackwardWordTutorial(*_gridManager);
    }
    _tutorialManager->TryStartBoosterTutorials();
    // Comes last, after the checks for an immediate win, because it may start the bonus timer or
    // open the intro popup.
    TryStartBonusLevelFlow();
}

// Items in an accepted record go back where they were, and otherwise new ones are placed. A record
// written without weekend items also leads to new placement, as when the event became active after
// the level was begun.
void GameManager::SetupWeekendEventItems(const LevelProgressSaveData* saveData) {
    if (!_weekendEventService->IsCollectingActive()) return;
    if (saveData != nullptr && saveData->WeekendEventItems) {
        _weekendEventBoardService->ApplyItemProgress(saveData->WeekendEventItems);
    } else {
        _weekendEventBoardService->PlaceItems();
    }
}

// The countdown must not run while the intro covers the board. On the first visit the timer
// therefore starts from the intro's callback, and on a resumed level whose intro has been played
// it starts at once.
void GameManager::TryStartBonusLevelFlow() {
    if (!_bonusLevelService->IsBonusLevel() || _bonusLevelService->GetRemainingSeconds() <= 0.0f) return;
    _bonusLevelService->RefreshTimerText();
    if (_bonusLevelService->HasPlayedCurrencyIntro()) {
        _bonusLevelService->StartTimer();
        return;
    }
    BonusLevelIntroPopupOpenData intro;
    // The intro may finish after the level was left or won; a left level is gone, a won one keeps
    // its timer stopped.
    intro.OnIntroAnimationCompleted = _lifetime.Guard([this] {
        _bonusLevelService->MarkCurrencyIntroPlayed();
        _gridManager->PlayCoinCurrencyRevealAnimations();
        if (!_levelWon) _bonusLevelService->StartTimer();
    });
    _uiManager->ShowBonusLevelIntroPopup(intro);
}

void GameManager::HandleBonusLevelTimerExpired() {
    // The coins are disabled before the save, so the record describes the board without them and
    // the expired timer is stored in the same commit.
    _gridManager->DisableCoinCurrency();
    _uiManager->HideBonusLevelTimer();
    SaveProgress();
}

// Expects a record already found valid and services freshly set up for the level. The obstacle
// service gets only the number of collected target words: three words in the record restore a
// progress of 3. The hints come after the reveals and receive the collected words as well, so the
// two can be matched.
void GameManager::ApplySaveData(const LevelProgressSaveData& saveData) {
    const std::vector<std::u16string> collectedTargets = ToUtf16(saveData.CollectedTargetWords);
    const std::vector<std::u16string> collectedExtras = ToUtf16(saveData.CollectedExtraWords);
    _objectiveService->RestoreCollectedWords(collectedTargets, collectedExtras);
    _wordDefinitionService->RestoreWordFeedback(saveData.LikedWords.value_or(std::vector<std::string>{}),
                                                saveData.DislikedWords.value_or(std::vector<std::string>{}));
    _obstacleService->RestoreTargetWordProgress(static_cast<int>(collectedTargets.size()));
    _gridManager->ApplySaveData(&saveData);
    for (const auto& word : collectedTargets) _gridManager->RevealTargetWord(word, true);
    _gridManager->ApplyHintTargetWordProgress(saveData.HintTargetWordProgress.value_or(std::vector<HintTargetWordProgress>{}),
                                              collectedTargets);
    _playerStatisticsService->RestoreLevelProgress(static_cast<int>(collectedTargets.size()),
                                                   static_cast<int>(collectedExtras.size()), saveData.ElapsedSeconds,
                                                   saveData.TimeToFirstHardWordSeconds);
}

void GameManager::SaveProgress() {
    // A won level is never written again, so a late callback cannot put a finished board back as
    // progress to resume. CompleteLevelWin relies on this by setting the flag before it books
    // anything.
    if (!SaveLevelActive || _levelWon || !_gameStarted) return;
    // The grid supplies the base record with the board state, and the lines below add what other
    // services own. A new saved field needs a matching line in ApplySaveData, or it is written and
    // then ignored on resume.
    LevelProgressSaveData record = _gridManager->CaptureSaveData(_currentLevelIndex);
    const std::vector<std::u16string> collectedTargets = _objectiveService->GetCollectedTargetWords();
    record.CollectedTargetWords = ToUtf8(collectedTargets);
    record.CollectedExtraWords = ToUtf8(_objectiveService->GetCollectedExtraWords());
    record.HintTargetWordProgress = _gridManager->CaptureHintTargetWordProgress(collectedTargets);
    record.WeekendEventItems = _weekendEventBoardService->CaptureItemProgress();
    record.ElapsedSeconds = _playerStatisticsService->GetElapsedLevelSeconds();
    record.TimeToFirstHardWordSeconds = _playerStatisticsService->GetTimeToFirstHardWordSeconds();
    record.LikedWords = _wordDefinitionService->GetLikedWords();
    record.DislikedWords = _wordDefinitionService->GetDislikedWords();
    // The record, the tutorial steps it implies and the bonus timer: one commit, so no kill
    // leaves the board's coins or steps on disk without the move that made them.
    DataScope::Booking booking(GetDataScope());
    _tutorialManager->PersistTutorialStateForSave(collectedTargets);
    _bonusLevelService->SaveTimerState();
    StoreProgress(record);
    // The booking lives until the end of this method, so the note is made inside the same commit,
    // after the record has been stored.
    if (DataScope* data = GetDataScope()) data->NoteLevelRecordWritten();
}

// The switch has no default, so a new game mode without a case here would go through SaveProgress
// and store no record.
void GameManager::StoreProgress(const LevelProgressSaveData& record) {
    switch (_mode) {
        case GameMode::Campaign: _levelManager->SaveLevelProgress(record); break;
        case GameMode::DailyPuzzle: _dailyPuzzleManager->SaveProgress(record); break;
        case GameMode::SagaJourney: _sagaJourneyManager->SaveProgress(record); break;
    }
}

// A pause before the start or after the win changes nothing. On pause the bonus timer stops before
// the save, so the stored time is the one the player will resume with. On return an empty board is
// checked again, in case the last move was made but its win not yet booked.
void GameManager::HandleApplicationPause(bool paused) {
    if (!_gameStarted || _levelWon) return;
    if (paused) {
        _bonusLevelService->PauseTimer();
        SuspendLevel();
        return;
    }
    _playerStatisticsService->ResumeLevelTimer();
    _bonusLevelService->ResumeTimer();
    if (_gridManager->IsGridEmpty()) CheckLevelWin();
}

void GameManager::SuspendLevel() {
    // The clock is stopped first so that the elapsed seconds in the record are final and do not
    // include time spent away.
    _playerStatisticsService->PauseLevelTimer();
    SaveProgress();
}

void GameManager::HandleLevelExit() {
    // The leaderboard level is closed on every exit, won or not, while the save applies only to a
    // level that was started and is still unfinished.
    _leaderboardManager->EndLevel();
    if (_gameStarted && !_levelWon) SuspendLevel();
}

void GameManager::ReturnToMainMenu() {
    // After a win the ending opens the menu by itself, so a second request from the player is
    // ignored. This route passes no routine and therefore shows no interstitial.
    if (_levelWon) return;
    _inputManager->CancelSelection();
    if (GameplayScope* scope = GetGameplayScope()) {
        scope->OpenMainMenu(std::make_shared<MainMenuTransferData>(false, BACK_TO_MENU_SOURCE_NAME), {});
    }
}

// ---- words ----

void GameManager::HandleTargetWordCollected(const std::u16string& word) {
    if (_objectiveService->GetTargetWordType(word) == WordType::Hard) _playerStatisticsService->RegisterHardTargetWordCollected();
}

// The word is counted before the effect starts, so progress does not depend on the animation. The
// view on screen is refreshed only when the letters arrive, and only if the registration reported
// an advance.
void GameManager::OnExtraWordCollected(const std::u16string& extraWord) {
    const bool advanced = _extraWordService->RegisterExtraWordCollected();
    _tutorialManager->TryStartExtraWordTutorial();
    std::function<void()> onHit;
    if (advanced) onHit = [this] { RefreshExtraWordView(); };
    PlayExtraWordCollectFlow(
        extraWord, [this] { _gridManager->SetAllWordPreviewLettersVisibility(false); }, std::move(onHit));
}

bool GameManager::RegisterExtraWordCollectProgress() { return _extraWordService->RegisterExtraWordCollected(); }

void GameManager::PlayExtraWordCollectFlow(const std::u16string& extraWord, std::function<void()> onSpawn,
                                           std::function<void()> onHit) {
    engine::Transform* from = _gridManager->GetWordPreviewTransform();
    engine::Transform* to = _uiManager->GetExtraWordViewTransform();
    // The flight needs both ends. If either is missing, onHit runs at once so the view still
    // updates, and onSpawn is not called because nothing takes the place of the preview letters.
    if (from != nullptr && to != nullptr) {
        _visualFXManager->PlayExtraWordCollectEffect(extraWord, from, to, std::move(onSpawn), std::move(onHit), {});
        return;
    }
    if (onHit) onHit();
}

void GameManager::RefreshExtraWordView() { _uiManager->RefreshExtraWordView(); }

void GameManager::DuplicateExtraWordCollected(const std::u16string& extraWord) {
    _uiManager->ShowDuplicateExtraWordTooltip(extraWord);
}

void GameManager::TryShowNoThreeLetterNotification(const std::u16string& word) {
    // The length is tested first because it is cheap and rules out other words: a four letter word
    // leaves here without the level's target words being looked at.
    if (!_currentLevelData || word.size() != THREE_LETTER_WORD_LENGTH) return;
    if (!LevelDataExtensions::HasNoThreeLetterTargetWords(&*_currentLevelData)) return;
    _uiManager->ShowNoThreeLetterNotification(_gridManager->GetBackgroundTopWorldY());
}

// ---- the daily gem ----

void GameManager::PlayDailyPuzzleGemCollectAnimation() {
    if (_mode != GameMode::DailyPuzzle) return;
    engine::Transform* start = nullptr;
    // The start position has to be taken before the schedule call below returns the gem to the
    // board service. Without a start there is nothing to fly, so the progress text changes
    // immediately instead of waiting for the hit.
    if (!_dailyPuzzleBoardService->TryPrepareCurrencyCollectStart(start)) {
        ScheduleDailyPuzzleCurrencyRefresh();
        RefreshDailyPuzzleProgressView(false);
        return;
    }
    engine::Transform* target = _uiManager->GetDailyPuzzleProgressCurrencyTransform();
    ScheduleDailyPuzzleCurrencyRefresh();
    RefreshDailyPuzzleProgressView(true);
    // Counted before the effect is started, so a completion that comes back at once finds its own
    // entry. CheckLevelWin holds the win back while this count is above zero.
    ++_pendingDailyPuzzleGemCollectCount;
    _visualFXManager->PlayDailyPuzzleCurrencyCollectAnimation(target, start, [this] {
        _uiManager->PlayDailyPuzzleCurrencyHitAnimation();
        OnDailyPuzzleGemCollectAnimationComplete();
    });
}

void GameManager::ScheduleDailyPuzzleCurrencyRefresh() {
    if (_mode != GameMode::DailyPuzzle) return;
    _dailyPuzzleBoardService->ReturnCurrency();
    GetNewTask([this] { return RefreshDailyPuzzleCurrencyAfterDelay(); })->Start();
}

engine::Routine GameManager::RefreshDailyPuzzleCurrencyAfterDelay() {
    // The watch is taken before the wait and asked after it. If the level was reset, restarted or
    // its pending gems cleared in between, the token has been renewed and no gem is brought back.
    const engine::LifetimeToken::Watch pending = _dailyPuzzleCurrencyRespawn.GetWatch();
    co_await engine::WaitForSeconds(DAILY_PUZZLE_CURRENCY_RESPAWN_DELAY);
    if (pending.IsAlive()) _dailyPuzzleBoardService->RefreshCurrency();
}

// The last gem to land releases a win that was held back. With two gems in flight the count goes
// from 2 to 1 and nothing happens, then from 1 to 0 and CheckLevelWin runs. A callback arriving
// after the count was cleared leaves it at 0.
void GameManager::OnDailyPuzzleGemCollectAnimationComplete() {
    if (_pendingDailyPuzzleGemCollectCount > 0) --_pendingDailyPuzzleGemCollectCount;
    if (_pendingLevelWinAfterGemCollect && _pendingDailyPuzzleGemCollectCount == 0) {
        _pendingLevelWinAfterGemCollect = false;
        CheckLevelWin();
    }
}

// Also forgets a win that was waiting for the gems. Nothing here checks the win again, so a caller
// that still wants it must call CheckLevelWin itself.
void GameManager::ClearPendingDailyPuzzleGemCollect() {
    _pendingLevelWinAfterGemCollect = false;
    _pendingDailyPuzzleGemCollectCount = 0;
    _dailyPuzzleCurrencyRespawn.Renew();
}

void GameManager::RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) {
    if (_mode == GameMode::DailyPuzzle) _uiManager->RefreshDailyPuzzleProgressView(shouldDelayProgressTextUpdate);
}

// ---- the win ----

void GameManager::CheckLevelWin() {
    if (_levelWon || !_objectiveService->AreObjectivesFinished()) return;
    if (_pendingDailyPuzzleGemCollectCount > 0) {
        _pendingLevelWinAfterGemCollect = true;
        return;
    }
    CompleteLevelWin();
}

// Does not test the objectives or an earlier win, so callers must do that. The flag is set first
// because the commits below may ask for the level record, and SaveProgress must then refuse to
// write the finished board.
void GameManager::CompleteLevelWin() {
    _levelWon = true;
    _bonusLevelService->HandleLevelWon();
    InputLock::GameplayInputLock().Increase(WIN_LOCK_KEY);
    InputLock::GameplayUIInputLock().Increase(WIN_LOCK_KEY);

    DataScope* data = GetDataScope();
    // Everything a win books (the level reached, gems, bars, event progress, the saga step) is
    // one commit: a kill leaves the level either won with all of it or still to play.
    std::optional<DataScope::Booking> booking;
    booking.emplace(data);
    std::shared_ptr<DailyPuzzleCompletedPanelOpenData> dailyOpenData;
    switch (_mode) {
        case GameMode::Campaign:
            _playerStatisticsService->CompleteLevel();
            _levelManager->HandleLevelCompleted();
            break;
        case GameMode::DailyPuzzle: {
            // The session values, the old progress and the booked state are read before the two
            // calls that change them. With a bar at 10 and 4 gems earned, previous stays 10 while
            // 4 are added; on a day already booked 0 are added, though the panel still shows 4
            // earned. The statistics are read last so that they include this win.
            const int earned = _dailyPuzzleManager->GetEarnedGemCount();
            const int total = _dailyPuzzleManager->GetTotalGemCount();
            std::vector<bool> flags = _dailyPuzzleManager->GetGemEarnedFlagsInOrder();
            const bool perfect = _dailyPuzzleManager->IsPerfectWin();
            const int previous = data != nullptr ? data->GetDailyPuzzleProgress() : 0;
            // A day already booked fills the gem bar no further, whatever the clock did since.
            const int booked = _dailyPuzzleManager->IsTodayBooked() ? 0 : earned;
            std::vector<DailyPuzzleProgressFillStep> steps =
                data != nullptr ? data->AddDailyPuzzleProgressGems(booked) : std::vector<DailyPuzzleProgressFillStep>{};
            _dailyPuzzleManager->CompleteDailyLevel();
            const DailyPuzzleStatistics statistics = _dailyPuzzleManager->GetStatistics();
            dailyOpenData = std::make_shared<DailyPuzzleCompletedPanelOpenData>();
            dailyOpenData->GamesPlayed = statistics.CompleteCount;
            dailyOpenData->DiamondCount = statistics.DiamondCount;
            dailyOpenData->EarnedGemCount = earned;
            dailyOpenData->MaxGemCount = total;
            dailyOpenData->GemEarnedFlagsInOrder = std::move(flags);
            dailyOpenData->IsPerfectWin = perfect;
            dailyOpenData->CurrentStreak = statistics.CurrentStreak;
            dailyOpenData->MaxStreak = statistics.MaxStreak;
            dailyOpenData->PreviousProgress = previous;
            dailyOpenData->ProgressFillSteps = std::move(steps);
            dailyOpenData->IsOpenedAfterLevelWin = true;
            break;
        }
        // The saga step is booked in the second switch, where the number of extra words is known.
        case GameMode::SagaJourney: break;
    }

    const std::vector<std::u16string> extraWords = _objectiveService->GetCollectedExtraWords();
    switch (_mode) {
        case GameMode::SagaJourney: {
            _sagaJourneyManager->CompleteStepLevel(static_cast<int>(extraWords.size()),
                                                   ToReportedSagaSeconds(_playerStatisticsService->GetElapsedLevelSeconds()));
            break;
        }
        case GameMode::DailyPuzzle:
            SendDailyPuzzleLevelCompletedAnalytics(extraWords);
            _sagaJourneyManager->NotifyNormalLevelWin(_levelStartTime);
            break;
        case GameMode::Campaign:
            // The analytics are gathered before AdvanceToNextLevel, while the services still stand
            // on the finished level.
            SendCampaignLevelCompletedAnalytics(extraWords);
            _dailyDashService->RegisterLevelWin();
            // The score is the area of the board: a level 5 wide and 6 high adds 30.
            if (_currentLevelData) _leaderboardManager->AddPlayerScore(_currentLevelData->Width * _currentLevelData->Height);
            _levelManager->AdvanceToNextLevel();
            if (data != nullptr) data->IncrementLevelEndProgress();
            _sagaJourneyManager->NotifyNormalLevelWin(_levelStartTime);
            break;
    }

    booking.reset();  // on disk before anything of the win is shown

    float delay = _expressionManager->GetActiveExpressionRemainingDuration() - BOARD_ANIMATION_START_OFFSET;
    // The board starts moving shortly before the current expression ends. If the expression has
    // less time left than the offset, or none, the difference is not positive and the delay
    // becomes 0. Written as a negated test, it also turns NaN into 0.
    if (!(delay > 0.0f)) delay = 0.0f;
    GetNewTask([this, delay, dailyOpenData] { return StartBoardAnimationAfterDelay(delay, dailyOpenData); })->Start();
}

int GameManager::ToReportedSagaSeconds(float elapsedSeconds) {
    // Half to even is the default rounding mode; NaN and negatives report 0, huge values the maximum.
    const double rounded = std::nearbyint(static_cast<double>(elapsedSeconds));
    // For example 2.5 gives 2, 3.5 gives 4, and 0.5 gives 0. The limit is compared as a double,
    // which holds the largest int exactly, and before the cast, because casting a value out of
    // range is undefined.
    if (!(rounded > 0.0)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// Holds the parameters shared by the campaign and daily events. Without a data scope the
// statistics are default values, and without level data the id is 0. The extra words go out as one
// string, such as "cat,dog", or an empty one when none were found.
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
    parameters.emplace_back("liked_word_count", _wordDefinitionService->GetLikedWordCount());
    parameters.emplace_back("disliked_word_count", _wordDefinitionService->GetDislikedWordCount());
    parameters.emplace_back("time_to_first_hard_word_sec", _playerStatisticsService->GetTimeToFirstHardWordSeconds());
    return parameters;
}

void GameManager::SendCampaignLevelCompletedAnalytics(const std::vector<std::u16string>& collectedExtraWords) {
    AnalyticsParameters parameters = CreateLevelCompletedParameters(collectedExtraWords);
    parameters.emplace_back("is_daily_puzzle", false);
    parameters.emplace_back("game_mode", static_cast<int>(GameMode::Campaign));
    // These parameters are present only for bonus levels, so their absence marks an ordinary
    // level. Expired coins are derived from the remaining time: 0 seconds left reports true.
    if (_bonusLevelService->IsBonusLevel()) {
        const DataScope* data = GetDataScope();
        const LastLevelStatistics statistics = data != nullptr ? data->GetLastLevelStatistics() : LastLevelStatistics{};
        parameters.emplace_back("bonus_level_completed_time", statistics.DurationSeconds);
        parameters.emplace_back("bonus_level_coins_expired", _bonusLevelService->GetRemainingSeconds() <= 0.0f);
        parameters.emplace_back("remaining_coin_count", _gridManager->GetRemainingCoinCount());
        parameters.emplace_back("language_change", _bonusLevelService->HasLanguageChanged());
    }
    TavrixAnalytics::SendLevelCompleted(std::move(parameters));
}

// Sends the shared parameters under an event name of its own, without the mode fields that the
// campaign adds.
void GameManager::SendDailyPuzzleLevelCompletedAnalytics(const std::vector<std::u16string>& collectedExtraWords) {
    TavrixAnalytics::SendEvent(DAILY_PUZZLE_LEVEL_COMPLETED_EVENT_NAME, CreateLevelCompletedParameters(collectedExtraWords));
}

// The answer depends on the last completed saga step, so it is meaningful only after
// CompleteStepLevel. A stale completion makes the level end like an ordinary one: the letters
// fall, no saga win screen appears and the menu gets the plain return name.
bool GameManager::IsSagaStepOnCurrentRoad() const {
    return _mode == GameMode::SagaJourney && !_sagaJourneyManager->WasLastCompletionStale();
}

// Waits in turn for the expression, the collect effects and the fade before the ending is shown.
// The panel data is taken by value, so the coroutine holds its own share of it across the waits;
// it is null outside the daily puzzle.
engine::Routine GameManager::StartBoardAnimationAfterDelay(float delay,
                                                           std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    co_await WaitForCollectAnimations();
    co_await engine::WaitForSeconds(LEVEL_WIN_FALL_ANIMATION_DELAY);
    const float fade = _gridManager->GetLevelWinFadeDelay();
    if (fade > 0.0f) co_await engine::WaitForSeconds(fade);
    if (auto* sound = _soundManager) sound->PlaySound(SoundType::WellDoneSequenceFallingLetters);
    // The saga win screen replaces the falling letters. Its callbacks carry the flow on to the
    // menu, so this routine has nothing left to wait for.
    if (IsSagaStepOnCurrentRoad()) {
        ShowSagaJourneyWinScreen(openData);
        co_return;
    }
    _gridManager->PlayLevelWinAnimation([this] { _uiManager->PlayLevelWinOutroAnimation(); },
                                        [this, openData] { OnLevelWinAnimationCompleted(openData); });
    // A fall whose tiles were taken away never reports back; the player still gets home.
    float waited = 0.0f;
    // The completion callback ends this loop by setting the flag. The time is unscaled, so a game
    // slowed or stopped by the time scale still reaches the limit.
    while (!_transitionStarted && waited < WIN_ANIMATION_MAX_WAIT_SECONDS) {
        co_await engine::NextFrame();
        waited += engine::Time::UnscaledDeltaTime();
    }
    if (!_transitionStarted) OnLevelWinAnimationCompleted(openData);
}

// Lets flying letters and gems land before the board falls away. The limit keeps an effect that
// stays active from holding up the ending for good, and it is counted in scaled time.
engine::Routine GameManager::WaitForCollectAnimations() {
    float elapsed = 0.0f;
    while (_visualFXManager->IsCollectAnimationActive() && elapsed < COLLECT_ANIMATION_MAX_WAIT_DURATION) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
}

void GameManager::OnLevelWinAnimationCompleted(std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData) {
    if (IsSagaStepOnCurrentRoad()) {
        ShowSagaJourneyWinScreen(std::move(openData));
        return;
    }
    TransitionToMainMenu(std::move(openData));
}

void GameManager::ShowSagaJourneyWinScreen(std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData) {
    // Keeps the screen from being opened twice. The flag does not stop the later
    // TransitionToMainMenu, which has its own mark, so the popup can still lead to the menu when
    // its animation is done.
    if (_transitionStarted) return;
    _transitionStarted = true;
    SagaJourneyWinFullScreenPopupOpenData popup;
    popup.Source = "GameManager";
    popup.OnAnimationCompleted = [this, openData] { TransitionToMainMenu(openData); };
    popup.OnFadeOutStarted = [this] { FadeGameplayWithWinScreen(); };
    _uiManager->ShowSagaJourneyWinFullScreenPopup(popup);
}

void GameManager::FadeGameplayWithWinScreen() {
    _gridManager->PlayFadeAnimation(true);
    _uiManager->PlayLevelWinOutroAnimation();
}

void GameManager::TransitionToMainMenu(std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData) {
    _transitionStarted = true;
    // The fall's late callback after the safety timeout must not prefetch or switch twice.
    if (_mainMenuRequested) return;
    _mainMenuRequested = true;
    if (_mode == GameMode::Campaign) {
        // The win has already advanced the level, so the prefetch starts from the level to be
        // played next and not from the one just finished.
        if (const DataScope* data = GetDataScope()) _levelManager->StartUpcomingLevelsPrefetch(data->GetCurrentLevel());
        // The words are copied out now, while the objective service still holds this level, so
        // they can be used after the change of scene.
        _wordDefinitionService->CaptureCompletedLevelWords(ToUtf8(_objectiveService->GetCollectedTargetWords()));
    }
    auto transfer = std::make_shared<MainMenuTransferData>(false, GetMainMenuSourceName());
    transfer->SetDailyPuzzleCompletedPanelOpenData(std::move(openData));
    engine::RoutineFactory routine;
    // The routine is passed as a factory and belongs to the change of scene: a saga step still has
    // its win screen to close, while the other endings only need the interstitial.
    if (IsSagaStepOnCurrentRoad()) {
        routine = [this] { return ReturnFromSagaJourneyLevel(); };
    } else {
        routine = [this] { return ShowInterstitialWithRewardPopup(); };
    }
    if (GameplayScope* scope = GetGameplayScope()) scope->OpenMainMenu(std::move(transfer), std::move(routine));
}

engine::Routine GameManager::ShowInterstitialWithRewardPopup() {
    // With no interstitial ready the routine ends at once and the change of scene goes on without
    // a wait.
    if (!AdvertisementManager::IsInterstitialReady(false)) co_return;
    // The callbacks may come after this routine was given up; they only touch the shared flags.
    auto completed = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    AdvertisementManager::ShowInterstitial(
        false, [completed] { *completed = true; }, [failed] { *failed = true; });
    // The deadline uses real time because the game clock may stand still while an interstitial is
    // on screen. It bounds the wait if neither callback comes.
    const double deadline = engine::Time::RealtimeSinceStartup() + INTERSTITIAL_WAIT_TIMEOUT_SECONDS;
    while (!*completed && !*failed && engine::Time::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
    if (!*completed) {
        if (!*failed) {
            // After a timeout no callback can be counted on to bring the game clock back, so it is
            // set to normal speed before the scene changes. A reported failure skips this.
            engine::Time::SetTimeScale(1.0f);
            TavrixLog::WarningLog("Interstitial callback timed out, continuing the scene transition.", LOG_TAG);
        }
        co_return;
    }
    // The reward needs a completed interstitial without a failure, and it must still be due today.
    // If both callbacks came, the failure wins.
    if (*failed || !AdvertisementManager::IsDailyInterstitialRewardDue()) co_return;
    InterstitialRewardPopupOpenData popup;
    popup.Source = "GameManager";
    popup.RewardAmount = RemoteValues::GameEconomyData.FirstInterstitialReward;
    // The day is claimed with the coins, in one commit, as they are granted.
    popup.ClaimReward = [] { return AdvertisementManager::TryConsumeDailyInterstitialReward(); };
    // The wait that follows ends when no popup is open at all, so a different popup opened
    // meanwhile also holds the change of scene.
    _uiManager->ShowInterstitialRewardPopup(popup);
    while (_uiManager->IsAnyPopupOpen()) co_await engine::NextFrame();
}

// The interstitial comes first, while the win screen still covers the board. The flag is set only
// after the saga panel has been shown, so the change of scene does not go on before the panel is
// up. It is shared because the callback runs outside this coroutine.
engine::Routine GameManager::ReturnFromSagaJourneyLevel() {
    co_await ShowInterstitialWithRewardPopup();
    auto done = std::make_shared<bool>(false);
    _uiManager->HideSagaJourneyWinFullScreenPopup([this, done] {
        _uiManager->ShowSagaJourneyPanelAfterLevel();
        *done = true;
    });
    while (!*done) co_await engine::NextFrame();
}

// The name tells the menu how the level ended. A stale saga completion reports a plain return, so
// the menu does not take it for a finished step.
std::string GameManager::GetMainMenuSourceName() const {
    switch (_mode) {
        case GameMode::DailyPuzzle: return DAILY_PUZZLE_COMPLETED_SOURCE_NAME;
        case GameMode::SagaJourney:
            return _sagaJourneyManager->WasLastCompletionStale() ? BACK_TO_MENU_SOURCE_NAME : SAGA_JOURNEY_COMPLETED_SOURCE_NAME;
        case GameMode::Campaign: break;
    }
    return LEVEL_COMPLETED_SOURCE_NAME;
}

// ---- debug ----

void GameManager::DebugWinLevel() {
    // Skips the objectives and the wait for flying gems, but books the win like a real one.
    if (!_levelWon) CompleteLevelWin();
}

// The list is taken before collecting, so the result also names words that TryCollect then
// refused. Progress is saved once after the loop instead of once per word, and not at all when
// there was nothing to collect.
std::vector<std::u16string> GameManager::DebugCollectAllExtraWords() {
    std::vector<std::u16string> words = _objectiveService->GetUncollectedExtraWords();
    for (const auto& word : words) {
        if (_objectiveService->TryCollect(word) != CollectResult::ExtraWordCollected) continue;
        _playerStatisticsService->RegisterBonusWordCollected();
        OnExtraWordCollected(word);
    }
    if (!words.empty() && !_levelWon) SaveProgress();
    return words;
}
