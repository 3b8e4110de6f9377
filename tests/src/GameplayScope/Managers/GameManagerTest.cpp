// The level's life in each mode: start and resume from the mode's own store, what a save holds,
// the booking and reports of a win, and the way back to the main menu.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Data/SagaJourneyLevelProgressSaveData.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerInventoryConstants.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "support/ScopedOverride.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/GameplayTestApp.h"

namespace {

// The campaign level most tests play; a win there must store 31 as the next one.
constexpr int LEVEL_INDEX = 30;
constexpr int DAILY_LEVEL_ID = 4;
constexpr int SAGA_STEP = 2;
constexpr int SAGA_LEVEL_ID = 2003;

// Rows bottom first; every word Normal unless named in hard.
LevelData MakeLevel(std::u16string letters, int width, int height, std::vector<std::u16string> targets,
                    std::vector<std::u16string> extras = {}, std::vector<std::u16string> hard = {}) {
    return testsupport::MakeBoardLevel(width, height, std::move(letters), std::move(targets), std::move(extras), std::move(hard));
}

// One row of three tiles. The middle one serves both targets, so AB and then BC can be swiped and
// together win the level. The extra word CBA runs over the same tiles from right to left.
LevelData SmallLevel() { return MakeLevel(u"ABC", 3, 1, {u"AB", u"BC"}, {u"CBA"}); }

const char* SaveKey(GameMode mode) {
    // There is no default branch, so compilers that warn about unhandled enumerators point here
    // when a mode is added. Campaign leaves the switch and takes the final return.
    switch (mode) {
        case GameMode::DailyPuzzle: return DataScope::DAILY_LEVEL_SAVE_KEY;
        case GameMode::SagaJourney: return DataScope::SAGA_JOURNEY_LEVEL_SAVE_KEY;
        case GameMode::Campaign: break;
    }
    return DataScope::LEVEL_SAVE_KEY;
}

// The names keep the order in which the event lists them, so a test can compare the order as well
// as the set.
std::vector<std::string> ParameterNames(const nlohmann::json& event) {
    std::vector<std::string> names;
    for (const auto& parameter : event["parameters"]) names.push_back(parameter["name"].get<std::string>());
    return names;
}

nlohmann::json Parameter(const nlohmann::json& event, const std::string& name) {
    for (const auto& parameter : event["parameters"]) {
        if (parameter["name"] == name) return parameter["value"];
    }
    // A missing parameter comes back as JSON null, which equals neither 0 nor an empty string. A
    // test that expects 0 therefore fails when the parameter was not sent at all.
    return nullptr;
}

// Runs the real application for each test and catches what leaves a level: analytics events
// through the local service, and requests for the main menu through a subscription made in Open.
// Data() and Get() reach the application itself, so they still work after the gameplay scope is
// gone, which is when many of the checks on stored data are made.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_game_manager_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
        // Past the tutorial levels: hand-made boards take any word.
        Data().SetCurrentLevel(LEVEL_INDEX);
        // Starting the application may report events of its own, and the tests count events
        // exactly.
        Analytics().ClearReceived();
    }

    void TearDown() override {
        _menuRequests.Disconnect();
        // A test's adapter holds references to that test's local variables, which no longer exist
        // here. An empty adapter takes its place before the application shuts down.
        AdvertisementManager::SetInterstitialAdapter({});
        _app.reset();
        // Remote values are global and outlive the application, so bonus levels would otherwise
        // stay on for the next test.
        RemoteValues::BonusLevelData = {};
        std::filesystem::remove_all(_dir);
    }

    template <class T>
    T* Get() const {
        return _app->App().GetDependencyInjector().GetDependency<T>();
    }
    DataScope& Data() const { return *_app->App().GetDataScope(); }
    static services::LocalAnalyticsService& Analytics() {
        // The cast is to a reference, so another kind of analytics service throws std::bad_cast
        // here instead of leaving a null pointer to be used later.
        return dynamic_cast<services::LocalAnalyticsService&>(services::IAnalyticsService::Current());
    }

    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> events;
        for (const auto& record : Analytics().Received()) {
            // The service records other calls too; only log_event entries count. The empty
            // defaults let records without a call or a name pass through as no match.
            if (record.value("call", "") == "log_event" && record.value("name", "") == name) events.push_back(record);
        }
        return events;
    }

    // Campaign levels are handed to StartGame (the root's level manager has none loaded); the
    // daily and saga levels go through their managers and the scope's own start, as in the game.
    void Open(GameMode mode, const LevelData& level, const LevelProgressSaveData* campaignSave = nullptr,
              int campaignIndex = LEVEL_INDEX) {
        // Drops the subscription to the scope of an earlier Open before a new scope takes its
        // place.
        _menuRequests.Disconnect();
        // The level must be with its manager before the scope is created, because the scope takes
        // it from there; HasLevel below confirms that it arrived.
        if (mode == GameMode::DailyPuzzle) Get<DailyPuzzleManager>()->SetCurrentDailyLevel(level, DAILY_LEVEL_ID);
        if (mode == GameMode::SagaJourney) Get<SagaJourneyManager>()->SetCurrentStepLevel(level, SAGA_STEP, SAGA_LEVEL_ID);
        _scope = &_app->CreateGameplayScope(mode);
        _menuRequests = _scope->OnMainMenuRequested.Subscribe(
            [this](std::shared_ptr<MainMenuTransferData> data, engine::RoutineFactory routine) {
                // The requests add up over several Open calls in one test, so a test that counts
                // them opens a single level.
                _menuData.push_back(std::move(data));
                _menuRoutine = std::move(routine);
            });
        if (mode == GameMode::Campaign) {
            Data().SetCurrentLevel(campaignIndex);
            // Only this branch uses campaignSave. The other modes ignore the argument and resume
            // from what their own store holds.
            _scope->GetGameManager().StartGame(campaignIndex, level, campaignSave, &_scope->GetInGameBoosterManager(), mode);
        } else {
            ASSERT_TRUE(_scope->HasLevel());
            _scope->Show();
            // Show does not start the game at once, so frames are run until it has started, 600 at
            // most.
            ASSERT_TRUE(_app->StepUntil([this] { return _scope->GetGameManager().IsGameStarted(); }, 600));
        }
        _app->Steps(30);
    }

    // Bonus levels on; their list is read at start-up, so the application starts again. The
    // shipped English list makes level 15 a bonus level.
    int RestartWithBonusLevels() {
        constexpr int bonusLevel = 15;
        RemoteValues::BonusLevelData = {true, 0};
        // The old application has to be gone before the new one is built over the same directory.
        // Assigning straight to _app would build the new one first and only then destroy the old.
        _app.reset();
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        Data().SetCurrentLevel(LEVEL_INDEX);
        EXPECT_TRUE(_app->App().GetResourcesScope()->IsBonusLevel(bonusLevel));
        return bonusLevel;
    }

    // Daily and saga progress is wrapped in a record of its own, so both a missing record and a
    // record without level progress give an empty result. The campaign save is asked for by
    // LEVEL_INDEX, so this fits only boards opened at that level.
    std::optional<LevelProgressSaveData> StoredProgress(GameMode mode) {
        switch (mode) {
            case GameMode::DailyPuzzle: {
                auto daily = Data().LoadDailyLevelProgress();
                return daily ? daily->LevelProgress : std::nullopt;
            }
            case GameMode::SagaJourney: {
                auto saga = Data().LoadSagaJourneyLevelProgress();
                return saga ? saga->LevelProgress : std::nullopt;
            }
            case GameMode::Campaign: break;
        }
        return Data().LoadLevelProgress(LEVEL_INDEX);
    }

    WordLetter* Tile(int x, int y) { return _app->Tile(x, y); }

    // A drag over the cells, then the frames of the flights.
    void Swipe(const std::vector<Vorel2Int>& cells) {
        _app->Drag(cells);
        _app->Steps(149);
    }

    std::vector<int> UsageCounts() {
        std::vector<int> counts;
        // The width is fixed at three, so this suits the ABC boards but not the two-tile one.
        for (int x = 0; x < 3; ++x) counts.push_back(Tile(x, 0)->UsageCount());
        return counts;
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    // Points to the scope that was created last, which the application owns. It must not be used
    // after ResetGameplayScope until a new scope has been set.
    GameplayScope* _scope = nullptr;
    engine::Event<std::shared_ptr<MainMenuTransferData>, engine::RoutineFactory>::Connection _menuRequests;
    std::vector<std::shared_ptr<MainMenuTransferData>> _menuData;
    // Handed over together with the menu data. The tests check only that there is one and do not
    // run it.
    engine::RoutineFactory _menuRoutine;
};

