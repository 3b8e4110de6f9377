/*
 * Checks the combo banner twice: first the view alone, then the view as ComboManager drives it.
 * The view tests follow one path: a position is clamped to the bounds, Show slides the banner in
 * from the right and fades it in, and SlideOut or HideInstant takes it away and reports the end
 * once. The manager tests feed correct words in and check which banner appears and how long it
 * stays. Time advances only through the frames a test asks for, so the frame counts decide which
 * part of an animation is seen.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "GameplayScope/Managers/ComboManager.h"
#include "GameplayScope/UI/Expressions/ComboView.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ExpressionTestSupport.h"

namespace {

// The banner is 400 x 150 with a centred pivot, on a parent of 1000 x 2000.
class ComboViewTest : public ExpressionFixture {
protected:
    void SetUp() override {
        ExpressionFixture::SetUp();
        parent = &engine::GameObject::CreateWith<engine::ui::RectTransform>("Layer", nullptr);
        // The cast holds because the object was created with a RectTransform as its transform. The
        // size matters: without safe area bounds, the banner's resting place is worked out from
        // the parent.
        static_cast<engine::ui::RectTransform&>(parent->GetTransform()).SetSizeDelta({1000.0f, 2000.0f});
        view = &ComboView::CreateInstance(parent);
        view->Initialize();
    }
    void TearDown() override {
        // The time scale is global, and one test sets it to zero. Left there, it would stop scaled
        // animations in the tests that run later.
        engine::Time::SetTimeScale(1.0f);
        ExpressionFixture::TearDown();
    }

    engine::GameObject* parent = nullptr;
    ComboView* view = nullptr;
};

TEST_F(ComboViewTest, ClampingKeepsTheBannerInsideOrCentresAnOversizedOne) {
    // The pivot splits the size: the lowest allowed value is the lower bound plus pivot times
    // size, the highest is the upper bound minus the rest. For 900 in -500 to 500 with size 400
    // and pivot 0.5, the highest is 500 - 200 = 300. When the banner is larger than the bounds,
    // the lowest exceeds the highest and the middle of the two is taken: 50 and -50 give 0.
    struct Case {
        float value, boundsMin, boundsSize, size, pivot, expected;
    };
    const Case cases[] = {
        {0.0f, -500.0f, 1000.0f, 400.0f, 0.5f, 0.0f},        // inside
        {900.0f, -500.0f, 1000.0f, 400.0f, 0.5f, 300.0f},    // past the right edge
        {-900.0f, -500.0f, 1000.0f, 400.0f, 0.5f, -300.0f},  // past the left edge
        {900.0f, -500.0f, 1000.0f, 400.0f, 1.0f, 500.0f},    // right pivot: the right edge on the bound
        {900.0f, -150.0f, 300.0f, 400.0f, 0.5f, 0.0f},       // larger than the bounds: the middle
        {123.0f, 0.0f, 100.0f, 300.0f, 0.0f, -100.0f},       // larger, left pivot: middle of [0, -200]
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ComboView::ClampAxis(c.value, c.boundsMin, c.boundsSize, c.size, c.pivot), c.expected)
            << c.value << " in " << c.boundsMin << "+" << c.boundsSize;
    }
}

TEST_F(ComboViewTest, PositionsAreClampedOnlyOnceBoundsAreSet) {
    view->SetAnchoredPosition({1000.0f, 5000.0f});
    EXPECT_EQ(view->GetAnchoredPosition(), (engine::Vector2{1000.0f, 5000.0f}));
    view->SetSafeAreaBounds({-400.0f, -900.0f, 800.0f, 1800.0f});
    view->SetAnchoredPosition({1000.0f, 5000.0f});
    // Half the banner is 200 by 75 and the bounds reach 400 and 900, so the centre may go to 400 -
    // 200 = 200 and 900 - 75 = 825.
    EXPECT_EQ(view->GetAnchoredPosition(), (engine::Vector2{200.0f, 825.0f}));
    view->SetAnchoredPosition({-1000.0f, -5000.0f});
    EXPECT_EQ(view->GetAnchoredPosition(), (engine::Vector2{-200.0f, -825.0f}));
}

TEST_F(ComboViewTest, ShowSlidesInFromTheRightWithAnOvershootAndFadesIn) {
    struct Case {
        const char* name;
        bool withBounds;
        engine::Rect bounds;
        float targetX;
    };
    // The order matters: bounds stay on the view once set, so the case without them has to run
    // first. The targets put the banner against the right edge: 500 - 200 = 300 in the parent, 400
    // - 200 = 200 in the safe area, and the centre when 400 does not fit into 300.
    const Case cases[] = {
        {"inside the parent", false, {}, 300.0f},
        {"inside the safe area", true, {-400.0f, -900.0f, 800.0f, 1800.0f}, 200.0f},
        {"wider than the safe area", true, {-150.0f, -900.0f, 300.0f, 1800.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        // The view is shared by the cases, and hiding it makes each Show start from the hidden
        // state.
        view->HideInstant();
        if (c.withBounds) view->SetSafeAreaBounds(c.bounds);
        // Show replaces the x given here with its own target but keeps the y, which is checked
        // again at the end.
        view->SetAnchoredPosition({0.0f, -40.0f});
        view->Show(3, 0);
        EXPECT_TRUE(view->IsShown()) << c.name;
        EXPECT_FLOAT_EQ(view->GetTargetX(), c.targetX) << c.name;
        EXPECT_FLOAT_EQ(view->GetAnchoredPosition().x, c.targetX + ComboView::MOVE_OFFSET_AMOUNT) << c.name;
        EXPECT_FLOAT_EQ(view->GetAlpha(), 0.0f) << c.name;
        // The overshoot is over by the last frame, so the lowest x has to be gathered frame by
        // frame.
        float lowestX = 1e9f;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            lowestX = std::min(lowestX, view->GetAnchoredPosition().x);
        }
        EXPECT_LT(lowestX, c.targetX - 0.1f * ComboView::MOVE_OFFSET_AMOUNT) << c.name << ": it passes its rest";
        EXPECT_NEAR(view->GetAnchoredPosition().x, c.targetX, 0.01f) << c.name;
        EXPECT_FLOAT_EQ(view->GetAnchoredPosition().y, -40.0f) << c.name;
        EXPECT_FLOAT_EQ(view->GetAlpha(), 1.0f) << c.name;
    }
}

TEST_F(ComboViewTest, TheNumberAndTheBadgeOfTheOrderShow) {
    const auto& sprites = view->GetComboSprites();
    ASSERT_GE(sprites.size(), 2u);
    struct Case {
        int count, order;
        std::string sprite;
    };
    // The order picks the sprite and is held inside the list: 99 gives the last one and -1 the
    // first. The number shown is the count, whatever the order.
    const Case cases[] = {{2, 0, sprites.front()}, {3, 1, sprites[1]}, {9, 99, sprites.back()}, {4, -1, sprites.front()}};
    for (const Case& c : cases) {
        view->Show(c.count, c.order);
        EXPECT_EQ(view->GetNumberText(), std::to_string(c.count));
        EXPECT_EQ(view->GetBackgroundSpriteName(), c.sprite) << "order " << c.order;
    }
}

TEST_F(ComboViewTest, SlideOutIgnoresTheTimeScaleAndCallsBackOnce) {
    view->Show(2, 0);
    Frames(30);
    engine::Time::SetTimeScale(0.0f);  // the banner still moves while the game is paused
    int calls = 0;
    view->SlideOut([&calls] { ++calls; });
    // Twelve frames land in the middle of the slide, when the banner has left its rest but is not
    // yet gone. The next twenty take it to the end.
    Frames(12);
    EXPECT_GT(view->GetAnchoredPosition().x, view->GetTargetX());
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(view->IsShown());
    EXPECT_NEAR(view->GetAnchoredPosition().x, view->GetMoveOffsetX(), 0.01f);
    EXPECT_FLOAT_EQ(view->GetAlpha(), 0.0f);
}

TEST_F(ComboViewTest, HidingDuringTheSlideOutCompletesIt) {
    view->Show(2, 0);
    Frames(30);
    int calls = 0;
    view->SlideOut([&calls] { ++calls; });
    Frames(5);
    // Hiding ends the running slide at once and calls its callback, so a caller waiting for the
    // end is not left hanging. The frames afterwards show that the stopped slide does not call a
    // second time.
    view->HideInstant();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(view->IsShown());
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(ComboViewTest, ShowingWhileSlidingOutKeepsTheNewBanner) {
    view->Show(2, 0);
    Frames(30);
    int calls = 0;
    view->SlideOut([&calls] { ++calls; });
    Frames(5);
    // The new Show first completes the old slide, which is why the callback has already run here.
    // If the old slide went on, it would hide the new banner within the next 30 frames.
    view->Show(3, 1);
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_TRUE(view->IsShown());
    EXPECT_FLOAT_EQ(view->GetAlpha(), 1.0f);
}

// The combo manager without a stand-in presenter drives the real banner.
class ComboManagerBannerTest : public ExpressionFixture {
protected:
    void SetUp() override {
        ExpressionFixture::SetUp();
        // The remote values are static and outlive a test, so they are reset before use and again
        // in TearDown. The combo data is set before the manager is initialised.
        RemoteValues::ResetForTests();
        RemoteValues::ComboData = {true, 1, 0};
        combo = &engine::GameObject::Create("Combo").AddComponent<ComboManager>();
        combo->Initialize();
    }
    void TearDown() override {
        RemoteValues::ResetForTests();
        ExpressionFixture::TearDown();
    }
    ComboManager* combo = nullptr;
};

TEST_F(ComboManagerBannerTest, TheBannerShowsTheStreakBelowTheFirstWordAndSlidesOutAfterASecond) {
    ComboView* view = combo->GetComboView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsShown());
    combo->TryShowComboOrStreak(combo->RegisterCorrectWord(), 10);
    EXPECT_FALSE(view->IsShown()) << "one word is only a streak";
    combo->TryShowComboOrStreak(combo->RegisterCorrectWord(), 10);
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->GetNumberText(), "2");
    EXPECT_EQ(view->GetBackgroundSpriteName(), view->GetComboSprites().front());
    // Without a board the first word sits at the layer's origin.
    EXPECT_FLOAT_EQ(view->GetAnchoredPosition().y, -ComboManager::COMBO_Y_OFFSET);
    // The frame counts sit on either side of a second of 60 frames. The third word comes after 55
    // frames; 58 more make 113 since the second word, so the banner is still there only because
    // the timer restarted. Four more frames pass the new second, and 26 cover the slide out.
    Frames(55);
    EXPECT_TRUE(view->IsShown());
    combo->TryShowComboOrStreak(combo->RegisterCorrectWord(), 10);
    EXPECT_EQ(view->GetNumberText(), "3");
    EXPECT_EQ(view->GetBackgroundSpriteName(), view->GetComboSprites()[1]);
    Frames(58);
    EXPECT_TRUE(view->IsShown()) << "the new banner restarted the second";
    Frames(4 + 26);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(combo->IsHidePending());
}

TEST_F(ComboManagerBannerTest, ResetDestroysTheBanner) {
    combo->RegisterCorrectWord();
    combo->TryShowComboOrStreak(combo->RegisterCorrectWord(), 10);
    combo->Reset();
    EXPECT_EQ(combo->Streak(), 0);
    // The manager gives up the banner object through a destroy that is checked only after a frame
    // has run.
    Frames(1);
    EXPECT_EQ(combo->GetComboView(), nullptr);
    // Runs well past the second after which the banner would have been hidden. A hide still
    // pending from before the reset would act on the destroyed banner and show up in the errors.
    Frames(90);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
