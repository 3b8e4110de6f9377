/*
 * Checks when routines resume, stop and release their frames, by having them write words into a
 * Log that is compared after chosen frame counts. Each RoutineCase starts routines before the
 * first frame, may act before given frames, and lists the expected logs; RoutineSemantics runs the
 * table with one loop.Step() per frame. The "~" from Marker dates the destruction of a routine's
 * frame, so the logs cover lifetime as well as order. RoutineLogging checks the errors that reach
 * the fixture's log.
 */
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../EngineFixture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Words appended to a shared log; compared as one space-separated string.
struct Log {
    std::string text;
    void Add(const std::string& word) { text += text.empty() ? word : " " + word; }
};

// Writes "~" when the routine frame holding it is destroyed.
struct Marker {
    Log* log;
    ~Marker() { log->Add("~"); }
};

class Probe : public Component {};

// Runs one wait of whatever kind between "a" and "b". A log of "a ~" therefore means the routine
// was dropped while waiting, and "a b ~" that it ran to its end.
template <typename Wait>
Routine Around(Log* log, Wait wait) {
    Marker marker{log};
    log->Add("a");
    co_await std::move(wait);
    log->Add("b");
}

Routine Inner(Log* log, bool waits) {
    log->Add("i1");
    if (waits) co_await NextFrame();
    log->Add("i2");
}

// Nests depth + 1 frames, each with its own marker: Deep(log, 2) holds three, so releasing the
// chain writes "~ ~ ~". The innermost waits 100 frames, far longer than its case runs.
Routine Deep(Log* log, int depth) {
    Marker marker{log};
    if (depth == 0) {
        co_await WaitFrames(100);
    } else {
        co_await Deep(log, depth - 1);
    }
}

Routine Outer(Log* log, bool innerWaits) {
    log->Add("o1");
    co_await Inner(log, innerWaits);
    log->Add("o2");
}