const GameMode ALL_MODES[] = {GameMode::Campaign, GameMode::DailyPuzzle, GameMode::SagaJourney};

// ---- start and resume ----

TEST_F(GameManagerTest, EachModeResumesItsOwnSavedBoardAndReportsNoSecondStart) {
    // The three modes share one application and one store, so each round has to remove its save
    // and its events before the next begins.
    for (GameMode mode : ALL_MODES) {
        SCOPED_TRACE(static_cast<int>(mode));
        Open(mode, SmallLevel());
        // Only the modes that start through the scope's own Show are checked for the start event;
        // Open hands a campaign level straight to StartGame.
        if (mode != GameMode::Campaign) {
            const auto started = Events("level_started");
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(Parameter(started[0], "game_mode"), static_cast<int>(mode));
            // The analytics service takes booleans as 0 and 1.
            EXPECT_EQ(Parameter(started[0], "is_daily_puzzle"), mode == GameMode::DailyPuzzle ? 1 : 0);
        }
        Swipe({{0, 0}, {1, 0}});
        ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));
        // Going to the background is what must write the save here. The loop below checks that it
        // landed under this mode's key and under neither of the others.
        _scope->OnApplicationPause(true);
        for (GameMode other : ALL_MODES) {
            EXPECT_EQ(engine::io::Prefs::HasKey(SaveKey(other)), other == mode) << "stored under " << SaveKey(other);
        }
        // The counts are taken from the live board before it is torn down, to be compared with the
        // resumed one.
        const std::vector<int> counts = UsageCounts();
        std::optional<LevelProgressSaveData> save = StoredProgress(mode);
        ASSERT_TRUE(save.has_value());
        _scope->OnApplicationPause(false);
        _app->ResetGameplayScope();

        // Removes the report of the first start, so a level_started found after this can only come
        // from the resume.
        Analytics().ClearReceived();
        Open(mode, SmallLevel(), &*save);
        EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));
        EXPECT_FALSE(_scope->GetObjectiveService().IsCollected(u"BC"));
        EXPECT_EQ(UsageCounts(), counts);
        EXPECT_TRUE(Events("level_started").empty()) << "a resumed level reported a new start";
        EXPECT_TRUE(engine::io::Prefs::HasKey(SaveKey(mode))) << "a fitting save was cleared";
        _app->ResetGameplayScope();
        // A save left behind would make the next round find two keys where it expects one.
        engine::io::Prefs::DeleteKey(SaveKey(mode));
        Analytics().ClearReceived();
    }
}

