// The saga goals in a board scope with effects and a camera: a found word flies from the word
// preview into its group and is counted on landing; the last word of a group holds the win for
// its tick; the whole-word hint view sits above the grid and leaves when its word is found.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/SagaBoard/SagaHintView.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/SagaTargetWordBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "engine/EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/BoardFixtures.h"

namespace {

// A small scope with just the managers and services that the saga goals, the word flight and the
// hint view need. The constructor does the whole set-up in three stages: create, inject,
// initialize. Build then loads a level into it.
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
        // Runs after every member has been created, since the injector walks the members and an
        // object made later would be missed.
        GetDependencyInjector().InjectDependencies(this);
        _pools->Initialize();
        _camera->Initialize();
        _fx->Initialize();
        // The pools have to be initialized before one is added, and the preview pool is in place
        // before the grid is initialized.
        BoardObjectPools::EnsurePool<WordPreview>(_pools, 1);
        // The service was created under its interface. The cast gives the tests the saga methods
        // and would yield null if another implementation were bound.
        _board = dynamic_cast<SagaTargetWordBoardService*>(_targetWords);
        _board->Initialize();
        _grid->Initialize();
    }
    // The scope routines have no work to do, because the constructor has already brought
    // everything up.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Lists every created object for the injector. _board is left out because it points to the
    // same service as _targetWords.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<SagaFlightScope, BaseScope>()
            .Walk(_pools)
            .Walk(_camera)
            .Walk(_layers)
            .Walk(_popups)
            .Walk(_fx)
            .Walk(_safeArea)
            .Walk(_objectives)
            .Walk(_wordPaths)
            .Walk(_obstacles)
            .Walk(_random)
            .Walk(_targetWords)
            .Walk(_grid);
    }
    // The board is created last, when the paths, obstacles and objectives already hold this level.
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
    // The same object as _targetWords seen through its concrete type; it is set only after the
    // injection.
    SagaTargetWordBoardService* _board = nullptr;
};

class SagaGoalFlightTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Tweens, screen and random state are global to the engine, so what an earlier test left
        // there is cleared first.
        engine::Tweens::Clear();
        engine::Screen::Reset();
        engine::Screen::SetSize(1170, 2532);
        engine::Screen::SetSafeArea({0.0f, 0.0f, 1170.0f, 2532.0f});
        // A fixed seed makes the random choices of a run repeatable.
        engine::Random::InitState(11);
        // The camera exists before the scope, whose constructor already initializes the
        // CameraManager.
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<engine::ui::Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        _scope = std::make_unique<SagaFlightScope>();
        // Rows bottom first: SEA along the bottom, EAT, then TEAS and TEAKS higher up.
        _scope->Build(MakeLevel({u"SEAK", u"EATS", u"TEAS"}, {u"SEA", u"EAT", u"TEAS", u"SEAK"}));
    }
    void TearDown() override {
        // The scope goes first, while the engine it was built on is still up; what is left of its
        // tweens is cleared after it.
        _scope.reset();
        engine::Tweens::Clear();
        engine::Screen::Reset();
        EngineFixture::TearDown();
    }
    SagaTargetWordBoardService& Board() { return *_scope->_board; }
    GridManager& Grid() { return *_scope->_grid; }
    void RunFor(float seconds) {
        // Counts game time in whole frames, so a run may go past the requested time by up to one
        // frame.
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) Frames(1);
    }
    // The word as the collect manager sends it: shown in the preview, then flown.
    void Fly(const std::u16string& word, int& hits, int& completes) {
        // The result is ignored, so a word that was already collected can be flown again. Below,
        // hits grows by 1 for index 0 and by 100 for another index, so one proper landing reads as
        // 1 and a stray callback stands out. Both counters are held by reference and must outlive
        // the flight.
        _scope->_objectives->TryCollect(word);
        Grid().GetWordPreview()->Show(word);
        Board().PlayTargetWordLetterCollectEffects(
            word, [&hits](int index) { hits += index == 0 ? 1 : 100; }, [&completes] { ++completes; });
    }

    std::unique_ptr<SagaFlightScope> _scope;
};

