// The gameplay scene in a level: one headless frame while the player drags, and one whole move
// from the release of a target word to the tiles updated (judgement, coins, usage counts,
// breaks, tile views, flights started).
#include <benchmark/benchmark.h>

#include "tests/support/GameplayTestApp.h"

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
    Fixture() : dir(std::filesystem::temp_directory_path() / ("letterbreak_bench_gameplay_" + std::to_string(::getpid()))),
                app(dir, false), backend(app.Backend()), loop(app.Loop()) {
        TavrixLog::SetDisplayLoggingActive(false);
        // Past the first levels: no tutorial holds the board.
        app.App().GetDataScope()->SetCurrentLevel(30);
        scope = &app.CreateGameplayScope(GameMode::Campaign);
        GameManager::SaveLevelActive = false;  // the store's disk time is not the move's
        StartLevel();
    }
    ~Fixture() {
        GameManager::SaveLevelActive = true;
        std::filesystem::remove_all(dir);
    }
    void StartLevel() {
        scope->GetGridManager().ReturnBoardObjects();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        scope->GetCollectManager().Reset();
        scope->GetGameManager().StartGame(30, level, nullptr, &scope->GetInGameBoosterManager(), GameMode::Campaign);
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
    testsupport::GameplayTestApp app;
    engine::platform::HeadlessBackend& backend;
    engine::FrameLoop& loop;
    LevelData level = BenchLevel();
    GameplayScope* scope = nullptr;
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