TEST_F(GameManagerTest, ASaveThatNoLongerFitsTheLevelIsClearedWithAWarningAndTheLevelStartsFresh) {
    for (GameMode mode : ALL_MODES) {
        SCOPED_TRACE(static_cast<int>(mode));
        Open(mode, SmallLevel());
        Swipe({{0, 0}, {1, 0}});
        // The save just written holds the letters ABC with AB collected. The new level has the
        // same size and still contains BC, so the changed letter and target are what must make the
        // save unfit.
        _app->ResetGameplayScope();  // leaving saves the level
        // The level changed under the save: its first letter is another now.
        LevelData changed = MakeLevel(u"XBC", 3, 1, {u"XB", u"BC"});
        std::optional<LevelProgressSaveData> save = StoredProgress(mode);
        ASSERT_TRUE(save.has_value());

        Analytics().ClearReceived();
        Open(mode, changed, &*save);
        // The daily puzzle has a warning text of its own, while campaign and saga share the other.
        const char* warning = mode == GameMode::DailyPuzzle
                                  ? "Daily level progress save data is incompatible with current level. Clearing save."
                                  : "Level progress save data is incompatible with current level. Clearing save.";
        EXPECT_TRUE(_app->Logged(warning));
        EXPECT_FALSE(engine::io::Prefs::HasKey(SaveKey(mode)));
        EXPECT_TRUE(_scope->GetObjectiveService().GetCollectedTargetWords().empty());
        // X belongs to the word XB alone, so a fresh board gives it one use. The old save was made
        // after its first tile had been swiped.
        EXPECT_EQ(Tile(0, 0)->UsageCount(), 1);
        if (mode == GameMode::DailyPuzzle) {
            EXPECT_TRUE(Get<DailyPuzzleManager>()->IsSessionActive());
        }
        if (mode != GameMode::Campaign) {
            // A cleared save makes this a new start, so it is reported once, unlike a resume,
            // which stays silent.
            EXPECT_EQ(Events("level_started").size(), 1u) << "a fresh start goes unreported";
        }
        _app->ResetGameplayScope();
        engine::io::Prefs::DeleteKey(SaveKey(mode));
    }
}

TEST_F(GameManagerTest, AResumedBoardWithNoLiveTileWinsAtOnceWithoutTheBonusLevelFlow) {
    const int bonusLevel = RestartWithBonusLevels();

    // A board saved with every tile broken (its record made on a plain level, so no intro waits).
    const LevelData level = MakeLevel(u"AB", 2, 1, {u"AB", u"XY"});
    // XY has no tiles on this board and no word is swiped, so the later win cannot come from a
    // full word list. It has to come from the usage counts being zero.
    Open(GameMode::Campaign, level);
    // The capture is made on level 30 but labelled with the bonus level, so that it belongs to the
    // level it is resumed on below.
    LevelProgressSaveData save = _scope->GetGridManager().CaptureSaveData(bonusLevel);
    for (int32_t& count : *save.UsageCounts) count = 0;
    _app->ResetGameplayScope();
    // No popup may be open beforehand, or the check for the bonus intro at the end would say
    // nothing about the second start.
    ASSERT_FALSE(Get<UIManager>()->IsAnyPopupOpen());

    // The scope is set up by hand because Open also runs 30 frames, and the win has to be there as
    // soon as StartGame returns.
    _scope = &_app->CreateGameplayScope(GameMode::Campaign);
    Data().SetCurrentLevel(bonusLevel);
    _scope->GetGameManager().StartGame(bonusLevel, level, &save, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    EXPECT_TRUE(_scope->GetGameManager().IsLevelWon());
    auto* bonus = _scope->GetDependencyInjector().GetDependency<BonusLevelService>();
    ASSERT_TRUE(bonus->IsBonusLevel());
    EXPECT_FALSE(bonus->IsTimerRunning());
    EXPECT_FALSE(Get<UIManager>()->IsAnyPopupOpen()) << "the bonus intro came up over a won level";
    // The instant win is booked like a played one: level 15 leads to 16.
    EXPECT_EQ(Data().GetCurrentLevel(), bonusLevel + 1);
}

TEST_F(GameManagerTest, ABonusIntroThatEndsAfterTheLevelWasLeftOrWonStartsNoTimer) {
    const int bonusLevel = RestartWithBonusLevels();
    UIManager& ui = *Get<UIManager>();
    // The same intro is outlived in two ways: the scope is gone when it ends, or the scope is
    // still there but its level is already won.
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "won");
        Open(GameMode::Campaign, SmallLevel(), nullptr, bonusLevel);
        ASSERT_TRUE(ui.IsAnyPopupOpen()) << "no intro";
        auto* bonus = _scope->GetDependencyInjector().GetDependency<BonusLevelService>();
        // The timer waits for the intro to end, which is the moment this test is about.
        ASSERT_FALSE(bonus->IsTimerRunning());
        // The intro is application-wide and plays on after the scene it was opened for.
        if (left) {
            _app->ResetGameplayScope();
        } else {
            _scope->GetGameManager().DebugWinLevel();
        }
        // The intro is left to close by itself, up to 1200 frames, so that whatever it triggers at
        // its end really runs.
        ASSERT_TRUE(_app->StepUntil([&ui] { return !ui.IsAnyPopupOpen(); }, 1200));
        if (left) {
            // With the scope gone, the bonus pointer may no longer be used. What can still be
            // asked is the level manager, which must not have noted the intro as played for a
            // level that was left during it.
            EXPECT_FALSE(Get<LevelManager>()->GetBonusLevelCurrencyIntroPlayed(bonusLevel));
        } else {
            EXPECT_FALSE(bonus->IsTimerRunning()) << "a won level's bonus timer started";
            _app->ResetGameplayScope();
        }
    }
}

