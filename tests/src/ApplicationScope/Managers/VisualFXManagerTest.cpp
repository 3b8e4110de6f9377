/*
 * Drives the visual effects manager through whole effects in simulated time and checks which
 * callbacks run, when, how often and in what order. Tests place start and target points, ask the
 * manager for an effect, then step frames and compare a call log or a counter with exact
 * expectations. Nearly all of them end by checking that no effect is still active, or that collect
 * state and popup queue holds are released. Callbacks write to locals by reference, so each test
 * runs time on, or resets, before those locals go away. A second fixture repeats a smaller check
 * with object pools switched on.
 */
#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "ApplicationScope/Animations/CoinCurrencyCollect.h"
#include "ApplicationScope/Animations/DailyPuzzleCurrencyCollect.h"
#include "ApplicationScope/Animations/ExtraWordCollectEffect.h"
#include "ApplicationScope/Animations/HintBoosterEffect.h"
#include "ApplicationScope/Animations/LetterCollectToTargetEffect.h"
#include "ApplicationScope/Animations/WordCellDisappearEffect.h"
#include "engine/core/Random.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EffectsTestSupport.h"

using effectstest::CallLog;
using effectstest::EffectsTest;

namespace {

class VisualFXManagerTest : public EffectsTest {};

// The spawn callback runs inside the play call itself, before a frame passes, while the hit waits
// for the flight. Comparing the whole log, not just counts, pins both the order and the absence of
// repeats.
TEST_F(VisualFXManagerTest, ExtraWordFlightSpawnsHitsAndCompletesOnceInOrder) {
    CallLog log;
    engine::Transform& from = MakePoint("Preview", {0.0f, -3.0f, 0.0f});
    engine::Transform& to = MakePoint("Meter", {2.0f, 4.0f, 0.0f});
    _fx->PlayExtraWordCollectEffect(u"BONUS", &from, &to, log.Add("spawn"), log.Add("hit"), log.Add("complete"));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"spawn"})) << "the word shows at once";
    const float hitAt = RunUntil([&] { return log.Count("hit") > 0; }, 3.0f);
    EXPECT_NEAR(hitAt, ExtraWordCollectEffect::MOVE_DURATION, 0.05f);
    // Time runs on well past the hit, so a late second hit or completion would show up in the
    // exact log below.
    RunFor(2.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"spawn", "hit", "complete"}));
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

// A caller may chain game flow to the completion, so a flight that can't be drawn must still
// report it, and must not report a spawn or hit that never happened.
TEST_F(VisualFXManagerTest, MissingTransformsGiveOnlyTheCompletion) {
    engine::Transform& point = MakePoint("Point", {});
    struct Case {
        engine::Transform* start;
        engine::Transform* target;
    };
    for (const Case& c : {Case{nullptr, &point}, Case{&point, nullptr}, Case{nullptr, nullptr}}) {
        CallLog log;
        _fx->PlayExtraWordCollectEffect(u"WORD", c.start, c.target, log.Add("spawn"), log.Add("hit"), log.Add("complete"));
        RunFor(2.0f);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"complete"}));
    }
    CallLog gem;
    // No frame is run before these checks, so for the gem, the hint and the firework the
    // completion has to come before the play call returns. The extra word loop above allows two
    // seconds and doesn't pin that.
    _fx->PlayDailyPuzzleCurrencyCollectAnimation(nullptr, &point, gem.Add("complete"));
    EXPECT_EQ(gem.calls, (std::vector<std::string>{"complete"})) << "a win waiting for the gem is never stranded";
    CallLog hint;
    _fx->PlayHintBoosterEffect({}, nullptr, hint.Add("complete"));
    CallLog firework;
    // An empty letter list means there is nothing to reach: the log must hold the completion
    // alone, without a single "reached".
    _fx->PlayFireworkBoosterEffect(
        {}, [&](TargetWordLetter*) { firework.calls.push_back("reached"); }, firework.Add("complete"));
    EXPECT_EQ(hint.calls, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(firework.calls, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

TEST_F(VisualFXManagerTest, LetterFlightsLandOneAfterAnotherAndReportEachLandingOnce) {
    CallLog log;
    const engine::Vector3 target{1.0f, 3.0f, 0.0f};
    // All three letters share the same start, target and scale, so the index passed as second
    // argument is the only thing that can set their order. Index 0 spawns inside the call, the
    // others later.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        _fx->PlayLetterCollectToTargetEffect(
            u"A", i,
            [] {
                return engine::Vector3{0.0f, 0.0f, 0.0f};
            },
            target, [] { return 0.5f; }, 0.4f, "", log.Add("spawn" + n), log.Add("land" + n));
    }
    EXPECT_EQ(log.calls, (std::vector<std::string>{"spawn0"})) << "later letters wait for their stagger";
    RunFor(1.5f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"spawn0", "spawn1", "spawn2", "land0", "land1", "land2"}));
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

