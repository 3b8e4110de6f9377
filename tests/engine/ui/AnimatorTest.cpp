/*
 * Plays named animator states through real frames and checks the normalised time, events and end
 * reports they produce. Listeners and a state sampler collect what the animator sends, so each
 * test can compare counts and order after a known number of frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Animator.h"

using engine::ui::Animator;

namespace {

using AnimatorTest = UiFixture;

TEST_F(AnimatorTest, StatesRunForTheirLengthAndReportTheirEnd) {
    auto& object = engine::GameObject::Create("ribbon");
    auto& animator = object.AddComponent<Animator>();
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("Open", 0.5f);
    // The time is a fraction of the state's length: 0.5 of 0.5 s, so the event is due at 0.25 s.
    animator.AddEvent("Open", 0.5f, "half");
    std::vector<std::string> ends, events;
    std::vector<float> samples;
    auto c1 = animator.OnStateEnd.Subscribe([&](const std::string& s) { ends.push_back(s); });
    auto c2 = animator.OnAnimationEvent.Subscribe([&](const std::string& e) { events.push_back(e); });
    animator.SetStateSampler("Open", [&](float t) { samples.push_back(t); });

    // No `Play` was needed: the state added first is already current.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
    animator.Play("Open");
    Frames(15);  // 0.25 s
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4);
    EXPECT_EQ(events, std::vector<std::string>{"half"});
    EXPECT_TRUE(ends.empty());
    // 31 frames in all, about 0.517 s, just past the 0.5 s length.
    Frames(16);
    EXPECT_EQ(ends, std::vector<std::string>{"Open"});
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);  // holds at the end
    EXPECT_FALSE(animator.IsPlaying("Open"));
    EXPECT_FLOAT_EQ(samples.back(), 1.0f);
    // A state held at its end must not report that end again.
    Frames(10);
    EXPECT_EQ(ends.size(), 1u);

    // Speed scales time; playing from a normalised time jumps there.
    animator.SetSpeed(2.0f);
    animator.Play("Open", 0, 0.5f);
    // Half of the state is left, 0.25 s, which double speed covers in 0.125 s or 7.5 frames.
    Frames(8);
    EXPECT_EQ(ends.size(), 2u);
    animator.Play("Missing");
    EXPECT_TRUE(Logged("Missing"));
}

TEST_F(AnimatorTest, PlayingTheCurrentStateWithoutATimeKeepsItsPlace) {
    auto& animator = engine::GameObject::Create("pulse").AddComponent<Animator>();
    animator.AddState("Pulse", 1.0f, true);
    animator.Play("Pulse");
    Frames(30);
    // Without a time this leaves a running state at 0.5; the explicit 0 below rewinds it.
    animator.Play("Pulse");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4);
    animator.Play("Pulse", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

}  // namespace
