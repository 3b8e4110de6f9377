// A bonus level, a daily puzzle and a shipped saga level, each played in the gameplay scope to
// the win by scripted drags through the real input path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Managers/LevelManager.h"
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
#include "src/GameplayScope/Support/BoardFixtures.h"

namespace {

// Stands in as the parent of the gameplay scope: it holds the managers and services that scope
// looks up, and owns the data and resources scopes. The constructor does all the wiring, so
// Initialize and Reset have no work; the fixture initialises the resources scope separately.
class EndToEndRootScope final : public BaseScope {
public:
    EndToEndRootScope() : BaseScope(nullptr, "EndToEndRootScope") {
        engine::GameObject& container = Container();
        CreateManager(_cameraManager, container);
        CreateManager(_timeManager, container);
        CreateManager(_levelManager, container);
        CreateManager(_objectPoolManager, container);
        CreateManager(_dailyPuzzleManager, container);
        CreateManager(_sagaJourneyManager, container);
        CreateService(_sagaJourneyService);
        CreateService(_safeAreaService);
        CreateService(_playerStatisticsService);
        CreateService(_randomService);
        _dataScope = std::make_unique<DataScope>(this);
        _dataScope->SetSelectedLanguageProvider([] { return std::string("english"); });
        _resources = std::make_unique<ResourcesScope>(this);
        SetDependencies(_dataScope.get(), _resources.get());
        _resources->SetDependencies(_dataScope.get(), _resources.get());
        // Injection comes after the managers, the services and both child scopes exist, since it
        // can only hand out what has been created. The pool manager is initialised after it, once
        // its own dependencies have had their chance to be filled in.
        GetDependencyInjector().InjectDependencies(this);
        _objectPoolManager->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Lists each manager and service created in the constructor. A new one needs both a Create
    // call there and a Walk here, or injection does not reach it through this scope.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<EndToEndRootScope, BaseScope>()
            .Walk(_cameraManager)
            .Walk(_timeManager)
            .Walk(_levelManager)
            .Walk(_objectPoolManager)
            .Walk(_dailyPuzzleManager)
            .Walk(_sagaJourneyManager)
            .Walk(_sagaJourneyService)
            .Walk(_safeAreaService)
            .Walk(_playerStatisticsService)
            .Walk(_randomService);
    }

