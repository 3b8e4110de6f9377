// The saga goals in a board scope with effects and a camera: a found word flies from the word
// preview into its group and is counted on landing; the last word of a group holds the win for
// its tick; the whole-word hint view sits above the grid and leaves when its word is found.
#include <gtest/gtest.h>

#include <memory>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/SagaBoard/SagaHintView.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/SagaTargetWordBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "src/GameplayScope/Support/BoardFixtures.h"
#include "engine/EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"

namespace {

// A board scope for saga goals. On top of the board services it has UI layers, popups and visual
// effects, which a flying word needs, and it puts the saga implementation behind the target word
// interface.
class SagaFlightScope final : public BaseScope {
public:
    SagaFlightScope() : BaseScope(nullptr, "SagaFlightScope") {
        CreateManager(_pools, Container());
        CreateManager(_camera, Container());
        CreateManager(_layers, Container());
        CreateService(_popups);
        CreateManager(_fx, Container());
        CreateService(_safeArea);
        CreateService(_objectives);
        CreateService(_wordPaths);
        CreateService(_obstacles);
        CreateService(_random);
        CreateService<ITargetWordService, SagaTargetWordBoardService>(_targetWords);
        CreateManager(_grid, Container());
        GetDependencyInjector().InjectDependencies(this);
        // Initialisation follows injection and goes from the bottom up: pools, camera and effects,
        // then the preview pool, and only then the saga board and the grid.
        _pools->Initialize();
        _camera->Initialize();
        _fx->Initialize();
        BoardObjectPools::EnsurePool<WordPreview>(_pools, 1);
        // The tests need saga-only calls such as GetGroupView and HintWord, so the concrete type
        // is recovered here. The cast relies on the class named in the CreateService call above;
        // with another class it would give null.
        _board = dynamic_cast<SagaTargetWordBoardService*>(_targetWords);
        _board->Initialize();
        _grid->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // _board is left out because it points to the same object as _targetWords, which is walked.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<SagaFlightScope, BaseScope>()
            .Walk(_pools).Walk(_camera).Walk(_layers).Walk(_popups).Walk(_fx).Walk(_safeArea).Walk(_objectives)
            .Walk(_wordPaths).Walk(_obstacles).Walk(_random).Walk(_targetWords).Walk(_grid);
    }
    // Same order as the game's setup: paths, obstacles and objectives first, the grid last. The
    // mode is fixed to the saga journey.
    void Build(const LevelData& level) {
        _wordPaths->FindWordPaths(level);
        _obstacles->Setup(level);
        _objectives->SetObjectives(level.TargetWords, level.ExtraWords);
        _grid->CreateBoard(level, 0, GameMode::SagaJourney);
    }

    ObjectPoolManager* _pools = nullptr;
    CameraManager* _camera = nullptr;
    UILayerManager* _layers = nullptr;
    PopupQueueService* _popups = nullptr;
    VisualFXManager* _fx = nullptr;
    SafeAreaService* _safeArea = nullptr;
    ObjectiveService* _objectives = nullptr;
    WordPathService* _wordPaths = nullptr;
    ObstacleService* _obstacles = nullptr;
    RandomService* _random = nullptr;
    ITargetWordService* _targetWords = nullptr;
    GridManager* _grid = nullptr;
    // A second, typed view of _targetWords, not another service.
    SagaTargetWordBoardService* _board = nullptr;
};

// Gives each test a fresh saga board with a known screen, camera and random seed, plus helpers to
// send a word flying and let time pass.
class SagaGoalFlightTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Tweens and screen settings are shared by the whole process, so they are cleared here and
        // again in TearDown; otherwise one test could disturb the next.
        engine::Tweens::Clear();
        engine::Screen::Reset();
        engine::Screen::SetSize(1170, 2532);
        // The safe area covers the full 1170 by 2532 screen, so no inset shifts the layout.
        engine::Screen::SetSafeArea({0.0f, 0.0f, 1170.0f, 2532.0f});
        engine::Random::InitState(11);
        // The camera object must exist before the scope, whose constructor initialises the camera
        // manager.
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<engine::ui::Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        // The level has two words of three letters (SEA, EAT) and two of four (TEAS, SEAK), so
        // groups 3 and 4 both start with two words to find.
        _scope = std::make_unique<SagaFlightScope>();
        // Rows bottom first: SEA along the bottom, EAT, then TEAS and TEAKS higher up.
        _scope->Build(MakeLevel({u"SEAK", u"EATS", u"TEAS"}, {u"SEA", u"EAT", u"TEAS", u"SEAK"}));
    }
    void TearDown() override {
        // The scope is destroyed before the remaining tweens are dropped, and the engine fixture
        // closes last.
        _scope.reset();
        engine::Tweens::Clear();
        engine::Screen::Reset();
        EngineFixture::TearDown();
    }
    SagaTargetWordBoardService& Board() { return *_scope->_board; }
    GridManager& Grid() { return *_scope->_grid; }
    // Steps whole frames until the game clock has moved on by the given time, so the last frame
    // may run slightly past it.
    void RunFor(float seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) Frames(1);
    }
    // The word as the collect manager sends it: shown in the preview, then flown.
    void Fly(const std::u16string& word, int& hits, int& completes) {
        // The objective is marked as collected before anything moves. The group's own count
        // follows only when the word lands, and the tests below rely on that gap.
        _scope->_objectives->TryCollect(word);
        Grid().GetWordPreview()->Show(word);
        // A hit with index 0 adds 1 and any other index adds 100, so a total of 1 proves a single
        // hit at index 0, while a stray second hit with index 1 would give 101. Both counters are
        // captured by reference and must outlive the flight.
        Board().PlayTargetWordLetterCollectEffects(word, [&hits](int index) { hits += index == 0 ? 1 : 100; },
                                                   [&completes] { ++completes; });
    }

    std::unique_ptr<SagaFlightScope> _scope;
};

