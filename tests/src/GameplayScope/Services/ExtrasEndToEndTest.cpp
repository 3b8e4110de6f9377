// A bonus level, a daily puzzle and a shipped saga level, each played in the gameplay scope to
// the win by scripted drags through the real input path.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/SagaTargetWordBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GameplayTestApp.h"
#include "tests/support/ShippedAssets.h"

namespace {

// The shipped English bonus list makes level 15 a bonus level of 90 s.
constexpr int SHIPPED_BONUS_LEVEL = 15;

// Each test starts a whole app on its own folder, opens one level in a gameplay scope and plays it
// by dragging. The scope's requests for the main menu are collected by source, which is how a test
// sees that the level ended and in what way.
class ExtrasEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        _shippedAssets = testsupport::ShippedAssetsDir();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_extras_e2e_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run is cleared before the app
        // starts.
        std::filesystem::remove_all(_dir);
        // Set before the app is built, so the bonus switch is already on while it starts.
        RemoteValues::BonusLevelData = {true, 0};
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
    }

    void TearDown() override {
        // The handler captures this fixture, so it is disconnected before the app goes down. The
        // app is destroyed before its folder is deleted.
        _menuRequests.Disconnect();
        _app.reset();
        RemoteValues::BonusLevelData = {};
        std::filesystem::remove_all(_dir);
    }

    DataScope& Data() const { return *_app->App().GetDataScope(); }

    void Open(GameMode mode, const LevelData& level, int index) {
        // Past the first levels: no first-level tutorial takes the board.
        if (mode == GameMode::Campaign) Data().SetCurrentLevel(index);
        // The level index is stored before the scope is created, and the handler is attached
        // before StartGame, so no menu request can be missed.
        _scope = &_app->CreateGameplayScope(mode);
        _menuRequests =
            _scope->OnMainMenuRequested.Subscribe([this](std::shared_ptr<MainMenuTransferData> data, engine::RoutineFactory) {
                // A request without data is kept as an empty source, so it still counts towards
                // the number of requests.
                _menuSources.push_back(data != nullptr ? data->Source() : "");
            });
        _scope->GetGameManager().StartGame(index, level, nullptr, &_scope->GetInGameBoosterManager(), mode);
        // Gives the board 60 frames to get ready before the first drag.
        Steps(60);
    }

    void Steps(int frames) { _app->Steps(frames); }

    void Drag(const std::vector<Vorel2Int>& cells) { _app->Drag(cells); }

    // The tutorial's path of the word it forces; otherwise a path over live tiles only.
    std::vector<Vorel2Int> LivePath(const std::u16string& word) {
        const auto* tutorial = _scope->GetDependencyInjector().GetDependency<TutorialManager>();
        if (tutorial->IsForcedCollectionActive() && tutorial->AllowedWord() == word) {
            std::vector<WordLetter*> letters;
            std::vector<Vorel2Int> cells;
            // If the tutorial's letters can't be found, control falls through to the ordinary
            // search below.
            if (_scope->GetGridManager().TryGetTutorialWordPathLetters(word, letters)) {
                for (const WordLetter* letter : letters) cells.push_back(letter->Cell()->Index());
                return cells;
            }
        }
        const WordPathSearchResult* result = _scope->GetWordPathService().CurrentResult();
        // An empty path is how failure is reported; PlayToTheWin turns it into a failed assertion.
        if (result == nullptr) return {};
        for (const WordPath& path : result->GetPaths(word)) {
            bool live = true;
            for (const Vorel2Int& cell : path) {
                WordLetter* letter = nullptr;
                // The order matters: the letter is only read once the lookup has succeeded, and
                // after the first bad cell the remaining ones are not looked up at all.
                live = live && _scope->GetGridManager().TryGetWordLetterAtCell(cell, letter) && letter->IsLive();
            }
            // The first path whose tiles are all live is taken, since tiles used up by earlier
            // words may have cut the others.
            if (live) return {path.begin(), path.end()};
        }
        return {};
    }

    std::u16string NextWord() const {
        const auto* tutorial = _scope->GetDependencyInjector().GetDependency<TutorialManager>();
        // While a tutorial forces a word, that word comes before the pending ones, and LivePath
        // then uses the tutorial's own path for it.
        if (tutorial->IsForcedCollectionActive()) return tutorial->AllowedWord();
        const std::vector<std::u16string> pending = _scope->GetObjectiveService().PendingTargetWords();
        return pending.empty() ? std::u16string{} : pending.front();
    }

    // Swipes every pending target word until the level is won.
    void PlayToTheWin() {
        // The limit of 40 rounds turns a level that never gets won into a failure after the loop
        // instead of an endless run.
        for (int round = 0; round < 40 && !_scope->GetGameManager().IsLevelWon(); ++round) {
            // A level that is not won must still have a word to find; otherwise no drag could
            // finish it.
            ASSERT_FALSE(_scope->GetObjectiveService().PendingTargetWords().empty());
            const std::vector<Vorel2Int> path = LivePath(NextWord());
            ASSERT_FALSE(path.empty()) << "no live path left";
            Drag(path);
            // Lets the collected word play out, so the next round reads the board and the pending
            // words as they then stand.
            Steps(150);
        }
        ASSERT_TRUE(_scope->GetGameManager().IsLevelWon());
        // The request for the menu comes some time after the win, so these frames run before the
        // tests look at the sources.
        Steps(900);
    }

    std::string _shippedAssets;
    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    // Points at the scope that the app created; the fixture does not delete it.
    GameplayScope* _scope = nullptr;
    engine::Event<std::shared_ptr<MainMenuTransferData>, engine::RoutineFactory>::Connection _menuRequests;
    std::vector<std::string> _menuSources;
};

