/*
 * Runs a tile in a small engine scene and checks what it shows while its state, count, links,
 * fades and look change. Most changes go through the WordLetter, which hands them to its visual
 * controller; the tests then step frames and read positions, colours and scales from the
 * controller's parts. Immediate effects are checked before a frame runs, animated ones at moments
 * of game time measured from the call. Several tests cut a running animation short, because a tile
 * must still end exactly at rest or fully pressed.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Data/WordLetterColors.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "engine/EngineFixture.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Color;
// Serves as timing slack: waiting stops on whole frames, so the checks for a finished animation
// add one or two of these to its length.
constexpr float FRAME = 1.0f / 60.0f;

const Color REGULAR_BASE{0.9f, 0.9f, 0.8f};
const Color REGULAR_TEXT{0.1f, 0.1f, 0.1f};
const Color SELECTED_BASE{1.0f, 0.5f, 0.0f};
const Color SELECTED_TEXT{1.0f, 1.0f, 1.0f};

// Regular and selected colours differ in every role, so a check can tell which look is painted.
// The single selection entry has index 0, the one that MakeTile asks for.
WordLetterColors MakeColors() {
    WordLetterColors colors;
    colors.RegularColors.BaseColor = REGULAR_BASE;
    colors.RegularColors.BevelColor = REGULAR_BASE;
    colors.RegularColors.TextColor = REGULAR_TEXT;
    WordLetterColor selection;
    selection.BaseColor = SELECTED_BASE;
    selection.BevelColor = SELECTED_BASE;
    selection.TextColor = SELECTED_TEXT;
    colors.SelectionColors = {selection};
    return colors;
}

// Alpha is compared as well, so a fully faded colour does not match its opaque version.
bool Near(Color a, Color b, float tolerance = 1e-3f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance &&
           std::abs(a.a - b.a) < tolerance;
}

// Holds the colours, the cell record and the letter that a tile works with, so they live as long
// as the test. A second MakeTile call in one test reuses the same cell and letter and ties them to
// a new controller.
class WordLetterVisualControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Tweens are kept in static storage, not in the fixture, so one left over from an earlier
        // test would go on running in this one.
        engine::Tweens::Clear();
        material.SetName = "Wood";
        material.LetterSprite = "Board/Wood/Letter";
        material.LetterSelectionSprite = "Board/Wood/LetterSelected";
        material.LetterTextColor = Color{0.3f, 0.2f, 0.1f};
        material.LetterSelectionTextColor = Color{1.0f, 0.9f, 0.8f};
        material.HorizontalLinkSprite = "Board/Wood/LinkHorizontal";
        material.VerticalLinkSprite = "Board/Wood/LinkVertical";
    }
    void TearDown() override {
        // Tweens and sprites are emptied before the engine base is torn down, so neither carries
        // over into the next test.
        engine::Tweens::Clear();
        engine::ui::SpriteRegistry::Clear();
        EngineFixture::TearDown();
    }

    // A tile at the origin with count 3 and the letter A.
    WordLetterVisualController& MakeTile(const LetterMaterialSet* activeSet = nullptr) {
        auto& object = engine::GameObject::Create("WordLetter");
        auto& controller = object.AddComponent<WordLetterVisualController>();
        // The order counts: the parts are built first, the letter then gets its controller and
        // look, and Initialize comes last because it puts the letter, count and colours on the
        // tile.
        controller.Build();
        cellData.Index = {0, 0};
        cellData.LetterData = {u'A', 3};
        // The cell works on this record itself: a later count change is read back from cellData.
        cell.Initialize(cellData);
        letter.SetVisualController(&controller);
        letter.SetLook(&colors, colors.GetSelectionColor(0), activeSet);
        letter.Initialize(cell, cellData.LetterData, nullptr);
        Frames(1);
        return controller;
    }

    // RunUntil waits on this clock, so Frames must advance it or the loop would not end. The 1e-5
    // in the loop keeps float rounding from costing an extra frame.
    float Now() const { return static_cast<float>(engine::Time::GameTime()); }
    // Runs frames until `seconds` of game time have passed since `since`.
    void RunUntil(float since, float seconds) {
        while (Now() < since + seconds - 1e-5f) Frames(1);
    }

    static float TileY(WordLetterVisualController& c) { return c.GetTransform().LocalPosition().y; }
    static float BevelY(WordLetterVisualController& c) {
        return c.GetParts().BevelSpriteRenderer->GetTransform().LocalPosition().y;
    }
    static Color BaseColor(WordLetterVisualController& c) { return c.GetParts().BaseSpriteRenderer->GetColor(); }

    WordLetterColors colors = MakeColors();
    LetterMaterialSet material;
    WordCellData cellData;
    WordCell cell;
    WordLetter letter;
};

}  // namespace

TEST_F(WordLetterVisualControllerTest, InitializeShowsTheLetterCountAndRegularLook) {
    auto& tile = MakeTile();
    const auto& parts = tile.GetParts();
    EXPECT_EQ(parts.LetterText->GetText(), "A");
    EXPECT_EQ(parts.UsageCountText->GetText(), "3");
    EXPECT_TRUE(parts.BaseSpriteRenderer->GetGameObject().ActiveSelf());
    // The plain look is drawn with the base sprite and leaves the set sprite off; the material
    // look swaps the two.
    EXPECT_FALSE(parts.LetterSetSpriteRenderer->GetGameObject().ActiveSelf());
    EXPECT_FALSE(parts.LinkParentTransform->GetGameObject().ActiveSelf());
    EXPECT_FALSE(parts.TutorialCircleSpriteRenderer->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Near(BaseColor(tile), REGULAR_BASE));
    EXPECT_EQ(tile.CurrentState(), WordLetterState::Default);
    EXPECT_FALSE(tile.IsPressed());
}

TEST_F(WordLetterVisualControllerTest, QuickReleaseKeepsTheSelectionVisibleForItsMinimum) {
    auto& tile = MakeTile();
    // Read before the state changes, with no frame between, so the times below count from the
    // selection itself.
    const float selectedAt = Now();
    letter.SetState(WordLetterState::Selected);
    EXPECT_TRUE(Near(BaseColor(tile), SELECTED_BASE)) << "selection paints at once";
    EXPECT_TRUE(Near(tile.GetParts().LetterText->GetMainText()->GetColor(), SELECTED_TEXT));

    Frames(2);  // released about 0.03 s later
    letter.SetState(WordLetterState::Default);
    // The pressed flag follows the state at once, while the colours lag behind it.
    EXPECT_FALSE(tile.IsPressed());
    // Until 0.08 s after the selection the colours stay.
    while (Now() < selectedAt + WordLetterVisualController::SELECTED_COLOR_MINIMUM_VISIBLE_DURATION - FRAME) {
        // The loop is entered only below 0.08 - 0.0167 = 0.063 s, so after this step the time is
        // still under 0.08 s and the check cannot fall into the blend.
        Frames(1);
        EXPECT_TRUE(Near(BaseColor(tile), SELECTED_BASE)) << "at " << Now() - selectedAt;
    }
    // Then they blend back over 0.07 s.
    RunUntil(selectedAt, 0.08f + 0.035f);
    // At 0.115 s the blend is half of its 0.07 s in, so the colour must equal neither end.
    const Color midway = BaseColor(tile);
    EXPECT_FALSE(Near(midway, SELECTED_BASE));
    EXPECT_FALSE(Near(midway, REGULAR_BASE));
    RunUntil(selectedAt, 0.08f + 0.07f + 2 * FRAME);
    EXPECT_TRUE(Near(BaseColor(tile), REGULAR_BASE));
    EXPECT_TRUE(Near(tile.GetParts().LetterText->GetMainText()->GetColor(), REGULAR_TEXT));
    // The release began at about 0.033 s and takes 0.1 s, so by now, after 0.18 s, it has long
    // finished. It has to aim at the rest position itself, not at a fixed distance from where the
    // press was cut off.
    EXPECT_NEAR(TileY(tile), 0.0f, 1e-5f) << "the press, cut short, still ends at rest";
    EXPECT_NEAR(BevelY(tile), 0.0f, 1e-5f);
}

TEST_F(WordLetterVisualControllerTest, SelectedTwicePressesOnce) {
    auto& tile = MakeTile();
    letter.SetState(WordLetterState::Selected);
    Frames(3);
    // This arrives while the first press is still running. Starting another one from the current
    // height would push the tile lower than one offset.
    letter.SetState(WordLetterState::Selected);
    Frames(20);
    EXPECT_TRUE(tile.IsPressed());
    EXPECT_NEAR(TileY(tile), -WordLetterVisualController::OFFSET_AMOUNT, 1e-5f);
    // The bevel moves up by as much as the tile moves down, so the two local offsets cancel:
    // -0.028 + 0.028 = 0.
    EXPECT_NEAR(BevelY(tile), WordLetterVisualController::OFFSET_AMOUNT, 1e-5f);

    // Swiping back and forth over a tile: released, re-selected mid-release, released again.
    letter.SetState(WordLetterState::Default);
    Frames(3);
    // Three frames are 0.05 s, half of the release, so the next selection starts from a height
    // between pressed and rest. A move that added a fixed distance from there would leave an error
    // behind.
    EXPECT_GT(TileY(tile), -0.028f + 1e-4f) << "on its way up";
    letter.SetState(WordLetterState::Selected);
    Frames(3);
    letter.SetState(WordLetterState::Default);
    Frames(30);
    EXPECT_NEAR(TileY(tile), 0.0f, 1e-5f) << "no drift after cut-short moves";
    EXPECT_NEAR(BevelY(tile), 0.0f, 1e-5f);
}

TEST_F(WordLetterVisualControllerTest, EveryOtherStateReleasesLikeDefault) {
    for (WordLetterState state :
         {WordLetterState::Default, WordLetterState::Correct, WordLetterState::Found, WordLetterState::Fail}) {
        auto& tile = MakeTile();
        letter.SetState(WordLetterState::Selected);
        Frames(20);  // fully pressed
        // The release is measured from the full depth, so the test stops here if the press has not
        // finished.
        ASSERT_NEAR(TileY(tile), -0.028f, 1e-5f);
        const float releasedAt = Now();
        letter.SetState(state);
        EXPECT_EQ(tile.CurrentState(), state);
        EXPECT_FALSE(tile.IsPressed());
        // The release eases out fast: well past half way after a third of its 0.1 s.
        RunUntil(releasedAt, 0.04f);
        // With frames of 1/60 s the wait ends after the third one, at 0.05 s. A steady release
        // would then be at about half depth, -0.014, so passing this needs the fast start.
        EXPECT_GT(TileY(tile), -0.014f) << static_cast<int>(state);
        RunUntil(releasedAt, 0.1f + 2 * FRAME);
        EXPECT_NEAR(TileY(tile), 0.0f, 1e-5f) << static_cast<int>(state);
        EXPECT_NEAR(BevelY(tile), 0.0f, 1e-5f);
        // The selection lasted 20 frames, about 0.33 s, so its 0.08 s minimum is already used up
        // and the 0.07 s blend starts with the release.
        EXPECT_TRUE(Near(BaseColor(tile), REGULAR_BASE)) << static_cast<int>(state);
        // Each round builds its own tile, so this one is removed to keep the scene at a single
        // tile.
        engine::GameObject::DestroyImmediate(tile.GetGameObject());
    }
}

TEST_F(WordLetterVisualControllerTest, MaterialLookSwapsSpritesWithoutMoving) {
    auto& tile = MakeTile(&material);
    const auto& parts = tile.GetParts();
    EXPECT_TRUE(tile.IsMaterialActive());
    // One set sprite replaces both the base and the bevel, so no separate bevel is left to shift
    // for a press.
    EXPECT_FALSE(parts.BaseSpriteRenderer->GetGameObject().ActiveSelf());
    EXPECT_FALSE(parts.BevelSpriteRenderer->GetGameObject().ActiveSelf());
    EXPECT_TRUE(parts.LetterSetSpriteRenderer->GetGameObject().ActiveSelf());
    EXPECT_EQ(parts.LetterSetSpriteRenderer->GetSprite().Name(), "Board/Wood/Letter");

    letter.SetState(WordLetterState::Selected);
    EXPECT_EQ(parts.LetterSetSpriteRenderer->GetSprite().Name(), "Board/Wood/LetterSelected");
    EXPECT_TRUE(Near(parts.LetterText->GetMainText()->GetColor(), material.LetterSelectionTextColor));
    EXPECT_TRUE(Near(parts.UsageCountText->GetMainText()->GetColor(), material.LetterSelectionTextColor));
    Frames(20);
    // The letter is selected and yet not pressed: this flag tells whether the tile is lowered, not
    // which state it has. The height is compared exactly because no move may have run.
    EXPECT_FALSE(tile.IsPressed());
    EXPECT_EQ(TileY(tile), 0.0f);

    letter.SetState(WordLetterState::Fail);
    EXPECT_EQ(parts.LetterSetSpriteRenderer->GetSprite().Name(), "Board/Wood/Letter");
    // No frame has run since the state changed, so even a very short blend would fail here.
    EXPECT_TRUE(Near(parts.LetterText->GetMainText()->GetColor(), material.LetterTextColor)) << "instantly, no blend";

    // Links take the material's pieces and placement.
    letter.LinkTo(letter);  // direction (0, 0) falls back to the right-pointing piece
    EXPECT_EQ(parts.LinkSetSpriteRenderer->GetSprite().Name(), "Board/Wood/LinkHorizontal");
    tile.ShowLink({0, 1});
    EXPECT_EQ(parts.LinkSetSpriteRenderer->GetSprite().Name(), "Board/Wood/LinkVertical");
    // In the material look the upward link has its own sprite, turn and x position. The plain look
    // keeps this renderer at 0 degrees and turns the holder instead.
    EXPECT_FLOAT_EQ(parts.LinkSetSpriteRenderer->GetTransform().LocalRotationZ(), -90.0f);
    EXPECT_FLOAT_EQ(parts.LinkSetSpriteRenderer->GetTransform().LocalPosition().x,
                    WordLetterVisualController::LINK_SET_UP_POSITION_X);
}

TEST_F(WordLetterVisualControllerTest, LinkPointsAtTheNextTileAndFadesIn) {
    auto& tile = MakeTile();
    const auto& parts = tile.GetParts();
    struct Case {
        Vorel2Int direction;
        float holderRotation;
    };
    // Angles run counter-clockwise from a link that points right, so up is 90 and down is -90.
    for (const Case& c : {Case{{1, 0}, 0.0f}, Case{{-1, 0}, 180.0f}, Case{{0, 1}, 90.0f}, Case{{0, -1}, -90.0f}}) {
        tile.ShowLink(c.direction);
        EXPECT_TRUE(parts.LinkParentTransform->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(parts.LinkParentTransform->LocalRotationZ(), c.holderRotation) << c.direction.ToString();
        EXPECT_FLOAT_EQ(parts.LinkSetSpriteRenderer->GetTransform().LocalRotationZ(), 0.0f)
            << "the set piece turns only in the material look";
        // Hiding puts the holder back to 0 degrees, so each direction starts from the same pose
        // and cannot pass on a turn left by the one before.
        tile.HideLink();
    }

    const float shownAt = Now();
    tile.ShowLink({1, 0});
    // Checked before a frame runs: the colour is set at once and the fade drives the alpha alone,
    // starting from 0.
    EXPECT_TRUE(Near(parts.LinkBaseSpriteRenderer->GetColor(), SELECTED_BASE.WithAlpha(0.0f))) << "selection colour, own alpha";
    RunUntil(shownAt, 0.04f + FRAME);
    // The wait ends on the fourth frame, at about 0.067 s, where a steady fade over 0.08 s would
    // stand near 0.83. The wide bounds ask just that the fade is under way.
    const float alpha = parts.LinkBaseSpriteRenderer->GetColor().a;
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.9f);
    RunUntil(shownAt, 0.08f + 2 * FRAME);
    EXPECT_FLOAT_EQ(parts.LinkBaseSpriteRenderer->GetColor().a, 1.0f);

    // Shown and hidden within one frame, so the fade has had no time to run. Ten frames, 0.17 s,
    // are twice its length and would reveal one that went on.
    tile.ShowLink({0, -1});
    letter.HideLink();
    EXPECT_FALSE(parts.LinkParentTransform->GetGameObject().ActiveSelf());
    EXPECT_EQ(parts.LinkBaseSpriteRenderer->GetColor().a, 0.0f);
    EXPECT_EQ(parts.LinkParentTransform->LocalRotationZ(), 0.0f);
    Frames(10);
    EXPECT_EQ(parts.LinkBaseSpriteRenderer->GetColor().a, 0.0f) << "a hide stops the fade-in";
}

TEST_F(WordLetterVisualControllerTest, AnimatedCountChangesTheNumberAfterItsDelay) {
    auto& tile = MakeTile();
    VorelText& number = *tile.GetParts().UsageCountText;
    const float changedAt = Now();
    // False asks for the animated change and true for the instant one. The number swaps after 0.05
    // s, the scale peaks at 1.5 around 0.15 s and is back at 1 by 0.25 s.
    letter.SetUsageCount(2, false);
    EXPECT_EQ(cellData.LetterData.UsageCount, 2) << "the record changes at once";
    RunUntil(changedAt, 0.03f);
    // Two frames, 0.033 s, have passed: the text has begun to grow but still shows the old number.
    EXPECT_EQ(number.GetText(), "3");
    EXPECT_GT(number.GetTransform().LocalScale().x, 1.0f);
    RunUntil(changedAt, 0.05f + 2 * FRAME);
    EXPECT_EQ(number.GetText(), "2");
    RunUntil(changedAt, 0.15f);
    EXPECT_NEAR(number.GetTransform().LocalScale().x, 1.5f, 0.05f);
    RunUntil(changedAt, 0.25f + 2 * FRAME);
    EXPECT_FLOAT_EQ(number.GetTransform().LocalScale().x, 1.0f);

    // A new change stops the running one; instant changes land at scale 1.
    letter.SetUsageCount(1, false);
    Frames(3);
    letter.SetUsageCount(0, true);
    EXPECT_EQ(number.GetText(), "0");
    EXPECT_FLOAT_EQ(number.GetTransform().LocalScale().x, 1.0f);
    // Twenty frames, 0.33 s, outlast the whole 0.25 s animation, so a late write or a scale still
    // moving would have happened by now.
    Frames(20);
    EXPECT_EQ(number.GetText(), "0") << "the stopped change does not write its number late";
}

TEST_F(WordLetterVisualControllerTest, FadesAndTheTutorialCircle) {
    auto& tile = MakeTile();
    const auto& parts = tile.GetParts();
    letter.PlayFadeAnimation(true);
    Frames(20);
    EXPECT_EQ(parts.BaseSpriteRenderer->GetColor().a, 0.0f);
    EXPECT_EQ(parts.DropShadowSpriteRenderer->GetColor().a, 0.0f);
    EXPECT_EQ(parts.LetterText->GetMainText()->GetColor().a, 0.0f);

    // Fading in with the circle hidden leaves the circle alone.
    parts.TutorialCircleSpriteRenderer->SetAlpha(0.5f);
    const float fadeInAt = Now();
    letter.PlayFadeAnimation(false);
    RunUntil(fadeInAt, 0.3f + 2 * FRAME);
    EXPECT_FLOAT_EQ(parts.BaseSpriteRenderer->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(parts.UsageCountText->GetMainText()->GetColor().a, 1.0f);
    // The shadow is translucent at rest, so its fade-in ends at its own alpha and not at 1 like
    // the other parts.
    EXPECT_NEAR(parts.DropShadowSpriteRenderer->GetColor().a, WordLetterVisualController::DROP_SHADOW_ALPHA, 1e-6f);
    EXPECT_FLOAT_EQ(parts.TutorialCircleSpriteRenderer->GetColor().a, 0.5f);

    // The circle pulses from its own scale to 1.25 times and back, and tints the number.
    engine::Transform& circle = *letter.GetTutorialCircleTransform();
    // A starting scale other than 1 shows that the pulse multiplies what it finds: 2.0 * 1.25 =
    // 2.5. A fixed target of 1.25 would fail.
    circle.SetLocalScale({2.0f, 2.0f, 1.0f});
    const float shownAt = Now();
    letter.SetTutorialCircleVisible(true);
    EXPECT_TRUE(circle.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Near(parts.UsageCountText->GetMainText()->GetColor(), SELECTED_BASE));
    // One way of the pulse takes 0.55 s, so the peak is here and the circle is back at its start
    // after 1.1 s.
    RunUntil(shownAt, 0.55f);
    EXPECT_NEAR(circle.LocalScale().x, 2.5f, 0.02f);
    RunUntil(shownAt, 1.1f);
    EXPECT_NEAR(circle.LocalScale().x, 2.0f, 0.02f) << "back and forth";
    letter.SetTutorialCircleVisible(false);
    EXPECT_FALSE(circle.GetGameObject().ActiveSelf());
    // Hiding must restore the scale from before the pulse; otherwise the next pulse would start
    // from a larger one and the circle would grow each time.
    EXPECT_FLOAT_EQ(circle.LocalScale().x, 2.0f);
    EXPECT_TRUE(Near(parts.UsageCountText->GetMainText()->GetColor(), REGULAR_TEXT));
    Frames(10);
    EXPECT_FLOAT_EQ(circle.LocalScale().x, 2.0f) << "the pulse stopped";

    // The curve has to start at 0 and end at 1, or a release would jump at its start or stop short
    // of the rest position.
    EXPECT_EQ(WordLetterVisualController::ReleaseCurve().Evaluate(0.0f), 0.0f);
    EXPECT_NEAR(WordLetterVisualController::ReleaseCurve().Evaluate(1.0f), 1.0f, 1e-6f);
}

TEST_F(WordLetterVisualControllerTest, ResetSnapsAPressedTileBack) {
    auto& tile = MakeTile();
    letter.SetState(WordLetterState::Selected);
    // Linking the letter to itself gives direction (0, 0), which falls back to the right-pointing
    // piece, so a link shows without a second tile.
    letter.LinkTo(letter);
    letter.SetTutorialCircleVisible(true);
    Frames(4);  // mid-press
    // The scale and the hidden object stand for changes made from outside the press; Reset has to
    // undo these along with the link, circle and press.
    tile.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    letter.SetVisualsActive(false);
    EXPECT_FALSE(tile.GetGameObject().ActiveSelf());
    letter.Reset();
    EXPECT_TRUE(tile.GetGameObject().ActiveSelf());
    EXPECT_EQ(tile.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(tile.IsPressed());
    // Exact zero with no frame in between: Reset sets the position directly and does not play the
    // release.
    EXPECT_EQ(TileY(tile), 0.0f);
    EXPECT_EQ(BevelY(tile), 0.0f);
    EXPECT_FALSE(tile.GetParts().LinkParentTransform->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tile.GetParts().TutorialCircleSpriteRenderer->GetGameObject().ActiveSelf());
    // Twenty frames are longer than a press, so a tween still alive would have moved the tile off
    // zero.
    Frames(20);
    EXPECT_EQ(TileY(tile), 0.0f) << "no press animation survives the reset";
}
