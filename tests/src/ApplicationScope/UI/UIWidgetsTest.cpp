/*
 * Builds UI widgets in code under a bare panel and checks what they show: visibility, place in the
 * hierarchy, text, fill, colours and contrast. The engine's scene, tweens, routines and clock are
 * static state, so the fixture clears them around each test. Nothing moves by itself: a test
 * starts an animation, steps frames through RunFor and then reads the widget back. Tests that
 * compare world corners first force a canvas update, so that the rectangles match the state just
 * set.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/Ribbon/RibbonView.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/loop/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ColorContrast.h"

namespace {

class UIWidgetsTest : public ::testing::Test {
protected:
    // Clearing comes before the two roots are created, because Scene::Clear after that would leave
    // _panel and _layer pointing at objects that are gone.
    void SetUp() override {
        engine::Scene::Clear();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Time::Reset();
        _panel = &engine::GameObject::CreateWith<engine::ui::RectTransform>("Panel", nullptr);
        _layer = &engine::GameObject::CreateWith<engine::ui::RectTransform>("AnimationLayer", nullptr);
    }
    // Tweens and routines are dropped before the scene, so that none of them is left over to act
    // on a widget of a cleared scene.
    void TearDown() override {
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
    }
    // Runs whole frames of 1/60 second until the summed time reaches the given length. RunFor(1.0f
    // / 60.0f) is exactly one frame, since the second pass compares equal and stops; zero runs
    // none. Other lengths may overshoot by part of a frame, so expectations should keep clear of
    // exact end times.
    static void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            // The clock advances first, so starts, updates and routines read the new frame's time.
            // Tweens step after them, and destroyed objects are flushed last, once nothing in this
            // frame still has to run.
            engine::Time::BeginFrame(1.0 / 60.0);
            engine::Scene::RunStarts();
            engine::Scene::RunUpdates();
            engine::RoutineScheduler::RunFrame();
            engine::Tweens::Step(1.0f / 60.0f, 1.0f / 60.0f);
            engine::Scene::FlushDestroyed();
        }
    }

    // Plain pointers to two parentless roots, refilled by SetUp for each test. Widgets live under
    // _panel; _layer is the place a holder is lifted to.
    engine::GameObject* _panel = nullptr;
    engine::GameObject* _layer = nullptr;
};

// A picture without a sprite is drawn as a plain white square: an avatar whose frame is not set
// yet (a list's prototype row, a row not bound) shows no frame at all.
TEST_F(UIWidgetsTest, AnAvatarDrawsItsFrameOnlyWhileItHasOne) {
    PlayerAvatarView& view = PlayerAvatarView::Build("Avatar", *_panel, {0.5f, 0.5f}, {0.0f, 0.0f}, 126.0f);
    engine::GameObject* frameObject = view.GetGameObject().FindChild("Frame");
    ASSERT_NE(frameObject, nullptr);
    const engine::ui::Image* frame = frameObject->GetComponent<engine::ui::Image>();
    ASSERT_NE(frame, nullptr);
    // Checked both before and after Initialize, because a row may be drawn when it has been built
    // but not yet initialised.
    EXPECT_FALSE(frame->IsEnabled()) << "built";
    view.Initialize();
    EXPECT_FALSE(frame->IsEnabled()) << "initialised";
    // The circle merely stands in as some sprite; having one is what turns the frame image on.
    view.SetVisuals(engine::ui::Sprite(UIBuilder::CIRCLE_SPRITE), engine::ui::Sprite(UIBuilder::CIRCLE_SPRITE), 0, 0);
    EXPECT_TRUE(frame->IsEnabled()) << "given a frame";
    view.Reset();
    EXPECT_FALSE(frame->IsEnabled()) << "reset";
}

// The badge needs three things at once: a level of at least 15, a request through
// ToggleNotificationIcon, and a visible plus button. Levels 14 and 15 pin the two sides of the
// limit.
TEST_F(UIWidgetsTest, TheFreePackBadgeShowsFromLevelFifteenWhileThePlusButtonShows) {
    struct Case {
        int level;
        bool expected;
    };
    for (const Case& c : {Case{14, false}, Case{15, true}, Case{40, true}}) {
        // A new holder for each level, so that a request made in one case cannot carry over into
        // the next.
        CoinHolderView& holder = CoinHolderView::Create(*_panel);
        holder.Initialize(
            nullptr, [] {}, c.level);
        holder.ToggleNotificationIcon(true);
        EXPECT_EQ(holder.IsNotificationVisible(), c.expected) << "level " << c.level;
    }
    // Level 20 is past the limit, so from here on the request and the plus button alone decide the
    // result.
    CoinHolderView& holder = CoinHolderView::Create(*_panel);
    holder.Initialize(
        nullptr, [] {}, 20);
    holder.ToggleNotificationIcon(true);
    holder.TogglePlusButton(false);
    EXPECT_FALSE(holder.IsNotificationVisible()) << "no plus button, no badge";
    // Hiding the plus button hides the badge but keeps the request, so the badge returns without a
    // second ToggleNotificationIcon(true).
    holder.TogglePlusButton(true);
    EXPECT_TRUE(holder.IsNotificationVisible()) << "still requested";
    holder.ToggleNotificationIcon(false);
    EXPECT_FALSE(holder.IsNotificationVisible());
    // Requested again first; otherwise the badge would already be off and the check after Reset
    // would prove nothing.
    holder.ToggleNotificationIcon(true);
    holder.Reset();
    EXPECT_FALSE(holder.IsNotificationVisible()) << "a reset withdraws the request";
}

// Lifts are counted: each DetachForAnimation needs its own RestoreToPanel, and the last one puts
// back parent, sibling index, position, scale and the hit effect's sorting layer. The holder
// stands between two siblings, so its index of 1 differs from both the first and the last place.
TEST_F(UIWidgetsTest, LiftsNestAndTheLastRestorePutsTheHolderBackInItsPlace) {
    engine::GameObject::CreateWith<engine::ui::RectTransform>("Before", _panel);
    CoinHolderView& holder = CoinHolderView::Create(*_panel);
    engine::GameObject::CreateWith<engine::ui::RectTransform>("After", _panel);
    engine::ui::RectTransform& rect = *holder.GetRectTransform();
    // Position and scale differ from plain defaults, so a restore that merely reset them would be
    // noticed.
    rect.SetAnchoredPosition({120.0f, -40.0f});
    rect.SetLocalScale({0.9f, 0.9f, 1.0f});
    holder.RestoreToPanel();
    EXPECT_EQ(holder.GetGameObject().Parent(), _panel) << "nothing captured yet: it stays";
    holder.Initialize(
        nullptr, [] {}, 10);
    // Gives the layer a child before the lift. Without it the holder would have index 0 wherever
    // it was inserted.
    engine::GameObject::CreateWith<engine::ui::RectTransform>("Flight", _layer);

    // Two lifts bring the count to 2. The first restore lowers it to 1 and the holder stays in the
    // layer; the second lowers it to 0 and it goes home.
    holder.DetachForAnimation(_layer->GetTransform());
    holder.DetachForAnimation(_layer->GetTransform());
    EXPECT_EQ(holder.GetGameObject().Parent(), _layer);
    EXPECT_EQ(holder.GetGameObject().GetSiblingIndex(), 0) << "below the layer's flights";
    EXPECT_EQ(holder.HitEffect()->SortingLayerName(), "Animation");
    holder.RestoreToPanel();
    EXPECT_EQ(holder.GetGameObject().Parent(), _layer) << "one lift is still open";
    holder.RestoreToPanel();
    EXPECT_EQ(holder.GetGameObject().Parent(), _panel);
    EXPECT_EQ(holder.GetGameObject().GetSiblingIndex(), 1);
    EXPECT_EQ(rect.AnchoredPosition(), (engine::Vector2{120.0f, -40.0f}));
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.9f);
    EXPECT_EQ(holder.HitEffect()->SortingLayerName(), "Panel");

    holder.DetachForAnimation(_layer->GetTransform());
    holder.DetachForAnimation(_layer->GetTransform());
    // One forced restore closes both open lifts, which would otherwise take two calls, and leaves
    // the count at 0.
    holder.ForceRestoreToPanel();
    EXPECT_EQ(holder.GetGameObject().Parent(), _panel);
    EXPECT_EQ(holder.AnimationDetachCount(), 0);
}

TEST_F(UIWidgetsTest, CoinAmountsCountUpAsCoinsLand) {
    CoinHolderView& holder = CoinHolderView::Create(*_panel);
    // No frame is run between the calls and the check: each landing adds to the displayed amount
    // at once, 200 + 1 + 1 = 202.
    holder.SetCoinAmount(200);
    holder.AddDisplayedCoinAmount(1);
    holder.AddDisplayedCoinAmount(1);
    EXPECT_EQ(holder.GetDisplayedCoinAmount(), 202);
}

using testsupport::Contrast;

TEST_F(UIWidgetsTest, TheRewardAmountOfABarReadsAtBodySizeOnAPlateOfItsOwn) {
    // Two heights, because an amount sized from the bar's height could pass on the tall bar and
    // fall under 48 on the low one.
    for (const float height : {60.0f, 80.0f}) {
        ProgressBar& bar = ProgressBar::Create(*_panel, {820.0f, height}, "ui_coin");
        bar.Initialize(1, 5, 30);
        engine::ui::Text* amount = bar.RewardText()->GetMainText();
        ASSERT_NE(amount, nullptr);
        EXPECT_GE(amount->FontSizeUsed(), 48.0f) << "bar height " << height;
        // The amount is not drawn straight on the gold coin but on a plate behind it.
        const auto* plate = bar.RewardText()->GetGameObject().GetComponent<engine::ui::Image>();
        ASSERT_NE(plate, nullptr) << "bar height " << height;
        EXPECT_GE(Contrast(amount->GetColor(), plate->GetColor()), 4.5) << "bar height " << height;
    }
}

TEST_F(UIWidgetsTest, AProgressBarShowsCurrentOverTotalItsRewardAndTheFill) {
    ProgressBar& bar = ProgressBar::Create(*_panel, {600.0f, 60.0f}, "ui_coin");
    bar.Initialize(3, 5, 100);
    EXPECT_EQ(bar.ProgressText()->GetText(), "3/5");
    EXPECT_EQ(bar.RewardText()->GetText(), "100");
    // The expected fill is worked out from the slider's own limits, as they need not be 0 and 1.
    // Here 3/5 puts it 0.6 of the way from the minimum to the maximum.
    EXPECT_FLOAT_EQ(bar.SliderValue(), bar.SliderMinValue() + 0.6f * (bar.SliderMaxValue() - bar.SliderMinValue()));
    EXPECT_FALSE(bar.IsHighlightShown());

    // A total of zero has no ratio to compute. The text still prints both numbers as given, while
    // the fill and the normalised progress fall back to empty.
    bar.Initialize(3, 0, 10);
    EXPECT_EQ(bar.ProgressText()->GetText(), "3/0");
    EXPECT_FLOAT_EQ(bar.SliderValue(), bar.SliderMinValue()) << "no total: an empty fill";
    engine::ui::Color color;
    ASSERT_TRUE(bar.TryGetProgressColor(color));
    EXPECT_FLOAT_EQ(bar.GetNormalizedProgress(), 0.0f);
    // The progress colour comes from the outline gradient, so with an empty gradient there is none
    // and the call reports false.
    bar.SetOutlineGradient({});
    EXPECT_FALSE(bar.TryGetProgressColor(color));
}

TEST_F(UIWidgetsTest, AGrowingBarSweepsItsHighlightAndAShrinkingOneDoesNot) {
    ProgressBar& bar = ProgressBar::Create(*_panel, {600.0f, 60.0f}, "ui_coin");
    bar.Initialize(2, 10, 50);
    int completed = 0;
    // Grows from 2/10 to 6/10 over one second. With linear easing the checks fall at about 10% of
    // the run, before the sweep; at about 50%, during it; and at about 110%, after the end.
    bar.AnimateProgress(6, 1.0f, engine::Ease::Linear, [&] { ++completed; });
    RunFor(0.1f);
    EXPECT_FALSE(bar.IsHighlightShown()) << "the sweep starts at a quarter of the fill";
    RunFor(0.4f);
    EXPECT_TRUE(bar.IsHighlightShown());
    EXPECT_EQ(bar.ProgressText()->GetText(), "2/10") << "the text changes when the fill ends";
    RunFor(0.6f);
    EXPECT_FALSE(bar.IsHighlightShown());
    EXPECT_EQ(bar.ProgressText()->GetText(), "6/10");
    EXPECT_EQ(completed, 1);

    bool sweptWhileShrinking = false;
    bar.AnimateProgress(1, 1.0f, engine::Ease::Linear, nullptr);
    // Looks after each single frame, since a brief sweep could come and go between two longer
    // runs. Seventy frames outlast the 60 that the one-second animation takes.
    for (int i = 0; i < 70; ++i) {
        RunFor(1.0f / 60.0f);
        sweptWhileShrinking = sweptWhileShrinking || bar.IsHighlightShown();
    }
    EXPECT_FALSE(sweptWhileShrinking);
    EXPECT_FLOAT_EQ(bar.SliderValue(), bar.SliderMinValue() + 0.1f * (bar.SliderMaxValue() - bar.SliderMinValue()));
}

// The sweep is a shine on the gold: where it passes over the dark track, or over the corners a
// rounded end of the fill leaves, it shows as a grey box. Whatever clips it keeps it on the
// fill's straight middle at every frame of its run.
TEST_F(UIWidgetsTest, TheSweepShowsOnlyOnTheGoldFill) {
    ProgressBar& bar = ProgressBar::Create(*_panel, {600.0f, 60.0f}, "ui_coin");
    engine::GameObject* sweep = bar.GetGameObject().FindDescendant("Highlight");
    const engine::GameObject* gold = bar.GetGameObject().FindDescendant("Fill");
    ASSERT_TRUE(sweep != nullptr && gold != nullptr);
    // Gives the left and right x of an object in world space, taken from corner 0 and the corner
    // diagonally opposite, corner 2.
    const auto box = [](const engine::GameObject& object) {
        const auto corners = engine::ui::RectTransform::Of(object)->GetWorldCorners();
        return std::array<float, 2>{corners[0].x, corners[2].x};
    };
    bar.Initialize(1, 5, 30);
    bar.AnimateProgress(2, 1.0f, engine::Ease::Linear, nullptr);
    // Counts the frames with a highlight, so that the test cannot pass just because the sweep
    // never appeared and the loop checked nothing.
    int shownFrames = 0;
    for (int i = 0; i < 70; ++i) {
        RunFor(1.0f / 60.0f);
        if (!bar.IsHighlightShown()) continue;
        ++shownFrames;
        engine::ui::Canvas::ForceUpdateCanvases();
        auto [left, right] = box(*sweep);
        // Narrows the sweep to what its masked ancestors let through: the largest left edge and
        // the smallest right edge win. A sweep from -20 to 40 under a mask from 0 to 30 is left
        // with 0 to 30.
        for (const engine::GameObject* up = sweep->Parent(); up != nullptr; up = up->Parent()) {
            if (up->GetComponent<engine::ui::Mask>() == nullptr) continue;
            const auto clip = box(*up);
            left = std::max(left, clip[0]);
            right = std::min(right, clip[1]);
        }
        if (right <= left) continue;  // wholly clipped away
        const auto corners = engine::ui::RectTransform::Of(*gold)->GetWorldCorners();
        // The rounded ends are taken as half circles, so the radius is half the fill's height.
        // With a height of 40, the visible sweep must stay at least 19.5 inside both ends: the
        // radius of 20 less the tolerance of 0.5.
        const float radius = (corners[1].y - corners[0].y) * 0.5f;
        EXPECT_GE(left, corners[0].x + radius - 0.5f) << "frame " << i << ": the sweep shows past the rounded end";
        EXPECT_LE(right, corners[2].x - radius + 0.5f) << "frame " << i << ": the sweep shows over the track";
    }
    EXPECT_GT(shownFrames, 0);
}

TEST_F(UIWidgetsTest, ARefillToZeroEmptiesWithoutASweepAndRefreshesTheTextsAtOnce) {
    ProgressBar& bar = ProgressBar::Create(*_panel, {600.0f, 60.0f}, "ui_coin");
    bar.Initialize(5, 5, 30);
    // Unlike AnimateProgress, which keeps the old text until the fill ends, a refill shows the new
    // count from its first frame.
    bar.AnimateProgressRefill(0, 0.5f, engine::Ease::OutQuad);
    RunFor(1.0f / 60.0f);
    EXPECT_EQ(bar.ProgressText()->GetText(), "0/5");
    bool swept = false;
    for (int i = 0; i < 40; ++i) {
        RunFor(1.0f / 60.0f);
        swept = swept || bar.IsHighlightShown();
    }
    EXPECT_FALSE(swept);
    EXPECT_FLOAT_EQ(bar.SliderValue(), bar.SliderMinValue());

    // A reset also takes a new total and a new reward, and both texts change on the first frame,
    // long before the 0.3 seconds are over.
    bar.AnimateProgressReset(8, 75, 0.3f, engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    RunFor(1.0f / 60.0f);
    EXPECT_EQ(bar.ProgressText()->GetText(), "0/8");
    EXPECT_EQ(bar.RewardText()->GetText(), "75");
}

TEST_F(UIWidgetsTest, ABarWithoutASliderStillFillsAndCompletes) {
    // Added as a bare component instead of through Create, so the bar has none of the child
    // widgets. Progress must still be tracked and the completion callback must still run.
    auto& bar = _panel->AddComponent<ProgressBar>();
    bar.Initialize(0, 100, 0);
    bool done = false;
    bar.AnimateProgress(100, 0.5f, engine::Ease::Linear, [&] { done = true; });
    RunFor(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bar.SliderValue(), 1.0f);
    // Nothing is checked afterwards; the call just has to get through without a slider.
    bar.Reset();
}

TEST_F(UIWidgetsTest, ARibbonAppearsDisappearsAndHidesWithItsColour) {
    RibbonView& ribbon = RibbonView::Create(*_panel, 700.0f, 120.0f);
    EXPECT_FALSE(ribbon.GetGameObject().ActiveSelf()) << "hidden until shown";
    ribbon.SetColor(RibbonColor::Red);
    ribbon.Show();
    EXPECT_TRUE(ribbon.GetGameObject().ActiveSelf());
    EXPECT_TRUE(ribbon.GetAnimator()->IsPlaying(RibbonView::APPEAR_STATE_NAME));
    EXPECT_EQ(ribbon.BodyImage()->GetSprite().Name(), "UI/ribbon_body_red");
    // No frame has run since Show, so the appear animation's starting scale of 0 must already be
    // in place, or the ribbon would flash at full size.
    EXPECT_FLOAT_EQ(ribbon.GetTransform().LocalScale().x, 0.0f) << "the first frame applies at once";
    RunFor(0.5f);
    EXPECT_NEAR(ribbon.GetTransform().LocalScale().x, 1.0f, 1e-3f);

    ribbon.PlayDisappear();
    EXPECT_TRUE(ribbon.GetAnimator()->IsPlaying(RibbonView::DISAPPEAR_STATE_NAME));
    RunFor(0.5f);
    EXPECT_TRUE(ribbon.GetGameObject().ActiveSelf()) << "it waits in its last pose for Hide";
    // Playing the disappear state does not deactivate the object; whoever starts it has to call
    // Hide once it has finished.
    ribbon.Hide();
    EXPECT_FALSE(ribbon.GetGameObject().ActiveSelf());

    // The new table has blue alone, so asking for green finds no entry and the red body from
    // before stays.
    ribbon.SetColorSprites({{RibbonColor::Blue, "UI/ribbon_body_blue", "UI/ribbon_end_blue"}});
    ribbon.SetColor(RibbonColor::Green);
    EXPECT_EQ(ribbon.BodyImage()->GetSprite().Name(), "UI/ribbon_body_red") << "no sprites for green: kept";
}

}  // namespace

// The shared button faces (the primary "Help Center", the secondary, the close cross) keep their
// white captions readable.
TEST_F(UIWidgetsTest, TheSharedButtonFacesKeepTheirCaptionsReadable) {
    struct Face {
        const char* name;
        engine::ui::Color color;
    };
    // Each colour is checked on a real button, against the caption colour that CreateButton picks,
    // so changing either the face or the caption can fail the test.
    for (const Face& face :
         {Face{"primary", UIBuilder::PRIMARY_BUTTON_COLOR}, Face{"secondary", UIBuilder::SECONDARY_BUTTON_COLOR},
          Face{"close", UIBuilder::CLOSE_BUTTON_COLOR}, Face{"badge", UIBuilder::BADGE_COLOR}}) {
        VorelButton& button =
            WidgetBuilder::CreateButton(face.name, *_panel, {0.5f, 0.5f}, {}, {300.0f, 100.0f}, face.color, "Go");
        const auto* plate = button.GetGameObject().GetComponent<engine::ui::Image>();
        ASSERT_TRUE(plate != nullptr && button.GetButtonText() != nullptr) << face.name;
        EXPECT_GE(Contrast(button.GetButtonText()->GetMainText()->GetColor(), plate->GetColor()), 4.5) << face.name;
    }
}

// The count is drawn twice, light on the track and dark on the fill, and the copies are clipped
// where the gold ends. Digits crossed by that edge therefore change colour midway and stay
// readable on both sides.
TEST_F(UIWidgetsTest, ABarsCountReadsOnTheTrackAndOnTheFillAtEveryStep) {
    // These two colours are written out here and not read from the bar, so they have to be kept in
    // step with the ones it draws.
    const engine::ui::Color track = engine::ui::Color::FromBytes(24, 36, 70);
    const engine::ui::Color fill = engine::ui::Color::FromBytes(255, 190, 40);
    auto rightEdge = [](const engine::GameObject* object) {
        const auto* rect = object != nullptr ? engine::ui::RectTransform::Of(*object) : nullptr;
        return rect != nullptr ? rect->GetWorldCorners()[2].x : -1.0f;
    };
    auto leftEdge = [](const engine::GameObject* object) {
        const auto* rect = object != nullptr ? engine::ui::RectTransform::Of(*object) : nullptr;
        return rect != nullptr ? rect->GetWorldCorners()[0].x : -1.0f;
    };
    // With a total of 10, step 5 puts the edge exactly at half; a total of 5 passes from 0.4 to
    // 0.6 and never stops there.
    for (const int total : {5, 10}) {
        ProgressBar& bar = ProgressBar::Create(*_panel, {560.0f, 80.0f}, "ui_coin");
        const engine::GameObject* gold = bar.GetGameObject().FindDescendant("Fill");
        const engine::GameObject* onFill = bar.GetGameObject().FindDescendant("ProgressTextOnFill");
        const engine::GameObject* onTrack = bar.GetGameObject().FindDescendant("ProgressTextOnTrack");
        ASSERT_TRUE(gold != nullptr && onFill != nullptr && onTrack != nullptr);
        // Every step, the half step too, where the fill's edge runs through the count.
        for (int current = 0; current <= total; ++current) {
            bar.Initialize(current, total, 30);
            engine::ui::Canvas::ForceUpdateCanvases();
            const std::string step = std::to_string(current) + "/" + std::to_string(total);
            // Index 0 is the light copy and index 1 the dark one; the contrast checks below depend
            // on this order.
            engine::ui::Text* light = bar.ProgressText()->GetTextAt(0);
            engine::ui::Text* dark = bar.ProgressText()->GetTextAt(1);
            ASSERT_TRUE(light != nullptr && dark != nullptr) << step;
            EXPECT_EQ(dark->GetText(), step);
            EXPECT_GE(Contrast(light->GetColor(), track), 4.5) << step << " on the track";
            EXPECT_GE(Contrast(dark->GetColor(), fill), 4.5) << step << " on the fill";
            // Both clips must meet the gold's edge within half a unit, since a gap would cut a
            // strip out of the digits and an overlap would draw them twice.
            EXPECT_NEAR(rightEdge(onFill), rightEdge(gold), 0.5f) << step << ": the dark copy ends where the gold does";
            EXPECT_NEAR(leftEdge(onTrack), rightEdge(gold), 0.5f) << step << ": the light copy starts there";
        }
    }
}
