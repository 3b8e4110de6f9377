// The classic target-word views at the level's edges: the win fall and the already-found blink.
#include <gtest/gtest.h>

#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "tests/support/EffectsTestSupport.h"

namespace effectstest {
namespace {

// Uses the shared effects fixture as it is; the letters are made one by one, so no board or level
// is needed.
class TargetWordViewsTest : public EffectsTest {};

TEST_F(TargetWordViewsTest, AtTheWinASlotFallsEightUnitsFadingOutOverMostOfTheFallAndResetPutsItBack) {
    TargetWordLetter& letter = MakeLetter(u'A', {1.0f, 2.0f, 0.0f});
    const float startY = letter.GetGameObject().GetTransform().LocalPosition().y;
    int landed = 0;
    // A delay of 0.2 and a fall of 0.5 put the landing at 0.7 seconds.
    letter.PlayFallAnimation(0.2f, 0.5f, [&] { ++landed; });
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(letter.GetGameObject().GetTransform().LocalPosition().y, startY) << "waits for its delay";
    // The clock is now 0.15 seconds past the end of the fade but still short of the landing, so
    // the slot is invisible while its callback has not run.
    RunFor(0.2f + 0.5f * TargetWordLetter::FADE_DURATION_RATIO);
    EXPECT_NEAR(letter.GetAlpha(), 0.0f, 1e-4f) << "faded before it lands";
    EXPECT_EQ(landed, 0);
    RunFor(0.3f);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(letter.GetGameObject().GetTransform().LocalPosition().y, startY - TargetWordLetter::FALL_DISTANCE, 1e-4f);

    // Reset has to undo both the fall and the fade, since the slot is shown again afterwards.
    letter.Reset();
    EXPECT_FLOAT_EQ(letter.GetGameObject().GetTransform().LocalPosition().y, startY);
    EXPECT_FLOAT_EQ(letter.GetAlpha(), 1.0f);
}

TEST_F(TargetWordViewsTest, AWordFoundAgainBlinksEverySlotAndStoppingClearsTheBlink) {
    TargetWord& word = TargetWord::CreateInstance(*_board);
    TargetWordLetter& first = MakeLetter(u'C', {0.0f, 0.0f, 0.0f});
    TargetWordLetter& second = MakeLetter(u'A', {1.0f, 0.0f, 0.0f});
    word.Initialize(u"CA", {&first, &second}, 1.0f);
    word.PlayFoundFeedback();
    // Stops at the peak of the blink, after the delay and the fade-in. Frames do not hit that
    // moment exactly, hence the wide tolerance.
    RunFor(TargetWordLetter::BLINK_DELAY + TargetWordLetter::BLINK_FADE_IN_DURATION);
    EXPECT_NEAR(first.GetBlinkAlpha(), TargetWordLetter::BLINK_FADE_IN_END_VALUE, 0.05f);
    EXPECT_NEAR(second.GetBlinkAlpha(), TargetWordLetter::BLINK_FADE_IN_END_VALUE, 0.05f);
    RunFor(TargetWordLetter::BLINK_FADE_OUT_DURATION + 0.05f);
    EXPECT_FLOAT_EQ(first.GetBlinkAlpha(), 0.0f);

    word.PlayFoundFeedback();
    RunFor(0.2f);
    // Makes sure the second blink is really visible; otherwise the zero after stopping would prove
    // nothing.
    ASSERT_GT(second.GetBlinkAlpha(), 0.1f);
    word.StopFoundFeedback();
    // No frame runs after the stop, so the blink must be cleared immediately rather than faded
    // out.
    EXPECT_FLOAT_EQ(second.GetBlinkAlpha(), 0.0f);
}

}  // namespace
}  // namespace effectstest
