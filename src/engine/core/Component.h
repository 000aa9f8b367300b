#pragma once
// Behaviour attached to an entity. The hooks run in the order of the frame loop (World.h):
// Awake when the entity is first active, OnEnable/OnDisable on every change, Start before the
// first Update, OnDestroy when the component goes (also when it never started).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class World;

// Every component class gets a small number when its first object is attached. A type test
// looks the number up in a table of the type tested, filled by one dynamic_cast per class the
// first time an object of that class is tested, so lookups by type cost no dynamic_cast after that.
uint32_t ComponentClassNumber(const std::type_info& type);

class Component : public Object {
public:
    Component() = default;
    ~Component() override { StopAllRoutines(); }

    Entity& GetEntity() const { return *entity_; }
    Transform& GetTransform() const { return entity_->GetTransform(); }
    World& GetWorld() const { return entity_->GetWorld(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an entity that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Destroyed, and not yet freed (that waits for the end of the frame).
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const {
        return entity_->GetComponent<T>();
    }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // The base hooks do nothing; reaching one tells the World to drop this component from that
    // pass (or, for Start, from the starts of the class's later objects once it has no Update
    // either), so components without their own hooks cost nothing per frame.
    virtual void Start() { noOwnStart_ = true; }
    virtual void Update() { noOwnUpdate_ = true; }
    virtual void LateUpdate() { noOwnLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts (delivered after the step, one after another).
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Pointer pressed and released on this interface element.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

    // Routines owned by this component. `kind` names the routine so that every run of one
    // kind can be stopped together. Starting on an inactive entity logs an error and does nothing.
    RoutineHandle StartRoutine(Routine routine, std::string kind = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(std::string_view kind);
    void StopAllRoutines() {
        if (!routines_.empty()) StopEveryRoutine();
    }
    size_t RunningRoutineCount() const;

    // Delayed calls by name, on scaled time. They keep firing while the entity is inactive and
    // end with the component.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // The number of this object's class (see ComponentClassNumber).
    uint32_t ClassNumber() const {
        if (classNumber_ == kNoClassNumber) classNumber_ = ComponentClassNumber(typeid(*this));
        return classNumber_;
    }

private:
    friend class Entity;
    friend class World;
    static constexpr uint32_t kNoClassNumber = ~0u;
    void StopEveryRoutine();

    Entity* entity_ = nullptr;
    mutable uint32_t classNumber_ = kNoClassNumber;
    // The frame loop tests started_, enabledActive_, destroyed_ and noUpdates_ together: they
    // share one byte.
    bool started_ : 1 = false;
    bool enabledActive_ : 1 = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ : 1 = false;
    bool noUpdates_ : 1 = false;  // its entity was destroyed while it woke
    bool noOwnUpdate_ : 1 = false;
    bool noOwnLateUpdate_ : 1 = false;
    bool inUpdatePass_ : 1 = false;  // held by the World's Update pass
    bool inLateUpdatePass_ : 1 = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool noOwnStart_ = false;
    bool destroyQueued_ = false;
    uint64_t serial_ = 0;  // attach order across the world
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

inline bool Entity::IsComponentDestroyed(const Component& c) { return c.destroyed_; }
inline void Entity::SetClassNumber(Component& c, uint32_t number) { c.classNumber_ = number; }

namespace detail {
// Per class number, whether its objects are T's: 0 not tested yet, 1 not a T, 2 a T.
template <class T>
inline std::vector<uint8_t> componentOf;
// The first test of a class against T (kept out of line, so the usual test stays small).
template <class T>
[[gnu::noinline]] bool FirstTestOf(const Component& c) {
    std::vector<uint8_t>& known = componentOf<T>;
    const uint32_t n = c.ClassNumber();
    if (n >= known.size()) known.resize(n + 1, 0);
    known[n] = dynamic_cast<const T*>(&c) ? 2 : 1;
    return known[n] == 2;
}
}  // namespace detail

// `c` as a T, or nullptr when it is not one (a checked cast without dynamic_cast once the
// class of `c` has been tested against T).
template <class T>
bool IsComponentOf(const Component& c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return true;
    } else {
        const std::vector<uint8_t>& known = detail::componentOf<T>;
        const uint32_t n = c.ClassNumber();
        if (n < known.size() && known[n] != 0) return known[n] == 2;
        return detail::FirstTestOf<T>(c);
    }
}
template <class T>
T* ComponentCast(Component* c) {
    if (!c || !IsComponentOf<T>(*c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // an interface that is not a component: only on a match
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
