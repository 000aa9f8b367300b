/*
 * Runs routines by keeping each one's coroutine and current wait in a RoutineTask. Start runs a
 * routine to its first wait, BeginWait records that wait, and the two passes resume the tasks that
 * are due. The scheduler holds weak pointers, so the owner's list keeps a task alive between
 * steps.
 */
#include "engine/core/Routine.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineTask::~RoutineTask() { Destroy(); }

// Only the root is destroyed: a nested coroutine belongs to a Routine inside its caller's frame
// and goes with it. `root` is emptied first, so a call back into Destroy from a local's destructor
// does nothing.
void RoutineTask::Destroy() {
    if (root) {
        auto r = std::exchange(root, {});
        current = {};
        r.destroy();
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // Handing back the parent continues the caller at once, within the same resume. A root or
    // stopped run returns control to Resume instead.
    if (p.parent && p.task && !p.task->stopped) {
        p.task->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        ReportCallbackError("routine", e);
    } catch (...) {
        ReportCallbackError("routine");
    }
    // Stopping the task ends the whole chain: the final awaiter then doesn't continue the parent,
    // and Resume destroys the frames.
    if (task) task->stopped = true;
}

bool RoutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && !t->done && !t->stopped;
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> caller) noexcept {
    detail::BeginWait(caller, WaitKind::Task, 0);
    RoutineTask* self = caller.promise().task;
    if (!self) return;
    self->awaited = task_;
    // Lets Resume wake this task in the same call in which the awaited one finishes.
    if (auto t = task_.lock()) t->waiters.push_back(self->weak_from_this());
}

namespace detail {
void BeginWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double amount,
               std::function<bool()> condition) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    // May be a nested coroutine; the next resume goes straight to it, not to the root.
    task->current = h;
    task->wait = kind;
    task->frame = Time::FrameCount();
    task->condition = std::move(condition);
    // Deadlines are absolute: 0.5 begun at game time 10 is due at 10.5.
    if (kind == WaitKind::ScaledSeconds) task->until = Time::GameTime() + amount;
    if (kind == WaitKind::RealSeconds) task->until = Time::RealTime() + amount;
}
}  // namespace detail

void RoutineScheduler::Stop(RoutineTask& task) {
    if (task.done || task.stopped) return;
    task.stopped = true;
    // A coroutine may only be destroyed while suspended, so a run that stops itself is left for
    // Resume to destroy after the step.
    if (!task.running) task.Destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::string kind,
                                      std::vector<std::shared_ptr<RoutineTask>>& owned) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    auto h = routine.Release();
    // The task now owns the frame; `routine` is left empty and won't destroy it too.
    h.promise().task = task.get();
    task->root = h;
    task->current = h;
    task->kind = std::move(kind);
    task->frame = Time::FrameCount();
    // Listed before the first step, so code run by that step can already find and stop the task.
    owned.push_back(task);
    tasks_.push_back(task);
    Resume(task);
    return RoutineHandle(task);
}

// Callers pass a shared_ptr of their own, which keeps the task alive even if the step makes its
// owner drop it.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    if (task->done || task->stopped || !task->current) return;
    task->running = true;
    task->wait = WaitKind::None;
    task->current.resume();
    task->running = false;
    if (task->stopped) {
        task->Destroy();
        return;
    }
    if (task->root && task->root.done()) {
        task->done = true;
        auto waiters = std::move(task->waiters);
        for (auto& w : waiters) {
            auto waiter = w.lock();
            // An earlier waiter's step may have changed this one's wait, so it is checked again.
            if (waiter && waiter->wait == WaitKind::Task && waiter->awaited.lock() == task) Resume(waiter);
        }
    }
}

void RoutineScheduler::RunPass() {
    uint64_t frame = Time::FrameCount();
    size_t count = tasks_.size();
    // Indexed because a resumed step may start routines and reallocate tasks_; those added now lie
    // past `count` and are not visited.
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        auto task = tasks_[i].lock();
        if (!task || task->done || task->stopped) continue;
        // A wait begun in frame 7 is first considered in frame 8.
        if (task->frame >= frame) continue;
        bool due = false;
        switch (task->wait) {
            case WaitKind::ScaledSeconds: due = Time::GameTime() + Time::Tolerance >= task->until; break;
            case WaitKind::RealSeconds: due = Time::RealTime() + Time::Tolerance >= task->until; break;
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Until: {
                bool ok = false;
                Guarded("routine wait condition", [&] { ok = task->condition && task->condition(); });
                due = ok;
                break;
            }
            // Catches what Resume doesn't wake: waiters on a task that was stopped or destroyed.
            case WaitKind::Task: {
                auto awaited = task->awaited.lock();
                due = !awaited || awaited->done || awaited->stopped;
                break;
            }
            default: break;
        }
        if (due) Resume(task);
    }
    // Erased only after the loop, so its indices stay valid.
    std::erase_if(tasks_, [](const std::weak_ptr<RoutineTask>& w) {
        auto t = w.lock();
        return !t || t->done || t->stopped;
    });
}

void RoutineScheduler::RunEndOfFramePass() {
    // Collected first, since resuming may grow tasks_ during the walk. A routine that waits for
    // the end of frame again is not resumed twice in one pass.
    std::vector<std::shared_ptr<RoutineTask>> due;
    for (auto& w : tasks_)
        if (auto t = w.lock(); t && !t->done && !t->stopped && t->wait == WaitKind::EndOfFrame) due.push_back(t);
    for (auto& t : due)
        if (t->wait == WaitKind::EndOfFrame) Resume(t);
}

}  // namespace engine
