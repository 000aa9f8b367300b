#pragma once
// Behaviour attached to an entity. The hooks run in the order of the frame loop (World.h):
// Awake when the entity is first active, OnEnable/OnDisable on every change, Start before the
// first Update, OnDestroy when the component goes (also when it never started).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class World;
struct ComponentTypeIndex;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity& GetEntity() const { return *entity_; }
    Transform& GetTransform() const { return entity_->GetTransform(); }
    World& GetWorld() const { return entity_->GetWorld(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an entity that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const {
        return entity_->GetComponent<T>();
    }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks do nothing; reaching one tells the World to drop this component from that
    // pass, so components without their own Update cost nothing per frame.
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
    void StopAllRoutines();
    size_t RunningRoutineCount() const;

    // Delayed calls by name, on scaled time. They keep firing while the entity is inactive and
    // end with the component.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

private:
    friend class Entity;
    friend class World;

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledActive_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    bool noUpdates_ = false;  // its entity was destroyed while it woke
    bool noOwnUpdate_ = false;
    bool noOwnLateUpdate_ = false;
    uint64_t serial_ = 0;  // attach order across the world
    std::vector<ComponentTypeIndex*> typeIndexes_;  // the World's lookup indexes holding this component
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

}  // namespace engine