// ---- saving ----

TEST_F(GameManagerTest, ASaveHoldsTheWholeLevelStateAndNothingIsWrittenWhileSavingIsOff) {
    Open(GameMode::Campaign, MakeLevel(u"ABC", 3, 1, {u"AB", u"BC"}, {u"CBA"}, {u"AB"}));
    // The extra word goes first, while no target word has used up any of the three tiles.
    Swipe({{2, 0}, {1, 0}, {0, 0}});  // the extra word
    Swipe({{0, 0}, {1, 0}});          // the Hard word
    // Liking a word in the dictionary saves at once.
    engine::io::Prefs::DeleteKey(DataScope::LEVEL_SAVE_KEY);
    ASSERT_TRUE(Get<WordDefinitionService>()->TryRegisterWordFeedback(u"AB", true));
    std::optional<LevelProgressSaveData> save = Data().LoadLevelProgress(LEVEL_INDEX);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->Level, LEVEL_INDEX);
    EXPECT_EQ(save->CollectedTargetWords, (std::vector<std::string>{"AB"}));
    EXPECT_EQ(save->CollectedExtraWords, (std::vector<std::string>{"CBA"}));
    EXPECT_EQ(save->LikedWords, (std::vector<std::string>{"AB"}));
    EXPECT_EQ(save->DislikedWords, (std::vector<std::string>{}));
    ASSERT_TRUE(save->UsageCounts.has_value());
    EXPECT_EQ(*save->UsageCounts, UsageCounts());
    EXPECT_TRUE(save->HintTargetWordProgress.has_value());
    // A level without a solved Hard word reports -1, so any value from zero up shows that the time
    // was recorded.
    EXPECT_GE(save->TimeToFirstHardWordSeconds, 0) << "the Hard word's time was not kept";
    EXPECT_GT(save->ElapsedSeconds, 0.0f);

    // From here on three occasions that normally save are tried with saving off: going to the
    // background, feedback on a word and leaving the level. The key is deleted first, so any write
    // among them would show.
    const ScopedOverride<bool> saveOff(GameManager::SaveLevelActive, false);
    engine::io::Prefs::DeleteKey(DataScope::LEVEL_SAVE_KEY);
    _scope->OnApplicationPause(true);
    Get<WordDefinitionService>()->TryRegisterWordFeedback(u"AB", false);
    _app->ResetGameplayScope();
    EXPECT_FALSE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));
}

// Leaving a level mid-way with saving on writes it as it stands: what the last move saved is
// not enough (its time has gone on since).
TEST_F(GameManagerTest, LeavingALevelMidwayWithSavingOnStoresItAsItStands) {
    // The switch is a static shared by all tests in the process, so this confirms that saving is
    // on before the test relies on it.
    ASSERT_TRUE(GameManager::SaveLevelActive);
    for (GameMode mode : ALL_MODES) {
        SCOPED_TRACE(static_cast<int>(mode));
        Open(mode, SmallLevel());
        Swipe({{0, 0}, {1, 0}});
        // The save made by the move is kept in memory for its time and then removed from the
        // store, so what is found later was written on leaving.
        const std::optional<LevelProgressSaveData> afterMove = StoredProgress(mode);
        ASSERT_TRUE(afterMove.has_value());
        engine::io::Prefs::DeleteKey(SaveKey(mode));
        // These idle frames must add more than a second of play, which is the margin the elapsed
        // time is checked against below.
        _app->Steps(120);
        _app->ResetGameplayScope();
        const std::optional<LevelProgressSaveData> left = StoredProgress(mode);
        ASSERT_TRUE(left.has_value()) << "leaving wrote nothing";
        EXPECT_EQ(left->CollectedTargetWords, (std::vector<std::string>{"AB"}));
        EXPECT_GT(left->ElapsedSeconds, afterMove->ElapsedSeconds + 1.0f) << "the time since the last move was lost";
        engine::io::Prefs::DeleteKey(SaveKey(mode));
    }
}

