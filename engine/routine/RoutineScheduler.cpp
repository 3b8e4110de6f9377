/*
 * Drives coroutines as cooperative tasks on a single thread. Start stores a state and runs the
 * first step; after that RunFrame and RunEndOfFrame pick the states whose wait is over. Each step
 * goes through Resume, where the coroutine's next wait writes its condition into the state, and
 * then AfterStep, which logs an exception and releases a routine that has ended. Released states
 * stay in the shared list until Compact finds no walk or step under way, so references and indexes
 * hold while routines start and stop one another.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/loop/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Game and real time come in frame-sized steps; this keeps 0.5 s at 60 fps at 30 frames.
constexpr double TIME_EPSILON = 1e-6;

// states owns the entries and byId finds them by id. Release takes an entry out of byId at once,
// while its place in states lasts until Compact.
struct SchedulerData {
    std::vector<std::unique_ptr<RoutineState>> states;  // start order
    std::unordered_map<uint64_t, RoutineState*> byId;   // routines that have not been released
    uint64_t nextId = 1;
    uint64_t endOfFrameEpoch = 1;
    int walking = 0;  // inside RunFrame / RunEndOfFrame / a step: no compaction
    bool dirty = false;
};

SchedulerData& Data() {
    static SchedulerData data;
    return data;
}

// Null for a frame that belongs to no started routine; the Wait functions then record nothing.
RoutineState* StateOf(Routine::Handle h) { return h ? h.promise().state : nullptr; }

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid() || routine.IsDone()) return {};
    SchedulerData& d = Data();
    auto owned = std::make_unique<RoutineState>();
    RoutineState& s = *owned;
    s.id = d.nextId++;
    s.owner = &owner;
    s.root = std::move(routine);
    // Must precede the first step: a wait finds the state through this pointer. The state sits on
    // the heap, so growth of the vector does not move it.
    s.root._handle.promise().state = &s;
    s.leaf = s.root._handle;
    d.states.push_back(std::move(owned));
    d.byId.emplace(s.id, &s);
    ++owner._routineCount;
    const RoutineHandle handle{s.id};
    Resume(s);  // the first step runs inside the call
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    SchedulerData& d = Data();
    auto it = d.byId.find(handle.id);
    if (it == d.byId.end()) return;
    RoutineState& s = *it->second;
    // A routine stopping itself is only marked here; AfterStep releases it when the step returns.
    s.stopped = true;
    if (!s.running) Release(s);
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner._routineCount == 0) return;
    SchedulerData& d = Data();
    // Releasing runs destructors of routine locals, which may start or stop routines: index walk.
    for (size_t i = 0; i < d.states.size() && owner._routineCount > 0; ++i) {
        RoutineState& s = *d.states[i];
        if (s.owner != &owner) continue;
        s.stopped = true;
        DetachOwner(s);  // the owner may be gone before a running step returns
        if (!s.running) Release(s);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    if (!handle) return false;
    const SchedulerData& d = Data();
    auto it = d.byId.find(handle.id);
    return it != d.byId.end() && !it->second->stopped && !it->second->finished;
}

size_t RoutineScheduler::RunningCount() { return Data().byId.size(); }

void RoutineScheduler::DetachOwner(RoutineState& s) {
    if (s.owner != nullptr) {
        --s.owner->_routineCount;
        s.owner = nullptr;
    }
}

void RoutineScheduler::Resume(RoutineState& s) {
    SchedulerData& d = Data();
    std::coroutine_handle<> leaf = s.leaf;
    s.wait = RoutineWaitKind::None;
    s.predicate = nullptr;
    s.running = true;
    ++d.walking;
    {
        Scene::WalkGuard guard;
        leaf.resume();
    }
    --d.walking;
    s.running = false;
    // Needs running to be false already, otherwise Release would turn back.
    AfterStep(s);
}

void RoutineScheduler::AfterStep(RoutineState& s) {
    // An exception ends this routine alone: it is logged and the walk goes on to the next one.
    if (s.error) {
        const std::string owner = s.owner != nullptr ? s.owner->Name() : std::string("(destroyed)");
        EngineLog(EngineLogLevel::Exception,
                  fmt::format("Routine on \"{0}\" ended by an exception: {1}", owner, Describe(s.error)));
        s.finished = true;
    }
    if (s.stopped || s.finished) Release(s);
}

void RoutineScheduler::Release(RoutineState& s) {
    if (s.running) return;  // finished by AfterStep once the step returns
    SchedulerData& d = Data();
    // Leaving byId first makes a second call harmless: a local's destructor that stops this same
    // routine finds no entry.
    if (d.byId.erase(s.id) == 0) return;  // already released
    s.stopped = true;
    DetachOwner(s);
    s.leaf = {};
    s.predicate = nullptr;
    s.wait = RoutineWaitKind::None;
    d.dirty = true;
    // Destroying the frames runs the routines' local destructors (RAII), which may call back here.
    Routine frames = std::move(s.root);
    Scene::WalkGuard guard;
    // s.root was emptied by the move above, which is the sign Compact looks for before it erases
    // the entry.
    frames = Routine{};
}

bool RoutineScheduler::IsReady(const RoutineState& s) {
    // In the timed and predicate cases the frame number is tested first, so even a wait of 0
    // seconds begun in frame 10 holds until frame 11, and a predicate is not called before then.
    switch (s.wait) {
        case RoutineWaitKind::Frames: return Time::FrameCount() >= s.resumeFrame;
        case RoutineWaitKind::GameSeconds:
            return Time::FrameCount() >= s.resumeFrame && Time::GameTime() + TIME_EPSILON >= s.resumeTime;
        case RoutineWaitKind::RealSeconds:
            return Time::FrameCount() >= s.resumeFrame && Time::RealtimeSinceStartup() + TIME_EPSILON >= s.resumeTime;
        case RoutineWaitKind::Until: return Time::FrameCount() >= s.resumeFrame && s.predicate();
        case RoutineWaitKind::While: return Time::FrameCount() >= s.resumeFrame && !s.predicate();
        case RoutineWaitKind::None:
        case RoutineWaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::RunFrame() {
    SchedulerData& d = Data();
    ++d.walking;
    const size_t count = d.states.size();  // routines started now wait from the next frame on
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *d.states[i];
        if (s.stopped || s.finished || s.running) continue;
        // A predicate may stop its own routine: marked running, the state outlives the call.
        bool ready = false;
        s.running = true;
        try {
            ready = IsReady(s);
        } catch (...) {
            s.error = std::current_exception();
        }
        s.running = false;
        // The predicate threw or stopped its own routine; Stop held back while running was set, so
        // the release happens here.
        if (s.error || s.stopped) {
            AfterStep(s);
            continue;
        }
        if (ready) Resume(s);
    }
    --d.walking;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    SchedulerData& d = Data();
    // A wait recorded at epoch 1 resumes when this raises it to 2; one begun during the phase
    // records 2, fails 2 < 2 and resumes in the phase that makes it 3.
    const uint64_t epoch = ++d.endOfFrameEpoch;  // waits begun from here on belong to the next frame
    ++d.walking;
    const size_t count = d.states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *d.states[i];
        if (s.stopped || s.finished || s.running) continue;
        if (s.wait == RoutineWaitKind::EndOfFrame && s.endOfFrameEpoch < epoch) Resume(s);
    }
    --d.walking;
    Compact();
}

void RoutineScheduler::Compact() {
    SchedulerData& d = Data();
    if (d.walking > 0 || !d.dirty) return;
    d.dirty = false;
    // A state marked stopped while its step still runs has its frames yet, so it is kept for a
    // later pass.
    std::erase_if(d.states,
                  [](const std::unique_ptr<RoutineState>& s) { return s->stopped && !s->running && !s->root.IsValid(); });
}

void RoutineScheduler::Clear() {
    SchedulerData& d = Data();
    for (size_t i = 0; i < d.states.size(); ++i) {
        RoutineState& s = *d.states[i];
        s.stopped = true;
        DetachOwner(s);
        Release(s);
    }
    Compact();
}

void RoutineScheduler::WaitFrames(Routine::Handle h, int frames) {
    RoutineState* s = StateOf(h);
    if (s == nullptr) return;
    // h may be a nested routine's frame; keeping it as the leaf lets the next step enter there
    // directly, not at the root.
    s->leaf = h;
    s->wait = RoutineWaitKind::Frames;
    // Zero and negative counts become 1. In frame 100 a count of 3 gives 103.
    s->resumeFrame = Time::FrameCount() + std::max(1, frames);
}

void RoutineScheduler::WaitSeconds(Routine::Handle h, double seconds, bool realtime) {
    RoutineState* s = StateOf(h);
    if (s == nullptr) return;
    s->leaf = h;
    s->wait = realtime ? RoutineWaitKind::RealSeconds : RoutineWaitKind::GameSeconds;
    s->resumeFrame = Time::FrameCount() + 1;
    // A negative time counts as 0; at 10.0 s a wait of 0.5 is due at 10.5.
    s->resumeTime = (realtime ? Time::RealtimeSinceStartup() : Time::GameTime()) + std::max(0.0, seconds);
}

void RoutineScheduler::WaitPredicate(Routine::Handle h, std::function<bool()> predicate, bool until) {
    RoutineState* s = StateOf(h);
    if (s == nullptr) return;
    s->leaf = h;
    s->wait = until ? RoutineWaitKind::Until : RoutineWaitKind::While;
    // WaitUntil and WaitWhile have tested the predicate once before suspending, so the next test
    // is due a frame later.
    s->resumeFrame = Time::FrameCount() + 1;
    s->predicate = std::move(predicate);
}

void RoutineScheduler::WaitEndOfFrame(Routine::Handle h) {
    RoutineState* s = StateOf(h);
    if (s == nullptr) return;
    s->leaf = h;
    s->wait = RoutineWaitKind::EndOfFrame;
    s->endOfFrameEpoch = Data().endOfFrameEpoch;
}

}  // namespace engine