// The pieces of a group's template, by the names its builder gives them.
engine::GameObject& Part(const TargetWordSaga& group, const char* path) {
    // The path goes down by child names split at the slashes and must exist: the expectation
    // prints a wrong path, but the reference is taken all the same.
    engine::GameObject* part = group.GetGameObject().FindChild(path);
    EXPECT_NE(part, nullptr) << path;
    return *part;
}
engine::ui::SpriteRenderer& Sprite(const TargetWordSaga& group, const char* path) {
    return *Part(group, path).GetComponent<engine::ui::SpriteRenderer>();
}
// Includes the scale of the sprite itself but not that of its parents, so the result stays in the
// units of the group.
float Width(const engine::ui::SpriteRenderer& sprite) { return sprite.Size().x * sprite.GetTransform().LocalScale().x; }
// Tweens only, in small exact steps (the group's looks are all tweens).
void Tween(float seconds) {
    // Splits the time into equal steps of at most about 0.01 s that add up to the whole: 0.1 s
    // gives 10 steps, 0.075 s gives 8 of 0.009375 s. The small subtraction keeps rounding noise
    // from adding an extra step, and the lower limit of 1 avoids a division by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / 0.01f - 1e-4f)));
    const float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) engine::Tweens::Step(step, step);
}

TEST_F(SagaGoalFlightTest, AWordFliesIntoItsGroupAndCountsOnLanding) {
    // Groups are looked up by word length. SEA and EAT make up this one, so it starts with 2
    // words.
    TargetWordSaga* threes = Board().GetGroupView(3);
    ASSERT_NE(threes, nullptr);
    int hits = 0;
    int completes = 0;
    Fly(u"SEA", hits, completes);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 2);  // still in the air
    EXPECT_EQ(completes, 0);
    Frames(2);
    EXPECT_FALSE(Grid().GetWordPreview()->IsShowing());  // the word left the preview

    // Long enough for the flight, the landing and the fade after which the count falls.
    RunFor(1.5f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1);
    // The service and the view keep separate counts, which must agree once the landing is over.
    EXPECT_EQ(threes->RemainingWordCount(), 1);
    EXPECT_FALSE(threes->IsShowingCompleted());
    EXPECT_FLOAT_EQ(Board().GetLevelWinFadeDelay(), 0.0f);  // not the group's last word

    // Counted once: the same word again changes nothing.
    Fly(u"SEA", hits, completes);
    // The objectives refuse the second SEA but the flight still plays, so the board itself has to
    // keep from counting it again.
    RunFor(1.5f);
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1);
}

TEST_F(SagaGoalFlightTest, TheLastWordOfAGroupHoldsTheWinUntilItsTickSettles) {
    TargetWordSaga* fours = Board().GetGroupView(4);
    ASSERT_NE(fours, nullptr);
    int hits = 0;
    int completes = 0;
    Fly(u"TEAS", hits, completes);
    // TEAS has to be down before SEAK starts, so that SEAK is clearly the last word of the group.
    RunFor(1.5f);
    Fly(u"SEAK", hits, completes);
    while (hits < 2 && engine::Time::GameTime() < 10.0) Frames(1);
    // The loop stops on the first frame with both landings, when the tick is still to come. Its
    // limit of 10 s only keeps a lost landing from looping forever, and this assertion reports
    // that case.
    ASSERT_EQ(hits, 2);
    // Right at the landing the win waits for the tick; once it has settled, it does not.
    const float delay = Board().GetLevelWinFadeDelay();
    // The win has to wait, but not longer than the group needs to finish its tick. The small
    // tolerance absorbs float rounding.
    EXPECT_GT(delay, 0.0f);
    EXPECT_LE(delay, fours->GetSecondsUntilCompletedTickEnds() + 1e-4f);
    RunFor(delay + 0.1f);
    EXPECT_FLOAT_EQ(Board().GetLevelWinFadeDelay(), 0.0f);
    EXPECT_EQ(Board().GetRemainingWordCount(4), 0);
    EXPECT_TRUE(fours->IsShowingCompleted());
}

