/*
 * Passes control between nested routines and the scheduler. A chain of awaiting routines shares
 * one RoutineState, whose leaf is moved to the child when it is awaited and back to the parent
 * when the child ends. Handles returned from await_suspend are resumed by symmetric transfer, so
 * deep nesting does not grow the stack.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/routine/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineState* state = p.state;
    // A throwing frame ends the whole chain: the scheduler logs it and destroys the frames.
    if (p.threw) return std::noop_coroutine();
    if (p.parent) {
        // A stopped routine must not run on into its awaiting parent.
        if (state != nullptr && state->stopped) return std::noop_coroutine();
        if (state != nullptr) state->leaf = p.parent;
        return p.parent;
    }
    // Only a frame with no parent gets here, so finished means the outermost routine ran to its
    // end without throwing.
    if (state != nullptr) state->finished = true;
    return std::noop_coroutine();
}

// Runs before the final suspend, where threw keeps the parent from resuming; a try block around
// the parent's co_await therefore never sees the child's exception.
void Routine::promise_type::unhandled_exception() noexcept {
    threw = true;
    if (state != nullptr && !state->error) state->error = std::current_exception();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    // Once stopped, the child's body is not entered and leaf stays as it was.
    if (state != nullptr && state->stopped) return std::noop_coroutine();
    promise_type& c = child.promise();
    c.parent = parent;
    c.state = state;
    if (state != nullptr) state->leaf = child;
    return child;  // the nested routine's first step runs now
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { RoutineScheduler::WaitFrames(h, 1); }
void WaitFrames::await_suspend(Routine::Handle h) const noexcept { RoutineScheduler::WaitFrames(h, count); }
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept { RoutineScheduler::WaitSeconds(h, seconds, false); }
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept { RoutineScheduler::WaitSeconds(h, seconds, true); }
// The predicate is moved out, so an awaiter serves one wait.
void WaitUntil::await_suspend(Routine::Handle h) noexcept { RoutineScheduler::WaitPredicate(h, std::move(predicate), true); }
void WaitWhile::await_suspend(Routine::Handle h) noexcept { RoutineScheduler::WaitPredicate(h, std::move(predicate), false); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept { RoutineScheduler::WaitEndOfFrame(h); }

}  // namespace engine
