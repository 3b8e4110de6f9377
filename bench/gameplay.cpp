// The gameplay scene in a level: one headless frame while the player drags, and one whole move
// from the release of a target word to the tiles updated (judgement, coins, usage counts,
// breaks, tile views, flights started).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/WordPathService.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"

namespace {

class BenchRootScope final : public BaseScope {
public:
    BenchRootScope() : BaseScope(nullptr, "BenchRootScope") {
        engine::GameObject& container = Container();
        CreateManager(_cameraManager, container);
        CreateManager(_timeManager, container);
        CreateManager(_levelManager, container);
        CreateManager(_objectPoolManager, container);
        CreateService(_safeAreaService);
        CreateService(_playerStatisticsService);
        CreateService(_randomService);
        _dataScope = std::make_unique<DataScope>(this);
        SetDependencies(_dataScope.get(), nullptr);
        GetDependencyInjector().InjectDependencies(this);
        _objectPoolManager->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<BenchRootScope, BaseScope>()
            .Walk(_cameraManager)
            .Walk(_timeManager)
            .Walk(_levelManager)
            .Walk(_objectPoolManager)
            .Walk(_safeAreaService)
            .Walk(_playerStatisticsService)
            .Walk(_randomService);
    }

private:
    CameraManager* _cameraManager = nullptr;
    TimeManager* _timeManager = nullptr;
    LevelManager* _levelManager = nullptr;
    ObjectPoolManager* _objectPoolManager = nullptr;
    SafeAreaService* _safeAreaService = nullptr;
    PlayerStatisticsService* _playerStatisticsService = nullptr;
    RandomService* _randomService = nullptr;
    std::unique_ptr<DataScope> _dataScope;
};

// A 5 x 5 board with six words, the size of an early campaign level.
LevelData BenchLevel() {
    LevelData level;
    level.Id = 1;
    level.Width = 5;
    level.Height = 5;
    level.Letters = u"CATSO,ORBIT,DENSE,LAMPS,WORDY";
    level.TargetWords.emplace();
    for (const char16_t* word : {u"CATS", u"ORBIT", u"DENSE", u"LAMPS", u"WORDY", u"COD"}) {
        level.TargetWords->emplace_back(word, WordType::Normal);
    }
    level.ExtraWords.emplace();
    return level;
}

struct Fixture {
    Fixture() {
        dir = std::filesystem::temp_directory_path() / ("letterbreak_bench_gameplay_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::io::Files::SetPersistentDir(dir);
        engine::io::Prefs::Open(dir / "prefs.db");
        TavrixLog::SetDisplayLoggingActive(false);
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::ui::Camera>();
        root = std::make_unique<BenchRootScope>();
        scope = std::make_unique<GameplayScope>(root.get(), GameMode::Campaign);
        scope->SetDependencies(root->GetDataScope(), nullptr);
        GameManager::SaveLevelActive = false;  // the store's disk time is not the move's
        StartLevel();
    }
    ~Fixture() {
        GameManager::SaveLevelActive = true;
        scope.reset();
        root.reset();
        loop.Shutdown();
        engine::io::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    void StartLevel() {
        scope->GetGridManager().ReturnBoardObjects();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        scope->GetCollectManager().Reset();
        scope->GetGameManager().StartGame(1, level, nullptr, GameMode::Campaign);
    }
    std::vector<WordLetter*> PathOf(const std::u16string& word) {
        std::vector<WordLetter*> letters;
        for (const Vorel2Int& cell : scope->GetWordPathService().CurrentResult()->GetPaths(word).front()) {
            WordLetter* letter = nullptr;
            scope->GetGridManager().TryGetWordLetterAtCell(cell, letter);
            letters.push_back(letter);
        }
        return letters;
    }

    std::filesystem::path dir;
    engine::platform::HeadlessBackend backend;
    engine::FrameLoop loop{backend};
    LevelData level = BenchLevel();
    std::unique_ptr<BenchRootScope> root;
    std::unique_ptr<GameplayScope> scope;
};

void BM_FrameStepDuringLevel(benchmark::State& state) {
    Fixture fixture;
    const engine::Vector3 a = engine::ui::Camera::Main()->WorldToScreenPoint(
        fixture.scope->GetGridManager().GetLetterWorldPosition(*fixture.PathOf(u"ORBIT").front()));
    fixture.backend.PointerDown({a.x, a.y});
    fixture.loop.Step();
    float wobble = 0.0f;
    for (auto _ : state) {
        // The finger rests on the first tile and trembles: a hit test and a drag step per frame.
        wobble = wobble > 0.0f ? -1.0f : 1.0f;
        fixture.backend.PointerMove({a.x + wobble, a.y});
        fixture.loop.Step();
    }
    state.counters["tiles"] = 25;
}
BENCHMARK(BM_FrameStepDuringLevel)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MoveReleaseToTilesUpdated(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        // The last move's letters land first, so no flight piles up across iterations.
        for (int i = 0; i < 40; ++i) fixture.loop.Step();
        fixture.StartLevel();
        const std::vector<WordLetter*> selection = fixture.PathOf(u"ORBIT");
        state.ResumeTiming();
        fixture.scope->GetCollectManager().SelectionComplete(selection);
        benchmark::DoNotOptimize(selection.front()->UsageCount());
    }
}
// Fixed iterations: each one also lands the last move's letters, untimed, which costs far more.
BENCHMARK(BM_MoveReleaseToTilesUpdated)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
