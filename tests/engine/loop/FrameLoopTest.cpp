/*
 * Steps the frame loop by hand on a headless backend and checks what runs, in which order and on
 * which clock. Components, routines, phase hooks and dispatched calls append words to one shared
 * trace, which is compared with an expected sentence. Other tests cover time scaling, pause and
 * quit delivery, and frames that wait for an answer promised by another thread.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../EngineFixture.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Lives for the whole process, so words from one test would show up in the next if SetUp did not
// clear it.
std::string& Trace() {
    static std::string trace;
    return trace;
}
void Note(const std::string& word) { Trace() += Trace().empty() ? word : " " + word; }

class Worker : public Component {
public:
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroyed"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnApplicationQuit() override { Note("quit"); }
};

// Never returns by itself; it stops when the component that started it is destroyed.
Routine EveryFrame() {
    for (;;) {
        co_await NextFrame();
        Note("routine");
    }
}

Routine EndOfEveryFrame() {
    for (;;) {
        co_await WaitForEndOfFrame();
        Note("eof");
    }
}

class FrameLoopTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Trace().clear();
    }
};

TEST_F(FrameLoopTest, RunsEveryPhaseInTheDocumentedOrder) {
    // Each connection keeps its hook alive, so they are held here until the clear below.
    std::vector<Event<>::Connection> hooks;
    // clang-format off
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Input, "input"},   {FramePhase::Tweens, "tweens"},   {FramePhase::Render, "render"},
        {FramePhase::Destroy, "flush"},
    };
    // clang-format on
    for (const auto& [phase, name] : phases) hooks.push_back(FrameLoop::AddSystem(phase, [n = name] { Note(n); }));

    auto& object = GameObject::Create("Worker");
    auto& worker = object.AddComponent<Worker>();
    worker.StartRoutine(EveryFrame());
    worker.StartRoutine(EndOfEveryFrame());
    // Only queued here; it runs inside the Step, after the input phase.
    MainThreadDispatcher::Enqueue([] { Note("dispatch"); });
    loop.Step();
    EXPECT_EQ(Trace(), "input dispatch start update routine tweens late render eof flush");

    Trace().clear();
    MainThreadDispatcher::Enqueue([&object] { GameObject::Destroy(object); });
    loop.Step();
    // OnDestroy comes in the Destroy phase, ahead of the hook registered for that phase, so
    // "destroyed" precedes "flush".
    EXPECT_EQ(Trace(), "input tweens render destroyed flush");  // marked in dispatch: no update, no routines

    hooks.clear();  // dropped connections stop the hooks
    Trace().clear();
    loop.Step();
    EXPECT_EQ(Trace(), "");
}

TEST_F(FrameLoopTest, TimeAdvancesByTheFixedStepScaledForGameTime) {
    EXPECT_EQ(Time::FrameCount(), 0);
    Frames(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
    Time::SetTimeScale(0.5f);
    Frames(60);
    // The second 60 frames last one real second but add only half a second of game time: 1.0 + 0.5
    // = 1.5, against 2.0 unscaled.
    EXPECT_NEAR(Time::GameTime(), 1.5, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    // A negative scale is clamped to zero, so game time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    Time::SetTimeScale(1.0f);
    // Called directly because a Step would pass in the backend's fixed 1/60 s.
    Time::BeginFrame(5.0);  // a stall: game time moves by the cap only
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 5.0f);
}

TEST_F(FrameLoopTest, HeadlessStepFollowsTheTargetFrameRateWhenNotFixed) {
    // Built without a fixed step, unlike the fixture's backend, so the target rate decides: 30
    // gives 1/30 s. A target of 0 is stored as -1, meaning none, and the step falls back to 1/60
    // s.
    platform::HeadlessBackend free{};
    Time::SetTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(free.BeginFrame(), 1.0 / 30.0);
    Time::SetTargetFrameRate(0);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_DOUBLE_EQ(free.BeginFrame(), 1.0 / 60.0);
}

TEST_F(FrameLoopTest, ApplicationEventsReachActiveComponentsAndQuitEndsTheRun) {
    auto& object = GameObject::Create("Worker");
    object.AddComponent<Worker>();
    auto& sleeping = GameObject::Create("Sleeping");
    sleeping.AddComponent<Worker>();
    sleeping.SetActive(false);
    Frames(1);
    Trace().clear();

    backend.Pause(true);
    backend.Pause(true);  // a repeated state is not delivered twice
    // Separates the queued events into frames: the resume queued after it is held back for the
    // following Step, so the first Step sees only the pause.
    backend.NextFrame();
    backend.Pause(false);
    loop.Step();
    // Update and LateUpdate still run in the paused frame.
    EXPECT_EQ(Trace(), "paused update late");
    EXPECT_TRUE(Application::IsPaused());
    Trace().clear();
    loop.Step();
    EXPECT_EQ(Trace(), "resumed update late");

    Application::Quit();
    EXPECT_EQ(loop.Run(100), 0);
    Trace().clear();
    loop.Shutdown();
    loop.Shutdown();
    // Only the active worker hears the quit, but both are destroyed, the inactive one too. The
    // second Shutdown adds nothing.
    EXPECT_EQ(Trace(), "quit destroyed destroyed");
    EXPECT_EQ(Scene::ObjectCount(), 0u);
}

// A reply another thread promised lands in the next frame on the fixed-step clock however late
// the thread runs (a loaded machine), and a broken promise holds the frames only until it is
// overdue. On the monotonic clock frames never wait.
TEST_F(FrameLoopTest, AFixedStepFrameWaitsForAReplyAnotherThreadPromised) {
    // A plain int is enough: the other thread only queues the increment, which runs on the main
    // thread during Step.
    int replies = 0;
    auto promise = MainThreadDispatcher::PromiseAnswer();
    std::thread late([&replies, promise = std::move(promise)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Queued before the release, because a release first could let the waiting frame start
        // without the reply.
        MainThreadDispatcher::Enqueue([&replies] { ++replies; });
        promise.Release();
    });
    loop.Step();
    EXPECT_EQ(replies, 1) << "the frame began before the promised reply";
    EXPECT_EQ(MainThreadDispatcher::PromisedCount(), 0u);
    late.join();

    // Kept unreleased to stand for an answer that never comes.
    auto broken = MainThreadDispatcher::PromiseAnswer();
    EXPECT_FALSE(MainThreadDispatcher::AwaitPromised(std::chrono::milliseconds(20)));
    EXPECT_TRUE(Logged("overdue"));
    errors.clear();
    // Still reports failure, but without a second log line; the errors were cleared so that only a
    // new one would be found.
    EXPECT_FALSE(MainThreadDispatcher::AwaitPromised(std::chrono::milliseconds(20)));
    EXPECT_FALSE(Logged("overdue")) << "given up on once";
    broken.Release();
    EXPECT_TRUE(MainThreadDispatcher::AwaitPromised(std::chrono::milliseconds(20)));

    platform::HeadlessConfig monotonic = Sixty();
    monotonic.useMonotonicClock = true;
    platform::HeadlessBackend realTime{monotonic};
    auto held = MainThreadDispatcher::PromiseAnswer();
    const auto before = std::chrono::steady_clock::now();
    realTime.BeginFrame();
    // The bound is generous so that a slow machine does not fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(5000)) << "a real-time frame waited";
    held.Release();
}

}  // namespace
