#pragma once
// Routines: C++20 coroutines started on a component that owns them. A routine runs
// synchronously to its first wait; the scheduler resumes it in the routine pass of the frame
// (after Update) once its wait is over. It stops, without running its remaining steps, when
// its owner's entity is deactivated or destroyed.
//
//   Routine Blink() { co_await WaitSeconds(0.5f); panel->SetActive(false); }
//   StartRoutine(Blink());
#include <coroutine>
#include <exception>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineTask;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Task };

// The running instance of a started routine (root and nested children share one task).
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
    std::coroutine_handle<> root;     // owned: destroyed with the task
    std::coroutine_handle<> current;  // the innermost suspended coroutine
    std::string kind;                 // the routine's name, for stopping every run of one kind
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t frame = 0;  // the frame in which the wait began
    std::function<bool()> condition;
    std::weak_ptr<RoutineTask> awaited;
    bool running = false;
    bool done = false;
    bool stopped = false;
    std::vector<std::weak_ptr<RoutineTask>> waiters;  // tasks waiting for this one to finish

    ~RoutineTask();
    void Destroy();
};

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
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
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested: it starts at once and the caller resumes in the
    // same pass as it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        // A run stopped during this step (its entity was hidden) starts no nested routine.
        if (caller.promise().task && caller.promise().task->stopped) return std::noop_coroutine();
        handle_.promise().parent = caller;
        handle_.promise().task = caller.promise().task;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<promise_type> handle_;
};

// A started routine; empty when the start did nothing. Awaiting it waits for it to finish.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineTask>& Task() const { return task_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> caller) noexcept;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineTask> task_;
};

namespace detail {
// Records the wait on the task of the awaiting routine.
void BeginWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double amount,
               std::function<bool()> condition = {});
}  // namespace detail

// Waits `seconds` of scaled time (holds while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, WaitKind::ScaledSeconds, seconds);
    }
    void await_resume() const noexcept {}
};
// Waits `seconds` of real time.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};
// Resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, WaitKind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};
// Resumes at the end of this frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, WaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};
// Resumes in the first routine pass (from the next frame on) in which `condition` holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(h, WaitKind::Until, 0, condition);
    }
    void await_resume() const noexcept {}
};

// Runs the routine passes; owned by the World.
class RoutineScheduler {
public:
    // Starts `routine` owned by the task list `owned` (the owner component's list).
    RoutineHandle Start(Routine routine, std::string kind, std::vector<std::shared_ptr<RoutineTask>>& owned);
    // Resumes every task whose wait is over (routine pass), or the end-of-frame waits. The test
    // for a frame without routines is made where the frame calls them, and laid out as the way
    // through (the passes' own code then stays out of the processor's cache).
    void Pass() {
        if (!tasks_.empty()) [[unlikely]] RunPass();
    }
    void EndOfFramePass() {
        if (!tasks_.empty()) [[unlikely]] RunEndOfFramePass();
    }
    size_t TaskCount() const { return tasks_.size(); }

    static void Stop(RoutineTask& task);

private:
    [[gnu::noinline]] void RunPass();
    [[gnu::noinline]] void RunEndOfFramePass();
    void Resume(const std::shared_ptr<RoutineTask>& task);
    std::vector<std::weak_ptr<RoutineTask>> tasks_;
};

}  // namespace engine