// ---- the win ----

TEST_F(GameManagerTest, AWonCampaignLevelIsBookedAndReportedWithItsParametersInOrder) {
    Open(GameMode::Campaign, SmallLevel());
    // Extra word, first target, last target: the third swipe completes the list and wins the
    // level.
    Swipe({{2, 0}, {1, 0}, {0, 0}});
    Swipe({{0, 0}, {1, 0}});
    Swipe({{1, 0}, {2, 0}});
    ASSERT_TRUE(_scope->GetGameManager().IsLevelWon());
    EXPECT_EQ(Data().GetCurrentLevel(), LEVEL_INDEX + 1);
    // The swipes before the win had saved the board, and the win has to remove that save, or the
    // finished level would still have a board to resume.
    EXPECT_FALSE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));

    const auto completed = Events("level_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(ParameterNames(completed[0]),
              (std::vector<std::string>{"level", "level_id", "language", "duration", "had_invalid_selection", "extra_words",
                                        "liked_word_count", "disliked_word_count", "time_to_first_hard_word_sec",
                                        "is_daily_puzzle", "game_mode"}));
    EXPECT_EQ(Parameter(completed[0], "level_id"), 77);
    EXPECT_EQ(Parameter(completed[0], "language"), LocalizationSystem::GetSelectedLanguageString());
    EXPECT_EQ(Parameter(completed[0], "extra_words"), "CBA");
    // SmallLevel has no Hard word, so the time keeps its value for "none".
    EXPECT_EQ(Parameter(completed[0], "time_to_first_hard_word_sec"), -1);
    EXPECT_EQ(Parameter(completed[0], "game_mode"), 0);
    EXPECT_TRUE(Events("daily_puzzle_level_completed").empty());

    ASSERT_TRUE(_app->StepUntil([this] { return !_menuData.empty(); }, 900));
    // Runs on well past the first request, so that a second one from a late timer or animation
    // would be caught.
    _app->Steps(600);
    ASSERT_EQ(_menuData.size(), 1u) << "the way out was asked for twice";
    EXPECT_EQ(_menuData[0]->Source(), "level_completed");
    EXPECT_EQ(_menuData[0]->DailyPuzzleCompletedPanelOpenData(), nullptr);
    EXPECT_TRUE(static_cast<bool>(_menuRoutine)) << "no interstitial step on the way out";
}

