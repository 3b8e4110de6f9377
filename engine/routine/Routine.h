#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

// A resumable routine: any function returning engine::Routine that uses co_await. It is started on
// a component (Component::StartRoutine) and advanced by the frame loop once a frame. Inside:
//   co_await engine::NextFrame();                 resume in the next frame
//   co_await engine::WaitFrames(n);               resume n frames later
//   co_await engine::WaitForSeconds(s);           game time (stops while the time scale is 0)
//   co_await engine::WaitForSecondsRealtime(s);   real time, ignores the time scale
//   co_await engine::WaitUntil(pred);             pred checked at once, then once a frame
//   co_await engine::WaitWhile(pred);
//   co_await engine::WaitForEndOfFrame();         after rendering, before deferred destroys
//   co_await OtherRoutine(...);                   nested: its first step runs at once; this one
//                                                 resumes in the frame it ends (at once if it
//                                                 ended without waiting)
// A Routine that is never started or awaited is simply freed. Destroying a routine runs the
// destructors of its locals (RAII), including those of the nested routines it waits on.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;  // the started routine this frame belongs to
        Handle parent;                  // the routine awaiting this one, if nested
        bool threw = false;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle handle) noexcept : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return _handle && _handle.done(); }

    // Nesting: `co_await Other();` runs Other's first step at once.
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{_handle}; }

private:
    friend class RoutineScheduler;
    void Reset() noexcept {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

using RoutineFactory = std::function<Routine()>;

// Identifies one started routine; stays harmless after the routine has ended (stopping it then
// does nothing). A default handle refers to no routine.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// ---- waits -------------------------------------------------------------------------------------

// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume `frames` frames later (at least one).
struct WaitFrames {
    explicit WaitFrames(int frames) : count(frames) {}
    int count;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume in the first frame whose game time is `seconds` past the time of the wait (at least one
// frame later). Game time is scaled: while the time scale is 0 this never ends.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// As WaitForSeconds, on real time (Time::RealtimeSinceStartup), untouched by the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise checks it once a frame from the
// next frame on, in the routine phase.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits as long as the predicate holds (the opposite of WaitUntil).
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resume in this frame's end-of-frame phase (after rendering); awaited during that phase, or
// outside a frame, it resumes at the next frame's end.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
