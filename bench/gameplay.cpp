// The gameplay scene in a level: one headless frame while the player drags, and one whole move
// from the release of a target word to the tiles updated (judgement, coins, usage counts,
// breaks, tile views, flights started). Each runs on the heaviest shipped campaign level (most
// cells, then most target words) and on a 7 x 7 saga level, read from the shipped files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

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
#include "LetterbreakPaths.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "tests/support/GameplayTestApp.h"

namespace {

constexpr double kFrameGoalMs = 0.1;

std::vector<LevelData> LevelsIn(const char* folder) {
    std::vector<LevelData> out;
    const auto root = std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "data" / folder / "english";
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::end(it); it.increment(ec)) {
        if (it->path().extension() != ".level") continue;
        auto bytes = engine::io::Files::ReadAllBytes(it->path());
        if (!bytes) continue;
        if (auto level = LevelCompressionUtility::ReadLevelFile(*bytes)) out.push_back(std::move(*level));
    }
    return out;
}

size_t WordCount(const LevelData& l) { return l.TargetWords ? l.TargetWords->size() : 0; }

// The shipped campaign level with the most cells, then the most target words (lowest id on ties).
LevelData HeaviestCampaignLevel() {
    auto levels = LevelsIn("Levels");
    if (levels.empty()) throw std::runtime_error("no shipped campaign levels found");
    return *std::max_element(levels.begin(), levels.end(), [](const LevelData& a, const LevelData& b) {
        return std::tuple(a.Width * a.Height, WordCount(a), -a.Id) < std::tuple(b.Width * b.Height, WordCount(b), -b.Id);
    });
}

// The first 7 x 7 saga level by id.
LevelData SagaSevenBySeven() {
    auto levels = LevelsIn("SagaJourneyLevels");
    std::erase_if(levels, [](const LevelData& l) { return l.Width != 7 || l.Height != 7; });
    if (levels.empty()) throw std::runtime_error("no shipped 7 x 7 saga level found");
    return *std::min_element(levels.begin(), levels.end(), [](const LevelData& a, const LevelData& b) { return a.Id < b.Id; });
}

const LevelData& BenchLevel(int which) {
    static const LevelData heaviest = HeaviestCampaignLevel();
    static const LevelData saga = SagaSevenBySeven();
    return which == 0 ? heaviest : saga;
}

struct Fixture {
    explicit Fixture(int which)
        : level(BenchLevel(which)),
          dir(std::filesystem::temp_directory_path() / ("letterbreak_bench_gameplay_" + std::to_string(::getpid()))),
          app(dir, false),
          backend(app.Backend()),
          loop(app.Loop()) {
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

    std::u16string FirstWord() const { return level.TargetWords->front().Word; }

    const LevelData& level;
    std::filesystem::path dir;
    testsupport::GameplayTestApp app;
    engine::platform::HeadlessBackend& backend;
    engine::FrameLoop& loop;
    GameplayScope* scope = nullptr;
};

void BM_FrameStepDuringLevel(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    const engine::Vector3 a = engine::ui::Camera::Main()->WorldToScreenPoint(
        fixture.scope->GetGridManager().GetLetterWorldPosition(*fixture.PathOf(fixture.FirstWord()).front()));
    fixture.backend.PointerDown({a.x, a.y});
    fixture.loop.Step();
    float wobble = 0.0f;
    for (auto _ : state) {
        // The finger rests on the first tile and trembles: a hit test and a drag step per frame.
        wobble = wobble > 0.0f ? -1.0f : 1.0f;
        fixture.backend.PointerMove({a.x + wobble, a.y});
        fixture.loop.Step();
    }
    state.counters["tiles"] = fixture.level.Width * fixture.level.Height;
    state.counters["level_id"] = fixture.level.Id;
    state.counters["goal_ms"] = kFrameGoalMs;
}
// Arg 0: the heaviest campaign level; arg 1: a 7 x 7 saga level. Goal: a median frame <= 0.1 ms.
// Times in milliseconds, as the goal is.
BENCHMARK(BM_FrameStepDuringLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MoveReleaseToTilesUpdated(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The last move's letters land first, so no flight piles up across iterations.
        for (int i = 0; i < 40; ++i) fixture.loop.Step();
        fixture.StartLevel();
        const std::vector<WordLetter*> selection = fixture.PathOf(fixture.FirstWord());
        state.ResumeTiming();
        fixture.scope->GetCollectManager().SelectionComplete(selection);
        benchmark::DoNotOptimize(selection.front()->UsageCount());
    }
}
// Fixed iterations: each one also lands the last move's letters, untimed, which costs far more.
BENCHMARK(BM_MoveReleaseToTilesUpdated)->Arg(0)->Arg(1)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