// A win books the level reached, the bars, the event counters, the daily statistics and the
// gem bar's coins: a kill after any commit leaves all of it on disk or none of it.
TEST_F(GameManagerTest, AWinIsBookedInOneCommitWhereverAKillStopsIt) {
    namespace Keys = PlayerConfigKeyConstants;
    auto config = [](int key) { return DataScope::ConfigKey(key); };
    RemoteValues::DailyPuzzleData.ProgressBarReward = 25;
    // The bar is set one gem short of full, so a single gem in the daily round fills it and pays
    // the 25 coins. Without this the coin and reward-count keys would have nothing to book.
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, Data().GetDailyPuzzleProgressTotal() - 1);
    struct Case {
        // Keys that belong to one win in this mode. ExpectAllOrNothing gets them with a folder of
        // its own for each mode and the action that triggers the commits.
        GameMode mode;
        std::vector<std::string> keys;  // what the win books
    };
    const Case cases[] = {
        {GameMode::Campaign,
         {config(Keys::CURRENT_LEVEL_KEY), config(Keys::LEVEL_END_PROGRESS_KEY), config(Keys::LEADERBOARD_PLAYER_SCORE_KEY),
          DataScope::InventoryKey(PlayerInventoryConstants::DAILY_DASH_CURRENCY_KEY), DataScope::LEVEL_SAVE_KEY}},
        {GameMode::DailyPuzzle,
         {config(Keys::DAILY_PUZZLE_COMPLETE_COUNT_KEY), config(Keys::DAILY_PUZZLE_DIAMOND_COUNT_KEY),
          config(Keys::DAILY_PUZZLE_LAST_COMPLETE_DATE_KEY), config(Keys::DAILY_PUZZLE_PROGRESS_KEY),
          config(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY),
          DataScope::InventoryKey(PlayerInventoryConstants::COINS_KEY), DataScope::DAILY_PUZZLE_RESULT_SAVE_KEY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Open(c.mode, SmallLevel());
        // It is played outside the checked action, so its own save is not among the commits under
        // test.
        Swipe({{0, 0}, {1, 0}});  // a saved board the win must clear
        // The last word always carries the daily gem, so the gem bar fills and pays.
        testsupport::ExpectAllOrNothing(
            _dir / ("points_" + std::to_string(static_cast<int>(c.mode))),
            [this] {
                Swipe({{1, 0}, {2, 0}});
            },
            c.keys);
        // Confirms that the last swipe really won, so the check above was about a win and not
        // about an ordinary move.
        ASSERT_TRUE(_scope->GetGameManager().IsLevelWon());
        _app->ResetGameplayScope();
    }
}

// A bonus level's save stores its timer too: the word's coins, the record of the word and the
// timer are one commit, so no kill leaves the coins on disk without the word that paid them.
TEST_F(GameManagerTest, AWordOnABonusLevelIsSavedWithItsCoinsAndTimerInOneCommit) {
    const int bonusLevel = RestartWithBonusLevels();
    Open(GameMode::Campaign, SmallLevel(), nullptr, bonusLevel);
    // The intro has to close before the swipe; the word is meant to fall into normal play on the
    // bonus level.
    ASSERT_TRUE(_app->StepUntil([this] { return !Get<UIManager>()->IsAnyPopupOpen(); }, 600)) << "the intro stayed";
    const int coins = Data().GetInventoryItemAmount(PlayerInventoryConstants::COINS_KEY);
    // The coins, the level save and the remaining seconds are three separate keys, and a kill
    // between two commits would show up as only some of them changed.
    testsupport::ExpectAllOrNothing(_dir / "points",
                                    [this] {
                                        Swipe({{0, 0}, {1, 0}});
                                    },
                                    {DataScope::InventoryKey(PlayerInventoryConstants::COINS_KEY), DataScope::LEVEL_SAVE_KEY,
                                     DataScope::BONUS_LEVEL_TIMER_REMAINING_KEY});
    // If the word paid nothing, the coin part of the commit check would prove nothing, so the
    // payment itself is confirmed as well.
    EXPECT_GT(Data().GetInventoryItemAmount(PlayerInventoryConstants::COINS_KEY), coins) << "the word paid no coins";
}

TEST_F(GameManagerTest, AWonBonusLevelAddsItsTimerAndCoinParametersToLevelCompleted) {
    const int bonusLevel = RestartWithBonusLevels();
    // The round with time left comes first, because the stored zero of the second round belongs to
    // the same bonus level.
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "coins expired" : "time left");
        // A stored 0 s means the coins ran out in an earlier sitting.
        if (expired) Get<LevelManager>()->SaveBonusLevelRemainingSeconds(bonusLevel, 0);
        // Each round expects exactly one level_completed, so the events of the round before must
        // go.
        Analytics().ClearReceived();
        Open(GameMode::Campaign, SmallLevel(), nullptr, bonusLevel);
        // Read before the win, so the event is compared with the coins that lay on the board when
        // the level ended.
        const int remainingCoins = _scope->GetGridManager().GetRemainingCoinCount();
        _scope->GetGameManager().DebugWinLevel();

        const auto completed = Events("level_completed");
        ASSERT_EQ(completed.size(), 1u);
        const std::vector<std::string> names = ParameterNames(completed[0]);
        // Stops the test before end() - 4 would step in front of the beginning of a shorter list.
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
                  (std::vector<std::string>{"bonus_level_completed_time", "bonus_level_coins_expired", "remaining_coin_count",
                                            "language_change"}));
        EXPECT_EQ(Parameter(completed[0], "bonus_level_completed_time"), Parameter(completed[0], "duration"));
        EXPECT_EQ(Parameter(completed[0], "bonus_level_coins_expired"), expired ? 1 : 0);
        EXPECT_EQ(Parameter(completed[0], "remaining_coin_count"), remainingCoins);
        EXPECT_EQ(Parameter(completed[0], "language_change"), 0);
        _app->ResetGameplayScope();
    }
}

TEST_F(GameManagerTest, AWonDailyPuzzleReportsItsOwnEventAndCarriesItsResultToTheMenu) {
    // One gem from an earlier day makes the bar's old value different from zero, so a result that
    // was never filled in cannot pass for the right one.
    Data().AddDailyPuzzleProgressGems(1);
    ASSERT_EQ(Data().GetDailyPuzzleProgress(), 1);
    Open(GameMode::DailyPuzzle, SmallLevel());
    Swipe({{0, 0}, {1, 0}});
    Swipe({{1, 0}, {2, 0}});
    ASSERT_TRUE(_scope->GetGameManager().IsLevelWon());

    const auto completed = Events("daily_puzzle_level_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(ParameterNames(completed[0]),
              (std::vector<std::string>{"level", "level_id", "language", "duration", "had_invalid_selection", "extra_words",
                                        "liked_word_count", "disliked_word_count", "time_to_first_hard_word_sec"}));
    // No extra word was swiped, and the parameter is still sent, as an empty text.
    EXPECT_EQ(Parameter(completed[0], "extra_words"), "");
    EXPECT_TRUE(Events("level_completed").empty());
    EXPECT_EQ(Data().GetCurrentLevel(), LEVEL_INDEX) << "a daily win moved the campaign on";

    ASSERT_TRUE(_app->StepUntil([this] { return !_menuData.empty(); }, 900));
    EXPECT_EQ(_menuData[0]->Source(), "daily_puzzle_completed");
    const auto result = _menuData[0]->DailyPuzzleCompletedPanelOpenData();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsOpenedAfterLevelWin);
    // With one gem won in this level a late reading would give 2, with both gems 3.
    EXPECT_EQ(result->PreviousProgress, 1) << "the bar was read after this level's gems were added";
    EXPECT_EQ(result->MaxGemCount, 2);
    EXPECT_EQ(result->GamesPlayed, 1);
    EXPECT_EQ(result->CurrentStreak, 1);
    // Where the gem lies is chosen at random; the last word always has it.
    const auto flags = result->GemEarnedFlagsInOrder;
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_TRUE(flags.back());
    // The expected count is taken from the flags themselves, because the first word may or may not
    // carry a gem: one gem gives a normal win, two a perfect one.
    EXPECT_EQ(result->EarnedGemCount, static_cast<int>(std::count(flags.begin(), flags.end(), true)));
    EXPECT_EQ(result->IsPerfectWin, result->EarnedGemCount == 2);
    EXPECT_FALSE(result->ProgressFillSteps.empty());
    // The stored bar ends at the old value plus this level's gems, so 2 or 3 here.
    EXPECT_EQ(Data().GetDailyPuzzleProgress(), 1 + result->EarnedGemCount);
}

