#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

/// A timed sequence written as a C++20 coroutine. Start it with Component::StartRoutine; inside, co_await
/// Wait(seconds), NextFrame(), WaitWhile(cond), WaitUntil(cond) or another Routine (which runs to its end
/// first). An exception that leaves the routine stops it and goes on to whoever started or resumed it.
class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;         // the scheduler entry this coroutine belongs to
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  private:
    std::coroutine_handle<promise_type> handle_;
};

/// What a running routine waits for before the scheduler resumes it.
struct RoutineState {
    std::coroutine_handle<Routine::promise_type> top;  // owned: destroying it destroys nested frames too
    std::coroutine_handle<> leaf;                      // the innermost frame to resume
    Component* owner = nullptr;
    double resumeAt = 0.0;
    int resumeFrame = 0;
    std::function<bool()> waitWhile;  // resumes once this reads false
    bool done = false;
    std::exception_ptr failure;  // what stopped it, until the scheduler passes it on
    /// Throws the exception that stopped the routine, once.
    void RethrowFailure();
    ~RoutineState();
};

/// Handle of a started routine; stopping a finished or stopped routine does nothing.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop();

  private:
    std::weak_ptr<RoutineState> state_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitCondition {
    std::function<bool()> waitWhile;
    bool await_ready() const { return !waitWhile(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Resumes in the first frame whose engine time is at least `seconds` later (a frame later at the least).
inline WaitSeconds Wait(float seconds) {
    return {seconds};
}
inline WaitNextFrame NextFrame() {
    return {};
}
inline WaitCondition WaitWhile(std::function<bool()> cond) {
    return {std::move(cond)};
}
inline WaitCondition WaitUntil(std::function<bool()> cond) {
    return {[c = std::move(cond)] { return !c(); }};
}

}  // namespace engine
