/*
 * Plays the collect and leaderboard effects on a clock the tests move, and checks when they land,
 * which callbacks they run and how long they hold the popup queue. A test starts an effect through
 * `_fx`, passes time with RunFor or RunUntil, then reads a call log, the queue's hold count and
 * the number of active effects. However an effect ends, by landing, a reset, a lost target or its
 * own destruction, the hold count has to be back at zero. Other tests check the curve, duration,
 * scale and width sums without playing a flight.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Animations/BoosterAnimationItemView.h"
#include "ApplicationScope/Animations/BoosterCurrencyCollect.h"
#include "ApplicationScope/Animations/CoinCurrencyCollect.h"
#include "ApplicationScope/Animations/LeaderboardCurrencyCollect.h"
#include "ApplicationScope/Animations/LeaderboardRankUpEffect.h"
#include "ApplicationScope/Animations/LeaderboardScoreGainEffect.h"
#include "ApplicationScope/Animations/MenuViewCurrencyCollect.h"
#include "ApplicationScope/Animations/WeekendEventItemCollect.h"
#include "ApplicationScope/UI/VorelText.h"
#include "engine/loop/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "tests/support/EffectsTestSupport.h"

using effectstest::CallLog;
using effectstest::EffectsTest;

namespace {

class CollectEffectsTest : public EffectsTest {
protected:
    PopupQueueService& Queue() { return *_scope->_popupQueue; }

    engine::ui::RectTransform& MakeSpawnArea(engine::Vector3 position) {
        engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("SpawnArea", _board);
        auto& rect = dynamic_cast<engine::ui::RectTransform&>(object.GetTransform());
        rect.SetPosition(position);
        return rect;
    }
    // Finds the effect on the Animation layer, where the tests ask for their effects to be drawn.
    // Null when the layer or such an effect is not there, so callers assert on the result.
    template <class T>
    T* Listed() const {
        engine::GameObject* layer = _scope->_layers->GetLayerParent(UISortingLayer::Animation);
        return layer != nullptr ? layer->GetComponentInChildren<T>() : nullptr;
    }
};

TEST_F(CollectEffectsTest, BoosterAndMenuItemFlightsLandOnTimeWithTheirHitAndHoldTheQueueThrough) {
    struct Case {
        const char* name;
        float startDelay;
        float expectedLanding;
    };
    engine::Transform& button = MakePoint("Button", {0.0f, -2.0f, 0.0f});
    for (const Case& c : {Case{"booster", 0.3f, 1.13f}, Case{"menu item", 0.0f, 0.85f}}) {
        CallLog log;
        // Starts at -1 so that a hit that never ran cannot be mistaken for a hit with no hold.
        int holdsAtHit = -1;
        auto onHit = [&] {
            log.calls.push_back("hit");
            holdsAtHit = Queue().HoldCount();
        };
        if (std::string(c.name) == "booster") {
            _fx->PlayBoosterCollectAnimation(&button, {0.0f, 0.0f, 0.0f}, "ui_coin", onHit, UISortingLayer::Animation, 1.0f,
                                             c.startDelay, 0.0f);
        } else {
            _fx->PlayMenuViewCollectAnimation(&button, {0.0f, 0.0f, 0.0f}, "ui_coin", onHit, UISortingLayer::Animation, 0.5f);
        }
        EXPECT_EQ(Queue().HoldCount(), 1) << c.name;
        EXPECT_FALSE(_fx->IsCollectAnimationActive()) << c.name << " flights do not hold the win's collect wait";
        // The booster's expected time includes its delay: 0.3 s of waiting and 0.83 s of flight
        // make 1.13 s. The menu item has no delay.
        const float landed = RunUntil([&] { return !log.calls.empty(); }, 3.0f);
        EXPECT_NEAR(landed, c.expectedLanding, 0.05f) << c.name;
        // The hold is still in place while the hit callback runs and is let go afterwards. If it
        // were released first, a popup queued by the callback could open before the effect was
        // done.
        EXPECT_EQ(holdsAtHit, 1) << c.name << ": a popup queued in the hit waits for the release";
        RunFor(0.5f);
        EXPECT_EQ(log.Count("hit"), 1) << c.name;
        EXPECT_EQ(Queue().HoldCount(), 0) << c.name;
        EXPECT_EQ(_fx->ActiveEffectCount(), 0) << c.name;
    }
}

TEST_F(CollectEffectsTest, ItemArcsTopOutTheirRiseAboveTheStartWhicheverWayTheyFly) {
    BoosterCurrencyCollect& booster = BoosterCurrencyCollect::CreateInstance(*_board);
    // Curve values are shares of the way from start to target. From 3 down to 1 the way is -2, so
    // a peak 0.25 above the start needs 0.25 / -2 = -0.125. The next check turns it back: 3 +
    // -0.125 * -2 = 3.25.
    booster.ApplyRiseAmount(3.0f, 1.0f);  // target 2 below the start
    EXPECT_FLOAT_EQ(booster.MoveYCurve()[BoosterCurrencyCollect::RISE_KEY_INDEX].value, -0.125f);
    EXPECT_NEAR(3.0f + booster.MoveYCurve().Evaluate(booster.MoveYCurve()[1].time) * -2.0f, 3.25f, 1e-5f);
    const float before = booster.MoveYCurve()[1].value;
    // Start and target at one height make the way 0, and no share of it could give a rise, so the
    // curve stays as the last call left it.
    booster.ApplyRiseAmount(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(booster.MoveYCurve()[1].value, before) << "a level flight keeps the curve";

    MenuViewCurrencyCollect& menu = MenuViewCurrencyCollect::CreateInstance(*_board);
    menu.ApplyRiseAmount(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(menu.MoveYCurve()[MenuViewCurrencyCollect::RISE_KEY_INDEX].value, 0.1f);
}

TEST_F(CollectEffectsTest, ATokenRunSpawnsEveryFiftiethOfASecondAndCompletesOnceAfterItsLastHit) {
    engine::Transform& icon = MakePoint("Icon", {2.0f, 3.0f, 0.0f});
    engine::ui::RectTransform& area = MakeSpawnArea({0.0f, 0.0f, 0.0f});
    CallLog log;
    int holdsAtComplete = -1;
    std::vector<double> hitTimes;
    auto onHit = [&] {
        log.calls.push_back("hit");
        // This is absolute game time, so the times expected below rely on the clock standing near
        // zero when the run starts.
        hitTimes.push_back(engine::Time::GameTime());
    };
    _fx->PlayLeaderboardCurrencyCollectAnimation(
        &icon, &area, 3, onHit,
        [&] {
            log.calls.push_back("complete");
            holdsAtComplete = Queue().HoldCount();
        },
        UISortingLayer::Animation, 0.5f);
    EXPECT_EQ(_fx->ActiveEffectCount(), 1) << "the first token starts at once";
    EXPECT_EQ(Queue().HoldCount(), 1);
    // Tokens leave 0.05 s apart: one at once, the second before 0.06 s, the third before 0.11 s.
    // The hits keep that spacing, so the third lands 0.1 s after the first, at 1.07 s against 0.97
    // s.
    RunFor(0.06f);
    EXPECT_EQ(_fx->ActiveEffectCount(), 2);
    RunFor(0.05f);
    EXPECT_EQ(_fx->ActiveEffectCount(), 3);
    RunFor(1.5f);
    ASSERT_EQ(hitTimes.size(), 3u);
    EXPECT_NEAR(hitTimes[0], 0.97, 0.05);
    EXPECT_NEAR(hitTimes[2], 1.07, 0.05);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"hit", "hit", "hit", "complete"}));
    // Unlike the booster's hit, which runs under its hold, the completion of a run finds the queue
    // already free.
    EXPECT_EQ(holdsAtComplete, 0) << "the run hold is released just before the completion";
    EXPECT_FALSE(_fx->IsLeaderboardCurrencyCollectHolding());

    CallLog none;
    _fx->PlayLeaderboardCurrencyCollectAnimation(&icon, &area, 0, none.Add("hit"), none.Add("complete"),
                                                 UISortingLayer::Animation, 0.5f);
    // No frame has run since the call: an empty run completes inside it.
    EXPECT_EQ(none.calls, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(Queue().HoldCount(), 0) << "no tokens, no hold";
}

TEST_F(CollectEffectsTest, ASecondRunStopsTheFirstRunsSpawningAndTheHoldStaysSingle) {
    engine::Transform& icon = MakePoint("Icon", {2.0f, 3.0f, 0.0f});
    engine::ui::RectTransform& area = MakeSpawnArea({});
    CallLog first;
    CallLog second;
    _fx->PlayLeaderboardCurrencyCollectAnimation(&icon, &area, 6, first.Add("hit"), first.Add("complete"),
                                                 UISortingLayer::Animation, 0.5f);
    RunFor(0.06f);  // two tokens of six are out
    // The second run takes over the hold of the first, so the count stays 1 and does not rise to
    // 2. The four tokens of the first run that are not out yet are dropped, and its completion
    // with them, so a caller cannot count on the completion if another run may start.
    _fx->PlayLeaderboardCurrencyCollectAnimation(&icon, &area, 2, second.Add("hit"), second.Add("complete"),
                                                 UISortingLayer::Animation, 0.5f);
    EXPECT_EQ(Queue().HoldCount(), 1);
    RunFor(2.0f);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"hit", "hit"})) << "its tokens in flight land; its end never comes";
    EXPECT_EQ(second.calls, (std::vector<std::string>{"hit", "hit", "complete"}));
    EXPECT_EQ(Queue().HoldCount(), 0);
}

TEST_F(CollectEffectsTest, TokensRiseAboveTheHighestSpawnPointOrTheTarget) {
    engine::ui::RectTransform& area = MakeSpawnArea({0.0f, 0.0f, 0.0f});
    // The peak is 0.25 above the higher of two heights: the top spawn point at 40 or the target. A
    // target at -1 gives 40.25, one at 100 gives 100.25.
    EXPECT_FLOAT_EQ(LeaderboardCurrencyCollect::GetPeakY(area, -1.0f), 40.0f + 0.25f) << "highest spawn offset is y 40";
    EXPECT_FLOAT_EQ(LeaderboardCurrencyCollect::GetPeakY(area, 100.0f), 100.25f);
    // Index 6 comes back to the position of index 0, so a run with more than six tokens uses the
    // spawn points again.
    EXPECT_EQ(LeaderboardCurrencyCollect::GetSpawnLocalPosition(6), LeaderboardCurrencyCollect::GetSpawnLocalPosition(0));
    EXPECT_EQ(LeaderboardCurrencyCollect::GetSpawnLocalPosition(5), (engine::Vector2{30.0f, -35.0f}));
}

TEST_F(CollectEffectsTest, ScoreGainShowsPlusTheGainAndHoldsTheQueueUntilItEnds) {
    // A gain of 0 is still played and shows "+0".
    for (int gain : {12, 0}) {
        CallLog log;
        _fx->PlayLeaderboardScoreGainAnimation({1.0f, 1.0f, 0.0f}, gain, log.Add("done"), UISortingLayer::Animation);
        auto* effect = Listed<LeaderboardScoreGainEffect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->ScoreGainText()->GetText(), "+" + std::to_string(gain));
        EXPECT_EQ(Queue().HoldCount(), 1);
        const float ended = RunUntil([&] { return !log.calls.empty(); }, 2.0f);
        EXPECT_NEAR(ended, LeaderboardScoreGainEffect::RISE_DURATION, 0.05f);
        EXPECT_EQ(Queue().HoldCount(), 0);
    }
}

TEST_F(CollectEffectsTest, RankUpStartsBeforeAnyArrowShowsAndEveryPlayStartsFromTheTemplateLayout) {
    std::vector<engine::Vector2> layout;
    for (int play = 0; play < 2; ++play) {
        CallLog log;
        float visibleAtStart = -1.0f;
        // Set after the play call returns, while the start callback reads it. The callback must
        // therefore come in a later frame and not from inside the call.
        LeaderboardRankUpEffect* effect = nullptr;
        _fx->PlayLeaderboardRankUpAnimation(
            {0.0f, 0.0f, 0.0f},
            [&] {
                log.calls.push_back("start");
                // Adds up the widths of the arrows, so 0 means that none of them shows yet; -1
                // would mean that the callback never ran.
                visibleAtStart = 0.0f;
                for (const auto& arrow : effect->Arrows()) visibleAtStart += arrow->LocalScale().x;
            },
            log.Add("done"), UISortingLayer::Animation);
        effect = Listed<LeaderboardRankUpEffect>();
        ASSERT_NE(effect, nullptr);
        std::vector<engine::Vector2> positions;
        for (const auto& arrow : effect->Arrows()) positions.push_back(arrow->AnchoredPosition());
        if (play == 0) layout = positions;
        // Positions are read right after the play call, before time passes. Arrows left where the
        // first play ended would make the second list differ.
        EXPECT_EQ(positions, layout) << "play " << play;
        const float ended = RunUntil([&] { return log.Count("done") > 0; }, 3.0f);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "done"}));
        EXPECT_FLOAT_EQ(visibleAtStart, 0.0f);
        // Arrows start 0.1 s apart and the last one needs 0.7 s; three arrows, for example, would
        // take 0.9 s.
        EXPECT_NEAR(ended, (LeaderboardRankUpEffect::ARROW_COUNT - 1) * 0.1f + 0.7f, 0.05f);
    }
}

TEST_F(CollectEffectsTest, ResetDuringABoosterFlightReleasesItsHoldAndRunsNoCallback) {
    engine::Transform& button = MakePoint("Button", {0.0f, -2.0f, 0.0f});
    CallLog log;
    _fx->PlayBoosterCollectAnimation(&button, {}, "ui_coin", log.Add("hit"), UISortingLayer::Animation, 1.0f, 0.0f, 0.0f);
    engine::Transform& icon = MakePoint("Icon", {1.0f, 1.0f, 0.0f});
    _fx->PlayLeaderboardCurrencyCollectAnimation(&icon, &MakeSpawnArea({}), 6, log.Add("token"), log.Add("run"),
                                                 UISortingLayer::Animation, 0.5f);
    // The booster and the token run each hold the queue on their own, so there are two holds for
    // the reset to release.
    EXPECT_EQ(Queue().HoldCount(), 2);
    RunFor(0.2f);
    _fx->Reset();
    // Checked before any more time passes: the reset itself lets go of the queue. The 2 s that
    // follow are longer than either flight and show that no callback comes late.
    EXPECT_EQ(Queue().HoldCount(), 0);
    RunFor(2.0f);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(CollectEffectsTest, AFlightWhoseTargetDiesMidWayStillLandsOnceAndLetsGoOfTheQueue) {
    engine::Transform& holder = MakePoint("Holder", {3.0f, 6.0f, 0.0f});
    engine::Transform& tile = MakePoint("Tile", {});
    engine::Transform& button = MakePoint("Button", {0.0f, -2.0f, 0.0f});
    CallLog log;
    _fx->PlayCoinCollectAnimation(&holder, &tile, {}, log.Add("coins landed"), log.Add("coin hit"), UISortingLayer::Animation, 2,
                                  false, false, 0.0f, 0.0f, true);
    _fx->PlayBoosterCollectAnimation(&button, {}, "ui_coin", log.Add("booster landed"), UISortingLayer::Animation, 1.0f, 0.0f,
                                     0.0f);
    RunFor(0.3f);
    // At 0.3 s the flights are still in the air. Losing the target must not cost the callbacks,
    // since game code waiting for the landing would otherwise wait for ever.
    engine::GameObject::Destroy(holder.GetGameObject());
    engine::GameObject::Destroy(button.GetGameObject());
    RunFor(2.0f);
    EXPECT_EQ(log.Count("coin hit"), 2);
    EXPECT_EQ(log.Count("coins landed"), 1);
    EXPECT_EQ(log.Count("booster landed"), 1);
    EXPECT_EQ(Queue().HoldCount(), 0);
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
}

TEST_F(CollectEffectsTest, AnEffectDestroyedInFlightEndsItsRecordReleasesItsHoldAndCompletesOnce) {
    engine::Transform& holder = MakePoint("Holder", {3.0f, 6.0f, 0.0f});
    engine::Transform& tile = MakePoint("Tile", {});
    CallLog log;
    _fx->PlayCoinCollectAnimation(&holder, &tile, {}, log.Add("coins landed"), {}, UISortingLayer::Animation, 3, false, false,
                                  0.0f, 0.0f, true);
    engine::Transform& icon = MakePoint("Icon", {1.0f, 1.0f, 0.0f});
    _fx->PlayLeaderboardCurrencyCollectAnimation(&icon, &MakeSpawnArea({}), 2, log.Add("token"), log.Add("run"),
                                                 UISortingLayer::Animation, 0.5f);
    RunFor(0.1f);
    // Coin flights count as an active collect animation; the booster and menu flights tested above
    // do not.
    ASSERT_TRUE(_fx->IsCollectAnimationActive());
    // The layer the flights are drawn on goes away under them.
    engine::GameObject::Destroy(*_scope->_layers->GetLayerParent(UISortingLayer::Animation));
    Frame();
    EXPECT_FALSE(_fx->IsCollectAnimationActive()) << "a win waiting for the coins is not held up";
    EXPECT_EQ(_fx->ActiveEffectCount(), 0);
    EXPECT_EQ(Queue().HoldCount(), 0);
    // Destruction differs from a reset: a reset drops the callbacks, while here each one still
    // runs, once per token and once per run. Both tokens were out after 0.1 s, so both report a
    // hit.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"coins landed", "token", "token", "run"}));
    RunFor(2.0f);
    EXPECT_EQ(log.calls.size(), 4u) << "nothing runs twice";
}

TEST_F(CollectEffectsTest, CoinsSpinOutOfStepAllTheWayAndComeBackFlat) {
    engine::Transform& holder = MakePoint("Holder", {3.0f, 6.0f, 0.0f});
    engine::Transform& tile = MakePoint("Tile", {});
    _fx->PlayCoinCollectAnimation(&holder, &tile, {}, {}, {}, UISortingLayer::Animation, 3, false, false, 0.0f, 0.0f, true);
    RunFor(0.02f);
    auto* effect = Listed<CoinCurrencyCollect>();
    ASSERT_NE(effect, nullptr);
    std::vector<engine::ui::Image*> faces;
    for (engine::ui::Image* image : effect->GetGameObject().GetComponentsInChildren<engine::ui::Image>(false)) {
        if (image->GetGameObject().Name() == "Image") faces.push_back(image);
    }
    ASSERT_EQ(faces.size(), 3u);
    // The extremes start at the wrong ends, 1 for the narrowest and 0 for the widest, so the first
    // sample replaces them. Twelve samples 0.04 s apart cover about half a second of the flight. A
    // coin turns by changing its x scale, so a small width means it is seen nearly edge-on.
    std::vector<float> narrowest(faces.size(), 1.0f);
    std::vector<float> widest(faces.size(), 0.0f);
    bool outOfStep = false;
    for (int frame = 0; frame < 12; ++frame) {
        for (size_t i = 0; i < faces.size(); ++i) {
            const float width = faces[i]->GetTransform().LocalScale().x;
            narrowest[i] = std::min(narrowest[i], width);
            widest[i] = std::max(widest[i], width);
            outOfStep = outOfStep || std::abs(width - faces[0]->GetTransform().LocalScale().x) > 0.05f;
        }
        RunFor(0.04f);
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_LT(narrowest[i], 0.5f) << "coin " << i << " never turns edge-on";
        EXPECT_GT(widest[i], 0.9f) << "coin " << i << " never shows its face";
    }
    EXPECT_TRUE(outOfStep) << "the coins spin in step";
    // The flight ends first, then Reset has to bring the faces back to full width, or the next use
    // would start with a coin in mid-turn.
    RunFor(2.0f);
    effect->Reset();
    for (engine::ui::Image* face : faces)
        EXPECT_FLOAT_EQ(face->GetTransform().LocalScale().x, 1.0f) << "a pooled coin stays thin";
}

TEST_F(CollectEffectsTest, CoinFlightsTakeLongerTheFurtherTheyGoAcrossTheScreen) {
    CoinCurrencyCollect& coins = CoinCurrencyCollect::CreateInstance(*_board);
    const float diagonal = 10.0f;
    struct Case {
        float distance;  // share of the diagonal
        float seconds;
    };
    for (const Case& c : {Case{0.1f, 0.65f}, Case{0.7f, 1.0f}, Case{0.375f, 0.825f}}) {
        // The target lies 5 units away in z, which must not count. For the first case the way
        // across is 1, a tenth of the diagonal, and takes 0.65 s; with z it would be about 5.1,
        // half the diagonal, and take longer. A share of 0.375 gives 0.825 s, halfway between 0.65
        // and 1.0.
        EXPECT_NEAR(coins.GetCoinMoveDuration({0.0f, 0.0f, 0.0f}, {0.0f, c.distance * diagonal, 5.0f}, diagonal), c.seconds,
                    1e-4f)
            << c.distance << " of the diagonal";
    }
    // A diagonal of 0 leaves nothing to divide the distance by, so the shortest time is used.
    EXPECT_FLOAT_EQ(coins.GetCoinMoveDuration({}, {3.0f, 4.0f, 0.0f}, 0.0f), 0.65f) << "outside a canvas: the shortest";
    EXPECT_FLOAT_EQ(WeekendEventItemCollect::GetItemScale(1.0f, 0.5f, 1.0f), 0.5f);
    // A second argument of 0 does not shrink the item to nothing: the result is 1.15, not the
    // product 0.
    EXPECT_FLOAT_EQ(WeekendEventItemCollect::GetItemScale(1.0f, 0.0f, 1.15f), 1.15f);
}

TEST(BoosterAnimationItemViewTest, AFittedSpriteCoversOnlyWhatItsAspectAllows) {
    // There is no fixture here, so the scene is cleared before and after to keep objects from
    // leaking between tests.
    engine::Scene::Clear();
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>("Root", nullptr);
    BoosterAnimationItemView& view = BoosterAnimationItemView::Create(root, "Item", {200.0f, 100.0f});
    engine::ui::Image& image = *view.BoosterItemImage.Get();
    engine::ui::SpriteRegistry::Register("test_square", {64.0f, 64.0f}, {});
    image.SetSprite("test_square");
    EXPECT_FLOAT_EQ(BoosterAnimationItemView::GetFittedSpriteWorldWidth(image, 1.0f, 1.0f), 100.0f)
        << "a square in a 200 x 100 box covers 100";
    // The two scale arguments shrink the covered width as well: half of 100 is 50.
    EXPECT_FLOAT_EQ(BoosterAnimationItemView::GetFittedSpriteWorldWidth(image, 0.5f, 0.5f), 50.0f);
    // Without the aspect the sprite is stretched over the whole box, so the full 200 counts.
    image.SetPreserveAspect(false);
    EXPECT_FLOAT_EQ(BoosterAnimationItemView::GetFittedSpriteWorldWidth(image, 1.0f, 1.0f), 200.0f);
    engine::Scene::Clear();
}

}  // namespace
