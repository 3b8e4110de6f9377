/*
 * Drives tweens by hand and checks the values they write, the state their handles report and the
 * order their callbacks run in. Tests start a tween, advance it with `Step`, which feeds the same
 * seconds to both of its time arguments, then read the value and the fixture's `log`, which `Note`
 * callbacks append to. `Frames` takes over where the engine loop matters: objects destroyed at the
 * end of a frame, or a time scale that must split the two clocks. Expected numbers mostly come
 * from linear easing, so they are plain fractions of the way from start to end.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {

// The getter and setter capture `this`, so a box must stay where it is and outlive each step its
// tween can still take part in.
struct Box {
    float value = 0.0f;
    // Linear by default so that elapsed time maps straight to progress; a test that needs another
    // curve chains its own `SetEase`, which replaces this one.
    Tween To(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
    }
};

}  // namespace

using TweenTest = TweenFixture;

TEST_F(TweenTest, RunsFromStartToEndWithCallbacksInOrder) {
    Box box;
    box.value = 2.0f;
    Tween t = box.To(6.0f, 1.0f).OnStart(Note("start")).OnComplete(Note("complete")).OnKill(Note("kill"));
    EXPECT_EQ(box.value, 2.0f);  // nothing moves before the tween phase
    // A quarter of the way from 2 to 6 is 2 + 4 * 0.25 = 3.
    Step(0.25f);
    EXPECT_FLOAT_EQ(box.value, 3.0f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(box.value, 5.0f);
    // Total time is now 1.25 s on a 1 s tween: the value stops at the end instead of running on to
    // 7.
    Step(0.5f);
    EXPECT_FLOAT_EQ(box.value, 6.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    // A further step must not run the callbacks of a finished tween again.
    Step(1.0f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
    Box box;
    box.To(10.0f, 1.0f).SetDelay(0.5f).OnStart(Note("start"));
    Step(0.4f);
    EXPECT_TRUE(log.empty());
    box.value = 4.0f;  // moved during the delay: the tween starts from here
    // 0.4 + 0.1 reaches the delay exactly, and that already counts as started. The start value
    // read here is 4, so half the duration later the box is at 4 + (10 - 4) * 0.5 = 7.
    Step(0.1f);
    EXPECT_EQ(log.size(), 1u);
    Step(0.5f);
    EXPECT_FLOAT_EQ(box.value, 7.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    auto& object = engine::GameObject::Create("tile");
    object.GetTransform().SetLocalPosition({0, 1, 0});
    // The end is 1 + (-0.028) = 0.972. OutBack overshoots on its way but finishes at full
    // progress, so the ease does not affect a check made after the whole 0.14 s.
    Tweens::LocalMoveY(object.GetTransform(), -0.028f, 0.14f).SetRelative().SetEase(Ease::OutBack);
    Step(0.14f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, 0.972f, 1e-5f);
}

// Two loops of 1 s each. At 1.25 s the second loop is a quarter done: Restart gives 0.25 again,
// Yoyo runs back to 1 - 0.25 = 0.75, and Incremental builds on the first loop to 1.25. At 2.5 s
// both loops are over and Incremental rests at 2.
TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float at;
        float expected;
    };
    const Case cases[] = {
        {LoopType::Restart, 1.25f, 0.25f}, {LoopType::Restart, 1.75f, 0.75f},     {LoopType::Yoyo, 1.25f, 0.75f},
        {LoopType::Yoyo, 1.75f, 0.25f},    {LoopType::Incremental, 1.25f, 1.25f}, {LoopType::Incremental, 2.5f, 2.0f},
    };
    for (const auto& c : cases) {
        // Cases that stop before 2 s leave a live tween whose box died with the previous
        // iteration; it has to go before the next `Step` writes through it.
        Tweens::Clear();
        Box box;
        Tween t = box.To(1.0f, 1.0f).SetLoops(2, c.type);
        Step(c.at);
        EXPECT_NEAR(box.value, c.expected, 1e-5f) << static_cast<int>(c.type) << " at " << c.at;
        // Only the case past the full 2 s may have ended its tween.
        EXPECT_EQ(t.IsActive(), c.at < 2.0f);
    }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletesAndCompleteLeavesIt) {
    Box box;
    Tween pulse = box.To(1.25f, 0.55f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    // 20 s in total, more than 36 loops of 0.55 s.
    for (int i = 0; i < 200; ++i) Step(0.1f);
    EXPECT_TRUE(pulse.IsActive());
    // An endless tween reports -1 as its full duration; passing false asks for the length of a
    // single loop.
    EXPECT_EQ(pulse.Duration(), -1.0f);
    EXPECT_FLOAT_EQ(pulse.Duration(false), 0.55f);
    // There is no last loop to jump to, so `Complete` leaves the tween running. `Kill(true)` still
    // ends it, but does not report a completion either, which is why the log stays empty.
    pulse.Complete();
    EXPECT_TRUE(pulse.IsActive());
    pulse.Kill(true);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_TRUE(log.empty());
}

// Each case ends a half-finished tween in its own way. A plain kill leaves the value at 0.5 and
// reports only the kill; a completing one first jumps to 1 and reports completion before the kill.
// In "kill twice" the first call wins: the later `Kill(true)` and `Complete` find the tween gone
// and neither move the value nor log anything.
TEST_F(TweenTest, KillAndCompleteSemantics) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> end;
        float value;
        std::vector<std::string> log;
    };
    // clang-format off
    const Case cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, 0.5f, {"kill"}},
        {"kill completing", [](Tween& t) { t.Kill(true); }, 1.0f, {"complete", "kill"}},
        {"complete", [](Tween& t) { t.Complete(); }, 1.0f, {"complete", "kill"}},
        {"kill twice", [](Tween& t) { t.Kill(); t.Kill(true); t.Complete(); }, 0.5f, {"kill"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The log belongs to the fixture and would otherwise carry entries over from the case
        // before.
        log.clear();
        Box box;
        Tween t = box.To(1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
        Step(0.5f);
        c.end(t);
        EXPECT_FLOAT_EQ(box.value, c.value) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        // Time passing after the end must not move the value any more.
        Step(1.0f);
        EXPECT_FLOAT_EQ(box.value, c.value) << c.name;
    }
}

TEST_F(TweenTest, CompleteBeforeTheFirstStepJumpsToTheEnd) {
    Box box;
    box.value = 3.0f;
    Tween t = box.To(8.0f, 1.0f).SetDelay(2.0f).OnStart(Note("start")).OnComplete(Note("complete"));
    // Completing skips the 2 s delay as well, yet the start callback still runs first, so
    // listeners see the same order as in a tween that ran its course.
    t.Complete();
    EXPECT_EQ(box.value, 8.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, StaleAndDefaultHandlesAreHarmless) {
    // A default handle refers to no tween. Setters on it still return something that can be
    // chained, and the callback is never stored where it could run.
    Tween none;
    none.Kill(true);
    none.SetEase(Ease::InQuad).OnComplete(Note("never"));
    EXPECT_FALSE(none.IsActive());

    Box box;
    Tween old = box.To(1.0f, 0.1f);
    Step(0.2f);  // completed and freed: its slot may be reused
    Box other;
    Tween fresh = other.To(1.0f, 1.0f);
    // The old handle must recognise that its tween is over, even if the new one took its slot;
    // otherwise this kill would hit `fresh`.
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Box box;
    Tween t = box.To(1.0f, 1.0f);
    Step(0.25f);
    t.Pause();
    // Time spent paused is not made up later: after `Play`, 0.25 s more gives 0.25 + 0.25 = 0.5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
}

// Tweens added under a hold sit out the next step only: from the one after, a held tween and a
// sequence move step for step as the same ones added a step later; one added after the hold
// ends moves at once, and a held one can still be killed while it waits.
TEST_F(TweenTest, HeldTweensSitOutOneStepAndThenMoveAsIfAddedThen) {
    Box held, heldInSequence, late, free, killed;
    engine::Sequence sequence;
    Tween doomed;
    {
        // The hold lasts as long as this object, so the closing brace decides which tweens wait.
        engine::TweenManager::HoldNewTweens hold;
        held.To(1.0f, 1.0f).SetEase(Ease::InQuad);
        sequence = Tweens::CreateSequence();
        sequence.AppendInterval(0.25f);
        sequence.Append(heldInSequence.To(1.0f, 0.5f));
        doomed = killed.To(1.0f, 1.0f);
    }
    free.To(1.0f, 1.0f);
    doomed.Kill();
    Step(0.25f);
    EXPECT_EQ(held.value, 0.0f);
    EXPECT_EQ(heldInSequence.value, 0.0f);
    EXPECT_FLOAT_EQ(free.value, 0.25f) << "a tween added after the hold moves at once";
    // The same tween and sequence as the held ones, added one step later, to serve as the
    // reference.
    late.To(1.0f, 1.0f).SetEase(Ease::InQuad);
    Box lateInSequence;
    engine::Sequence lateSequence = Tweens::CreateSequence();
    lateSequence.AppendInterval(0.25f);
    lateSequence.Append(lateInSequence.To(1.0f, 0.5f));
    // Uneven steps adding up to 1.35 s, enough to finish both. The second goes from 0.1 s to 0.3 s
    // and so crosses from the 0.25 s interval into the nested tween within one step. Equality is
    // exact because both sides should do the same arithmetic.
    for (float dt : {0.1f, 0.2f, 0.3f, 0.25f, 0.5f}) {
        Step(dt);
        EXPECT_EQ(held.value, late.value) << dt;
        EXPECT_EQ(heldInSequence.value, lateInSequence.value) << dt;
    }
    EXPECT_EQ(held.value, 1.0f);
    EXPECT_EQ(killed.value, 0.0f);
}

TEST_F(TweenTest, CallbackMayStartANewTweenOnTheSameObject) {
    auto& object = engine::GameObject::Create("badge");
    auto& transform = object.GetTransform();
    Tweens::Scale(transform, 2.0f, 0.1f).OnComplete([&] {
        // This runs from inside the completion of a tween on the same target, so the manager must
        // cope with kills and additions while it is stepping.
        Tweens::KillTweensOf(transform);
        Tweens::Scale(transform, 1.0f, 0.1f).SetEase(Ease::Linear);
    });
    Step(0.1f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 2.0f);
    // The new tween read 2 as its start, so half of its 0.1 s brings it to 1.5.
    Step(0.05f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.5f);
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTarget) {
    auto& a = engine::GameObject::Create("a").GetTransform();
    auto& b = engine::GameObject::Create("b").GetTransform();
    Tweens::LocalMoveX(a, 1.0f, 1.0f);
    Tweens::Scale(a, 3.0f, 1.0f);
    Tweens::LocalMoveX(b, 1.0f, 1.0f);
    Step(0.5f);
    // Passing true completes the tweens first, so both values land on their ends, and the count
    // covers only those of `a`.
    EXPECT_EQ(Tweens::KillTweensOf(a, true), 2);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(a.LocalScale().x, 3.0f);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// A target's tweens are found in the order they were made, also one given the target after it
// was made (and no longer under its old target); one inside a sequence or already over is not.
TEST_F(TweenTest, KillTweensOfCompletesATargetsTweensInCreationOrder) {
    auto& a = engine::GameObject::Create("a").GetTransform();
    auto& b = engine::GameObject::Create("b").GetTransform();
    Box box;
    Tweens::LocalMoveX(a, 1.0f, 1.0f).OnComplete(Note("first"));
    Tween retargeted = Tweens::LocalMoveY(b, 1.0f, 1.0f).OnComplete(Note("second"));
    Tweens::Scale(a, 2.0f, 1.0f).OnComplete(Note("third"));
    // Lasts 0.1 s, so the 0.2 s step finishes it before the kills and it is not counted among
    // them.
    Tweens::Scale(a, 2.0f, 0.1f).OnComplete(Note("over"));
    engine::Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Tweens::LocalMoveZ(a, 1.0f, 1.0f).OnComplete(Note("nested")));
    // The game object and its transform count as separate targets, which is why this one is killed
    // by its own call below.
    box.To(1.0f, 1.0f).OnComplete(Note("fourth")).SetTarget(a.GetGameObject());
    // Changing the target keeps the tween's place in creation order: it completes second, between
    // the two made for `a` from the start.
    retargeted.SetTarget(a);
    Step(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"over"}));
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::KillTweensOf(b, true), 0);
    EXPECT_EQ(Tweens::KillTweensOf(a.GetGameObject(), true), 1);
    // The three are "first", "second" and "third"; "nested" answers to its sequence, which stays
    // active.
    EXPECT_EQ(Tweens::KillTweensOf(a, true), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"over", "fourth", "first", "second", "third"}));
    EXPECT_TRUE(sequence.IsActive());
}

// Values moved together on one tween take, step by step, the very values one tween each in a
// sequence gives them (starts read when it starts, its ease, its end), and a destroyed link
// ends it silently, as a destroyed target ends the sequence.
TEST_F(TweenTest, ValuesMovedTogetherMatchOneTweenEachInASequence) {
    auto& linkA = engine::GameObject::Create("a");
    auto& linkB = engine::GameObject::Create("b");
    float apart[3] = {0.0f, 0.25f, 1.0f}, together[3] = {0.0f, 0.25f, 1.0f};
    const float ends[3] = {1.0f, 0.7f, 0.0f};
    engine::Sequence sequence = Tweens::CreateSequence();
    std::vector<engine::TweenChannel> channels;
    for (int i = 0; i < 3; ++i) {
        sequence.Insert(0.0f, Tweens::To([&apart, i] { return apart[i]; }, [&apart, i](float v) { apart[i] = v; }, ends[i], 0.3f)
                                  .SetEase(Ease::OutSine)
                                  .SetTarget(linkA));
        // The index is captured by value because the loop variable changes, the array by reference
        // because the tween must write to it.
        channels.push_back({[&together, i] { return together[i]; }, [&together, i](float v) { together[i] = v; }, ends[i]});
    }
    Tween grouped = Tweens::Together(std::move(channels), 0.3f, {&linkA, &linkB}).SetEase(Ease::OutSine);
    apart[1] = together[1] = 0.5f;  // changed before the first step: read as the start
    // Starts with an empty step, where the tweens start without progress, and passes the 0.3 s end
    // only in the last one, from 0.273 s to 0.373 s.
    for (float dt : {0.0f, 0.016f, 0.017f, 0.05f, 0.1f, 0.09f, 0.1f}) {
        Step(dt);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(together[i], apart[i]) << "value " << i << " after " << dt;
    }
    EXPECT_EQ(together[0], 1.0f);
    EXPECT_FALSE(grouped.IsActive());

    float value = 0.0f;
    Tween dying = Tweens::Together({{[&value] { return value; }, [&value](float v) { value = v; }, 1.0f}}, 1.0f, {&linkB})
                      .OnKill(Note("kill"));
    Step(0.5f);
    // No ease is set here, so the value reached is recorded rather than computed; it must stay put
    // once the link is gone.
    const float reached = value;
    EXPECT_GT(reached, 0.0f);
    engine::GameObject::DestroyImmediate(linkB);
    Step(0.1f);
    EXPECT_EQ(value, reached);
    EXPECT_FALSE(dying.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, TweensDieSilentlyWithTheirTarget) {
    auto& object = engine::GameObject::Create("coin");
    Tween t = Tweens::Move(object.GetTransform(), {5, 5, 0}, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    // Real frames are needed, since `Destroy` only takes effect when the frame ends.
    Frames(2);
    engine::GameObject::Destroy(object);
    EXPECT_TRUE(t.IsActive());  // destroyed at the end of the frame
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(log.empty());  // callbacks would reach into what was destroyed
}

// A box is no engine object, so its tween has no lifetime to follow until `SetLink` gives it one.
// `DestroyImmediate` ends the tween before any further step.
TEST_F(TweenTest, LinkedObjectEndsTheTweenToo) {
    auto& view = engine::GameObject::Create("view");
    Box box;
    Tween t = box.To(1.0f, 1.0f).SetLink(view);
    Step(0.1f);
    engine::GameObject::DestroyImmediate(view);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    Box scaled;
    Box unscaled;
    scaled.To(1.0f, 0.5f);
    unscaled.To(1.0f, 0.5f).SetIgnoreTimeScale();
    // `Step` would feed both tweens the same time; only the frame loop separates scaled from
    // unscaled seconds.
    Frames(30);  // 0.5 s at 60 frames a second
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(unscaled.value, 1.0f, 1e-5f);
    // The time scale is static state, so it is put back to 1.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, GotoAndRestart) {
    Box box;
    Tween t = box.To(4.0f, 1.0f).SetAutoKill(false);
    // Jumps to 4 * 0.5 = 2 and leaves the tween paused, so the step that follows changes nothing
    // until `Play`.
    t.Goto(0.5f);
    EXPECT_FLOAT_EQ(box.value, 2.0f);
    EXPECT_FALSE(t.IsPlaying());
    Step(1.0f);
    EXPECT_FLOAT_EQ(box.value, 2.0f);
    t.Play();
    Step(1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
    // Rewinds the value at once, without waiting for a step, and sets the tween playing again.
    t.Restart();
    EXPECT_FLOAT_EQ(box.value, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
}

TEST_F(TweenTest, EaseCurveShapesProgress) {
    Box box;
    // The curve climbs to 1 at half time and falls back to 0, so the box peaks at 10 after 0.5 s.
    engine::AnimationCurve curve{engine::Keyframe(0, 0, 0, 0), engine::Keyframe(0.5f, 1, 0, 0), engine::Keyframe(1, 0, 0, 0)};
    box.To(10.0f, 1.0f).SetEase(curve);
    Step(0.5f);
    EXPECT_NEAR(box.value, 10.0f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(box.value, 0.0f, 1e-4f);  // a curve that returns to 0 ends at the start
}

TEST_F(TweenTest, DelayedCallAndVirtual) {
    Tweens::DelayedCall(0.3f, Note("called"));
    std::vector<float> seen;
    Tweens::Virtual(0.0f, 100.0f, 1.0f, [&](float v) { seen.push_back(v); });
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    // Crosses the 0.3 s mark, as the time goes from 0.25 s to 0.5 s.
    Step(0.25f);
    EXPECT_EQ(log.size(), 1u);
    // One call per step. The size is asserted because the reads below would otherwise run past the
    // end.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 25.0f);
    EXPECT_FLOAT_EQ(seen[1], 50.0f);
}

TEST_F(TweenTest, UiHelpersDriveTheWidgets) {
    auto& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("panel", nullptr);
    auto& rect = *engine::ui::RectTransform::Of(object);
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    auto& image = object.AddComponent<engine::ui::Image>();
    // Fill starts empty so that the tween to 1 has a distance to cover.
    image.SetFillAmount(0.0f);
    auto& labelObject = engine::GameObject::CreateWith<engine::ui::RectTransform>("label", &object);
    auto& text = labelObject.AddComponent<engine::ui::Text>();
    text.SetText("AB");

    Tweens::AnchorPosY(rect, 75.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::SizeDelta(rect, {300, 50}, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::ColorTo(image, engine::ui::Color(0, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    text.SetCharacterScale(1, 0.0f);
    Tweens::CharacterScale(text, 1, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Halfway through, each property sits midway between its start and end: 75 / 2 = 37.5 for the
    // position, and a width of 200 between 100 and 300.
    Step(0.5f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 37.5f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, 200.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(image.GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(text.CharacterScale(1), 0.5f);
    // Tweens are found by the component they drive: position and size for the rect, fill and
    // colour for the image.
    EXPECT_EQ(Tweens::KillTweensOf(rect), 2);
    EXPECT_EQ(Tweens::KillTweensOf(image), 2);
}