TEST_F(SagaGoalFlightTest, HintViewSitsAboveTheGridAndLeavesWhenItsWordIsFound) {
    // The resting height, read before a hint exists, is the base for both the raised and the
    // restored position.
    const float previewY = Grid().GetWordPreview()->GetTransform().LocalPosition().y;
    ASSERT_TRUE(Board().TryRevealNextHintLetter(nullptr));
    SagaHintView* hint = Board().GetHintView();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(Board().HintViewTransform(), &hint->GetTransform());
    // The view is placed relative to the top of the grid, so it follows the height of the board
    // and has no fixed position.
    EXPECT_NEAR(hint->GetTransform().LocalPosition().y,
                Grid().GetGridTopY() + SagaTargetWordBoardService::HINT_VIEW_GRID_Y_OFFSET, 1e-5f);
    EXPECT_EQ(hint->Word(), Board().HintWord());
    EXPECT_EQ(hint->RevealedLetterCount(), 1);
    // The preview makes room for the hint by moving up by a fixed offset.
    EXPECT_NEAR(Grid().GetWordPreview()->GetTransform().LocalPosition().y, previewY + GridManager::PREVIEW_HINT_VIEW_Y_OFFSET,
                1e-5f);

    // Found by a swipe: the hint ends at the flight's start and the preview moves back down.
    int hits = 0;
    int completes = 0;
    // Flying the word of the hint itself takes the path of a player who finds it without revealing
    // the rest.
    Fly(Board().HintWord(), hits, completes);
    Frames(2);
    EXPECT_TRUE(Board().HintWord().empty());
    EXPECT_EQ(Board().GetHintView(), nullptr);
    EXPECT_NEAR(Grid().GetWordPreview()->GetTransform().LocalPosition().y, previewY, 1e-5f);
    RunFor(1.5f);
    EXPECT_EQ(completes, 1);

    // A saved hint comes back with its letters shown; a count past the word shows all of it.
    Board().ApplyHintTargetWordProgress({HintTargetWordProgress{"TEAS", 9, std::nullopt}}, {});
    ASSERT_NE(Board().GetHintView(), nullptr);
    // The saved count of 9 is cut to the four letters of TEAS, which also makes the hint count as
    // fully revealed below.
    EXPECT_EQ(Board().GetHintView()->RevealedLetterCount(), 4);
    std::u16string full;
    EXPECT_TRUE(Board().TryGetFullyRevealedHintWord(full));
    EXPECT_EQ(full, u"TEAS");
}

