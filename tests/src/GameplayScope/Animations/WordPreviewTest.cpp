// The word preview bubble: its plate follows the text, hidden letters keep their place, and
// the verdicts run on their clock (letters fly at 0.15 s, the fade waits for the last three,
// a shake for wrong words, nothing for one letter).
#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Animations/WordPreviewVisualController.h"
#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using Visuals = WordPreviewVisualController;

// Each test gets a new preview on its own board object. The visual controller is obtained from the
// preview, so both pointers are valid only until the engine fixture is torn down.
class WordPreviewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Tweens left running from elsewhere would move the clock-dependent values checked here,
        // so they are cleared before the preview exists and again before the scene goes.
        engine::Tweens::Clear();
        preview = &WordPreview::CreateInstance(engine::GameObject::Create("Board"));
        preview->Initialize(nullptr);
        visuals = preview->GetVisualController();
        ASSERT_NE(visuals, nullptr);
    }
    void TearDown() override {
        engine::Tweens::Clear();
        EngineFixture::TearDown();
    }
    double Now() const { return engine::Time::GameTime(); }
    // Advances whole frames until the game time reaches the given moment. The small tolerance
    // keeps rounding in the summed frame times from costing one frame more, and a moment already
    // past runs no frame.
    void RunUntil(double since, double seconds) {
        while (Now() < since + seconds - 1e-5) Frames(1);
    }
    float BaseAlpha() const { return visuals->BaseSprite()->GetColor().a; }
    const std::string& Label() const { return visuals->Label()->GetText(); }

    WordPreview* preview = nullptr;
    Visuals* visuals = nullptr;
};

TEST_F(WordPreviewTest, ThePlateGrowsWithTheTextAndHiddenLettersKeepTheirPlace) {
    // Before the first Show, even the empty text does not count as being shown.
    EXPECT_FALSE(preview->IsShowingText(u""));
    preview->Show(u"CA");
    const float narrow = visuals->BaseSprite()->Size().x;
    preview->Show(u"CAT");
    EXPECT_TRUE(preview->IsShowing());
    EXPECT_TRUE(preview->IsShowingText(u"CAT"));
    EXPECT_GT(visuals->BaseSprite()->Size().x, narrow);
    EXPECT_EQ(Label(), "CAT");

    const engine::Vector3 before = preview->GetLetterWorldPosition(2);
    preview->ToggleLetterVisibility(1, false);
    // The hidden letter stays in the string between two alpha tags, so it is laid out like the
    // others and only its opacity changes. Label() therefore returns the markup as well as the
    // letters.
    EXPECT_EQ(Label(), std::string("C") + Visuals::HIDDEN_LETTER_ALPHA_TAG + "A" + Visuals::VISIBLE_LETTER_ALPHA_TAG + "T");
    EXPECT_NEAR(preview->GetLetterWorldPosition(2).x, before.x, 1e-4f) << "the hidden letter still takes its room";
    EXPECT_LT(preview->GetLetterWorldPosition(0).x, preview->GetLetterWorldPosition(2).x);

    // Showing four letters and then two leaves visibility flags for four. Index 3 is then a valid
    // flag without a letter, and toggling it must not put tags into the label.
    preview->Show(u"CATS");
    preview->Show(u"CA");
    preview->ToggleLetterVisibility(3, false);  // inside the grown flags, past the text
    EXPECT_EQ(Label(), "CA");
    preview->SetAllLettersVisibility(false);
    preview->Show(u"CAT");
    EXPECT_EQ(Label(), "CAT") << "a new selection shows every letter";

    preview->Hide();
    EXPECT_FALSE(preview->IsShowing());
    EXPECT_TRUE(preview->IsShowingText(u"CAT")) << "an instant hide keeps the text";
}

