/*
 * Checks text labels and the components that animate them: colour and counting tweens,
 * letter-by-letter scaling, a reveal that hides itself, warping along a curve, and toasts.
 * MakeLabel builds a label that drives two Text components, index 0 as the main text and index 1
 * as its shadow, so most tests can show whether a call reached both or just one. Time moves only
 * through Advance, which steps the tweens by hand, so a check can sit just before or just after a
 * moment of an animation. Starting a new animation over a running one is expected to finish the
 * old one first, with its completion called.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/ToastText.h"
#include "ApplicationScope/UI/VorelLetterRevealAnimator.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelWarpText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::ui::Color;
using engine::ui::RectTransform;
using engine::ui::Text;

// Tweens are stepped by hand in 5 ms steps so times can be read to the step.
class VorelTextTest : public UiFixture {
protected:
    // The finest time the tests can tell apart. The moments they check are whole multiples of it
    // or are rounded to one.
    static constexpr float STEP = 0.005f;

    void SetUp() override {
        UiFixture::SetUp();
        // Tweens are held in static state, so each test starts and ends with none.
        engine::Tweens::Clear();
    }
    void TearDown() override {
        engine::Tweens::Clear();
        UiFixture::TearDown();
    }

    // A label with a main text and a shadow copy, 600 x 100.
    VorelText& MakeLabel(const std::string& name = "Label") {
        RectTransform& rect = MakeRect(name, nullptr, {600, 100});
        Text& main = rect.GetGameObject().AddComponent<Text>();
        RectTransform& shadowRect = MakeRect(name + "Shadow", &rect.GetGameObject(), {600, 100});
        Text& shadow = shadowRect.GetGameObject().AddComponent<Text>();
        // Both texts get the same size and alignment, so a later difference between them comes
        // from the call under test.
        for (Text* text : {&main, &shadow}) {
            text->SetFontSize(40.0f);
            text->SetAlignment(engine::ui::TextAlignment::Center);
        }
        VorelText& label = rect.GetGameObject().AddComponent<VorelText>();
        // The order decides the indexes: the main text is 0, which GetMainText returns as well,
        // and the shadow is 1.
        label.AddText(main);
        label.AddText(shadow);
        return label;
    }
    // Advances the tweens to `seconds` after the last call's time.
    void Advance(float seconds) {
        // Rounded and not cut off, because a float quotient such as 0.55 / 0.005 may land just
        // under 110 and would lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / STEP)); i < n; ++i) engine::Tweens::Step(STEP, STEP);
    }
};

TEST_F(VorelTextTest, TextSizeAndAlignmentReachEveryComponentOrOne) {
    VorelText& label = MakeLabel();
    label.SetText("BONUS");
    EXPECT_EQ(label.GetTextAt(0)->GetText(), "BONUS");
    EXPECT_EQ(label.GetTextAt(1)->GetText(), "BONUS");
    label.SetText(1, "SHADOW");
    EXPECT_EQ(label.GetTextAt(0)->GetText(), "BONUS");
    EXPECT_EQ(label.GetTextAt(1)->GetText(), "SHADOW");
    label.SetText(7, "nowhere");  // out of range: nothing
    // The arguments are the smallest and the largest size; the loop below reads back the upper one
    // from both texts.
    label.SetFontAutoSize(20.0f, 60.0f);
    label.SetAlignment(engine::ui::TextAlignment::Left);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(label.GetTextAt(i)->AutoSize());
        EXPECT_FLOAT_EQ(label.GetTextAt(i)->FontSizeMax(), 60.0f);
        EXPECT_EQ(label.GetTextAt(i)->HorizontalAlignment(), engine::ui::TextHorizontalAlignment::Left);
    }
}

TEST_F(VorelTextTest, ColourAnimationJumpsToItsEndBeforeANewColour) {
    VorelText& label = MakeLabel();
    Text& main = *label.GetMainText();
    // Red has no green in it, so the green channel falls to 0 over the second. A value strictly
    // between 0 and 1 shows the tween part way.
    label.SetColorAnimated(0, Color{1, 0, 0, 1}, 1.0f);
    Advance(0.2f);
    EXPECT_TRUE(label.IsColorAnimating());
    EXPECT_LT(main.GetColor().g, 1.0f);
    EXPECT_GT(main.GetColor().g, 0.0f);
    // A new colour completes the running animation (its end is red), then sets its own.
    label.SetColor(1, Color{0, 0, 1, 1});
    // The new colour was for index 1, yet the animation on index 0 ended: setting a colour on
    // either text completes the label's running colour animation.
    EXPECT_FALSE(label.IsColorAnimating());
    EXPECT_EQ(main.GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(label.GetTextAt(1)->GetColor(), (Color{0, 0, 1, 1}));

    label.SetAllColorAlpha(0.5f);
    // Multiplies the alpha that is there: 0.5 x 0.5 = 0.25. The red channel is left as it was.
    label.MultiplyAlpha(0.5f);
    EXPECT_FLOAT_EQ(main.GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(main.GetColor().r, 1.0f);
    label.SetGradientColor(0, Color{1, 1, 0, 1}, Color{1, 0, 0, 1});
    // The plain colour goes back to white, so the earlier red and its alpha of 0.25 do not tint
    // the gradient.
    EXPECT_EQ(main.GetColor(), Color::White());
    EXPECT_TRUE(main.HasVertexGradient());
}

TEST_F(VorelTextTest, FadeAndCountingDriveEveryComponent) {
    VorelText& label = MakeLabel();
    engine::Sequence fade = label.DoFade(0.0f, 0.5f);
    // Slightly longer than the 0.5 s fade, so that rounding in the steps cannot leave it
    // unfinished.
    Advance(0.55f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FLOAT_EQ(label.GetTextAt(0)->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(label.GetTextAt(1)->GetColor().a, 0.0f);

    engine::Tween count = label.DoTextInteger(10, 50, 1.0f, "+", " coins");
    Advance(0.5f);
    EXPECT_TRUE(count.IsActive());
    const std::string middle = label.GetTextAt(1)->GetText();
    // Only the two end values are ruled out, so the test does not depend on the easing or on how
    // the count is rounded.
    EXPECT_NE(middle, "+10 coins");
    EXPECT_NE(middle, "+50 coins");
    Advance(0.55f);
    EXPECT_EQ(label.GetTextAt(0)->GetText(), "+50 coins");
    EXPECT_EQ(label.GetTextAt(1)->GetText(), "+50 coins");
}

TEST_F(VorelTextTest, LetterByLetterStaggersEveryCharacterSlotAndSkipsAnInactiveLabel) {
    VorelText& label = MakeLabel();
    label.SetText("AB CD");
    const engine::AnimationCurve linear = engine::AnimationCurve::Linear(0, 0, 1, 1);
    label.GetGameObject().SetActive(false);
    label.PlayLetterByLetterAnimation(0.0f, 1.0f, 0.1f, 0.1f, linear);
    // The call is dropped while the object is inactive. Had it started, the first letter would be
    // at scale 0.
    EXPECT_FLOAT_EQ(label.GetMainText()->CharacterScale(0), 1.0f) << "nothing happens while inactive";
    label.GetGameObject().SetActive(true);

    label.PlayLetterByLetterAnimation(0.0f, 1.0f, 0.1f, 0.1f, linear);
    Text& main = *label.GetMainText();
    // Letters still waiting for their turn are put at the start scale straight away, not when
    // their turn comes.
    EXPECT_FLOAT_EQ(main.CharacterScale(3), 0.0f);
    // The space (index 2) keeps its slot: C (index 3) starts at 0.3 s.
    Advance(0.32f);
    // Slot i starts at i x 0.1 s and takes 0.1 s. At 0.32 s A and B are done, C has run for 0.02 s
    // and is near 0.2, and D, due at 0.4 s, has not started.
    EXPECT_FLOAT_EQ(main.CharacterScale(0), 1.0f);
    EXPECT_FLOAT_EQ(main.CharacterScale(1), 1.0f);
    EXPECT_GT(main.CharacterScale(3), 0.0f);
    EXPECT_LT(main.CharacterScale(3), 0.5f);
    EXPECT_FLOAT_EQ(main.CharacterScale(4), 0.0f);
    // Switching the label off stops it where it stands.
    label.GetGameObject().SetActive(false);
    EXPECT_FALSE(label.IsLetterAnimating());
}

TEST_F(VorelTextTest, RevealShowsTheWordThenTakesItAwayOnTime) {
    VorelText& label = MakeLabel();
    auto& reveal = label.GetGameObject().AddComponent<VorelLetterRevealAnimator>();
    reveal.SetText(&label);
    int completed = 0;
    reveal.PlayRevealAndHide("HELLO", 1.0f, [&completed] { ++completed; });
    Text& main = *label.GetMainText();
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    EXPECT_EQ(main.GetText(), "HELLO");

    // Vanishing starts at 1.15 s, the last letter at 1.39 s, and the word is gone at 1.69 s.
    struct Moment {
        // A point in time with the state expected there. The rows must be in order of time,
        // because the loop can only move forward.
        float at;
        int letter;
        bool untouched;
        bool active;
        int completed;
    } moments[] = {
        {1.14f, 0, true, true, 0},  {1.165f, 0, false, true, 0}, {1.165f, 1, true, true, 0},  {1.38f, 4, true, true, 0},
        {1.40f, 4, false, true, 0}, {1.68f, 4, false, true, 0},  {1.70f, 4, false, false, 1},
    };
    float now = 0.0f;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // Advances by the difference to the row before. Two rows at the same time give 0 steps,
        // which lets one moment check two letters: at 1.165 s letter 0 has started, while letter 1
        // follows 0.06 s after it, at 1.21 s.
        Advance(m.at - now);
        now = m.at;
        // Compares with 1 in both directions, so a letter that first grows before it shrinks also
        // counts as changed.
        EXPECT_EQ(std::fabs(main.CharacterScale(m.letter) - 1.0f) < 1e-5f, m.untouched) << main.CharacterScale(m.letter);
        EXPECT_EQ(label.GetGameObject().ActiveSelf(), m.active);
        EXPECT_EQ(completed, m.completed);
    }
}

TEST_F(VorelTextTest, ANewRevealEndsTheRunningOneThroughItsCompletion) {
    VorelText& label = MakeLabel();
    auto& reveal = label.GetGameObject().AddComponent<VorelLetterRevealAnimator>();
    reveal.SetText(&label);
    std::vector<std::string> done;
    reveal.PlayRevealAndHide("FIRST", 1.0f, [&done] { done.push_back("first"); });
    Advance(0.5f);
    reveal.PlayRevealAndHide("NEXT", 0.0f, [&done, &label] {
        done.push_back("next");
        EXPECT_FALSE(label.GetGameObject().ActiveSelf());
    });
    // The first completion ran inside the second PlayRevealAndHide call, before any step of time,
    // and the label is showing again when that call returns.
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    EXPECT_EQ(label.GetMainText()->GetText(), "NEXT");
    // More than enough: going by the times in the test above, a hold of 0 leaves about 0.15 + 3 x
    // 0.06 + 0.30 = 0.63 s for four letters.
    Advance(1.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "next"}));
}

TEST_F(VorelTextTest, WarpBendsCharactersAlongTheCurveAndFollowsNewText) {
    VorelText& label = MakeLabel();
    Text& main = *label.GetMainText();
    auto& warp = label.GetGameObject().AddComponent<VorelWarpText>();
    warp.AddText(main);
    // An arch: up in the middle, flat at both ends.
    warp.SetWarpCurve(engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
    // Curve heights are multiplied by this, so the top of the arch lifts a character by about 40.
    warp.SetWarpScale(40.0f);
    label.SetWarpText(&warp);

    // An empty text warps to nothing and the next text is warped when it arrives.
    label.SetText("");
    label.SetTextWarp();
    label.SetText("ARCHED");
    // Stops the test here if the count is wrong, since the lines below index up to character 5.
    ASSERT_EQ(main.CharacterCount(), 6);
    const float first = main.CharacterOffset(0).y, middle = main.CharacterOffset(3).y, last = main.CharacterOffset(5).y;
    EXPECT_GT(middle, first + 10.0f);
    EXPECT_GT(middle, last + 10.0f);
    // Rising on the left: turned counter-clockwise; falling on the right: clockwise.
    EXPECT_GT(main.CharacterRotation(0), 5.0f);
    EXPECT_LT(main.CharacterRotation(0), 90.0f);
    // Angles run from 0 to 360, so a small clockwise turn reads as a little under 360 and not as a
    // negative number.
    EXPECT_GT(main.CharacterRotation(5), 270.0f);
    // The drawn box follows: the first character's right edge is higher than its left.
    const auto quad = main.GetCharacterQuad(0);
    EXPECT_GT(quad[2].y, quad[1].y);
    // The shadow copy is not one of the warp's texts: it stays straight.
    EXPECT_FLOAT_EQ(label.GetTextAt(1)->CharacterOffset(3).y, 0.0f);
}

TEST_F(VorelTextTest, ToastPopsStaysRisesFadesAndResets) {
    RectTransform& root = MakeRect("Toast", nullptr, {800, 200});
    VorelText& label = MakeLabel("ToastLabel");
    label.GetGameObject().SetParent(&root.GetGameObject(), false);
    auto& toast = root.GetGameObject().AddComponent<ToastText>();
    toast.SetToastText(&label);
    // Puts the toast in its idle state: label hidden and scaled to 0.
    toast.ResetVisuals();
    auto& rect = static_cast<RectTransform&>(label.GetTransform());
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.0f);

    int completed = 0;
    toast.PlayAnimation("Reach level 15", [&completed] { ++completed; });
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    // The advances add up to checks at 0.16 s (popped to full size), 0.49 s (at rest), 0.75 s
    // (rising and fading) and 1.05 s (finished).
    Advance(0.16f);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
    Advance(0.33f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0.0f) << "still resting at 0.49 s";
    Advance(0.26f);
    EXPECT_GT(rect.AnchoredPosition().y, 30.0f);
    EXPECT_LT(label.GetMainText()->GetColor().a, 0.5f);
    Advance(0.3f);
    EXPECT_EQ(completed, 1);
    // The end of the animation restores the idle state, including an alpha of 1, without which the
    // next message would start out faded.
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(label.GetMainText()->GetColor().a, 1.0f);

    // A new message while one shows: the first ends through its completion, then the new one plays.
    toast.PlayAnimation("first", [&completed] { ++completed; });
    Advance(0.2f);
    toast.PlayAnimation("again", [&completed] { ++completed; });
    // One completion from the finished toast and one from "first", which was called from within
    // the second PlayAnimation.
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    EXPECT_EQ(label.GetText(), "again");
    // Back to the pool mid-toast: it ends at once through its completion.
    Advance(0.6f);
    toast.Reset();
    // Reset counts as an ending too, so the waiting callback runs once and the caller is not left
    // hanging.
    EXPECT_EQ(completed, 3);
    EXPECT_FALSE(toast.IsPlaying());
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(label.GetMainText()->GetColor().a, 1.0f);
}

}  // namespace
