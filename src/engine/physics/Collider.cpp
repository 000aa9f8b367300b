#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Registry.h"

namespace engine {

// The shared fields; the base itself is never made from scene data.
ENGINE_REGISTER_COMPONENT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger).Field("offset", &Collider::offset);
}

ENGINE_REGISTER_COMPONENT(BoxCollider) {
    t.Base("Collider");
    t.Field("size", &BoxCollider::size);
}

ENGINE_REGISTER_COMPONENT(CircleCollider) {
    t.Base("Collider");
    t.Field("radius", &CircleCollider::radius);
}

namespace {
PhysicsModule* ModuleOf(const Component& c) {
    return c.GetWorld().GetModule<PhysicsModule>();
}
}  // namespace

Collider::~Collider() {
    if (physicsRecord) PhysicsModule::NoteStrayRecord();
}

void Collider::Awake() {}

void Collider::OnEnable() {
    if (PhysicsModule* m = ModuleOf(*this)) m->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsModule* m = ModuleOf(*this)) m->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // Usually gone already, with the disable that comes first.
    if (!physicsRecord) return;
    if (PhysicsModule* m = ModuleOf(*this)) m->RemoveCollider(*this);
}

}  // namespace engine