// The clock set back below the last won day: the win shows its result but books no gems, no
// gem-bar coins and no statistics, for that day was booked already.
TEST_F(GameManagerTest, ADailyWinOnAnAlreadyBookedDayPaysNothingAgain) {
    const DailyPuzzleManager& daily = *Get<DailyPuzzleManager>();
    const engine::DateTime today = DailyPuzzleManager::DateKeyToDateTime(daily.GetTodayDateKey());
    // Adding 86400 seconds on the Unix time scale and converting back lets the ends of months and
    // years carry over. Adding 1 to the date key itself would not.
    const int tomorrow =
        DailyPuzzleManager::GetDateKey(engine::DateTimeFromUnixSeconds(engine::UnixSecondsFromDateTime(today) + 86400));
    // The last field is the last won day. Placing it tomorrow has the same effect as a clock set
    // back by a day after a win.
    const DailyPuzzleStatistics booked{3, 9, 2, 2, tomorrow};
    Data().SaveDailyPuzzleStatistics(booked);
    RemoteValues::DailyPuzzleData.ProgressBarReward = 25;
    // With the bar this close to full, one gem booked by mistake would change both the bar and the
    // coins, so the checks below would notice it.
    const int bar = Data().GetDailyPuzzleProgressTotal() - 1;  // one gem more would pay
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_PUZZLE_PROGRESS_KEY, bar);
    const int coins = Data().GetInventoryItemAmount(PlayerInventoryConstants::COINS_KEY);

    Open(GameMode::DailyPuzzle, SmallLevel());
    Swipe({{0, 0}, {1, 0}});
    Swipe({{1, 0}, {2, 0}});
    ASSERT_TRUE(_scope->GetGameManager().IsLevelWon());
    // The whole record is compared, so neither the counts nor the last won day may move, not even
    // back to today.
    EXPECT_EQ(daily.GetStatistics(), booked);
    EXPECT_EQ(Data().GetDailyPuzzleProgress(), bar);
    EXPECT_EQ(Data().GetInventoryItemAmount(PlayerInventoryConstants::COINS_KEY), coins);
    // Paying nothing does not mean keeping the board: the level is over and its save goes as with
    // any win.
    EXPECT_FALSE(Data().HasActiveDailyLevelProgress()) << "the won board's save stays";
}

TEST_F(GameManagerTest, TheBoardFallStartsAfterThePraiseLessTheOffsetThenTheFallDelayAndTheFade) {
    Open(GameMode::Campaign, SmallLevel());
    GameManager& game = _scope->GetGameManager();
    // No praise shows or waits: the remaining time is a praise's full display time.
    const float praise =
        _scope->GetDependencyInjector().GetDependency<ExpressionManager>()->GetActiveExpressionRemainingDuration();
    const float fade = _scope->GetGridManager().GetLevelWinFadeDelay();
    // Both terms are cut off at zero, so a praise shorter than the offset or a negative fade
    // cannot pull the expected moment forward.
    const double expected = std::max(0.0f, praise - GameManager::BOARD_ANIMATION_START_OFFSET) +
                            GameManager::LEVEL_WIN_FALL_ANIMATION_DELAY + std::max(0.0f, fade);
    // The fall is heard: the clip the clip list gives the sound makes its moment visible headless.
    Get<SoundManager>()->ToggleEnabled(true);
    const engine::AudioClipPtr fallClip = Get<SoundManager>()->GetAudioClipList().GetMemberClip("WellDoneSequenceFallingLetters");
    ASSERT_NE(fallClip, nullptr);
    const std::string fallClipName = fallClip->Name();
    // Sounds played while the level was opened must not be taken for the fall.
    engine::AudioMixer::ClearHistory();
    // Read from the unscaled clock right before the win, since the sound's time is measured
    // against it.
    const double start = engine::Time::UnscaledTime();
    game.DebugWinLevel();
    const auto fallSound = [&fallClipName] {
        for (const auto& record : engine::AudioMixer::History()) {
            if (record.clipName == fallClipName) return &record;
        }
        // The cast gives both returns of the lambda the same pointer type, which its deduced
        // return type requires.
        return static_cast<const engine::AudioPlayRecord*>(nullptr);
    };
    ASSERT_TRUE(_app->StepUntil([&] { return fallSound() != nullptr; }, 600));
    // The tolerance leaves room for the sound starting on a frame rather than at the exact
    // instant.
    EXPECT_NEAR(fallSound()->time - start, expected, 0.05);
    EXPECT_TRUE(_menuData.empty()) << "the menu opened before the fall";
}

