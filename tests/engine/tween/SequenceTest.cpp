/*
 * Builds sequences of tweens, callbacks and pauses, advances time with Step or Frames, and checks
 * values and callback order. Box supplies plain numbers to animate, while callbacks made with Note
 * write to the fixture's log, so their order can be compared as a list. A sequence owns the tweens
 * put into it: it starts them, loops them and ends them, and refuses changes once it has started.
 * The last test suspends routines on tweens that complete or are killed.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;

namespace {

// The tween's lambdas hold a pointer to the Box, so a Box must outlive its tweens and stay in
// place. Linear easing makes a value going from 0 to 1 equal the share of the duration that has
// passed.
struct Box {
    float value = 0.0f;
    Tween To(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
    }
};

}  // namespace

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    Box a, b, c, d;
    Sequence seq = Tweens::CreateSequence();
    // Join starts with the tween appended before it, and Insert uses a fixed time without moving
    // the end: a runs 0 to 1 s, b 0 to 0.5, c 1 to 2 and d 0.25 to 0.75.
    seq.Append(a.To(1, 1.0f)).Join(b.To(1, 0.5f)).Append(c.To(1, 1.0f)).Insert(0.25f, d.To(1, 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(b.value, 1.0f);
    EXPECT_FLOAT_EQ(c.value, 0.0f);
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_FLOAT_EQ(d.value, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(c.value, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, PrependShiftsWhatIsAlreadyThere) {
    Box a, b;
    Sequence seq = Tweens::CreateSequence();
    // Each prepend moves everything later, callbacks included. In the end b runs 0.25 to 0.75 s, a
    // 0.75 to 1.75, and the callback sits at 1.75.
    seq.Append(a.To(1, 1.0f)).AppendCallback(Note("end")).Prepend(b.To(1, 0.5f)).PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.25f);
    Step(0.75f);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
}

TEST_F(SequenceTest, IntervalJoinAndTheToastTimeline) {
    // Pop in, hold, then rise while fading: the fade joins the rise, not the hold.
    Box scale, rise, fade;
    fade.value = 1.0f;
    Sequence seq = Tweens::CreateSequence();
    // The interval ends at 0.5 s, where rise and fade both begin. Join follows the last appended
    // tween, so its place in the chain matters.
    seq.Append(scale.To(1, 0.15f)).AppendInterval(0.35f).Append(rise.To(75, 0.5f)).Join(fade.To(0, 0.5f));
    EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);
    Step(0.5f);
    // The whole hold has passed and the fade has not moved yet.
    EXPECT_FLOAT_EQ(fade.value, 1.0f);
    Step(0.25f);
    EXPECT_NEAR(rise.value, 37.5f, 1e-3f);
    EXPECT_NEAR(fade.value, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, StaggeredInsertsAndAClosingCallback) {
    // Five letters vanish one after another after a 1.15 s pause; the last is gone at 1.69 s.
    Box letters[5];
    for (auto& l : letters) l.value = 1.0f;
    Sequence seq = Tweens::CreateSequence();
    seq.AppendInterval(1.15f);
    for (int i = 0; i < 5; ++i) seq.Insert(1.15f + 0.06f * static_cast<float>(i), letters[i].To(0, 0.3f));
    // Appends at the end of the whole timeline, 1.39 + 0.3 = 1.69 s, not at the start of the last
    // insert.
    seq.AppendCallback(Note("hidden"));
    EXPECT_NEAR(seq.Duration(), 1.69f, 1e-5f);
    Step(1.4f);
    EXPECT_LT(letters[0].value, 1.0f);
    EXPECT_NEAR(letters[4].value, 1.0f - 0.01f / 0.3f, 1e-4f);  // the last one started at 1.39 s
    Step(0.28f);
    // Time is 1.68 s here, just short of the callback; the next step takes it to 1.70.
    EXPECT_TRUE(log.empty());
    Step(0.02f);
    EXPECT_EQ(log, std::vector<std::string>{"hidden"});
    EXPECT_FLOAT_EQ(letters[4].value, 0.0f);
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrder) {
    Box a, b;
    Sequence seq = Tweens::CreateSequence();
    seq.InsertCallback(0.0f, Note("at 0"));
    seq.Append(a.To(1, 0.5f).OnStart(Note("a start")).OnComplete(Note("a complete")));
    seq.AppendCallback(Note("at 0.5"));
    seq.Append(b.To(1, 0.5f).OnComplete(Note("b complete")));
    seq.OnStart(Note("seq start")).OnComplete(Note("seq complete")).OnKill(Note("seq kill"));
    Step(0.1f);
    // The sequence's own start comes first although it was registered last, followed by the
    // callback at 0 and then the first tween.
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "at 0", "a start"}));
    Step(2.0f);  // one long step still passes everything in order
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "at 0", "a start", "a complete", "at 0.5", "b complete", "seq complete",
                                             "seq kill"}));
}

TEST_F(SequenceTest, KillCompletingRunsWhatRemainsAndPlainKillRunsNothing) {
    for (bool complete : {true, false}) {
        // The log is shared by both passes, so it must be emptied before the second one.
        log.clear();
        Box a, b;
        Sequence seq = Tweens::CreateSequence();
        seq.Append(a.To(1, 1.0f)).AppendCallback(Note("middle")).Append(b.To(1, 1.0f).OnComplete(Note("b complete")));
        seq.OnComplete(Note("complete")).OnKill(Note("kill"));
        Step(0.5f);
        seq.Kill(complete);
        if (complete) {
            // Completing runs the rest of the timeline in order, so b reaches its end value though
            // it had not started at the time of the kill.
            EXPECT_EQ(log, (std::vector<std::string>{"middle", "b complete", "complete", "kill"}));
            EXPECT_EQ(b.value, 1.0f);
        } else {
            // A plain kill leaves values where they stood and reports nothing but the kill itself.
            EXPECT_EQ(log, std::vector<std::string>{"kill"});
            EXPECT_EQ(a.value, 0.5f);
            EXPECT_EQ(b.value, 0.0f);
        }
    }
}

TEST_F(SequenceTest, NestedTweenReadsItsStartWhenTheTimelineReachesIt) {
    auto& object = engine::GameObject::Create("tile");
    auto& t = object.GetTransform();
    Sequence seq = Tweens::CreateSequence();
    // The relative move must take its start at 0.5 s, when x is already 1, and so ends at 2. Read
    // at append time, the start would be 0 and the end 1.
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f)).Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetRelative());
    Step(1.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
}

TEST_F(SequenceTest, NestedDelayShiftsTheTween) {
    Box a;
    Sequence seq = Tweens::CreateSequence();
    // The delay is part of the sequence's length: 0.25 + 0.5 = 0.75 s. At 0.5 s the tween has run
    // for 0.25 s, which is half.
    seq.Append(a.To(1, 0.5f).SetDelay(0.25f));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
}

TEST_F(SequenceTest, LoopsRestartAndYoyo) {
    {
        Box a;
        int calls = 0;
        Sequence seq = Tweens::CreateSequence();
        seq.Append(a.To(1, 1.0f)).AppendCallback([&] { ++calls; }).SetLoops(3, LoopType::Restart);
        Step(1.25f);
        EXPECT_FLOAT_EQ(a.value, 0.25f);  // rewound to its start, then on again
        EXPECT_EQ(calls, 1);
        // Time is now 3.25 s, past the three passes of 1 s, so the last callback has fired and the
        // sequence has ended.
        Step(2.0f);
        EXPECT_EQ(calls, 3);
        EXPECT_FALSE(seq.IsActive());
    }
    {
        Box a, b;
        Sequence seq = Tweens::CreateSequence();
        seq.Append(a.To(1, 0.5f)).Append(b.To(1, 0.5f)).SetLoops(2, LoopType::Yoyo);
        Step(1.25f);  // back through b: 0.75 s into the reverse
        // The backward pass has run for 0.25 s, which puts the timeline at 0.75 s: b is halfway
        // and a still at its end.
        EXPECT_FLOAT_EQ(b.value, 0.5f);
        EXPECT_FLOAT_EQ(a.value, 1.0f);
        Step(0.5f);
        EXPECT_FLOAT_EQ(b.value, 0.0f);
        EXPECT_FLOAT_EQ(a.value, 0.5f);
        Step(0.25f);
        EXPECT_FLOAT_EQ(a.value, 0.0f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    Box a;
    // A handle to the tween is kept so that its state can be asked for after the sequence has
    // taken it over.
    Tween inner = a.To(1, 1.0f);
    Sequence seq = Tweens::CreateSequence();
    seq.Append(inner);
    EXPECT_TRUE(inner.IsNested());
    inner.Kill();  // refused: the sequence drives it
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(Logged("cannot be killed"));
    Step(0.5f);
    // The sequence keeps its length, and the refused tween is not nested, so killing the sequence
    // does not reach it.
    seq.Append(Tweens::DelayedCall(0.1f, Note("late")));  // refused: already started
    EXPECT_TRUE(Logged("cannot change"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the refused delayed call runs on its own
}

TEST_F(SequenceTest, SequenceDiesWithTheObjectOfANestedTween) {
    auto& object = engine::GameObject::Create("letter");
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::Scale(object.GetTransform(), 0.0f, 1.0f)).OnKill(Note("kill"));
    Step(0.5f);
    // Destroying the animated object ends the whole sequence, and its OnKill callback does not
    // run, as the empty log shows.
    engine::GameObject::DestroyImmediate(object);
    EXPECT_FALSE(seq.IsActive());
    Step(0.5f);
    EXPECT_TRUE(log.empty());
}

namespace {

// Waits for a tween from a routine and notes the frame it resumed in.
class Waiter : public engine::Component {
public:
    // The tween is taken by value so that the coroutine keeps its own handle while suspended; a
    // reference to a temporary would dangle.
    engine::Routine WaitFor(Tween tween) {
        co_await tween.AwaitCompletion();
        resumedFrame = engine::Time::FrameCount();
        done = true;
    }
    int64_t resumedFrame = -1;
    bool done = false;
};

}  // namespace

TEST_F(SequenceTest, RoutineAwaitsATween) {
    auto& waiter = engine::GameObject::Create("waiter").AddComponent<Waiter>();
    Box a;
    Tween t = a.To(1, 0.1f);  // 6 frames at 60 a second
    waiter.StartRoutine(waiter.WaitFor(t));
    Frames(5);
    EXPECT_FALSE(waiter.done);
    // The tween ends around the sixth frame; the extra frames leave room for the routine to
    // resume.
    Frames(3);
    EXPECT_TRUE(waiter.done);
    EXPECT_FLOAT_EQ(a.value, 1.0f);

    // Killed tweens end the wait too, and an ended one does not wait at all.
    Waiter& second = engine::GameObject::Create("second").AddComponent<Waiter>();
    // A loop count of -1 repeats without end, so only the kill below can release the waiting
    // routine.
    Tween endless = a.To(2, 1.0f).SetLoops(-1);
    second.StartRoutine(second.WaitFor(endless));
    Frames(2);
    EXPECT_FALSE(second.done);
    endless.Kill();
    Frames(1);
    EXPECT_TRUE(second.done);
    Waiter& third = engine::GameObject::Create("third").AddComponent<Waiter>();
    third.StartRoutine(third.WaitFor(endless));
    // No frame has run since StartRoutine: the routine goes straight through its await because the
    // tween has already ended.
    EXPECT_TRUE(third.done);
}