    CameraManager* _cameraManager = nullptr;
    TimeManager* _timeManager = nullptr;
    LevelManager* _levelManager = nullptr;
    ObjectPoolManager* _objectPoolManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    SagaJourneyManager* _sagaJourneyManager = nullptr;
    SagaJourneyService* _sagaJourneyService = nullptr;
    SafeAreaService* _safeAreaService = nullptr;
    PlayerStatisticsService* _playerStatisticsService = nullptr;
    RandomService* _randomService = nullptr;
    // These two are owned here, unlike the raw pointers above. Members are destroyed in reverse
    // order, so the resources scope goes before the data scope it was given.
    std::unique_ptr<DataScope> _dataScope;
    std::unique_ptr<ResourcesScope> _resources;
};

// Plays whole levels on a headless backend. Time moves only when a test steps the loop, so waits
// are counted in frames and do not depend on the speed of the machine.
class ExtrasEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable becomes an empty string, so only the saga test, which asserts on it,
        // needs the shipped assets.
        _shippedAssets = std::getenv("LETTERBREAK_ASSETS_DIR") != nullptr ? std::getenv("LETTERBREAK_ASSETS_DIR") : "";
        // The process id keeps parallel runs apart. Tests within one process share the name, so
        // the folder is emptied first.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_extras_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "assets/LevelLists/english");
        // Routines, scene objects and time are shared by the whole process. They are cleared
        // before anything is created, or objects of an earlier test would be stepped along with
        // this one's.
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::io::Files::SetAssetsDir(_dir / "assets");
        engine::io::Files::SetPersistentDir(_dir);
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        // Written before the resources scope is initialised at the end of SetUp. The bonus test
        // relies on this entry to make level 1 a bonus level.
        ASSERT_TRUE(engine::io::Files::WriteAllText(_dir / "assets/LevelLists/english/bonus_level_list_0", "1:90"));
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        RemoteValues::BonusLevelData = {true, 0};
        // The locks are static, and one left held by an earlier test could swallow the scripted
        // drags.
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        TavrixLog::ResetForTests();
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        // Screen converts positions through the main camera, so one has to exist before the first
        // drag. It is created after the scene is cleared, which would otherwise remove it.
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::ui::Camera>();
        _root = std::make_unique<EndToEndRootScope>();
        RunRoutine(_root->_resources->Initialize(nullptr), 600);
    }

    void TearDown() override {
        // The scope's Reset is a routine and needs the loop, so it runs before the shutdown. The
        // gameplay scope then goes before the root, which is its parent. The null check covers a
        // test that stopped before Open.
        if (_scope != nullptr && _scope->HasContainer()) RunRoutine(_scope->Reset(), 10);
        _scope.reset();
        _root.reset();
        _loop.Shutdown();
        RemoteValues::BonusLevelData = {};
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::io::Prefs::Close();
        engine::io::Files::SetAssetsDir({});
        std::filesystem::remove_all(_dir);
    }

    // Starts the routine on a new host object and steps a fixed number of frames. It neither waits
    // for the routine to end nor reports that it did not, so the caller has to allow enough
    // frames.
    void RunRoutine(engine::Routine routine, int frames) {
        auto& host = engine::GameObject::Create("RoutineHost");
        auto& component = host.AddComponent<engine::Component>();
        component.StartRoutine(std::move(routine));
        for (int i = 0; i < frames; ++i) _loop.Step();
    }

    bool Logged(std::string_view part) {
        TavrixLog::Flush();
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    void Open(GameMode mode, const LevelData& level, int index) {
        _scope = std::make_unique<GameplayScope>(_root.get(), mode);
        _scope->SetDependencies(_root->GetDataScope(), _root->_resources.get());
        // Subscribed before the scope is initialised and the game started, so that no menu request
        // is missed. A request without data is recorded as an empty source and still counts.
        _menuRequests = _scope->OnMainMenuRequested.Subscribe(
            [this](std::shared_ptr<MainMenuTransferData> data, engine::RoutineFactory) {
                _menuSources.push_back(data != nullptr ? data->Source() : "");
            });
        RunRoutine(_scope->Initialize(nullptr), 10);
        _scope->GetGameManager().StartGame(index, level, nullptr, mode);
        Steps(60);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _loop.Step();
    }

    // Goes from cell to letter to world to screen position and drops the depth. The cell must hold
    // a letter, because the lookup's result is used directly.
    engine::Vector2 Screen(Vorel2Int cell) {
        WordLetter* letter = nullptr;
        _scope->GetGridManager().TryGetWordLetterAtCell(cell, letter);
        const engine::Vector3 world = _scope->GetGridManager().GetLetterWorldPosition(*letter);
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Queues the whole gesture first and plays it afterwards. For three cells that is a press on
    // the first, a move to the second, a move to the third and a release there, each in its own
    // frame. Screen positions are taken while queueing, so the tiles must not move during the
    // drag. The list must not be empty.
    void Drag(const std::vector<Vorel2Int>& cells) {
        _backend.PointerDown(Screen(cells.front()));
        for (size_t i = 1; i < cells.size(); ++i) {
            _backend.NextFrame();
            _backend.PointerMove(Screen(cells[i]));
        }
        _backend.NextFrame();
        _backend.PointerUp(Screen(cells.back()));
        while (_backend.PendingFrames() > 0) _loop.Step();
        _loop.Step();
    }

    // A path of the word over live tiles only; empty when none is left.
    std::vector<Vorel2Int> LivePath(const std::u16string& word) {
        const WordPathSearchResult* result = _scope->GetWordPathService().CurrentResult();
        // No search result yet looks the same to the caller as no live path.
        if (result == nullptr) return {};
        for (const WordPath& path : result->GetPaths(word)) {
            bool live = true;
            for (const Vorel2Int& cell : path) {
                WordLetter* letter = nullptr;
                // The order of the conditions matters: the letter is read only after its lookup
                // succeeded, and after one dead cell the remaining cells are not looked up.
                live = live && _scope->GetGridManager().TryGetWordLetterAtCell(cell, letter) && letter->IsLive();
            }
            if (live) return path;
        }
        return {};
    }

    // Swipes every pending target word until the level is won.
    void PlayToTheWin() {
        // The limit of 40 rounds turns a swipe that never counts into a failed assertion instead
        // of an endless loop. Pending words are read afresh each round, because the previous drag
        // may have completed one. A failed ASSERT leaves only this method, and the test body goes
        // on to its own checks.
        for (int round = 0; round < 40 && !_scope->GetGameManager().IsLevelWon(); ++round) {
            const std::vector<std::u16string> pending = _scope->GetObjectiveService().PendingTargetWords();
            ASSERT_FALSE(pending.empty());
            const std::vector<Vorel2Int> path = LivePath(pending.front());
            ASSERT_FALSE(path.empty()) << "no live path left";
            Drag(path);
            // Gives the board time to settle before the next path is looked up among the tiles
            // still live.
            Steps(150);
        }
        ASSERT_TRUE(_scope->GetGameManager().IsLevelWon());
        // The menu request follows the win only after some frames, and the tests read its source
        // right after this call.
        Steps(900);
    }

    std::string _shippedAssets;
    std::filesystem::path _dir;
    engine::platform::HeadlessBackend _backend;
    // Built from the backend, so it has to be declared after it.
    engine::FrameLoop _loop{_backend};
    std::unique_ptr<EndToEndRootScope> _root;
    std::unique_ptr<GameplayScope> _scope;
    engine::Event<std::shared_ptr<MainMenuTransferData>, engine::RoutineFactory>::Connection _menuRequests;
    std::vector<std::string> _menuSources;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

TEST_F(ExtrasEndToEndTest, BonusLevelIsWonAndItsTimerRecordsAreCleared) {
    ASSERT_TRUE(_root->_resources->IsBonusLevel(1));
    // CAT runs along row 0 over columns 0 to 2, and TO goes from the T at column 2 up to the O in
    // row 1. Both words use that T, so it must stay live after the first swipe. Index 1 matches
    // the entry in the bonus list.
    Open(GameMode::Campaign, MakeLevel({u"CATS", u"--O-"}, {u"CAT", u"TO"}), 1);
    auto* bonus = _scope->GetDependencyInjector().GetDependency<BonusLevelService>();
    ASSERT_TRUE(bonus->IsBonusLevel());
    EXPECT_TRUE(bonus->IsTimerActive());
    PlayToTheWin();
    EXPECT_FALSE(bonus->IsTimerRunning());
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "level_completed");
    // Here -1 means that no remaining time is stored for the level.
    EXPECT_EQ(_root->_levelManager->GetBonusLevelRemainingSeconds(1), -1);
}

TEST_F(ExtrasEndToEndTest, DailyPuzzleLevelIsWon) {
    Open(GameMode::DailyPuzzle, MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"}), 3);
    PlayToTheWin();
    // Exactly one request: a second would mean the level had ended twice.
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "daily_puzzle_completed");
}

TEST_F(ExtrasEndToEndTest, ShippedSagaLevelIsWonOnItsGoalBoard) {
    ASSERT_FALSE(_shippedAssets.empty());
    const auto bytes = engine::io::Files::ReadAllBytes(std::filesystem::path(_shippedAssets) / "SagaJourneyLevels/english/2001.level");
    ASSERT_TRUE(bytes.has_value());
    const auto level = LevelCompressionUtility::DecompressLevelData(*bytes);
    ASSERT_NE(level, nullptr);
    Open(GameMode::SagaJourney, *level, 0);
    // The cast succeeds only if saga mode chose the goal board as its target word service.
    auto* saga = dynamic_cast<SagaTargetWordBoardService*>(&_scope->GetTargetWordService());
    ASSERT_NE(saga, nullptr);
    PlayToTheWin();
    // Winning must leave no word open in any length group; the length is printed to show which
    // group failed.
    for (int length : saga->GetGroupLengthsInDisplayOrder()) EXPECT_EQ(saga->GetRemainingWordCount(length), 0) << length;
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "saga_journey_completed");
}

}  // namespace