TEST_F(GameManagerTest, AFallThatOutlastsTheSafetyWaitStillAsksForTheMenuOnlyOnce) {
    Open(GameMode::Campaign, SmallLevel());
    // Slowed game time stretches the fall past the real-time safety wait; its late end must not
    // switch scenes a second time.
    engine::Time::SetTimeScale(0.1f);
    _scope->GetGameManager().DebugWinLevel();
    // The outcome is kept and asserted only after the time scale is back at 1. An ASSERT here
    // would leave the function on failure and keep the global scale slowed for the tests that
    // follow.
    const bool asked = _app->StepUntil([this] { return !_menuData.empty(); }, 6000);
    // Gives the stretched fall time to reach its end, which is where a second request would come
    // from.
    _app->Steps(2400);
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(asked);
    EXPECT_EQ(_menuData.size(), 1u);
}

TEST_F(GameManagerTest, SagaStepSecondsRoundHalvesToTheEvenNeighbourAndNeverGoBelowZero) {
    struct Case {
        float elapsed;
        int reported;
    };
    // Halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14, and 0.5 gives 0.
    // Negative and NaN times become 0, and 1e12 is held at the largest int, because converting a
    // float outside the range of int is undefined in C++.
    const Case cases[] = {{12.5f, 12},
                          {13.5f, 14},
                          {12.49f, 12},
                          {0.5f, 0},
                          {-3.0f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e12f, std::numeric_limits<int>::max()}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::ToReportedSagaSeconds(c.elapsed), c.reported) << c.elapsed;
}

// ---- the way out ----

TEST_F(GameManagerTest, TheInterstitialRewardPopupFollowsOnlyTheDaysFirstCompletedInterstitial) {
    Open(GameMode::Campaign, SmallLevel());
    UIManager& ui = *Get<UIManager>();
    struct Case {
        const char* name;
        bool ready;
        bool fails;
        bool rewardLeftToday;
        bool expectPopup;
    };
    const Case cases[] = {
        {"not ready", false, false, true, false},
        {"failed", true, true, true, false},
        {"first today", true, false, true, true},
        {"again today", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        int consumed = 0;
        // The three callbacks answer whether an ad is ready, show it, and take the day's reward,
        // returning whether one was left. They refer to the counters and the case of this round,
        // so each round installs its own set before it uses them.
        AdvertisementManager::SetInterstitialAdapter(
            {[&c](bool background) { return c.ready && !background; },
             [&](bool, std::function<void()> onCompleted, std::function<void()> onFailed) {
                 ++shown;
                 if (c.fails) {
                     onFailed();
                 } else {
                     onCompleted();
                 }
             },
             [&] {
                 // Counts the attempts to take the reward, not the successes: "again today" also
                 // takes one, gets false and must show no popup.
                 ++consumed;
                 return c.rewardLeftToday;
             }});
        auto& host = engine::GameObject::Create("InterstitialHost");
        bool ended = false;
        // The lambda captures nothing and gets what it needs as arguments, since a coroutine keeps
        // its parameters in its own frame, while captures stay in the lambda object.
        auto wait = [](GameManager& game, bool* done) -> engine::Routine {
            co_await game.ShowInterstitialWithRewardPopup();
            *done = true;
        };
        host.AddComponent<engine::Component>().StartRoutine(wait(_scope->GetGameManager(), &ended));
        // The adapter answers at once, so a few frames are enough for the routine to end or to
        // reach the popup.
        _app->Steps(5);
        EXPECT_EQ(shown, c.ready ? 1 : 0);
        // The reward is asked for only after an ad that was shown to its end: once for "first
        // today" and "again today", not at all for "not ready" and "failed".
        EXPECT_EQ(consumed, c.ready && !c.fails ? 1 : 0);
        EXPECT_EQ(ui.IsAnyPopupOpen(), c.expectPopup);
        EXPECT_EQ(ended, !c.expectPopup) << "the way out did not wait for the reward popup";
        if (c.expectPopup) {
            // Closing the popup is what lets the waiting routine go on, so the end of the way out
            // is expected only after this.
            ui.TryHideActivePopup();
            ASSERT_TRUE(_app->StepUntil([&ended] { return ended; }, 300));
        }
        // The routine holds a pointer to this round's flag, so its host has to go now and not at
        // some later frame, when the flag no longer exists.
        engine::GameObject::DestroyImmediate(host);
    }
}

}  // namespace