TEST_F(WordPreviewTest, ACollectedWordSendsItsLettersAt015AndFadesAfterTheLastThreeLeft) {
    struct Case {
        std::u16string word;
        double fadeStart;
    };
    // CAT has only the last three letters, so its fade starts with the first departure at 0.15 s.
    // LETTERS has seven, so four leave before the last three, 0.035 s apart: 0.15 + 0.14 = 0.29 s.
    for (const Case& c : {Case{u"CAT", 0.15}, Case{u"LETTERS", 0.15 + 4 * 0.035}}) {
        // Both words run on the same preview, so the second pass also needs the first to have
        // restored the alpha and the scale.
        preview->Show(c.word);
        int spawned = 0;
        const double start = Now();
        preview->Hide(
            WordLetterState::Correct, [&] { ++spawned; }, false);
        // Frames are 1/60 s apart and the tweens run a frame ahead of the frame's start time:
        // stop two frames short of each moment.
        RunUntil(start, 0.11);
        EXPECT_EQ(spawned, 0);
        EXPECT_FLOAT_EQ(BaseAlpha(), 1.0f);
        RunUntil(start, 0.17);
        EXPECT_EQ(spawned, 1);
        // For CAT the fade begins before the 0.17 s stop above, so there is no later moment to
        // check at full alpha. For LETTERS the stop is at 0.24 s.
        if (c.fadeStart > 0.2) {
            RunUntil(start, c.fadeStart - 0.05);
            EXPECT_FLOAT_EQ(BaseAlpha(), 1.0f) << "fading before the last three letters left";
        }
        RunUntil(start, c.fadeStart + 0.05);
        EXPECT_LT(BaseAlpha(), 1.0f);
        RunUntil(start, c.fadeStart + 0.25);
        EXPECT_FALSE(preview->IsShowing());
        // The callback runs once for the whole word, not once for each letter.
        EXPECT_EQ(spawned, 1);
        EXPECT_FLOAT_EQ(visuals->GetTransform().LocalScale().x, 1.0f);
    }
}

TEST_F(WordPreviewTest, ANewSelectionCutsTheVerdictShortButTheLettersStillFly) {
    preview->Show(u"CAT");
    int spawned = 0;
    preview->Hide(
        WordLetterState::Correct, [&] { ++spawned; }, false);
    // Two frames are about 0.033 s, well short of 0.15 s, so the callback is still pending when
    // the next Show arrives.
    Frames(2);
    preview->Show(u"DO");
    // No frame has run since Show, so Show itself must have called the pending callback.
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(preview->IsShowing());
    EXPECT_FLOAT_EQ(BaseAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(visuals->GetTransform().LocalScale().x, 1.0f);
    // A full second outlasts the verdict's own schedule. Anything left of it would call the
    // callback again or hide the new text.
    RunUntil(Now(), 1.0);
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(preview->IsShowing()) << "the cut verdict does not hide the new selection";
}

TEST_F(WordPreviewTest, AWrongWordShakesAboutItsRestAndOneLetterEndsAtOnce) {
    preview->Show(u"XQ");
    EXPECT_FLOAT_EQ(preview->GetResultShakeStartDelay(), 0.12f);
    const float restX = visuals->GetTransform().LocalPosition().x;
    const double start = Now();
    preview->Hide(WordLetterState::Fail, false);
    // The largest distance from rest is collected over the frames, in either direction, because
    // the peak need not fall on a known frame.
    float furthest = 0.0f;
    while (Now() < start + 0.42) {
        Frames(1);
        furthest = std::max(furthest, std::abs(visuals->GetTransform().LocalPosition().x - restX));
    }
    EXPECT_NEAR(furthest, Visuals::SHAKE_OFFSET, 0.01f);
    EXPECT_TRUE(preview->IsShowing()) << "it waits 0.45 s after the shake";
    RunUntil(start, 0.9);
    EXPECT_FALSE(preview->IsShowing());
    // The shake has to end at the exact starting position, or repeated wrong words would make the
    // bubble drift.
    EXPECT_FLOAT_EQ(visuals->GetTransform().LocalPosition().x, restX);

    preview->Show(u"X");
    EXPECT_FLOAT_EQ(preview->GetResultShakeStartDelay(), 0.0f);
    // No frames run between this call and the check, so a single letter must be hidden within the
    // call, even with a Found verdict.
    preview->Hide(WordLetterState::Found, false);
    EXPECT_FALSE(preview->IsShowing());
}

}  // namespace
