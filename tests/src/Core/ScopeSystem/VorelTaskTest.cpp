/*
 * Exercises a restartable task that a scope builds from a lambda returning a routine. Start runs
 * the first step at once, frames carry the routine on, and the callback comes when it has ended;
 * Stop makes a new start possible. A table of step scripts covers the state changes, and the
 * single tests cover lifetime, exceptions and waiting for another task. The lambdas capture test
 * locals by reference, so those locals must live as long as the routine can still run.
 */
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Core/ScopeSystem/VorelTask.h"
#include "Core/ScopeSystem/VorelTaskFactory.h"
#include "tests/support/CoreTestSupport.h"

namespace {

// Counts fresh runs, then waits `frames` frames before ending.
engine::Routine CountingRoutine(int* runs, int frames) {
    ++*runs;
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
}

// One script with the state and the counts expected after its last step.
struct TaskScript {
    const char* name;
    int routineFrames;  // 0: ends in its first step
    const char* steps;  // S start, F frame, X stop
    // Stays true after the routine has ended, until Stop clears it.
    bool started;
    // Set when the routine runs to its end; a later Stop leaves it set.
    bool done;
    int callbacks;
    int runs;
    // Stop writes its line only for a started task, so an X before the first S adds none.
    int stoppedLines;
    int refusedStarts;
};

// Traced for "SXSF" with one routine frame: S makes runs 1, X logs one stop and drops that routine
// without a callback, the second S makes runs 2, and F ends the fresh routine with one callback.
const TaskScript TASK_SCRIPTS[] = {
    {"new task", 1, "", false, false, 0, 0, 0, 0},
    {"running", 2, "SF", true, false, 0, 1, 0, 0},
    {"done after its last frame", 1, "SF", true, true, 1, 1, 0, 0},
    {"ends in its first step inside Start", 0, "S", true, true, 1, 1, 0, 0},
    {"stop right after start", 1, "SXFF", false, false, 0, 1, 1, 0},
    {"stop after done", 0, "SX", false, true, 1, 1, 1, 0},
    {"stop without start does nothing", 1, "XF", false, false, 0, 0, 0, 0},
    {"second start while running is refused", 2, "SSF", true, false, 0, 1, 0, 1},
    {"done task refuses a start until stopped", 0, "SS", true, true, 1, 1, 0, 1},
    {"restart after stop runs a fresh routine", 1, "SXSF", true, true, 1, 2, 1, 0},
    {"restart after done and stop", 0, "SXS", true, true, 2, 2, 1, 0},
};

class VorelTaskStates : public EngineTest, public ::testing::WithParamInterface<TaskScript> {};

TEST_P(VorelTaskStates, FollowTheStateTable) {
    const TaskScript& script = GetParam();
    TestScope scope;
    int runs = 0;
    int callbacks = 0;
    // The lambda is called for each accepted start and makes a new routine, so a refused start
    // leaves runs unchanged.
    auto task = scope.GetNewTask([&] { return CountingRoutine(&runs, script.routineFrames); });
    for (const char* c = script.steps; *c != '\0'; ++c) {
        if (*c == 'S') task->Start([&] { ++callbacks; });
        if (*c == 'F') Frame();
        if (*c == 'X') task->Stop();
    }
    EXPECT_EQ(task->IsStarted(), script.started);
    EXPECT_EQ(task->IsDone(), script.done);
    EXPECT_EQ(callbacks, script.callbacks);
    EXPECT_EQ(runs, script.runs);
    EXPECT_EQ(log.Count("Task stopped"), script.stoppedLines);
    EXPECT_EQ(log.Count("Defined task is already started! Investigate"), script.refusedStarts);
}

// GoogleTest wants parameter names made of letters, digits and underscores, so the spaces in the
// row names are replaced. The names must still differ from one another afterwards.
INSTANTIATE_TEST_SUITE_P(Scripts, VorelTaskStates, ::testing::ValuesIn(TASK_SCRIPTS), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

using VorelTaskTest = EngineTest;

TEST_F(VorelTaskTest, StartRunsTheFirstStepAtOnceAndTheCallbackAfterTheEnd) {
    TestScope scope;
    int runs = 0;
    bool doneWhenCalled = false;
    std::shared_ptr<VorelTask> task = scope.GetNewTask([&] { return CountingRoutine(&runs, 2); });
    // Reads the state from inside the callback: done must already be set when it is called.
    task->Start([&] { doneWhenCalled = task->IsDone(); });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(task->IsStarted());
    Frames(2);
    EXPECT_TRUE(task->IsDone());
    EXPECT_TRUE(doneWhenCalled);
}

TEST_F(VorelTaskTest, DestroyingTheContainerLeavesTheTaskRunningForEver) {
    TestScope scope;
    int runs = 0;
    bool called = false;
    auto task = scope.GetNewTask([&] { return CountingRoutine(&runs, 2); });
    task->Start([&] { called = true; });
    engine::GameObject::Destroy(scope.Container());
    // Five frames are more than the two the routine needs, so it would have ended by now if it
    // were still running.
    Frames(5);
    EXPECT_TRUE(task->IsStarted());
    EXPECT_FALSE(task->IsDone());
    EXPECT_FALSE(called);
    task->Stop();  // the owner is gone: must not touch it
    EXPECT_FALSE(task->IsStarted());
}

// Throws after a frame's wait, so the exception rises while frames are stepped and not inside
// Start.
engine::Routine ThrowingRoutine(int* steps) {
    ++*steps;
    co_await engine::NextFrame();
    ++*steps;
    throw std::runtime_error("broken step");
}

TEST_F(VorelTaskTest, AnExceptionEndsTheRoutineButTheTaskNeverBecomesDone) {
    TestScope scope;
    int steps = 0;
    bool called = false;
    auto task = scope.GetNewTask([&] { return ThrowingRoutine(&steps); });
    task->Start([&] { called = true; });
    Frames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(task->IsStarted());
    EXPECT_FALSE(task->IsDone());
    EXPECT_FALSE(called);
}

TEST_F(VorelTaskTest, ATaskOfAScopeWhoseContainerIsGoneNeverRuns) {
    TestScope scope;
    engine::GameObject::Destroy(scope.Container());
    Frame();
    int runs = 0;
    // With zero frames the routine would raise runs inside Start, so a count of 0 shows that not
    // even the first step ran.
    auto task = scope.GetNewTask([&] { return CountingRoutine(&runs, 0); });
    task->Start();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(task->IsStarted());
}

TEST_F(VorelTaskTest, ARoutineThatStopsItsOwnTaskNeverReportsDone) {
    TestScope scope;
    bool called = false;
    std::shared_ptr<VorelTask> task;
    // This lambda is itself the coroutine and reads its captures after a wait, so the closure has
    // to stay alive while the routine is suspended. The task variable is captured by reference
    // because it is assigned only after the lambda is made.
    task = scope.GetNewTask([&]() -> engine::Routine {
        co_await engine::NextFrame();
        task->Stop();
    });
    task->Start([&] { called = true; });
    Frames(2);
    EXPECT_FALSE(task->IsStarted());
    EXPECT_FALSE(task->IsDone());
    EXPECT_FALSE(called);
}

TEST_F(VorelTaskTest, AStartedTaskKeepsRunningWhenTheCallerDropsIt) {
    TestScope scope;
    int runs = 0;
    bool called = false;
    // The returned pointer dies with this statement, so the callback is reached only if the
    // running task is kept alive elsewhere.
    scope.GetNewTask([&] { return CountingRoutine(&runs, 3); })->Start([&] { called = true; });
    Frames(3);
    EXPECT_TRUE(called);
}

TEST_F(VorelTaskTest, TheCallbackMayDropTheLastReferenceToItsTask) {
    TestScope scope;
    int runs = 0;
    std::shared_ptr<VorelTask> openingTask = scope.GetNewTask([&] { return CountingRoutine(&runs, 1); });
    // Drops the test's only pointer to the task while that task is calling back.
    openingTask->Start([&] { openingTask.reset(); });
    Frame();
    EXPECT_EQ(openingTask, nullptr);
}

// Takes the pointer by value, so the suspended coroutine keeps the task alive while it waits.
engine::Routine AwaitTask(std::shared_ptr<VorelTask> task, int* frameSeen) {
    co_await task->WaitForCompletion();
    *frameSeen = static_cast<int>(engine::Time::FrameCount());
}

TEST_F(VorelTaskTest, WaitForCompletionEndsInTheFrameDoneIsSeen) {
    TestScope scope;
    int runs = 0;
    auto task = scope.GetNewTask([&] { return CountingRoutine(&runs, 3); });
    int frameSeen = -1;
    auto waiter = scope.GetNewTask([&] { return AwaitTask(task, &frameSeen); });
    // The waiter starts first: waiting for a task that has not been started yet is allowed.
    waiter->Start();
    task->Start();
    Frames(2);
    EXPECT_EQ(frameSeen, -1);
    // The task ends in the third frame; the fourth leaves the waiter time to see it.
    Frames(2);
    EXPECT_TRUE(task->IsDone());
    EXPECT_GE(frameSeen, 3);
    EXPECT_TRUE(waiter->IsDone());
}

TEST_F(VorelTaskTest, WaitForCompletionOfAStoppedTaskNeverEnds) {
    TestScope scope;
    int runs = 0;
    auto task = scope.GetNewTask([&] { return CountingRoutine(&runs, 2); });
    int frameSeen = -1;
    auto waiter = scope.GetNewTask([&] { return AwaitTask(task, &frameSeen); });
    task->Start();
    waiter->Start();
    // Stopping leaves done false, so the waiter's condition is never met and it waits on.
    task->Stop();
    Frames(5);
    EXPECT_FALSE(waiter->IsDone());
    EXPECT_EQ(frameSeen, -1);
}

}  // namespace