TEST_F(SagaGoalFlightTest, AWordFliesIntoItsGroupAndCountsOnLanding) {
    // Groups are looked up by word length, so 3 finds the group of SEA and EAT.
    TargetWordSaga* threes = Board().GetGroupView(3);
    ASSERT_NE(threes, nullptr);
    int hits = 0;
    int completes = 0;
    Fly(u"SEA", hits, completes);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 2);  // still in the air
    EXPECT_EQ(completes, 0);
    Frames(2);
    EXPECT_FALSE(Grid().GetWordPreview()->IsShowing());  // the word left the preview

    // Long enough for the whole flight, so landing and completion have both happened when the
    // checks run.
    RunFor(1.5f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 1);
    // SEA has landed and EAT is still open: 2 - 1 = 1. The board service and the group view must
    // agree on it.
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1);
    EXPECT_EQ(threes->RemainingWordCount(), 1);
    EXPECT_FALSE(threes->IsShowingCompleted());
    EXPECT_FLOAT_EQ(Board().GetLevelWinFadeDelay(), 0.0f);  // not the group's last word

    // Counted once: the same word again changes nothing.
    Fly(u"SEA", hits, completes);
    // The repeat runs its full time as well, so a late second count would show up in the next
    // check.
    RunFor(1.5f);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1);
}

TEST_F(SagaGoalFlightTest, TheLastWordOfAGroupHoldsTheWinUntilItsTickSettles) {
    TargetWordSaga* fours = Board().GetGroupView(4);
    ASSERT_NE(fours, nullptr);
    int hits = 0;
    int completes = 0;
    // TEAS lands first and leaves SEAK as the last open word of the group.
    Fly(u"TEAS", hits, completes);
    RunFor(1.5f);
    // The second flight is stepped frame by frame up to its hit instead of for a fixed time,
    // because the delay shrinks as the tick plays and has to be read right at the landing.
    Fly(u"SEAK", hits, completes);
    while (hits < 2 && engine::Time::GameTime() < 10.0) Frames(1);
    // The counter carries over: one hit from TEAS and one from SEAK make 2. This also fails if the
    // loop above ran out of time.
    ASSERT_EQ(hits, 2);
    // Right at the landing the win waits for the tick; once it has settled, it does not.
    const float delay = Board().GetLevelWinFadeDelay();
    EXPECT_GT(delay, 0.0f);
    // The win may wait for the tick but not longer than the tick still has to run; the small slack
    // absorbs float rounding.
    EXPECT_LE(delay, fours->GetSecondsUntilCompletedTickEnds() + 1e-4f);
    // Waits out exactly the reported delay plus a small margin, which checks that the number was
    // honest.
    RunFor(delay + 0.1f);
    EXPECT_FLOAT_EQ(Board().GetLevelWinFadeDelay(), 0.0f);
    EXPECT_EQ(Board().GetRemainingWordCount(4), 0);
    EXPECT_TRUE(fours->IsShowingCompleted());
}

TEST_F(SagaGoalFlightTest, HintViewSitsAboveTheGridAndLeavesWhenItsWordIsFound) {
    // Taken before a hint exists, as the base for both the raised and the restored preview
    // position.
    const float previewY = Grid().GetWordPreview()->GetTransform().LocalPosition().y;
    // The first reveal also picks the hint word and creates its view. The test does not assume
    // which word is picked and compares with HintWord instead.
    ASSERT_TRUE(Board().TryRevealNextHintLetter(nullptr));
    SagaHintView* hint = Board().GetHintView();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(Board().HintViewTransform(), &hint->GetTransform());
    EXPECT_NEAR(hint->GetTransform().LocalPosition().y, Grid().GetGridTopY() + SagaTargetWordBoardService::HINT_VIEW_GRID_Y_OFFSET,
                1e-5f);
    EXPECT_EQ(hint->Word(), Board().HintWord());
    EXPECT_EQ(hint->RevealedLetterCount(), 1);
    // The preview makes room for the hint view by moving a fixed offset from its earlier height.
    EXPECT_NEAR(Grid().GetWordPreview()->GetTransform().LocalPosition().y, previewY + GridManager::PREVIEW_HINT_VIEW_Y_OFFSET,
                1e-5f);

    // Found by a swipe: the hint ends at the flight's start and the preview moves back down.
    int hits = 0;
    int completes = 0;
    Fly(Board().HintWord(), hits, completes);
    // Two frames are enough for the flight to start, well before the word lands, so the hint must
    // already be gone here.
    Frames(2);
    EXPECT_TRUE(Board().HintWord().empty());
    EXPECT_EQ(Board().GetHintView(), nullptr);
    EXPECT_NEAR(Grid().GetWordPreview()->GetTransform().LocalPosition().y, previewY, 1e-5f);
    // The flight still has to finish normally although the hint it began with has been removed.
    RunFor(1.5f);
    EXPECT_EQ(completes, 1);

    // A saved hint comes back with its letters shown; a count past the word shows all of it.
    Board().ApplyHintTargetWordProgress({HintTargetWordProgress{"TEAS", 9, std::nullopt}}, {});
    ASSERT_NE(Board().GetHintView(), nullptr);
    // The saved count of 9 is cut to the four letters of TEAS.
    EXPECT_EQ(Board().GetHintView()->RevealedLetterCount(), 4);
    std::u16string full;
    // With all four letters showing, the hint word is reported as fully revealed.
    EXPECT_TRUE(Board().TryGetFullyRevealedHintWord(full));
    EXPECT_EQ(full, u"TEAS");
}

}  // namespace