TEST_F(SagaGoalFlightTest, AGroupLaysItsSlotsOutCentredAndSizesItsFrameGlowAndCounterByTheLength) {
    TargetWordSaga& group = *Board().GetGroupView(3);
    // Both relations are measured on the group as the board built it, then used as constants for
    // every length in the table. The glow exceeds the frame by one margin on each side, and the
    // star radius grows in proportion to the frame.
    const float glowOffset = Width(Sprite(group, "Glow")) - Width(Sprite(group, "Frame"));
    const float starsPerWidth =
        Part(group, "StarsEffect").GetComponent<engine::ui::ParticleSystem>()->ShapeRadius() / Width(Sprite(group, "Frame"));
    EXPECT_NEAR(glowOffset, 2.0f * TargetWordSaga::GLOW_MARGIN, 1e-5f);
    // Lengths past twelve are capped: 15 letters still give 12 slots and the width that goes with
    // them.
    struct Case {
        int length;
        int slots;  // in use: the template has twelve
    };
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{7, 7}, Case{12, 12}, Case{15, 12}}) {
        SCOPED_TRACE(c.length);
        // The same group is initialized again and again, so nothing of the previous length may
        // remain. The 2 is the word count shown on the counter.
        group.Initialize(c.length, 2);
        // Each slot adds 0.2585 to a fixed 0.406. Three slots give 0.7755 + 0.406 = 1.1815, and
        // twelve give 3.508.
        const float width = 0.2585f * static_cast<float>(c.slots) + 0.406f;
        EXPECT_FLOAT_EQ(group.GetContentWidth(), width);
        EXPECT_EQ(group.Visual().ActiveLetterCount(), c.slots);
        engine::GameObject& letters = Part(group, "Letters");
        // Slots are switched off when unused, not removed, so the number of children stays the
        // same for each length.
        ASSERT_EQ(letters.ChildCount(), TargetWordSaga::SLOT_COUNT);
        // Half the distance between the first and last slot centre. For three slots it is 0.2585,
        // which puts the centres at -0.2585, 0 and 0.2585.
        const float half = 0.2585f * static_cast<float>(c.slots - 1) / 2.0f;
        for (int i = 0; i < letters.ChildCount(); ++i) {
            engine::GameObject& slot = letters.GetChild(i);
            ASSERT_EQ(slot.ActiveSelf(), i < c.slots) << i;
            if (i < c.slots) {
                EXPECT_NEAR(slot.GetTransform().LocalPosition().x, 0.2585f * static_cast<float>(i) - half, 1e-5f);
            }
        }
        // All three frames get the same width, so changing from one look to another does not alter
        // the size of the group.
        for (const char* frame : {"Frame", "DoneFrame", "WrongFrame"}) {
            EXPECT_NEAR(Width(Sprite(group, frame)), width, 1e-5f) << frame;
        }
        EXPECT_NEAR(Width(Sprite(group, "Glow")), width + glowOffset, 1e-5f);
        // The glow is laid out with the group but stays invisible until a word lands.
        EXPECT_FLOAT_EQ(Sprite(group, "Glow").GetColor().a, 0.0f);
        EXPECT_NEAR(Part(group, "StarsEffect").GetComponent<engine::ui::ParticleSystem>()->ShapeRadius(), starsPerWidth * width,
                    1e-5f);
        // The counter hangs on the right edge, moved in by 0.072: for three slots that is 0.59075
        // - 0.072 = 0.51875.
        EXPECT_NEAR(Part(group, "Counter").GetTransform().LocalPosition().x, width / 2.0f - 0.072f, 1e-5f);
        EXPECT_EQ(Part(group, "Counter/CounterText").GetComponent<engine::ui::Text>()->GetText(), "2");
    }
    EXPECT_FLOAT_EQ(group.GetContentHeight(), TargetWordSaga::FRAME_HEIGHT);
    // The group still has words left and no tick is running, yet the time is not zero: it covers a
    // tick that is still to be played.
    EXPECT_NEAR(group.GetSecondsUntilCompletedTickEnds(), 1.1101f, 1e-4f);
}