// Longer flights take longer: 1 unit gives 0.3 s and 10 units 0.5 s. The pair that is 40 apart
// only in z still gets the 0.3 s of a short flight. The gem has its own, slower times, 0.7 s for 1
// unit and 0.9 s for 4.
TEST_F(VisualFXManagerTest, LetterFlightTimesFollowTheDistance) {
    EXPECT_FLOAT_EQ(LetterCollectToTargetEffect::GetMoveDuration({0, 0, 0}, {1, 0, 0}), 0.3f);
    EXPECT_FLOAT_EQ(LetterCollectToTargetEffect::GetMoveDuration({0, 0, 0}, {10, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(LetterCollectToTargetEffect::GetMoveDuration({0, 0, 0}, {0, 0, 40}), 0.3f) << "depth does not count";
    EXPECT_FLOAT_EQ(DailyPuzzleCurrencyCollect::GetMoveDuration({0, 0, 0}, {1, 0, 0}), 0.7f);
    EXPECT_FLOAT_EQ(DailyPuzzleCurrencyCollect::GetMoveDuration({0, 0, 0}, {4, 0, 0}), 0.9f);
}

TEST_F(VisualFXManagerTest, HintSparkRevealsOnArrival) {
    TargetWordLetter& letter = MakeLetter(u'K', {2.0f, 5.0f, 0.0f});
    CallLog log;
    _fx->PlayHintBoosterEffect({-2.0f, -6.0f, 0.0f}, &letter, log.Add("arrived"));
    // Revealing the letter hangs on this callback, so it must not run when the spark is merely
    // launched.
    EXPECT_TRUE(log.calls.empty());
    const float at = RunUntil([&] { return !log.calls.empty(); }, 3.0f);
    EXPECT_NEAR(at, HintBoosterEffect::HINT_MOVE_DURATION, 0.05f);
    RunFor(1.0f);
    EXPECT_EQ(log.Count("arrived"), 1);
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

TEST_F(VisualFXManagerTest, FireworkReachesEveryLetterOnceThenCompletes) {
    // Both a small and a larger group are tried, with letters spread along x from -2: three end at
    // 0, seven at 4.
    for (int count : {3, 7}) {
        std::vector<TargetWordLetter*> letters;
        for (int i = 0; i < count; ++i) letters.push_back(&MakeLetter(u'A', {static_cast<float>(i) - 2.0f, 4.0f, 0.0f}));
        std::vector<TargetWordLetter*> reached;
        CallLog log;
        _fx->PlayFireworkBoosterEffect(
            letters, [&](TargetWordLetter* letter) { reached.push_back(letter); }, log.Add("complete"));
        RunFor(0.5f);
        EXPECT_TRUE(reached.empty()) << "nothing lands before the burst";
        RunFor(4.0f);
        // The order in which letters are reached is left open, so both lists are sorted by address
        // before comparing. Since the vectors must match element for element, a letter reached
        // twice fails just like one that is missed.
        std::sort(reached.begin(), reached.end());
        std::sort(letters.begin(), letters.end());
        EXPECT_EQ(reached, letters) << count << " letters: every promised letter is revealed";
        EXPECT_EQ(log.calls, (std::vector<std::string>{"complete"}));
    }
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

TEST_F(VisualFXManagerTest, OneShotBurstsCompleteOnceAndGoBack) {
    CallLog log;
    _fx->PlayComboScreenEffect(log.Add("combo"));
    _fx->PlayTargetWordRevealEffect({1.0f, 1.0f, 0.0f}, engine::ui::Color::Red(), log.Add("reveal"));
    _fx->PlayCurtainOpenEffect({0.0f, 1.0f, 0.0f}, log.Add("open"));
    _fx->PlayCurtainDisappearEffect({0.0f, 2.0f, 0.0f}, log.Add("disappear"));
    _fx->PlayWordCellDisappearEffect({0.0f, 3.0f, 0.0f}, "UpperOverlay", log.Add("break"));
    // An empty callback must be accepted. This sixth burst has no name in the log, which is why
    // six effects are active but only five names are counted below.
    _fx->PlayWordCellDisappearEffect({0.0f, 3.0f, 0.0f}, "", {});
    EXPECT_EQ(_fx->ActiveEffectCount(), 6);
    RunFor(0.15f);
    EXPECT_EQ(_fx->ActiveEffectCount(), 6) << "a burst runs until its particles are gone";
    EXPECT_TRUE(log.calls.empty());
    RunFor(3.0f);
    for (const char* name : {"combo", "reveal", "open", "disappear", "break"}) EXPECT_EQ(log.Count(name), 1) << name;
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

// More tile breaks asked at once than a frame starts: none starts in the asking frame, then a
// batch a frame in the order asked, each with the seed it would have drawn at once, and the
// shared random goes on as if all had started; a reset drops the ones still waiting.
TEST_F(VisualFXManagerTest, TileBreaksStartFromTheNextFrameABatchAFrameWithTheSeedsDrawnWhenAsked) {
    const int perFrame = VisualFXManager::MAX_TILE_BREAK_STARTS_PER_FRAME;
    // Two full batches and a remainder of 5, so the third starting frame has a partly filled
    // batch. This needs a batch size of at least 5, or the last break would not have started by
    // then.
    const int asked = perFrame * 2 + 5;
    // A rehearsal: from a fixed state, draw the seeds in asking order and note the value that
    // follows them. The state is then set back, so the manager's own draws must reproduce the same
    // sequence.
    engine::Random::InitState(77);
    std::vector<uint32_t> seeds;
    for (int i = 0; i < asked; ++i) seeds.push_back(WordCellDisappearEffect::DrawSeed());
    const uint32_t nextDraw = engine::Random::NextUInt();
    engine::Random::InitState(77);
    for (int i = 0; i < asked; ++i) _fx->PlayWordCellDisappearEffect({static_cast<float>(i % 10), 0.0f, 0.0f}, "", {});
    // If seeds were drawn only when a break starts, the shared generator would not have moved on
    // yet and this value would differ, changing every later random result in the game.
    EXPECT_EQ(engine::Random::NextUInt(), nextDraw) << "every seed is drawn when asked";
    // Collects seeds in the order the parent's children are walked, so the comparisons below check
    // starting order as well as membership.
    auto playingSeeds = [&] {
        std::vector<uint32_t> out;
        for (auto* effect : _fx->WorldVisualFXParent()->GetComponentsInChildren<WordCellDisappearEffect>(false)) {
            out.push_back(effect->LastSeed());
        }
        return out;
    };
    auto firstSeeds = [&](int count) { return std::vector<uint32_t>(seeds.begin(), seeds.begin() + count); };
    EXPECT_TRUE(playingSeeds().empty()) << "the asking frame starts none";
    EXPECT_EQ(_fx->ActiveEffectCount(), asked) << "waiting breaks count as active";
    Frame();
    EXPECT_TRUE(playingSeeds().empty()) << "asked between frames: the next frame is the asking one";
    Frame();
    // The expected lists are cumulative: one batch, then two, then all. Earlier breaks must
    // therefore still be playing when later ones start, which holds because a burst outlasts these
    // few frames.
    EXPECT_EQ(playingSeeds(), firstSeeds(perFrame));
    Frame();
    EXPECT_EQ(playingSeeds(), firstSeeds(2 * perFrame));
    Frame();
    EXPECT_EQ(playingSeeds(), seeds);
    RunFor(3.0f);
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);

    for (int i = 0; i < asked; ++i) _fx->PlayWordCellDisappearEffect({}, "", {});
    // No frame has run since the requests, so all of them are still waiting. The short run
    // afterwards proves that none of them starts late.
    _fx->Reset();
    RunFor(0.2f);
    EXPECT_TRUE(playingSeeds().empty());
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

TEST_F(VisualFXManagerTest, CoinFlightHitsPerCoinAndHoldsTheQueueUntilAfterItsCompletion) {
    engine::Transform& tile = MakePoint("Tile", {0.0f, 0.0f, 0.0f});
    engine::Transform& holder = MakePoint("Holder", {3.0f, 6.0f, 0.0f});
    PopupQueueService& queue = *_scope->_popupQueue;
    CallLog log;
    // Starts at -1 so that a completion that never ran can't be mistaken for one that saw zero
    // holds.
    int holdsAtCompletion = -1;
    _fx->PlayCoinCollectAnimation(
        &holder, &tile, log.Add("start"),
        [&] {
            log.calls.push_back("complete");
            holdsAtCompletion = queue.HoldCount();
        },
        log.Add("hit"), UISortingLayer::Animation, 3, true, false, 0.35f, 0.0f, true);
    // Both the active state and the hold are checked before any frame, so they must be in place
    // when the play call returns; otherwise a popup could slip in ahead of the coins.
    EXPECT_TRUE(_fx->IsCollectAnimationActive());
    EXPECT_EQ(queue.HoldCount(), 1);
    RunFor(3.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "hit", "hit", "hit", "complete"}));
    EXPECT_EQ(holdsAtCompletion, 1) << "the release comes after the callback";
    EXPECT_EQ(queue.HoldCount(), 0);
    EXPECT_FALSE(_fx->IsCollectAnimationActive());
}

TEST_F(VisualFXManagerTest, CoinCountPicksHowManyCoinViewsFly) {
    engine::Transform& tile = MakePoint("Tile", {});
    engine::Transform& holder = MakePoint("Holder", {1.0f, 1.0f, 0.0f});
    // Pairs of requested and flown coins: 3 flies as asked, while 0 and 20 both end up as 12, so
    // zero does not mean an empty flight and a large request is capped.
    for (const auto& [requested, flown] : std::vector<std::pair<int, int>>{{0, 12}, {3, 3}, {20, 12}}) {
        int hits = 0;
        _fx->PlayCoinCollectAnimation(
            &holder, &tile, {}, {}, [&] { ++hits; }, UISortingLayer::Panel, requested, false, false, 0.0f, 0.0f, false);
        // The last argument of the call asks for the queue hold: false here, true in the test
        // above, where the count became 1.
        EXPECT_EQ(_scope->_popupQueue->HoldCount(), 0) << "no hold asked, none taken";
        RunFor(3.0f);
        EXPECT_EQ(hits, flown) << "asked for " << requested;
    }
    // With zero as either the first or the second argument the third comes back unchanged, 1.0 and
    // 1.15 here. With 0.5 and 0.25 the scale drops to half.
    EXPECT_FLOAT_EQ(CoinCurrencyCollect::GetCoinScale(0.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CoinCurrencyCollect::GetCoinScale(0.5f, 0.25f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(CoinCurrencyCollect::GetCoinScale(0.0f, 0.25f, 1.15f), 1.15f);
}

TEST_F(VisualFXManagerTest, WeekendItemAndGemFlightsCallBackOnArrival) {
    engine::Transform& tile = MakePoint("Tile", {});
    engine::Transform& indicator = MakePoint("Indicator", {2.0f, 6.0f, 0.0f});
    CallLog log;
    _fx->PlayWeekendEventItemCollectAnimation(&indicator, &tile, "Event/item_1", 0.3f, 0.5f, log.Add("item"));
    EXPECT_TRUE(_fx->IsCollectAnimationActive()) << "an item flight counts as a collect animation";
    RunFor(2.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"item"}));
    EXPECT_FALSE(_fx->IsCollectAnimationActive());

    _fx->PlayDailyPuzzleCurrencyCollectAnimation(&indicator, &tile, log.Add("gem"));
    EXPECT_FALSE(_fx->IsCollectAnimationActive()) << "the gem does not hold the win's collect wait";
    // The two runs bracket the landing between 1.0 and 1.4 s. A move time of 0.9 s, for example,
    // lands at 0.45 + 0.9 = 1.35 s.
    RunFor(1.0f);
    EXPECT_EQ(log.Count("gem"), 0);
    RunFor(0.4f);
    EXPECT_EQ(log.Count("gem"), 1) << "the gem lands at 0.45 s + its move time";
    RunFor(1.5f);
    EXPECT_EQ(log.Count("gem"), 1);
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

TEST_F(VisualFXManagerTest, ResetStopsEverythingReleasesHoldsAndRunsNoCallback) {
    engine::Transform& tile = MakePoint("Tile", {});
    engine::Transform& target = MakePoint("Target", {3.0f, 5.0f, 0.0f});
    TargetWordLetter& letter = MakeLetter(u'B', {1.0f, 4.0f, 0.0f});
    CallLog log;
    // Start and spawn callbacks are left empty throughout this test: a spawn runs inside the play
    // call and would fill the log before the reset, hiding what the final check looks for.
    _fx->PlayCoinCollectAnimation(&target, &tile, {}, log.Add("coin done"), log.Add("coin hit"), UISortingLayer::Panel, 2, false,
                                  false, 0.0f, 0.0f, true);
    _fx->PlayCoinCollectAnimation(&target, &tile, {}, log.Add("coin2 done"), {}, UISortingLayer::Panel, 1, false, false, 0.0f,
                                  0.0f, true);
    _fx->PlayWeekendEventItemCollectAnimation(&target, &tile, "Event/item", 0.0f, 0.0f, log.Add("item hit"));
    _fx->PlayExtraWordCollectEffect(u"EXTRA", &tile, &target, {}, log.Add("extra hit"), log.Add("extra done"));
    _fx->PlayHintBoosterEffect({}, &letter, log.Add("hint"));
    _fx->PlayDailyPuzzleCurrencyCollectAnimation(&target, &tile, log.Add("gem"));
    _fx->PlayLetterCollectToTargetEffect(
        u"C", 0, [] { return engine::Vector3{}; }, {2, 2, 0}, [] { return 0.5f; }, 0.4f, "", {}, log.Add("letter"));
    // Two coin flights each take their own hold, so holds are counted rather than kept as a flag,
    // and the reset has to release both.
    EXPECT_EQ(_scope->_popupQueue->HoldCount(), 2);
    Frame();

    _fx->Reset();
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
    EXPECT_FALSE(_fx->IsCollectAnimationActive());
    EXPECT_EQ(_scope->_popupQueue->HoldCount(), 0);
    // Runs longer than the flights would have lasted, so a callback left scheduled by the reset
    // would have time to fire.
    RunFor(3.0f);
    EXPECT_TRUE(log.calls.empty()) << "first call after reset: " << (log.calls.empty() ? "" : log.calls.front());
}

TEST_F(VisualFXManagerTest, CameraBoundsNeedBothACameraAndAParent) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("Parent", _board);
    auto* rect = engine::ui::RectTransform::Of(object);
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<engine::ui::Camera>();
    // With either side missing the result is a zero size, so callers get a defined value rather
    // than a crash.
    EXPECT_EQ(VisualFXManager::GetCameraBoundsSizeInParent(nullptr, rect), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(VisualFXManager::GetCameraBoundsSizeInParent(&camera, nullptr), (engine::Vector2{0.0f, 0.0f}));

    // An orthographic camera of size 5 sees 10 units high and 10 x aspect wide; a parent drawn
    // twice as large in front of it measures half of that in its own units.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // Detached from the board first, so that the scale of 2 set below is the parent's whole scale
    // and no ancestor adds to it.
    object.GetTransform().SetParent(nullptr, false);
    object.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // Kept from before the viewport changes, since the camera's aspect is expected to change with
    // it.
    const float aspect = camera.Aspect();
    engine::Vector2 size = VisualFXManager::GetCameraBoundsSizeInParent(&camera, rect);
    EXPECT_NEAR(size.x, 5.0f * aspect, 1e-3f);
    EXPECT_NEAR(size.y, 5.0f, 1e-3f);
    // Half the width at full height halves the aspect and leaves the height alone. At 16:9, the
    // aspect goes from about 1.78 to 0.89 and the measured width from about 8.9 to 4.4, while the
    // height stays 5.
    camera.SetViewportRect({0.0f, 0.0f, 0.5f, 1.0f});  // the left half of the screen
    size = VisualFXManager::GetCameraBoundsSizeInParent(&camera, rect);
    EXPECT_NEAR(size.y, 5.0f, 1e-3f);
    EXPECT_NEAR(size.x, 5.0f * camera.Aspect(), 1e-3f);
    EXPECT_NEAR(camera.Aspect(), aspect / 2.0f, 1e-4f);
}

// Same setup with pools on, so effects are taken from and returned to the pool manager.
class PooledVisualFXManagerTest : public EffectsTest {
protected:
    bool UsePools() const override { return true; }
};

TEST_F(PooledVisualFXManagerTest, EffectsComeFromTheirPoolsAndGoBack) {
    engine::Transform& tile = MakePoint("Tile", {});
    engine::Transform& holder = MakePoint("Holder", {1.0f, 1.0f, 0.0f});
    ObjectPoolManager& pools = *_scope->_pools;
    // Checked before any effect plays, so the coin pool must already exist after setup. The tile
    // break pool is only checked after one has been played.
    ASSERT_TRUE(pools.HasPool<CoinCurrencyCollect>());
    _fx->PlayCoinCollectAnimation(&holder, &tile, {}, {}, {}, UISortingLayer::Panel, 1, false, false, 0.0f, 0.0f, false);
    // Gives the coin flight time to finish and go back, so that the instances taken below can
    // include one that has been used.
    RunFor(2.0f);
    _fx->PlayWordCellDisappearEffect({}, "", {});
    RunFor(2.0f);
    EXPECT_TRUE(pools.HasPool<WordCellDisappearEffect>());
    // The pool hands out its idle instances, every one back in its idle state.
    std::vector<CoinCurrencyCollect*> taken;
    // All instances are held together before any is returned, so the pool can't satisfy each
    // request with the same one.
    for (int i = 0; i < VisualFXManager::INITIAL_VFX_POOL_SIZE; ++i) taken.push_back(pools.Get<CoinCurrencyCollect>());
    for (CoinCurrencyCollect* coin : taken) {
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->ActiveCoinCount(), 0) << "returned coins are reset";
    }
    for (CoinCurrencyCollect* coin : taken) pools.Return(*coin);
}

}  // namespace
