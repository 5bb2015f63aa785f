/*
 * Runs nested coroutines as one sequence. All of them share one RoutineState, whose leaf is the
 * innermost suspended coroutine; the wait types record there when it may resume. Awaiting a
 * routine moves the leaf inward, and finishing one moves it back out.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    // A nested routine that failed stops the whole sequence instead of returning to the one awaiting it.
    if (promise.continuation && !promise.state->failure) {
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    promise.state->done = true;
    // Nothing is left to resume, so control returns to whoever resumed the sequence.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Kept for the scheduler: a failure inside a timed sequence must reach the game, not vanish in a log.
    if (!state) throw;
    state->failure = std::current_exception();
    state->done = true;
}

void RoutineState::RethrowFailure() {
    // Cleared before it is thrown, so one failure is raised only once.
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    auto& promise = handle_.promise();
    promise.state = awaiting.promise().state;
    promise.continuation = awaiting;
    promise.state->leaf = handle_;
    // Returning the handle starts the nested routine at once, without going through the scheduler.
    return handle_;
}

RoutineState::~RoutineState() {
    if (top) top.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done;
}

void RoutineHandle::Stop() {
    // Only marks the sequence as done; the frame stays alive until its state is destroyed, so a
    // routine can stop itself while running.
    if (auto s = state_.lock()) s->done = true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    // The small margin absorbs rounding in summed frame times: 0.5 seconds from time 2 is due at
    // 2.499999.
    s->resumeAt = Time::timeAsDouble + static_cast<double>(seconds) - 1e-6;
    s->resumeFrame = Time::frameCount + 1;
}

void WaitNextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    // Time zero leaves the frame number as the only limit.
    s->resumeAt = 0.0;
    s->resumeFrame = Time::frameCount + 1;
}

void WaitCondition::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    s->resumeAt = 0.0;
    s->resumeFrame = Time::frameCount + 1;
    s->waitWhile = std::move(waitWhile);
}

}  // namespace engine
