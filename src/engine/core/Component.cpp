/*
 * Holds a component's own switches and its list of routines, and passes the work that follows from
 * them to the World reached through its entity. Enabling takes effect at once only on an active
 * entity, and routines need one to start. Timed calls are kept by the World under the component
 * and a name.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Numbers run from 0 without gaps, which keeps the tables indexed by them small: the third class
// seen gets 2, and a class seen before gets its old number back.
uint32_t ComponentClassNumber(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> numbers;
    return numbers.try_emplace(type, static_cast<uint32_t>(numbers.size())).first->second;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // On an inactive or still constructing entity only the flag changes, and no enable or disable
    // is passed on.
    if (!entity_ || entity_->constructing_ || !entity_->ActiveInHierarchy()) return;
    if (enabled)
        GetWorld().EnableComponent(*this);
    else
        GetWorld().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && entity_ && !entity_->constructing_ && entity_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string kind) {
    if (!entity_ || !entity_->ActiveInHierarchy() || destroyed_) {
        Log::Error("Routine '" + kind + "' couldn't be started because the entity '" +
                   (entity_ ? entity_->Name() : std::string("?")) + "' is inactive");
        return {};
    }
    // Ended tasks are cleared out before a new one starts, so the list doesn't grow with every
    // run. The stop methods here erase nothing, hence the two flags tested in RunningRoutineCount.
    std::erase_if(routines_, [](const auto& t) { return t->done || t->stopped; });
    return GetWorld().Routines().Start(std::move(routine), std::move(kind), routines_);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle whose task is already gone locks to null, and the stop does nothing.
    if (auto t = handle.Task().lock()) RoutineScheduler::Stop(*t);
}

void Component::StopRoutines(std::string_view kind) {
    for (auto& t : routines_)
        if (t->kind == kind) RoutineScheduler::Stop(*t);
}

void Component::StopEveryRoutine() {
    for (auto& t : routines_) RoutineScheduler::Stop(*t);
}

size_t Component::RunningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& t) { return !t->done && !t->stopped; }));
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    // The period of -1 marks a call that doesn't repeat.
    GetWorld().ScheduleCall(*this, std::move(name), delay, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn) {
    GetWorld().ScheduleCall(*this, std::move(name), delay, period, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { GetWorld().CancelCalls(*this, name); }

bool Component::IsInvoking(std::string_view name) const { return GetWorld().HasCalls(*this, name); }

}  // namespace engine