TEST_F(SagaGoalFlightTest, ALandedWordCoversTheSlotsBouncesTheGroupAndFadesOutBeforeTheCountFalls) {
    TargetWordSaga& group = *Board().GetGroupView(3);
    ASSERT_EQ(group.RemainingWordCount(), 2);
    std::vector<std::string> calls;
    // The first callback marks the end of the bounce and the second the moment the word is gone.
    // Their order is what the service builds on.
    group.PlayWordFoundAnimation(
        u"SEA", [&] { calls.push_back("bounce"); }, [&] { calls.push_back("hidden"); });
    // The path leads to one slot of the group, which is taken as the sample for the others.
    engine::ui::SpriteRenderer& slot = Sprite(group, "Letters/Slot/PreviewArea/SlotBackground");
    const float slotAlpha = 1.0f;
    EXPECT_EQ(group.ShownWord(), u"SEA");
    EXPECT_FLOAT_EQ(slot.GetColor().a, 0.0f);  // the word covers its slots
    Tween(0.1f);
    EXPECT_NEAR(group.GetTransform().LocalScale().x, 0.9f, 1e-3f);
    // At 0.1 of 0.15 s the ease gives sin(2/3 * 90 degrees) = sin(60 degrees) = 0.866.
    EXPECT_NEAR(Sprite(group, "Glow").GetColor().a, 0.866f, 0.01f);  // OutSine up to its peak at 0.15 s
    Tween(0.15f);
    EXPECT_EQ(calls, std::vector<std::string>{"bounce"});  // at 0.24 s
    EXPECT_FLOAT_EQ(group.GetTransform().LocalScale().x, 1.0f);
    engine::ui::Text& word = *Part(group, "MainText").GetComponent<engine::ui::Text>();
    EXPECT_FLOAT_EQ(word.GetColor().a, 1.0f);  // the fade starts at 0.25 s
    // 0.40 s in total: the word fades out and the slots fade in, both about half way. The next
    // step reaches 0.56 s, when both are done.
    Tween(0.15f);
    EXPECT_NEAR(word.GetColor().a, 0.5f, 0.1f);
    EXPECT_NEAR(slot.GetColor().a, slotAlpha * 0.5f, 0.1f);  // not the last word: the slots come back
    Tween(0.16f);
    EXPECT_EQ(calls, (std::vector<std::string>{"bounce", "hidden"}));
    EXPECT_TRUE(group.ShownWord().empty());
    EXPECT_FLOAT_EQ(slot.GetColor().a, slotAlpha);
    EXPECT_TRUE(Part(group, "Letters/Slot/PreviewArea").ActiveSelf());

    // The group's last word leaves the slots hidden for the tick.
    group.SetRemainingWordCount(1);
    calls.clear();
    group.PlayWordFoundAnimation(
        u"EAT", [&] { calls.push_back("bounce"); }, [&] { calls.push_back("hidden"); });
    Tween(0.4f);
    // At the same 0.40 s the slots of the first landing were half visible again; for the last word
    // they do not come back.
    EXPECT_FLOAT_EQ(slot.GetColor().a, 0.0f);
    Tween(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"bounce", "hidden"}));
    EXPECT_FALSE(Part(group, "Letters/Slot/PreviewArea").ActiveSelf());

    // Handing the group back mid-landing calls nobody; stopping the repeat look finishes a landing.
    group.PlayWordFoundAnimation(
        u"SEA", [&] { calls.push_back("late"); }, [&] { calls.push_back("late"); });
    // Reset drops both callbacks of the running landing, so the list keeps the two entries from
    // EAT even after a full second.
    group.Reset();
    Tween(1.0f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(group.GetTransform().LocalScale().x, 1.0f);
    // A group that was reset has to be initialized again before it can show another landing.
    group.Initialize(3, 2);
    group.PlayWordFoundAnimation(
        u"SEA", [&] { calls.push_back("bounce"); }, [&] { calls.push_back("hidden"); });
    // The landing is brought to its end in this call: both callbacks run without a tween step,
    // taking the list from 2 to 4, and the slots are back at full alpha.
    group.StopAlreadyFoundAnimation();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FLOAT_EQ(slot.GetColor().a, slotAlpha);
}

