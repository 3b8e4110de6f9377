// The gameplay scene of a level in a test application, for the benchmarks: a shipped level (or a
// built board) started in its own mode past the tutorials, with the path of a word to drag.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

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
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "bench/support/BenchLevels.h"
#include "bench/support/CountedFrames.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "tests/support/GameplayTestApp.h"
#include "tests/support/TempDir.h"

namespace benchgameplay {

struct BenchLevel {
    LevelData level;
    GameMode mode = GameMode::Campaign;
    std::string name;
};

inline BenchLevel FromShipped(const benchlevels::ShippedLevel* e) {
    if (e == nullptr) throw std::runtime_error("no shipped level of that kind found");
    const GameMode mode = e->kind == benchlevels::Kind::Daily  ? GameMode::DailyPuzzle
                          : e->kind == benchlevels::Kind::Saga ? GameMode::SagaJourney
                                                               : GameMode::Campaign;
    return {e->level, mode, e->name};
}

struct Fixture {
    explicit Fixture(const BenchLevel& which)
        : bench(which),
          level(bench.level),
          current(&bench),
          dir("letterbreak_bench_gameplay"),
          app(dir, false),
          backend(app.Backend()),
          loop(app.Loop()) {
        TavrixLog::SetDisplayLoggingActive(false);
        // The breaking rules draw from the shared generator: a pinned seed makes two runs (an old
        // binary and a new one) break the same tiles.
        engine::Random::InitState(2027);
        // Past the first levels: no tutorial holds the board.
        app.App().GetDataScope()->SetCurrentLevel(30);
        scope = &app.CreateGameplayScope(bench.mode);
        GameManager::SaveLevelActive = false;  // the store's disk time is not the move's
        StartLevel();
    }
    ~Fixture() { GameManager::SaveLevelActive = true; }
    // Moves on to another level in the same scene, as the next level does.
    void Play(const BenchLevel& next) {
        current = &next;
        StartLevel();
    }
    void StartLevel() {
        ReturnLevel();
        StartGame();
    }
    // Apart so a profiler can count it (--toggle-collect=*ReturnLevel*).
    [[gnu::noinline]] void ReturnLevel() {
        scope->GetGridManager().BeginReturnBoardObjects();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        scope->GetCollectManager().Reset();
    }
    void StartGame() {
        scope->GetGameManager().StartGame(30, current->level, nullptr, &scope->GetInGameBoosterManager(), current->mode);
    }
    // A level start as the scene plays it, each frame's cost by `clock` (ms): the old board let
    // go of in a frame of its own and its views given back a share a frame in the frames after
    // (as the last scene's reset does, frames before the next scene starts its level), the word
    // paths searched on their worker and the board's views taken a share a frame while frames
    // run, then the board built (the last frame).
    [[gnu::noinline]] std::vector<double> StartLevelFrames(double (*clock)()) {
        std::vector<double> frames;
        double start = clock();
        ReturnFrame();
        frames.push_back(clock() - start);
        start = clock();
        while (ReturnShareFrame()) {
            frames.push_back(clock() - start);
            start = clock();
        }
        scope->GetWordPathService().BeginSearch(current->level);
        scope->GetGridManager().BeginBoardViews(current->level, current->mode);
        while (PrepareFrame()) {
            frames.push_back(clock() - start);
            start = clock();
        }
        BuildBoardFrame();
        frames.push_back(clock() - start);
        return frames;
    }
    // The frame that gives the old board back, apart so a profiler can count just it
    // (BENCH_COUNT=ReturnFrame, bench/support/CountedFrames.h).
    [[gnu::noinline]] void ReturnFrame() {
        const benchcount::CountedFrames counted("ReturnFrame");
        ReturnLevel();
        loop.Step();
    }
    // One frame that gives the next share of the old board's views back, and with the last the
    // board itself, as the scene's reset goes on then; false, stepping nothing, once all are
    // back. Apart so a profiler can count just these (BENCH_COUNT=ReturnShareFrame).
    [[gnu::noinline]] bool ReturnShareFrame() {
        const benchcount::CountedFrames counted("ReturnShareFrame");
        GridManager& grid = scope->GetGridManager();
        if (!grid.AreBoardViewsReturning()) return false;
        if (!grid.StepReturnBoardObjects()) grid.ReturnBoardObjects();
        loop.Step();
        return true;
    }
    // One frame while the paths are searched and the views taken; false, stepping nothing, once
    // both are done. Apart so a profiler can count just these (BENCH_COUNT=PrepareFrame).
    [[gnu::noinline]] bool PrepareFrame() {
        const benchcount::CountedFrames counted("PrepareFrame");
        const bool preparing = scope->GetGridManager().StepBoardViews();
        if (!preparing && !scope->GetWordPathService().IsSearchPending()) return false;
        loop.Step();
        return true;
    }
    // The frame that builds the board, apart so a profiler can count just it
    // (BENCH_COUNT=BuildBoardFrame).
    [[gnu::noinline]] void BuildBoardFrame() {
        const benchcount::CountedFrames counted("BuildBoardFrame");
        StartGame();
        loop.Step();
    }
    std::vector<WordLetter*> PathOf(const std::u16string& word) {
        std::vector<WordLetter*> letters;
        const auto& paths = scope->GetWordPathService().CurrentResult()->GetPaths(word);
        if (paths.empty()) return letters;
        for (const Vorel2Int& cell : paths.front()) {
            WordLetter* letter = nullptr;
            scope->GetGridManager().TryGetWordLetterAtCell(cell, letter);
            letters.push_back(letter);
        }
        return letters;
    }

    std::u16string FirstWord() const { return level.TargetWords->front().Word; }

    const BenchLevel& bench;
    const LevelData& level;
    const BenchLevel* current;
    NamedTempDir dir;  // outlives the app, which writes its services' records as it goes
    testsupport::GameplayTestApp app;
    engine::platform::HeadlessBackend& backend;
    engine::FrameLoop& loop;
    GameplayScope* scope = nullptr;
};

}  // namespace benchgameplay