Routine Throws(Log* log) {
    Marker marker{log};
    log->Add("a");
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// Writes t0 inside StartRoutine and one more word per frame, so the last word tells how many
// frames the routine was resumed in.
Routine Counts(Log* log, int times) {
    for (int i = 0; i < times; ++i) {
        log->Add("t" + std::to_string(i));
        co_await NextFrame();
    }
}

// self points at the handle instead of copying it, because the handle is assigned only after
// StartRoutine has run the first step; by the time the wait ends it is filled in.
Routine StopsItself(Log* log, Component* owner, RoutineHandle* self) {
    Marker marker{log};
    log->Add("a");
    co_await NextFrame();
    owner->StopRoutine(*self);
    log->Add("b");  // the step finishes; nothing after the next wait runs
    co_await NextFrame();
    log->Add("never");
}

Routine DestroysOwner(Log* log, GameObject* owner) {
    Marker marker{log};
    log->Add("a");
    co_await NextFrame();
    // The owner is gone after this line while the routine is still inside its step, so the rest of
    // the body may use log but not owner.
    GameObject::DestroyImmediate(*owner);
    log->Add("b");
    co_await NextFrame();
    log->Add("never");
}

struct Context {
    Log log;
    GameObject* object = nullptr;
    Probe* probe = nullptr;
    RoutineHandle handle;
    RoutineHandle other;
    bool flag = false;
};

struct RoutineCase {
    const char* name;
    std::function<void(Context&)> start;                  // before the first frame
    std::map<int, std::function<void(Context&)>> before;  // before frame N is stepped
    std::vector<std::pair<int, std::string>> expected;    // log after N frames
};

void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

class RoutineSemantics : public EngineFixture, public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(RoutineSemantics, FollowsTheWaitsAndLifetimeRules) {
    const RoutineCase& c = GetParam();
    Context ctx;
    ctx.object = &GameObject::Create("Probe");
    ctx.probe = &ctx.object->AddComponent<Probe>();
    c.start(ctx);
    int stepped = 0;
    // Entries must be listed in ascending frame order, since stepped only goes up; an entry for
    // frame 0 checks what starting alone did.
    for (const auto& [frames, expected] : c.expected) {
        while (stepped < frames) {
            // With two frames stepped, key 3 is looked up, so an action for frame 3 runs just
            // before that frame's step.
            if (auto it = c.before.find(stepped + 1); it != c.before.end()) it->second(ctx);
            loop.Step();
            ++stepped;
        }
        EXPECT_EQ(ctx.log.text, expected) << c.name << " after " << frames << " frames";
    }
    Scene::Clear();  // routines still waiting write into ctx when they are released
}

RoutineHandle StartOn(Context& ctx, Routine routine) { return ctx.probe->StartRoutine(std::move(routine)); }

// clang-format off
const RoutineCase CASES[] = {
    {"first step runs inside Start",
     [](Context& ctx) {
         StartOn(ctx, Around(&ctx.log, NextFrame()));
         ctx.log.Add("returned");
     },
     {},
     {{0, "a returned"}, {1, "a returned b ~"}}},
    {"a routine that never waits has ended before Start returns",
     [](Context& ctx) {
         RoutineHandle h = StartOn(ctx, Counts(&ctx.log, 0));
         ctx.log.Add(RoutineScheduler::IsRunning(h) ? "running" : "ended");
     },
     {},
     {{0, "ended"}}},
    {"wait frames",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitFrames(3))); },
     {},
     {{2, "a"}, {3, "a b ~"}}},
    {"game seconds at 60 fps take 30 frames for half a second",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitForSeconds(0.5))); },
     {},
     {{29, "a"}, {30, "a b ~"}}},
    {"game seconds stand still at time scale 0, real seconds do not",
     [](Context& ctx) {
         // At scale 0 the 0.1 second wait is still pending after 120 frames, whereas 0.5 real
         // seconds pass in 30 frames of 1/60 second.
         Time::SetTimeScale(0.0f);
         StartOn(ctx, Around(&ctx.log, WaitForSeconds(0.1)));
         StartOn(ctx, Around(&ctx.log, WaitForSecondsRealtime(0.5)));
     },
     {},
     {{29, "a a"}, {30, "a a b ~"}, {120, "a a b ~"}}},
    {"zero seconds still wait one frame",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitForSeconds(0.0))); },
     {},
     {{0, "a"}, {1, "a b ~"}}},
    {"wait until a condition checked once a frame",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitUntil([&ctx] { return ctx.flag; }))); },
     {{4, [](Context& ctx) { ctx.flag = true; }}},
     {{3, "a"}, {4, "a b ~"}}},
    {"wait until a condition that already holds goes on at once",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitUntil([] { return true; }))); },
     {},
     {{0, "a b ~"}}},
    {"wait while",
     [](Context& ctx) {
         ctx.flag = true;
         StartOn(ctx, Around(&ctx.log, WaitWhile([&ctx] { return ctx.flag; })));
     },
     {{3, [](Context& ctx) { ctx.flag = false; }}},
     {{2, "a"}, {3, "a b ~"}}},
    {"end of frame awaited outside a frame resumes at the next frame's end",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitForEndOfFrame())); },
     {},
     {{0, "a"}, {1, "a b ~"}}},
    {"nested: the outer resumes in the frame the inner ends",
     [](Context& ctx) { StartOn(ctx, Outer(&ctx.log, true)); },
     {},
     {{0, "o1 i1"}, {1, "o1 i1 i2 o2"}}},
    {"nested: an inner routine that never waits lets the outer go on at once",
     [](Context& ctx) { StartOn(ctx, Outer(&ctx.log, false)); },
     {},
     {{0, "o1 i1 i2 o2"}}},
    {"stop right after start: first step ran, locals released, no more steps",
     [](Context& ctx) {
         RoutineHandle h = StartOn(ctx, Around(&ctx.log, NextFrame()));
         // The routine has already written "a" and is suspended, so its marker is released inside
         // this call, before any frame.
         ctx.probe->StopRoutine(h);
         ctx.probe->StopRoutine(h);  // a second stop is harmless
     },
     {},
     {{0, "a ~"}, {3, "a ~"}}},
    {"stopping an outer routine releases every nested one",
     [](Context& ctx) { ctx.handle = StartOn(ctx, Deep(&ctx.log, 2)); },
     {{2, [](Context& ctx) { ctx.probe->StopRoutine(ctx.handle); }}},
     {{1, ""}, {2, "~ ~ ~"}}},
    {"stop all stops only the owner's routines",
     [](Context& ctx) {
         StartOn(ctx, Around(&ctx.log, WaitFrames(2)));
         auto& other = GameObject::Create("Other").AddComponent<Probe>();
         other.StartRoutine(Counts(&ctx.log, 3));
         ctx.probe->StopAllRoutines();
     },
     {},
     {{0, "a t0 ~"}, {3, "a t0 ~ t1 t2"}}},
    {"a routine may stop itself",
     [](Context& ctx) { ctx.handle = StartOn(ctx, StopsItself(&ctx.log, ctx.probe, &ctx.handle)); },
     {},
     {{1, "a b ~"}, {3, "a b ~"}}},
    {"a routine may stop another one, even one that runs later in the frame",
     [](Context& ctx) {
         // The lambda takes ctx as a parameter because parameters are copied into the coroutine's
         // frame; a capture would live in the temporary lambda, which is gone before the routine
         // resumes.
         StartOn(ctx, [](Context* c) -> Routine {
             co_await NextFrame();
             c->probe->StopRoutine(c->other);
             c->log.Add("stopped");
         }(&ctx));
         // Started second, so it would resume after the stopper in frame 1; stopped before its
         // turn, it never writes t1.
         ctx.other = StartOn(ctx, Counts(&ctx.log, 5));
     },
     {},
     {{0, "t0"}, {2, "t0 stopped"}}},
    {"a wait condition may stop its own routine",
     [](Context& ctx) {
         ctx.handle = StartOn(ctx, Around(&ctx.log, WaitUntil([&ctx] {
                                            // The condition is first tested inside StartRoutine,
                                            // before ctx.handle is assigned, so it must not stop
                                            // anything until frame 2.
                                            if (Time::FrameCount() < 2) return false;
                                            ctx.probe->StopRoutine(ctx.handle);
                                            // Returning true after the stop must not resume the
                                            // routine: the log gains "~" but no "b".
                                            return true;
                                        })));
     },
     {},
     {{1, "a"}, {2, "a ~"}, {3, "a ~"}}},
    {"destroying the owner stops its routines at once",
     [](Context& ctx) { StartOn(ctx, Around(&ctx.log, WaitFrames(5))); },
     {{2, [](Context& ctx) { GameObject::Destroy(*ctx.object); }}},
     {{1, "a"}, {2, "a ~"}, {6, "a ~"}}},
    {"a routine that destroys its own owner finishes its step safely",
     [](Context& ctx) { StartOn(ctx, DestroysOwner(&ctx.log, ctx.object)); },
     {},
     {{1, "a b ~"}, {3, "a b ~"}}},
    {"deactivation stops routines for good",
     [](Context& ctx) { StartOn(ctx, Counts(&ctx.log, 5)); },
     {{2, [](Context& ctx) { ctx.object->SetActive(false); }},
      {3, [](Context& ctx) { ctx.object->SetActive(true); }}},
     {{1, "t0 t1"}, {5, "t0 t1"}}},
    {"deactivating a parent stops the routines of its children",
     [](Context& ctx) {
         auto& child = GameObject::Create("Child", ctx.object).AddComponent<Probe>();
         child.StartRoutine(Around(&ctx.log, WaitFrames(2)));
         // Switching off the parent alone is enough: the child's routine is released inside this
         // call, so "~" is already there at frame 0.
         ctx.object->SetActive(false);
     },
     {},
     {{0, "a ~"}, {3, "a ~"}}},
    {"an exception ends that routine only",
     [](Context& ctx) {
         StartOn(ctx, Throws(&ctx.log));
         StartOn(ctx, Counts(&ctx.log, 3));
     },
     {},
     {{0, "a t0"}, {2, "a t0 ~ t1 t2"}}},
    {"an exception in a nested routine ends the whole chain",
     [](Context& ctx) {
         StartOn(ctx, [](Log* log) -> Routine {
             // The one exception releases two markers, the one in Throws and this one, and the
             // line after the co_await is skipped.
             Marker outer{log};
             co_await Throws(log);
             log->Add("never");
         }(&ctx.log));
     },
     {},
     {{0, "a"}, {1, "a ~ ~"}}},
    {"a routine started on an inactive object is refused and never runs",
     [](Context& ctx) {
         ctx.object->SetActive(false);
         // Not even "~" is written: the marker is a local of a body that is never entered.
         RoutineHandle h = StartOn(ctx, Around(&ctx.log, NextFrame()));
         ctx.log.Add(h.IsValid() ? "valid" : "invalid");
     },
     {},
     {{0, "invalid"}, {2, "invalid"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, RoutineSemantics, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<RoutineCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "wait
                             // frames" becomes wait_frames. Two case names that differ only in
                             // their punctuation characters would collide.
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // may hold, hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

class RoutineLogging : public EngineFixture {};

TEST_F(RoutineLogging, AnEscapedExceptionIsLoggedWithTheOwnersName) {
    Log log;
    auto& probe = GameObject::Create("Spinner").AddComponent<Probe>();
    probe.StartRoutine(Throws(&log));
    // The first step runs inside StartRoutine and only reaches the wait; the exception comes in
    // this frame.
    Frames(1);
    EXPECT_TRUE(Logged("\"Spinner\"")) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(Logged("boom"));
}

TEST_F(RoutineLogging, StartingOnAnInactiveObjectLogsAnError) {
    Log log;
    auto& object = GameObject::Create("Sleeper");
    auto& probe = object.AddComponent<Probe>();
    object.SetActive(false);
    probe.StartRoutine(Counts(&log, 1));
    EXPECT_TRUE(Logged("\"Sleeper\" is inactive"));
    EXPECT_EQ(log.text, "");
}

}  // namespace