TEST_F(SagaGoalFlightTest, TheCounterPunchesDipsAndSettlesAndTheCompletedTickGrowsDipsWithTheFrameAndSettles) {
    TargetWordSaga& group = *Board().GetGroupView(3);
    engine::Transform& counter = Part(group, "Counter").GetTransform();
    group.PlayCountDecreaseAnimation(1);
    // Running totals: the peak of 1.25 at 0.11 s, the dip to 0.95 at 0.24 s and rest at 0.35 s.
    // The number changes between the first two, while the counter is large.
    Tween(0.11f);
    EXPECT_NEAR(counter.LocalScale().x, 1.25f, 0.01f);
    EXPECT_EQ(Part(group, "Counter/CounterText").GetComponent<engine::ui::Text>()->GetText(), "2");  // changes at the peak
    Tween(0.13f);
    EXPECT_NEAR(counter.LocalScale().x, 0.95f, 1e-3f);
    EXPECT_EQ(Part(group, "Counter/CounterText").GetComponent<engine::ui::Text>()->GetText(), "1");
    Tween(0.11f);
    EXPECT_NEAR(counter.LocalScale().x, 1.0f, 1e-3f);

    // The tick passes its size 0.150 s into its scale-down (the ease from 2.2 to 0.9 crosses 1).
    EXPECT_NEAR(group.Visual().GetCompletedTickDipStart(), 0.150f, 2e-3f);
    // Going to 0 and back to 1 shows that the instant change can also undo the completed look, and
    // it leaves the group unfinished for the animation below.
    group.ApplyCountInstant(0);
    EXPECT_TRUE(group.IsShowingCompleted());
    group.ApplyCountInstant(1);
    group.PlayCompletedAnimation();
    engine::ui::SpriteRenderer& tick = Sprite(group, "Tick");
    engine::ui::SpriteRenderer& frame = Sprite(group, "Frame");
    engine::ui::SpriteRenderer& done = Sprite(group, "DoneFrame");
    // The group counts as completed from the start of the animation, although the tick has yet to
    // grow and the done frame is still transparent.
    EXPECT_TRUE(group.IsShowingCompleted());
    EXPECT_FALSE(Part(group, "Letters").ActiveSelf());
    EXPECT_FLOAT_EQ(done.GetColor().a, 0.0f);
    // The counter has to be gone before the tick reaches its full size.
    Tween(0.12f);
    EXPECT_FALSE(Part(group, "Counter").ActiveSelf());
    Tween(0.07f);  // 0.19 s: the tick at its peak, the frame not dipping yet
    EXPECT_NEAR(tick.GetTransform().LocalScale().x, 2.2f, 0.02f);
    EXPECT_NEAR(frame.GetTransform().LocalScale().x, 1.0f, 1e-3f);
    Tween(0.18f);  // 0.37 s: the tick at its dip, the frame just past its dip start
    EXPECT_NEAR(tick.GetTransform().LocalScale().x, 0.9f, 0.02f);
    // The frame begins its dip when the shrinking tick passes size 1, at about 0.19 + 0.15 = 0.34
    // s, so at 0.37 s it is already clearly smaller.
    EXPECT_LT(frame.GetTransform().LocalScale().x, 0.95f);
    EXPECT_GT(done.GetColor().a, 0.0f);  // its fade-in began at 0.36 s
    Tween(0.2f);                         // 0.57 s: everything settled, the frame fading out
    EXPECT_NEAR(tick.GetTransform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(frame.GetTransform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(done.GetColor().a, 245.0f / 255.0f, 0.01f);  // back at its template alpha
    EXPECT_TRUE(frame.GetGameObject().ActiveSelf());
    Tween(0.2f);
    // At 0.77 s the ordinary frame has faded out and is switched off, leaving only the done frame
    // to be seen and touched.
    EXPECT_FALSE(frame.GetGameObject().ActiveSelf());
    EXPECT_TRUE(group.ContainsWorldPoint(group.GetWorldPosition()));  // the done frame takes the tap now
}

TEST_F(SagaGoalFlightTest, AWordFoundAgainShowsOnTheWarningFrameShakesAndHoldsThenTheGroupLooksAsBefore) {
    TargetWordSaga& group = *Board().GetGroupView(3);
    // The shake moves the group itself, so its resting place is the reference for each offset and
    // for the return.
    const float x = group.GetTransform().LocalPosition().x;
    // The 0.1 s delay holds back only the shake. The warning frame and the word replace the normal
    // look at once, as the next checks show before any time has passed.
    group.PlayAlreadyFoundAnimation(u"SEA", 0.1f);
    EXPECT_TRUE(Part(group, "WrongFrame").ActiveSelf());
    EXPECT_FALSE(Part(group, "Frame").ActiveSelf());
    EXPECT_FALSE(Part(group, "Letters/Slot/PreviewArea").ActiveSelf());
    EXPECT_EQ(group.ShownWord(), u"SEA");
    // Three moves of 0.075 s after the delay: right, left, right, then back.
    const float expected[] = {0.05f, -0.05f, 0.05f, 0.0f};
    // Uses up the delay, so that each step of the loop ends exactly where one move ends.
    Tween(0.1f);
    for (float offset : expected) {
        Tween(0.075f);
        EXPECT_NEAR(group.GetTransform().LocalPosition().x, x + offset, 1e-3f);
    }
    // 0.40 s of the hold are over here; the next 0.06 s carry it past 0.45 s.
    Tween(0.4f);
    EXPECT_TRUE(group.IsPlayingAlreadyFound());  // the 0.45 s hold
    Tween(0.06f);
    EXPECT_FALSE(group.IsPlayingAlreadyFound());
    EXPECT_FALSE(Part(group, "WrongFrame").ActiveSelf());
    EXPECT_TRUE(Part(group, "Frame").ActiveSelf());
    EXPECT_TRUE(group.ShownWord().empty());

    // On a completed group the done look steps aside and returns; a stop mid-shake puts it back.
    group.ApplyCountInstant(0);
    group.PlayAlreadyFoundAnimation(u"SEA", 0.0f);
    EXPECT_FALSE(Part(group, "DoneFrame").ActiveSelf());
    EXPECT_FALSE(Part(group, "Tick").ActiveSelf());
    // Stops the group away from its resting place, in the second move of the shake.
    Tween(0.1f);
    group.StopAlreadyFoundAnimation();
    // Compared without a wide tolerance: stopping puts the group exactly back, so repeated stops
    // cannot make it drift.
    EXPECT_FLOAT_EQ(group.GetTransform().LocalPosition().x, x);
    EXPECT_TRUE(Part(group, "DoneFrame").ActiveSelf());
    EXPECT_TRUE(Part(group, "Tick").ActiveSelf());
    // Only the done look returns. The ordinary frame must stay off, since the group is still
    // completed.
    EXPECT_FALSE(Part(group, "Frame").ActiveSelf());
    EXPECT_FALSE(Part(group, "WrongFrame").ActiveSelf());
}

TEST_F(SagaGoalFlightTest, AWordFoundAgainWhileItsGroupStillLandsItFinishesTheLandingFirst) {
    TargetWordSaga& group = *Board().GetGroupView(3);
    int hits = 0;
    int completes = 0;
    // The loop after this stops on the very frame of the landing, when the letters have arrived
    // but the count has not fallen.
    Fly(u"SEA", hits, completes);
    while (hits == 0 && engine::Time::GameTime() < 10.0) Frames(1);
    ASSERT_EQ(hits, 1);
    // The case needs a landing in progress. A count of 1 here would mean that there is nothing
    // left to interrupt.
    ASSERT_EQ(group.RemainingWordCount(), 2) << "the landing had already ended";

    // Finishes the landing before the repeat starts, so the count falls from 2 to 1 and the bounce
    // scale returns to 1 within this call.
    Board().PlayTargetWordFoundFeedback(u"SEA", 0.1f);  // swiped again at once
    EXPECT_EQ(Board().GetRemainingWordCount(3), 1) << "the landing's count waits behind the repeat";
    EXPECT_EQ(group.RemainingWordCount(), 1);
    EXPECT_FLOAT_EQ(group.GetTransform().LocalScale().x, 1.0f);
    engine::ui::Text& word = *Part(group, "MainText").GetComponent<engine::ui::Text>();
    // The fade of the landing would be over by now and would have hidden the word if it were still
    // running. The repeat lasts 0.1 s of delay, 0.3 s of shake and 0.45 s of hold, 0.85 s in all,
    // so it has to be playing still.
    Tween(0.6f);  // past the end of the landing's own word fade
    EXPECT_TRUE(group.IsPlayingAlreadyFound());
    EXPECT_EQ(group.ShownWord(), u"SEA") << "the landing hid the word shown again";
    EXPECT_FLOAT_EQ(word.GetColor().a, 1.0f);
    EXPECT_TRUE(Part(group, "WrongFrame").ActiveSelf());
}

TEST_F(SagaGoalFlightTest, TheGoalsPanelGrowsItsSidesAndTabAroundTheRowsWithTheHeaderOnTheTab) {
    TargetWordSagaBackground& panel = *Board().GetBackgroundView();
    engine::ui::SpriteRenderer& left = *panel.LeftPiece();
    engine::ui::SpriteRenderer& middle = *panel.MiddlePiece();
    engine::ui::SpriteRenderer& right = *panel.RightPiece();
    // The first case is narrow enough to keep the smallest side width of 1.9. In the second the
    // sides must reach half the content, 3.0, plus a margin of 0.275, less the part already
    // covered by the middle piece.
    struct Case {
        float contentWidth, contentHeight, sideWidth;
    };
    // Distance from the centre of the panel to the inner edge of a side piece, which lies a little
    // under the middle piece.
    const float inner = TargetWordSagaBackground::MIDDLE_HALF_WIDTH - TargetWordSagaBackground::SIDE_OVERLAP;
    for (const Case c : {Case{1.0f, 0.46f, 1.9f}, Case{6.0f, 0.966f, 3.0f + 0.275f - inner}}) {
        SCOPED_TRACE(c.contentWidth);
        // The second case reuses the panel of the first, so the sizes have to be set anew and not
        // added to the old ones.
        panel.Initialize(c.contentWidth, c.contentHeight);
        EXPECT_NEAR(left.Size().x, c.sideWidth, 1e-5f);
        EXPECT_NEAR(right.Size().x, c.sideWidth, 1e-5f);
        // The middle piece carries the header and keeps its width; wider content is taken up by
        // the sides alone.
        EXPECT_NEAR(middle.Size().x, 2.0f * TargetWordSagaBackground::MIDDLE_HALF_WIDTH, 1e-5f);
        // The sides reach the vertical margin past the content; the tab rises above them.
        const float sideTop = left.GetTransform().LocalPosition().y + left.Size().y / 2.0f;
        const float sideBottom = left.GetTransform().LocalPosition().y - left.Size().y / 2.0f;
        // For a height of 0.46 the sides reach 0.23 + 0.32 = 0.55 above and below the centre; for
        // 0.966 they reach 0.803.
        EXPECT_NEAR(sideTop, c.contentHeight / 2.0f + 0.32f, 1e-5f);
        EXPECT_NEAR(sideBottom, -c.contentHeight / 2.0f - 0.32f, 1e-5f);
        const float middleTop = middle.GetTransform().LocalPosition().y + middle.Size().y / 2.0f;
        EXPECT_NEAR(middleTop, sideTop + TargetWordSagaBackground::TAB_HEIGHT, 1e-5f);
        // The edge computed from a height must agree with where the middle piece really ends.
        EXPECT_NEAR(panel.GetMiddleTopEdge(c.contentHeight - 0.36f), middleTop, 1e-5f);
        // Half the tab height below the top is the centre line of the tab, so the header moves
        // with it as the content grows.
        EXPECT_NEAR(panel.Header()->GetTransform().LocalPosition().y, middleTop - TargetWordSagaBackground::TAB_HEIGHT / 2.0f,
                    1e-5f);
        // The tap box spans all three pieces.
        const engine::Vector3 origin = panel.GetTransform().Position();
        // The sizes above are local to the panel, while the touch test takes world points, so the
        // offsets have to be scaled.
        const float scale = panel.GetTransform().LossyScale().x;
        // A point 0.01 inside the left edge hits and one 0.01 outside the right edge misses, which
        // pins the box to the outer edges of the sides.
        EXPECT_TRUE(panel.ContainsWorldPoint({origin.x - (inner + c.sideWidth - 0.01f) * scale, origin.y, 0.0f}));
        EXPECT_FALSE(panel.ContainsWorldPoint({origin.x + (inner + c.sideWidth + 0.01f) * scale, origin.y, 0.0f}));
        EXPECT_TRUE(
            panel.ContainsWorldPoint({origin.x, origin.y + (middleTop - 0.01f) * panel.GetTransform().LossyScale().y, 0.0f}));
    }
    // Brings the panel back to its default size after the wide case. The middle piece sits half a
    // tab height above the centre because it rises by the tab on the upper side only.
    panel.Reset();
    EXPECT_NEAR(left.Size().y, TargetWordSagaBackground::SIDE_DEFAULT_HEIGHT, 1e-5f);
    EXPECT_NEAR(left.Size().x, 1.9f, 1e-5f);
    EXPECT_NEAR(middle.GetTransform().LocalPosition().y, TargetWordSagaBackground::TAB_HEIGHT / 2.0f, 1e-5f);
}

}  // namespace