TEST_F(ExtrasEndToEndTest, BonusLevelIsWonAndItsTimerRecordsAreCleared) {
    // The level played here is made up, and only its index makes it a bonus level, so the shipped
    // list is checked first.
    ASSERT_TRUE(_app->App().GetResourcesScope()->IsBonusLevel(SHIPPED_BONUS_LEVEL));
    Open(GameMode::Campaign, MakeLevel({u"CATS", u"--O-"}, {u"CAT", u"TO"}), SHIPPED_BONUS_LEVEL);
    auto* bonus = _scope->GetDependencyInjector().GetDependency<BonusLevelService>();
    ASSERT_TRUE(bonus->IsBonusLevel());
    // Nothing in the test starts the timer; it is already active once the level has opened.
    EXPECT_TRUE(bonus->IsTimerActive());
    PlayToTheWin();
    EXPECT_FALSE(bonus->IsTimerRunning());
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "level_completed");
    // -1 means that no record is left, so the win did more than stop the countdown.
    EXPECT_EQ(_scope->GetDependencyInjector().GetDependency<LevelManager>()->GetBonusLevelRemainingSeconds(SHIPPED_BONUS_LEVEL),
              -1);
}

TEST_F(ExtrasEndToEndTest, DailyPuzzleLevelIsWon) {
    Open(GameMode::DailyPuzzle, MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"}), 3);
    auto* daily = _scope->GetDependencyInjector().GetDependency<DailyPuzzleManager>();
    ASSERT_TRUE(daily->IsSessionActive());
    PlayToTheWin();
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "daily_puzzle_completed");
    // The day is booked: statistics, the day's result, and no progress left to resume.
    EXPECT_EQ(daily->GetStatistics().CompleteCount, 1);
    EXPECT_EQ(daily->GetStatistics().CurrentStreak, 1);
    EXPECT_TRUE(engine::io::Prefs::HasKey(DataScope::DAILY_PUZZLE_RESULT_SAVE_KEY));
    // A key still present here would let a finished puzzle be resumed.
    EXPECT_FALSE(engine::io::Prefs::HasKey(DataScope::DAILY_LEVEL_SAVE_KEY));
}

TEST_F(ExtrasEndToEndTest, ShippedSagaLevelIsWonOnItsGoalBoard) {
    // This test needs the real level files, so it fails at once when their folder was not found.
    ASSERT_FALSE(_shippedAssets.empty());
    const auto bytes =
        engine::io::Files::ReadAllBytes(std::filesystem::path(_shippedAssets) / "SagaJourneyLevels/english/2001.level");
    ASSERT_TRUE(bytes.has_value());
    const auto level = LevelCompressionUtility::DecompressLevelData(*bytes);
    ASSERT_NE(level, nullptr);
    Open(GameMode::SagaJourney, *level, 0);
    // The cast checks that the saga mode chose the saga's own word board, and gives access to its
    // counts by word length.
    auto* saga = dynamic_cast<SagaTargetWordBoardService*>(&_scope->GetTargetWordService());
    ASSERT_NE(saga, nullptr);
    PlayToTheWin();
    // The board groups its goals by word length; after the win each group must have counted down
    // to zero.
    for (int length : saga->GetGroupLengthsInDisplayOrder()) EXPECT_EQ(saga->GetRemainingWordCount(length), 0) << length;
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "saga_journey_completed");
}

}  // namespace
